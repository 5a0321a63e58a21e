// The Debian package built by cpack: the same tree as an install under /usr,
// owned by root, runtime dependencies only, a postrm that leaves nothing.
#include "InstallTestKit.h"
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Builds the package once in initTestCase and keeps its file listing and Depends names; each later
// test function reads these and relies on initTestCase having passed.
class TestDebPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsTheInstallTreeUnderUsr();
    void linkLeadsToTheProgram();
    void depends_data();
    void depends();
    void dependsOnRuntimePackagesOnly();
    void removalTakesTheDebugLogAway();
    void copyrightIsMachineReadable();

private:
    QStringList DependsNames() const;
    QTemporaryDir m_Dir;
    QStringList m_Depends; // package names of the Depends line
    // Full path of the single built .deb inside m_Dir.
    QString m_Deb;
    QStringList m_Contents; // dpkg-deb -c, one line per entry
};

void TestDebPackage::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    // -B sends the package into the temporary folder, so it is removed along with the test object.
    const TToolRun run = RunTool(QStringLiteral("cpack"),
                                 {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), m_Dir.path(),
                                  QStringLiteral("--config"), QStringLiteral(KVA_BINARY_DIR "/CPackConfig.cmake")});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    const QStringList debs = QDir(m_Dir.path()).entryList({QStringLiteral("kva-setup_*.deb")}, QDir::Files);
    // Exactly one match is required, so there is no doubt about which package the later tests
    // inspect.
    QCOMPARE(debs.size(), 1);
    m_Deb = m_Dir.filePath(debs.first());
    const TToolRun list = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_Deb});
    QVERIFY2(list.ExitCode == 0, qPrintable(list.Output));
    // One entry per non-empty line of the listing, folders included.
    m_Contents = list.Output.split(u'\n', Qt::SkipEmptyParts);
    m_Depends = DependsNames();
}

void TestDebPackage::holdsTheInstallTreeUnderUsr()
{
    QStringList paths;
    for (const QString& line : m_Contents) {
        // "-rwxr-xr-x root/root 1234 2026-12-13 04:30 ./usr/bin/x [-> target]"
        const QStringList fields = line.simplified().split(u' ');
        QVERIFY2(fields.size() >= 6, qPrintable(line));
        QVERIFY2(fields[1] == QLatin1String("root/root"), qPrintable(line));
        // Folders are skipped because the expected list holds only files and links; their owner
        // has already been checked above.
        if (fields[0].startsWith(u'd'))
            continue;
        QVERIFY2(fields[5].startsWith(QLatin1String("./usr/")), qPrintable(line));
        // mid(6) drops "./usr/", which leaves prefix-relative paths such as "bin/kva-setup", as in
        // the install list.
        paths << fields[5].mid(6);
    }
    paths.sort();
    QCOMPARE(paths, ExpectedInstallPaths());
}

void TestDebPackage::linkLeadsToTheProgram()
{
    // The leading space and the trailing arrow match only the link's own line; "kva-setup-cli"
    // does not match.
    const QStringList links = m_Contents.filter(QLatin1String(" ./usr/bin/kva-setup -> "));
    QCOMPARE(links.size(), 1);
    QVERIFY2(links.first().endsWith(QLatin1String(" -> ../lib/kva-setup/kva-setup")), qPrintable(links.first()));
}

QStringList TestDebPackage::DependsNames() const
{
    const TToolRun run = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_Deb, QStringLiteral("Depends")});
    // Giving an empty list on failure makes dependsOnRuntimePackagesOnly fail on its emptiness
    // check instead of failing here.
    if (run.ExitCode != 0)
        return {};
    qInfo("Depends: %s", qPrintable(run.Output.trimmed()));
    QStringList names;
    // "libc6 (>= 2.34), libqt6core6 (>= 6.4.0), a | b"
    for (const QString& entry : run.Output.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts))
        names << entry.trimmed().section(u' ', 0, 0);
    return names;
}

void TestDebPackage::depends_data()
{
    QTest::addColumn<QString>("package");
    // from the libraries the program links, found by dpkg-shlibdeps
    for (const char* name : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                             "libjpeg62-turbo"})
        QTest::newRow(name) << QString::fromLatin1(name);
    // Qt's display plugins and the programs the wizard starts
    for (const char* name : {"qt6-qpa-plugins", "iproute2", "xdg-utils"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestDebPackage::depends()
{
    QFETCH(QString, package);
    // Only the name must be present; the version constraint is not checked.
    QVERIFY2(m_Depends.contains(package), qPrintable(package));
}

void TestDebPackage::dependsOnRuntimePackagesOnly()
{
    QVERIFY(!m_Depends.isEmpty());
    // Build-time packages (-dev, cmake) and the project's own kva packages must not be required at
    // run time.
    for (const QString& name : m_Depends) {
        QVERIFY2(!name.endsWith(QLatin1String("-dev")), qPrintable(name));
        QVERIFY2(!name.startsWith(QLatin1String("kva")), qPrintable(name));
        QVERIFY2(!name.startsWith(QLatin1String("cmake")), qPrintable(name));
    }
}

void TestDebPackage::removalTakesTheDebugLogAway()
{
    // -I with a control-file name prints that script's text.
    const TToolRun run = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), m_Deb, QStringLiteral("postrm")});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Output));
    // dpkg removes only the files it installed, and the log is not one of them, so postrm deletes
    // it explicitly. rmdir then removes the folder only if it is empty, without failing otherwise.
    QVERIFY2(run.Output.contains(QLatin1String("rm -f /usr/lib/kva-setup/kva-setup.Log")), qPrintable(run.Output));
    QVERIFY2(run.Output.contains(QLatin1String("rmdir --ignore-fail-on-non-empty /usr/lib/kva-setup")),
             qPrintable(run.Output));
}

// Debian wants the licence terms at /usr/share/doc/<package>/copyright,
// readable by everyone, in its machine-readable format.
void TestDebPackage::copyrightIsMachineReadable()
{
    const QStringList entries = m_Contents.filter(QLatin1String(" ./usr/share/doc/kva-setup/copyright"));
    QCOMPARE(entries.size(), 1);
    // The mode column must show a regular file that everyone can read and no one can execute.
    QVERIFY2(entries.first().startsWith(QLatin1String("-rw-r--r-- ")), qPrintable(entries.first()));
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    const TToolRun unpack = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_Deb, tree.path()});
    QVERIFY2(unpack.ExitCode == 0, qPrintable(unpack.Output));
    QFile file(tree.filePath(QStringLiteral("usr/share/doc/kva-setup/copyright")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QCOMPARE(lines.first(),
             QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    QVERIFY(lines.contains(QStringLiteral("Files: *")));
    // At least one License line must name a licence, meaning something other than a space follows
    // "License: ".
    QVERIFY(!lines.filter(QRegularExpression(QStringLiteral("^License: \\S"))).isEmpty());
}

QTEST_GUILESS_MAIN(TestDebPackage)
#include "tst_DebPackage.moc"
