// Shell services: which names are web addresses and where relative names
// lie, what the seam answers with no desktop behind it, and when the
// desktop's answer means "no program for this type".
#include "DesktopShell.h"
#include "Shell.h"

#include <QtTest>

// Checks how names become shell targets and URLs, how the open and association calls answer with
// and without TShellRecorder objects alive, and how the finish state, exit code and output of a
// desktop query are read. The target tests pass a fixed program folder so that relative names have
// a known place to land.
class TstShell : public QObject {
    Q_OBJECT
private slots:
    void shellTarget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        const QString exe = QStringLiteral("/opt/kva/bin/");
        QTest::newRow("relative document") << "Registration.html" << exe + "Registration.html";
        QTest::newRow("relative folder") << "QIG" << exe + "QIG";
        // Relative names are joined to the folder and cleaned, so docs/../QIG collapses to QIG.
        QTest::newRow("relative with folders") << "docs/../QIG/index.html" << exe + "QIG/index.html";
        QTest::newRow("absolute path") << "/media/disc/QIG" << "/media/disc/QIG";
        QTest::newRow("web address") << "https://example.com/register" << "https://example.com/register";
        QTest::newRow("mail address") << "mailto:support@example.com" << "mailto:support@example.com";
        // A single letter before the colon is not taken as a scheme, so C:guide.pdf stays
        // relative. The https: and mailto: names pass through unchanged.
        QTest::newRow("drive letter is no scheme") << "C:guide.pdf" << exe + "C:guide.pdf";
        QTest::newRow("empty stays empty") << "" << "";
    }
    void shellTarget()
    {
        QFETCH(QString, name);
        QFETCH(QString, target);
        QCOMPARE(ShellTarget(name, QStringLiteral("/opt/kva/bin/")), target);
    }

    void shellUrl_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QUrl>("url");
        // A web address becomes a URL as written, blank included. A path becomes a file URL, and a
        // colon inside the path does not make it a scheme.
        QTest::newRow("web address") << "https://example.com/a b" << QUrl(QStringLiteral("https://example.com/a b"));
        QTest::newRow("file") << "/opt/kva/bin/Guide.pdf" << QUrl(QStringLiteral("file:///opt/kva/bin/Guide.pdf"));
        QTest::newRow("file with a colon") << "/media/C:disc" << QUrl(QStringLiteral("file:///media/C:disc"));
        QTest::newRow("empty") << "" << QUrl();
    }
    void shellUrl()
    {
        QFETCH(QString, name);
        QFETCH(QUrl, url);
        QCOMPARE(ShellUrl(name), url);
    }

    // No desktop installed: nothing opens, nothing is said to be missing. A
    // recorder answers while it lives and leaves the seam as it found it.
    void seamWithoutDesktop()
    {
        QVERIFY(!ShellOpen(QStringLiteral("/opt/kva/bin/Guide.pdf")));
        QVERIFY(HasAssociatedApplication(QStringLiteral("/opt/kva/bin/Guide.pdf")));
        {
            // Recorders nest. While inner lives it takes the open call, and outer records none of
            // it. Once inner is gone, outer answers the association query with its HasAssociation
            // of false.
            TShellRecorder outer;
            outer.HasAssociation = false;
            {
                TShellRecorder inner;
                QVERIFY(ShellOpen(QStringLiteral("a")));
                QCOMPARE(inner.Opened, QStringList{"a"});
            }
            QVERIFY(!HasAssociatedApplication(QStringLiteral("b")));
            QCOMPARE(outer.AssociationQueries, QStringList{"b"});
            QVERIFY(outer.Opened.isEmpty());
        }
        // With both recorders gone the calls answer as they did at the start, so each recorder
        // puts back whatever was in place before it.
        QVERIFY(!ShellOpen(QStringLiteral("/opt/kva/bin/Guide.pdf")));
    }

    void associationAnswer_data()
    {
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<bool>("names");
        QTest::newRow("a reader named") << true << 0 << QByteArray("org.gnome.Evince.desktop\n") << true;
        QTest::newRow("clean run naming nothing") << true << 0 << QByteArray("\n") << false;
        // In these rows only a run that finished with exit code 0 and printed just a newline
        // counts as "no program". A run that did not finish, or that failed with or without text,
        // is read as naming one.
        QTest::newRow("did not start or end in time") << false << 0 << QByteArray() << true;
        QTest::newRow("failed run") << true << 3 << QByteArray() << true;
        QTest::newRow("failed run with text") << true << 4 << QByteArray("xdg-mime: error\n") << true;
    }
    void associationAnswer()
    {
        QFETCH(bool, finished);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(bool, names);
        QCOMPARE(AnswerNamesApplication(finished, exitCode, output), names);
    }
};

QTEST_GUILESS_MAIN(TstShell)
#include "tst_Shell.moc"
