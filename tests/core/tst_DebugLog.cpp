// The support trace: switched on by an existing file, its header and line
// format, and the numbered file while another process holds the log.
#include "CDebug.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/wait.h>
#include <unistd.h>

// Regex for the stamp that opens every log line: two-digit hours, minutes and seconds, three-digit
// milliseconds, then the thread id in uppercase hex, a closing parenthesis and one space.
static const char* const kLine = R"(\(\d{2}:\d{2}:\d{2}:\d{3} 0x[0-9A-F]+\) )";

class TestDebugLog : public QObject {
    Q_OBJECT

    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Creates an empty file, or empties an existing one; the log file's existence is what switches
    // the trace on.
    static void Touch(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
    }

private slots:
    // Without the program's .Log file the logger stays off, and neither Print nor the destructor
    // may create any file.
    void noLogFileCreatesNothing()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath("kva-setup");
        {
            CDebug log(program.toStdString());
            QVERIFY(!log.Enabled());
            log.Print("TFormUDP::SendLogin()");
        }
        // Listed only after the inner scope destroyed the logger, so a file made at close would
        // show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }

    void headerAndLines()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath("kva-setup");
        const QString logPath = dir.filePath("kva-setup.Log");
        Touch(logPath);
        // Two loggers in turn: the second appends rather than truncating, so the file must hold
        // two full runs.
        for (int run = 0; run < 2; ++run) {
            CDebug log(program.toStdString());
            QVERIFY(log.Enabled());
            log.Print("TFormUDP::SendLogin()");
        }
        const QString text = QString::fromLatin1(ReadAll(logPath));
        // One run is a blank CRLF line, the stamped start header, then the stamped message;
        // anchoring exactly two copies rules out any extra byte.
        const QString one = QStringLiteral("\r\n") + kLine + QStringLiteral(R"(== START LOG ==\r\n)") + kLine +
                            QStringLiteral(R"(TFormUDP::SendLogin\(\)\r\n)");
        QRegularExpression twoRuns(QStringLiteral("^") + one + one + QStringLiteral("$"));
        QVERIFY2(twoRuns.match(text).hasMatch(), qPrintable(text));
    }

    void threadIdAndTimeAreFormatted()
    {
        QTemporaryDir dir;
        Touch(dir.filePath("p.Log"));
        CDebug log(dir.filePath("p").toStdString());
        log.Print("x");
        const QString text = QString::fromLatin1(ReadAll(dir.filePath("p.Log")));
        // The id is printed without padding, so thread 48879 would appear as 0xBEEF.
        const QString tid = QString::number(gettid(), 16).toUpper();
        QVERIFY2(text.contains(QStringLiteral(" 0x") + tid + QStringLiteral(") x\r\n")), qPrintable(text));
    }

    // The first process holds the log; a second one writes to the first free
    // numbered file and its own lines go there.
    void secondProcessUsesNumberedFile()
    {
        QTemporaryDir dir;
        // The .exe suffix is dropped before .Log is added, so the plain kva-setup.Log touched next
        // is this program's main log.
        const std::string program = dir.filePath("kva-setup.exe").toStdString();
        Touch(dir.filePath("kva-setup.Log"));
        Touch(dir.filePath("kva-setup_000.Log")); // taken: the next free number is used
        // ready carries the child's report that it holds the log; done keeps the child holding it
        // until the parent has finished.
        int ready[2], done[2];
        QVERIFY(pipe(ready) == 0 && pipe(done) == 0);
        const pid_t child = fork();
        if (child == 0) {
            CDebug holder(program);
            char c = holder.Enabled() ? 'y' : 'n';
            (void)!write(ready[1], &c, 1);
            (void)!read(done[0], &c, 1);
            _exit(0);
        }
        char c = 0;
        QVERIFY(read(ready[0], &c, 1) == 1);
        QCOMPARE(c, 'y');
        {
            CDebug second(program);
            QVERIFY(second.Enabled());
            // With the main log held and _000 present, the first free number is 001.
            QCOMPARE(QString::fromStdString(second.FilePath()), dir.filePath("kva-setup_001.Log"));
            second.Print("FAIL another instance is running");
        }
        (void)!write(done[1], "x", 1);
        // The child is released only after the second logger has closed, then reaped so no process
        // outlives the test.
        int status = 0;
        waitpid(child, &status, 0);
        const QString numbered = QString::fromLatin1(ReadAll(dir.filePath("kva-setup_001.Log")));
        QRegularExpression only(QStringLiteral("^\r\n") + kLine + QStringLiteral("== START LOG ==\r\n") + kLine +
                                QStringLiteral("FAIL another instance is running\r\n$"));
        QVERIFY2(only.match(numbered).hasMatch(), qPrintable(numbered));
        // The second process's lines must not leak into the held main log.
        QVERIFY(!ReadAll(dir.filePath("kva-setup.Log")).contains("another instance"));
    }

    void formatting()
    {
        // 5000 characters must come back whole, not cut to a fixed buffer; a null format yields an
        // empty string.
        const std::string big(5000, 'a');
        QCOMPARE(FormatLogText("%s", big.c_str()), big);
        QCOMPARE(FormatLogText("  Result=%d", 1), std::string("  Result=1"));
        QCOMPARE(FormatLogText(nullptr), std::string());
    }

    // A sink switches the trace on without a file and sees each line's text;
    // with a file it sees the same lines the file gets.
    void sinkTakesTheLines_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("no log file") << false;
        QTest::newRow("log file") << true;
    }
    void sinkTakesTheLines()
    {
        QFETCH(bool, withFile);
        QTemporaryDir dir;
        if (withFile)
            Touch(dir.filePath("kva-setup.Log"));
        CDebug log(dir.filePath("kva-setup").toStdString());
        std::vector<std::string> lines;
        // The sink receives each line's bare text, without stamp or CRLF, and switches the trace
        // on even when no file exists.
        log.SetSink([&](const std::string& text) { lines.push_back(text); });
        QVERIFY(log.Enabled());
        log.Print("TFormUDP::SendLogin()");
        log.SetSink(nullptr);
        log.Print("after");
        // With the sink removed, Enabled falls back to whether the file exists, and "after"
        // reaches only the file.
        QCOMPARE(log.Enabled(), withFile);
        QCOMPARE(lines, std::vector<std::string>{"TFormUDP::SendLogin()"});
        const QByteArray file = ReadAll(dir.filePath("kva-setup.Log"));
        QCOMPARE(file.contains("TFormUDP::SendLogin()\r\n"), withFile);
        QCOMPARE(file.contains("after"), withFile);
    }
};

QTEST_GUILESS_MAIN(TestDebugLog)
#include "tst_DebugLog.moc"
