#pragma once
// The WPS page: push button or PIN, in access-point mode (the PIN of the
// adapter that joins) and in client mode (the device's own PIN, read from
// the device, and the SSID of the access point to join). Connect runs WPS
// under the progress dialog and follows the device's WPS status events to
// the end: "Configured" or "Idle" soon after the start succeed, a failure,
// a refusal or the time-out end the run with "ER_CONNECT". The run acts only
// on the answers to its own requests: a late answer to an earlier page's
// request (the mode page's read, say) neither ends nor starts it.
#include "DeviceExchange.h"
#include "WpsRun.h"
#include "TFrameBase.h"
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class TFormWPSSurvey;

class TFrameWPSMethod : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWPSMethod(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    bool WndProc(TMessageEvent& msg) override;

    void UpdateEnables();
    void BtnSelectClick();
    // Client mode, PIN method: the SSID edit into NewWl.WL_SSID; the access
    // point's own bytes while the edit still shows them.
    void StoreSsid();
    void BtnNextClick();
    void TimerTimeroutTimer();

    // Milliseconds of a monotonic clock; tests may replace it.
    static std::function<int64_t()> TickCount;

    bool WpsRunning = false;
    TFormWPSSurvey* SurveyDialog = nullptr;

    TImage* ImgBG;
    QGroupBox* GBoxWPSMethod;
    QRadioButton* RBtnPBC;
    QLabel* LbPBCInfo;
    QRadioButton* RBtnPIN;
    QLabel* LbSSID;
    QLineEdit* EdtSSID;
    TTrifaceBtn* BtnSelect;
    QLabel* LbDevPIN;
    QLineEdit* EdtPIN;
    QLabel* LbDevPINCode;
    QLabel* LbPINInfo;
    QLabel* LbWPSMethodMsg;
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnBack;
    TTrifaceBtn* BtnNext;
    QTimer* TimerTimerout; // the designed control name, kept as spelled

private:
    void EnterForward();
    void PlaceForMode(bool clientMode);
    // The start request of a run and its login retry; its acceptance starts
    // watching the status events.
    TExchangeSteps RunSteps();
    void RecvWPSStatus(int64_t code);
    void StopWps();
    bool ClientMode() const;

    std::optional<CDeviceExchange> m_Run; // the run under the progress dialog
    std::optional<CWpsRun> m_Statuses;    // what this run's statuses decide
    QByteArray m_SsidBytes;               // what the SSID edit was filled from
};
