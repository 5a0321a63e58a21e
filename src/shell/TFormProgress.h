#pragma once
// The small modal "Please wait..." window shown while a page talks to the
// device. It knows nothing of the protocol: it starts the page's work
// routine on its first tick, animates its bar, and ends when the page sets
// its modal result (1 done, 2 failed), or by itself after the safety limit.
#include <QDialog>
#include <functional>

class QLabel;
class TImage;
class QProgressBar;
class QTimer;

class TFormProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgress(QWidget* parent = nullptr);

    // Centred over the window that holds the page (or the application's main
    // window), shown modally. The modal result; 0 if showing raised an error.
    int ShowCentered(QWidget* page);

    std::function<void()> OnWork;

    TImage* ImgBG;
    QLabel* LbWait;
    QProgressBar* ProgressBar1;
    QTimer* TimerProc;
    int TimerTag = 0; // ticks since the work started; 0 = not started yet

    static int TickLimit(); // ticks after the work started before giving up

public slots:
    void TimerProcTimer();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void FormCreate();
    void StepBar();
};
