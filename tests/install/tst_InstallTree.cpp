// cmake --install into a temporary prefix: every file in its place, nothing
// else, the link leading to the real program, the menu files valid.
#include "InstallTestKit.h"
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Installs the build tree once into a temporary prefix in initTestCase; every other test reads
// that prefix through Installed().
class TestInstallTree : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installsExactlyTheExpectedFiles();
    void installedFile_data();
    void installedFile();
    void icon_data();
    void icon();
    void validates_data();
    void validates();

private:
    // Maps a prefix-relative path, as kept in the shared tables, to its place under the temporary
    // prefix.
    QString Installed(const QString& relative) const { return m_Prefix.filePath(relative); }
    QTemporaryDir m_Prefix;
};

void TestInstallTree::initTestCase()
{
    QVERIFY(m_Prefix.isValid());
    const TToolRun run = RunTool(QStringLiteral("cmake"),
                                 {QStringLiteral("--install"), QStringLiteral(KVA_BINARY_DIR),
                                  QStringLiteral("--prefix"), m_Prefix.path()});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
}

void TestInstallTree::installsExactlyTheExpectedFiles()
{
    // Both lists are sorted and prefix-relative, so any extra or missing file shows up as a
    // difference between them.
    QCOMPARE(FilesBelow(m_Prefix.path()), ExpectedInstallPaths());
}

void TestInstallTree::installedFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("linkTarget");
    for (const TInstalledFile& file : kInstalledFiles)
        QTest::newRow(file.Path) << QString::fromLatin1(file.Path) << int(file.Type)
                                 << QString::fromLatin1(file.LinkTarget);
}

void TestInstallTree::installedFile()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QString, linkTarget);
    const QFileInfo info(Installed(path));
    QVERIFY2(info.exists(), qPrintable(path));
    // QFileInfo follows the link for permissions and size, so a Link counts as executable through
    // its program, and only File entries must not be executable.
    QCOMPARE(info.isSymLink(), kind == TInstalledFile::Link);
    QCOMPARE(info.isExecutable(), kind != TInstalledFile::File);
    QVERIFY(info.size() > 0);
    if (kind == TInstalledFile::Link) {
        // Relative, so that the tree can move (DESTDIR, the package).
        QCOMPARE(QFile::symLinkTarget(info.filePath()), QFileInfo(info.dir(), linkTarget).absoluteFilePath());
        // Canonical paths also resolve any further links, which confirms that the link ends at the
        // installed program itself.
        QCOMPARE(info.canonicalFilePath(), QFileInfo(Installed(QStringLiteral("lib/kva-setup/kva-setup"))).canonicalFilePath());
    }
}

void TestInstallTree::icon_data()
{
    QTest::addColumn<int>("size");
    for (int size : kIconSizes)
        QTest::addRow("%dx%d", size, size) << size;
}

void TestInstallTree::icon()
{
    QFETCH(int, size);
    const QImage image(Installed(IconPath(size)));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(size, size));
    // A rounded tile: see-through corners, a solid middle.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    // The middle column, a quarter of the way down, stays clear of the rounded corners at every
    // listed size.
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 4)), 255);
}

void TestInstallTree::validates_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("desktop entry") << "desktop-file-validate"
                                   << QStringList{QStringLiteral("share/applications/com.kva.SetupWizard.desktop")};
    // --no-net: the validator must not reach out to check addresses.
    QTest::newRow("AppStream metainfo")
        << "appstreamcli"
        << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"),
                       QStringLiteral("share/metainfo/com.kva.SetupWizard.metainfo.xml")};
}

void TestInstallTree::validates()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    // The table stores a prefix-relative path as the last argument; it is replaced with the
    // installed file's full path before the tool runs.
    args.last() = Installed(args.last());
    const TToolRun run = RunTool(tool, args);
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    // desktop-file-validate ends with 0 on hints and warnings too.
    QVERIFY2(!run.Output.contains(QLatin1String("error:")) && !run.Output.contains(QLatin1String("warning:")),
             qPrintable(run.Output));
}

QTEST_GUILESS_MAIN(TestInstallTree)
#include "tst_InstallTree.moc"
