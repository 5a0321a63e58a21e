#pragma once
// The user-guide procedure of the welcome page and the launcher: open the
// guide; without a PDF reader offer the reader's installer, and once the
// installer has run (its window gone), open the guide again. Each caller
// has its own install timer and counter.
#include <QObject>

class QTimer;

class TUserGuide : public QObject {
    Q_OBJECT
public:
    // The install timer is the caller's (TimerInstAcrobat); its ticks are handled here.
    explicit TUserGuide(QTimer* installTimer, QObject* parent = nullptr);

    void Open();
    // Opens the guide the settings name beside the program: 0 opened, 2 no
    // such file or it did not open, 3 no application opens its type.
    static int OpenGuide();
    void InstallTimerTick();

    int Counter = 0; // checks that found no installer window

private:
    QTimer* m_Timer;
};
