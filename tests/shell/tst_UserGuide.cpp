// The user-guide procedure: opening the guide the settings name, the
// reader's installer question, and the install timer that opens the guide
// once the installer has gone.
#include "Dialogs.h"
#include "GlobalVar.h"
#include "Shell.h"
#include "TUserGuide.h"
#include "Timeouts.h"
#include "WindowFinder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Each test gets a fresh guide bound to its own timer, together with recording shell, dialog and
// window-finder stubs. init() writes a settings file naming Guide.pdf and creates that file in the
// program folder.
class TestUserGuide : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openGuide_data();
    void openGuide();
    void guideOpens();
    void noGuideMessage_data();
    void noGuideMessage();
    void noReaderAnsweredNo();
    void noReaderInstallerStarted();
    void noReaderInstallerMissing();
    void noQuestionWhileTimerRuns();
    void installerWindowDelaysGuide();
    void guideOpensOnFourthTickWithoutInstaller();

private:
    void Settings(const QByteArray& text);
    QTemporaryDir m_Dir;
    std::unique_ptr<QTimer> m_Timer;
    std::unique_ptr<TUserGuide> m_Guide;
    std::unique_ptr<TShellRecorder> m_Shell;
    std::unique_ptr<TDialogRecorder> m_Dialogs;
    std::unique_ptr<TWindowFinderStub> m_Windows;
};

// Replaces the shared settings object, so OpenGuide reads this text. Empty text leaves the
// UserGuide key absent.
void TestUserGuide::Settings(const QByteArray& text)
{
    QFile file(m_Dir.filePath("kva-setup.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    g_Var.Ini = std::make_unique<CThreadIni>(file.fileName());
}

void TestUserGuide::init()
{
    // ExePath ends in a slash, so the expected paths are that path joined directly with a file
    // name.
    g_Var.ExePath = m_Dir.path() + QLatin1Char('/');
    g_Var.MsgTitle = QStringLiteral("KVA");
    g_Var.AcrobatReader = g_Var.ExePath + QStringLiteral("reader-setup.exe");
    // The title that InstallTimerTick looks for through the window-finder stub.
    g_Var.AcrobatReaderTitle = QStringLiteral("Reader - Setup");
    QFile guide(m_Dir.filePath("Guide.pdf"));
    QVERIFY(guide.open(QIODevice::WriteOnly));
    guide.write("%PDF-1.4\n");
    guide.close();
    Settings("[Product]\nUserGuide=Guide.pdf\n");
    m_Timer = std::make_unique<QTimer>();
    // The starting interval. Starting the installer sets it to 10000, and seeing the installer
    // window sets it to 1000.
    m_Timer->setInterval(2000);
    m_Guide = std::make_unique<TUserGuide>(m_Timer.get());
    m_Shell = std::make_unique<TShellRecorder>();
    m_Dialogs = std::make_unique<TDialogRecorder>();
    m_Windows = std::make_unique<TWindowFinderStub>();
}

void TestUserGuide::cleanup()
{
    // guideOpensOnFourthTickWithoutInstaller shortens the intervals, so the scale goes back to 1
    // for later tests.
    Timeouts::SetTestScale(1);
    // The guide is destroyed before the timer it was given.
    m_Guide.reset();
    m_Timer.reset();
    m_Shell.reset();
    m_Dialogs.reset();
    m_Windows.reset();
    g_Var.Ini.reset();
}

void TestUserGuide::guideOpens()
{
    m_Guide->Open();
    QCOMPARE(m_Shell->Opened, QStringList({g_Var.ExePath + "Guide.pdf"}));
    QVERIFY(m_Dialogs->Records.isEmpty());
    QVERIFY(!m_Timer->isActive());
}

void TestUserGuide::noGuideMessage_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("opens");
    // Both a missing key and a missing file give the message even when the shell would succeed.
    // The last row has a valid guide whose opening fails.
    QTest::newRow("no key") << QByteArray() << true;
    QTest::newRow("missing file") << QByteArray("[Product]\nUserGuide=Missing.pdf\n") << true;
    QTest::newRow("shell fails") << QByteArray("[Product]\nUserGuide=Guide.pdf\n") << false;
}

void TestUserGuide::noGuideMessage()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, opens);
    Settings(settings);
    m_Shell->OpenResult = opens;
    m_Guide->Open();
    QCOMPARE(m_Dialogs->Records.size(), 1);
    QCOMPARE(m_Dialogs->Records[0].Text, QStringLiteral("Unable to open the user guide."));
    QCOMPARE(m_Dialogs->Records[0].Title, QStringLiteral("KVA"));
    QCOMPARE(int(m_Dialogs->Records[0].Icon), int(MsgIcon::Information));
}

void TestUserGuide::noReaderAnsweredNo()
{
    m_Shell->HasAssociation = false;
    // Answering no opens nothing and starts no timer. Nothing remembers the refusal, so the next
    // Open asks again.
    m_Dialogs->Answers = {IDNO};
    m_Guide->Open();
    QCOMPARE(m_Dialogs->Records.size(), 1);
    QCOMPARE(m_Dialogs->Records[0].Text,
             QStringLiteral("Acrobat Reader is not installed. Would you like to install it now?"));
    QCOMPARE(int(m_Dialogs->Records[0].Buttons), int(MsgButtons::YesNo));
    QCOMPARE(int(m_Dialogs->Records[0].Icon), int(MsgIcon::None));
    QVERIFY(m_Shell->Opened.isEmpty());
    QVERIFY(!m_Timer->isActive());
    m_Guide->Open(); // asks again
    QCOMPARE(m_Dialogs->Records.size(), 2);
}

