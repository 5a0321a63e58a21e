/*
 * Runs a page's device work inside the dialog's own modal loop. Showing the dialog starts the
 * timer; the first tick stops it and calls OnWork once, and later ticks only animate the bar until
 * a result arrives. The page ends the dialog with done(1) or done(2) through its Progress pointer.
 * If nothing does, the tick count passes TickLimit and the dialog ends itself with 2. Escape,
 * Alt+F4 and the close button are swallowed, which leaves done() to end it.
 */
#include "TFormProgress.h"
#include "CDebug.h"
#include "TFormRes.h"
#include "TImage.h"
#include "Timeouts.h"
#include "WinMsg.h"
#include "WindowUtil.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

TFormProgress::TFormProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      ImgBG(new TImage(this)),
      LbWait(new QLabel(QStringLiteral("Please wait..."), this)),
      ProgressBar1(new QProgressBar(this)),
      TimerProc(new QTimer(this))
{
    setObjectName(QStringLiteral("FormProgress"));
    setAttribute(Qt::WA_QuitOnClose, false); // the launcher decides when the program ends
    setFont(DesignFont(11));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    ImgBG->setObjectName(QStringLiteral("ImgBG"));
    ImgBG->setGeometry(0, 0, 190, 50);
    ImgBG->SetAutoSize(true);

    LbWait->setObjectName(QStringLiteral("LbWait"));
    LbWait->setGeometry(20, 8, 150, 13);
    QFont bold = font();
    bold.setBold(true);
    LbWait->setFont(bold);

    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(20, 25, 150, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    TimerProc->setObjectName(QStringLiteral("TimerProc"));
    // The tick length; TickLimit counts in these same ticks.
    TimerProc->setInterval(int(Timeouts::WaitMs(Timeouts::ProgressTick)));
    connect(TimerProc, &QTimer::timeout, this, &TFormProgress::TimerProcTimer);

    FormCreate();
}

void TFormProgress::FormCreate()
{
    // Without the resource form the window keeps its plain white background. A skin picture may be
    // larger than 190 x 50, and SizeToContent then follows it.
    ApplyWindowLayout(this, ImgBG, FormRes ? FormRes->ImgBGProgress : nullptr);
    SizeToContent(this, QSize(190, 50));
}

// The safety limit expressed as a number of whole ticks of ProgressTick.
int TFormProgress::TickLimit() { return int(Timeouts::ProgressLimit / Timeouts::ProgressTick); }

int TFormProgress::ShowCentered(QWidget* page)
{
    // A page inside the wizard is hosted by that window. A page that is itself a window, or no
    // page at all, falls back to the application's main window.
    QWidget* host = page ? page->window() : nullptr;
    if (!host || host == page)
        host = qobject_cast<QWidget*>(ApplicationMainWindow());
    if (host) {
        const QRect h = host->geometry();
        // This uses the dialog's current size, so FormCreate must have sized it already.
        move(h.left() + (h.width() - width()) / 2, h.top() + (h.height() - height()) / 2);
    }
    try {
        return exec();
    } catch (...) {
        DebugLog("TFormProgress::ShowCentered() exception");
        return 0;
    }
}

void TFormProgress::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each show starts afresh, so the work runs again on the first tick of every showing.
    TimerTag = 0;
    TimerProc->start();
}

void TFormProgress::hideEvent(QHideEvent* e)
{
    TimerProc->stop();
    QDialog::hideEvent(e);
}

// The bar starts again from the beginning when it runs past its end.
void TFormProgress::StepBar()
{
    // With the range 0..100 and the bar at 100, next is 101, and (101 - 0) % 100 + 0 gives 1. A
    // zero span leaves next above the maximum, and setValue then leaves the bar unchanged.
    const int min = ProgressBar1->minimum();
    const int span = ProgressBar1->maximum() - min;
    int next = ProgressBar1->value() + 1;
    if (next > ProgressBar1->maximum() && span > 0)
        next = (next - min) % span + min;
    ProgressBar1->setValue(next);
}

void TFormProgress::TimerProcTimer()
{
    StepBar();
    if (TimerTag == 0) {
        // The work runs once, inside the modal loop, with the timer stopped.
        TimerProc->stop();
        TimerTag = 1;
        if (OnWork)
            OnWork();
        // If the work already ended the dialog, it is hidden and the timer stays off.
        if (isVisible())
            TimerProc->start();
        return;
    }
    // TimerTag counts on from 1 after the work, so the dialog ends with 2 on the tick that takes
    // it past TickLimit.
    if (++TimerTag > TickLimit())
        done(2);
}

void TFormProgress::keyPressEvent(QKeyEvent* e)
{
    // The user cannot close the dialog: only the page ends it.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFormProgress::closeEvent(QCloseEvent* e) { e->ignore(); }

// Escape reaches reject(), which does nothing here, so only done() closes the dialog.
void TFormProgress::reject() {}
