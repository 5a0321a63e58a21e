// The progress dialog: work on the first tick, the wrapping bar, the safety
// limit, keys that must not close it, placement over the page's window.
#include "GlobalVar.h"
#include "TFormProgress.h"
#include "Timeouts.h"
#include "WinMsg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestFormProgress : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void workStartsOnFirstTickOnly();
    void pageEndsDialogFromWork();
    void barWrapsEvery100Ticks();
    void safetyLimitEndsWithFailure();
    void unsetWorkGivesUpByItself();
    void keysDoNotCloseIt_data();
    void keysDoNotCloseIt();
    void centredOverPageWindow();
    void captionFromSettings();

private:
    QTemporaryDir m_Dir;
};

void TestFormProgress::initTestCase()
{
    // The same scale applies to every test here, including the one that must run out the tick
    // limit on its own.
    Timeouts::SetTestScale(0.005); // one tick per millisecond
    QVERIFY(m_Dir.isValid());
}

void TestFormProgress::workStartsOnFirstTickOnly()
{
    TFormProgress dialog;
    int calls = 0;
    bool timerRanDuringWork = true;
    // Records whether the timer was stopped while the work ran.
    dialog.OnWork = [&] {
        ++calls;
        timerRanDuringWork = dialog.TimerProc->isActive();
    };
    dialog.show();
    // Showing starts the timer, but the tick count stays 0 until the first tick.
    QCOMPARE(dialog.TimerTag, 0);
    QCOMPARE(calls, 0); // showing alone does not start the work
    QVERIFY(dialog.TimerProc->isActive());
    dialog.TimerProcTimer();
    QCOMPARE(calls, 1);
    // The timer is paused during the work and running again afterwards.
    QVERIFY(!timerRanDuringWork);
    QVERIFY(dialog.TimerProc->isActive());
    QCOMPARE(dialog.TimerTag, 1);
    for (int i = 0; i < 10; ++i)
        dialog.TimerProcTimer();
    QCOMPARE(calls, 1);
    // Later ticks only count: 1 + 10 = 11, and the work is not run again.
    QCOMPARE(dialog.TimerTag, 11);
    dialog.done(1);
}

void TestFormProgress::pageEndsDialogFromWork()
{
    TFormProgress dialog;
    // The page answers later, from its window procedure, as a reply would.
    dialog.OnWork = [&] { QTimer::singleShot(5, &dialog, [&] { dialog.done(1); }); };
    QCOMPARE(dialog.ShowCentered(nullptr), 1);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.TimerProc->isActive());
}

void TestFormProgress::barWrapsEvery100Ticks()
{
    TFormProgress dialog;
    QCOMPARE(dialog.ProgressBar1->minimum(), 0);
    QCOMPARE(dialog.ProgressBar1->maximum(), 100);
    for (int i = 0; i < 100; ++i)
        dialog.TimerProcTimer();
    QCOMPARE(dialog.ProgressBar1->value(), 100);
    dialog.TimerProcTimer();
    // The bar wraps rather than clamping: tick 100 shows 100, tick 101 shows 1, and tick 201 shows
    // 1 again.
    QCOMPARE(dialog.ProgressBar1->value(), 1);
    for (int i = 0; i < 100; ++i)
        dialog.TimerProcTimer();
    QCOMPARE(dialog.ProgressBar1->value(), 1);
}

void TestFormProgress::safetyLimitEndsWithFailure()
{
    TFormProgress dialog;
    QCOMPARE(TFormProgress::TickLimit(), 1500);
    // -1 is a marker that shows the result stays untouched until the limit is passed.
    dialog.setResult(-1);
    dialog.TimerProcTimer(); // starts the work
    for (int i = 0; i < 1499; ++i)
        dialog.TimerProcTimer();
    QCOMPARE(dialog.TimerTag, 1500);
    QCOMPARE(dialog.result(), -1);
    // Tick 1501, one past the limit, ends the dialog with 2.
    dialog.TimerProcTimer();
    QCOMPARE(dialog.result(), 2);
}

void TestFormProgress::unsetWorkGivesUpByItself()
{
    TFormProgress dialog;
    // With no work set nothing ends the dialog, so it keeps ticking until the limit ends it with
    // 2.
    QCOMPARE(dialog.ShowCentered(nullptr), 2);
    QVERIFY(dialog.TimerTag > TFormProgress::TickLimit());
}

void TestFormProgress::keysDoNotCloseIt_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
}

void TestFormProgress::keysDoNotCloseIt()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TFormProgress dialog;
    bool stillOpen = false;
    dialog.OnWork = [&] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCoreApplication::sendEvent(&dialog, &press);
        // The dialog ignores both the key and a direct close, so it is still visible here; done(1)
        // is the only way out.
        dialog.close(); // what the window manager does for Alt+F4
        stillOpen = dialog.isVisible();
        dialog.done(1);
    };
    QCOMPARE(dialog.ShowCentered(nullptr), 1);
    QVERIFY(stillOpen);
}

void TestFormProgress::centredOverPageWindow()
{
    QWidget window;
    window.setGeometry(100, 120, 600, 450);
    QWidget page(&window);
    page.setGeometry(0, 105, 600, 323);
    window.show();
    TFormProgress dialog;
    QPoint shownAt;
    dialog.OnWork = [&] {
        shownAt = dialog.pos();
        dialog.done(1);
    };
    QCOMPARE(dialog.ShowCentered(&page), 1);
    const QRect host = window.geometry();
    // Centred on the top-level window, not on the page: (600-190)/2 = 205 and (450-50)/2 = 200
    // from the window's origin, giving (305, 320).
    QCOMPARE(shownAt, QPoint(host.left() + (600 - 190) / 2, host.top() + (450 - 50) / 2));

    // A page without a window of its own: over the application's main window.
    QWidget lonePage;
    // lonePage is its own window and not shown, so the main window set here is used instead, with
    // the same 205/200 offsets.
    SetApplicationMainWindow(&window);
    dialog.OnWork = [&] {
        shownAt = dialog.pos();
        dialog.done(2);
    };
    QCOMPARE(dialog.ShowCentered(&lonePage), 2);
    QCOMPARE(shownAt, QPoint(host.left() + 205, host.top() + 200));
    SetApplicationMainWindow(nullptr);
}

void TestFormProgress::captionFromSettings()
{
    const QString path = m_Dir.filePath("progress.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // LbWait gets a caption and a two-number position; the dialog keeps its 190x50 size and takes
    // its title from AppTitle.
    file.write("[FormProgress]\nLbWait=Bitte warten...\n[FormProgress_CtrlPos]\nLbWait=10,5\n");
    file.close();
    g_Var.Ini = std::make_unique<CThreadIni>(path);
    g_Var.AppTitle = QStringLiteral("Wizard");
    TFormProgress dialog;
    QCOMPARE(dialog.LbWait->text(), QStringLiteral("Bitte warten..."));
    QCOMPARE(dialog.LbWait->pos(), QPoint(10, 5));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Wizard"));
    QCOMPARE(dialog.size(), QSize(190, 50));
    g_Var.Ini.reset();
}

QTEST_MAIN(TestFormProgress)
#include "tst_FormProgress.moc"