void TestUserGuide::noReaderInstallerStarted()
{
    m_Shell->HasAssociation = false;
    m_Dialogs->Answers = {IDYES};
    m_Guide->Open();
    // Answering yes opens the installer and starts the timer at 10000.
    QCOMPARE(m_Shell->Opened, QStringList({g_Var.AcrobatReader}));
    QVERIFY(m_Timer->isActive());
    QCOMPARE(m_Timer->interval(), 10000);
    QCOMPARE(m_Dialogs->Records.size(), 1);
}

void TestUserGuide::noReaderInstallerMissing()
{
    m_Shell->HasAssociation = false;
    m_Shell->OpenResult = false;
    m_Dialogs->Answers = {IDYES};
    m_Guide->Open();
    // First the installer question, then the message that the setup file is missing, with the
    // timer left stopped.
    QCOMPARE(m_Dialogs->Records.size(), 2);
    QCOMPARE(m_Dialogs->Records[1].Text, QStringLiteral("Unable to find Acrobat Reader setup file."));
    QCOMPARE(int(m_Dialogs->Records[1].Icon), int(MsgIcon::Information));
    QVERIFY(!m_Timer->isActive());
}

void TestUserGuide::noQuestionWhileTimerRuns()
{
    // A running timer means an install is under way, so Open neither asks nor opens anything.
    m_Shell->HasAssociation = false;
    m_Timer->start();
    m_Guide->Open();
    QVERIFY(m_Dialogs->Records.isEmpty());
    QVERIFY(m_Shell->Opened.isEmpty());
}

// The counter keeps counting across sightings of the installer window.
void TestUserGuide::installerWindowDelaysGuide()
{
    // The counter's trace: tick 1 finds no window, giving 1. Ticks 2 and 3 see the window, set
    // 1000 and leave the counter at 1. Ticks 4 and 5 bring it to 3, and tick 6 opens the guide,
    // resets to 0 and stops.
    m_Timer->start(10000);
    m_Guide->InstallTimerTick(); // no window: 1
    m_Windows->Titles = {QStringLiteral("Reader - Setup")};
    m_Guide->InstallTimerTick();
    m_Guide->InstallTimerTick();
    QCOMPARE(m_Timer->interval(), 1000);
    QCOMPARE(m_Guide->Counter, 1);
    m_Windows->Titles.clear();
    m_Guide->InstallTimerTick();
    m_Guide->InstallTimerTick();
    QCOMPARE(m_Guide->Counter, 3);
    QVERIFY(m_Shell->Opened.isEmpty());
    m_Guide->InstallTimerTick();
    QCOMPARE(m_Guide->Counter, 0);
    QVERIFY(!m_Timer->isActive());
    QCOMPARE(m_Shell->Opened, QStringList({g_Var.ExePath + "Guide.pdf"}));
}

void TestUserGuide::guideOpensOnFourthTickWithoutInstaller()
{
    // Shortening the intervals lets all four ticks happen within the 5000 ms wait.
    Timeouts::SetTestScale(0.0005); // the timer's intervals, shortened
    m_Shell->HasAssociation = false;
    m_Dialogs->Answers = {IDYES};
    m_Guide->Open();
    QVERIFY(m_Timer->isActive());
    // Once the association exists, the tick's opening of the guide succeeds without asking again.
    m_Shell->HasAssociation = true; // the reader is installed now
    QTRY_COMPARE_WITH_TIMEOUT(m_Shell->Opened.size(), 2, 5000);
    QCOMPARE(m_Shell->Opened.last(), g_Var.ExePath + "Guide.pdf");
    QVERIFY(!m_Timer->isActive());
    // One window query per tick, so four queries means the guide opened on the fourth tick.
    QCOMPARE(m_Windows->Queries, 4);
    QVERIFY(m_Dialogs->Records.size() == 1); // the guide's second opening says nothing
}

// Only a file that exists, and only with an application for its type.
void TestUserGuide::openGuide_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("associated");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("queries");
    const QByteArray named("[Product]\nUserGuide=guide.pdf\n");
    // Result 2 covers no key, a missing file and a failed open; 3 is no application; 0 is opened.
    // No association is queried until the key and the file check out.
    QTest::newRow("no key") << QByteArray() << true << true << true << 2 << 0;
    QTest::newRow("missing file") << named << false << true << true << 2 << 0;
    QTest::newRow("no application") << named << true << false << true << 3 << 1;
    QTest::newRow("opened") << named << true << true << true << 0 << 1;
    QTest::newRow("open fails") << named << true << true << false << 2 << 1;
}

void TestUserGuide::openGuide()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, fileExists);
    QFETCH(bool, associated);
    QFETCH(bool, opens);
    QFETCH(int, result);
    QFETCH(int, queries);
    Settings(ini);
    const QString guide = m_Dir.filePath("guide.pdf");
    QFile::remove(guide);
    if (fileExists) {
        QFile f(guide);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    m_Shell->HasAssociation = associated;
    m_Shell->OpenResult = opens;
    QCOMPARE(TUserGuide::OpenGuide(), result);
    QCOMPARE(m_Shell->AssociationQueries.size(), queries);
    // The shell is asked to open the guide only when an application was found.
    QCOMPARE(m_Shell->Opened, associated && queries ? QStringList{guide} : QStringList());
}

QTEST_MAIN(TestUserGuide)
#include "tst_UserGuide.moc"
