/*
 * Builds the WPS page and runs a WPS session, by push button or by PIN. In AP mode the user types
 * the client's PIN; in client mode the page shows the device's own PIN and the access point's
 * SSID. Forward entry resets the page and, in client mode, requests the station configuration,
 * whose reply fills the PIN. Connect stores the method in g_Var, creates m_Statuses and m_Run, and
 * waits in RunProgress until m_Run ends. Status events pass through m_Statuses, which picks
 * waiting, a read-back or an end with 1 or 2.
 */
#include "TFrameWPSMethod.h"
#include "AppMessage.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "InputChecks.h"
#include "CThreadIni.h"
#include "NavTables.h"
#include "TFormUDP.h"
#include "TFormWPSSurvey.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"
#include "Timeouts.h"
#include "WpsStatus.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <chrono>

namespace {
int64_t MonotonicMs()
{
    using namespace std::chrono;
    // steady_clock is used, so changes to the wall clock do not move these millisecond values.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QLineEdit* AddEdit(QWidget* parent, const char* name, int maxLength, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setGeometry(geometry);
    return edit;
}

QRadioButton* AddRadio(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setGeometry(geometry);
    return radio;
}
}

// Each new status tracker gets this function in BtnNextClick; assigning another function changes
// the tick source it receives.
std::function<int64_t()> TFrameWPSMethod::TickCount = MonotonicMs;

TFrameWPSMethod::TFrameWPSMethod(QWidget* parent) : TFrameBase(parent)
{
    ImgBG = AddBackground();
    GBoxWPSMethod = AddGroupBox("GBoxWPSMethod", QStringLiteral("Wi-Fi Protected Setup"));
    QWidget* box = GBoxWPSMethod;

    RBtnPBC = AddRadio(box, "RBtnPBC", QStringLiteral("Push Button Method"), QRect(72, 32, 300, 17));
    LbPBCInfo = AddInfoLabel(box, "LbPBCInfo",
                             QStringLiteral("This device and an adapter is setup automatically by pushing the WPS "
                                            "buttons on each respective device. The Push Button Method is "
                                            "recommended."),
                             QRect(88, 50, 433, 42));
    RBtnPIN = AddRadio(box, "RBtnPIN", QStringLiteral("PIN Method"), QRect(72, 95, 300, 17));
    LbSSID = AddLabel(box, "LbSSID", QStringLiteral("Wireless Device SSID:"), QRect(88, 118, 116, 21));
    // The SSID box holds up to 32 characters; the PIN box below holds up to 8.
    EdtSSID = AddEdit(box, "EdtSSID", 32, QRect(206, 113, 161, 21));
    BtnSelect = AddButton(box, "BtnSelect", QStringLiteral("Select"), 373, 129);
    LbDevPIN = AddLabel(box, "LbDevPIN", QStringLiteral("Wireless Device PIN:"), QRect(88, 140, 116, 21));
    EdtPIN = AddEdit(box, "EdtPIN", 8, QRect(206, 137, 137, 21));
    LbDevPINCode = AddLabel(box, "LbDevPINCode", QStringLiteral("................"), QRect(349, 140, 137, 21));
    LbPINInfo = AddInfoLabel(box, "LbPINInfo",
                             QStringLiteral("This device and an adapter is setup by inputing the PIN number from "
                                            "each respective device. "),
                             QRect(88, 159, 433, 37));
    LbWPSMethodMsg = AddInfoLabel(box, "LbWPSMethodMsg",
                                  QStringLiteral("When using Wi-Fi Protected Setup, select the one of the two "
                                                 "options available, refer to your User\u2019s Guide for further "
                                                 "instructions."),
                                  QRect(72, 202, 449, 39));
    for (QLabel* label : {LbSSID, LbDevPIN, LbDevPINCode})
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 24, 288, WIZ_EXIT);
    BtnBack = AddButton(this, "BtnBack", QStringLiteral("Back"), 389, 288, WIZ_BACK);
    BtnNext = AddButton(this, "BtnNext", QStringLiteral("Connect"), 492, 288);

    // Single-shot: each accepted WPS start arms it once, and StopWps cancels it.
    TimerTimerout = new QTimer(this);
    TimerTimerout->setObjectName(QStringLiteral("TimerTimerout"));
    TimerTimerout->setSingleShot(true);

    connect(RBtnPBC, &QRadioButton::clicked, this, &TFrameWPSMethod::UpdateEnables);
    connect(RBtnPIN, &QRadioButton::clicked, this, &TFrameWPSMethod::UpdateEnables);
    connect(EdtPIN, &QLineEdit::textChanged, this, &TFrameWPSMethod::UpdateEnables);
    connect(EdtSSID, &QLineEdit::textChanged, this, &TFrameWPSMethod::UpdateEnables);
    connect(BtnSelect, &TTrifaceBtn::clicked, this, &TFrameWPSMethod::BtnSelectClick);
    connect(BtnNext, &TTrifaceBtn::clicked, this, &TFrameWPSMethod::BtnNextClick);
    connect(TimerTimerout, &QTimer::timeout, this, &TFrameWPSMethod::TimerTimeroutTimer);
}

void TFrameWPSMethod::LoadLayout()
{
    // The validator is created only once and owned by the edit, even if LoadLayout runs again.
    if (!EdtPIN->validator()) // digits only
        EdtPIN->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdtPIN));
    LoadSkinnedLayout(ImgBG, {BtnExit, BtnBack, BtnNext, BtnSelect});
}

// Every mode other than DEVICE_AP counts as client mode.
bool TFrameWPSMethod::ClientMode() const { return g_Var.DeviceMode != DEVICE_AP; }

bool TFrameWPSMethod::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    if (direction == PAGE_FORWARD)
        EnterForward();
    return TFrameBase::PageEnter(from, direction, param);
}

void TFrameWPSMethod::EnterForward()
{
    const bool client = ClientMode();
    // The reply to this request is handled in WndProc, which fills in the PIN. Without FormUDP
    // nothing is requested.
    if (client && FormUDP)
        FormUDP->SendStationGetConfig(Timeouts::WaitMs(Timeouts::StationGetConfig));
    RBtnPBC->setChecked(true);
    UpdateEnables();
    const char* mode = client ? "BRIDGE" : "AP";
    // For example, client mode with part "PBC_MSG" gives the key WPSMethod_BRIDGE_MODE_PBC_MSG in
    // the [String] section.
    auto key = [mode](const char* part) { return QStringLiteral("WPSMethod_%1_MODE_%2").arg(QLatin1String(mode), QLatin1String(part)); };
    auto text = [&](const char* part, const char* def) {
        // Without an Ini file, the built-in default is used.
        return g_Var.Ini ? g_Var.Ini->ReadString(QStringLiteral("String"), key(part), QString::fromUtf8(def))
                         : QString::fromUtf8(def);
    };
    LbPBCInfo->setText(text("PBC_MSG", ""));
    LbPINInfo->setText(text("PIN_MSG", ""));
    LbWPSMethodMsg->setText(text("MSG", ""));
    LbSSID->setText(text("SSID", client ? "AP SSID:" : "Wireless Device SSID:"));
    LbDevPIN->setText(text("DevPIN", client ? "Device PIN:" : "Wireless Device PIN:"));
    // In client mode the SSID is kept as raw bytes from the chosen access point; AP mode starts
    // empty.
    m_SsidBytes = client ? FieldBytes(g_Var.SelectedAp.Ssid) : QByteArray();
    EdtSSID->setText(BytesToText(m_SsidBytes));
    PlaceForMode(client);
}

void TFrameWPSMethod::PlaceForMode(bool client)
{
    // Rows are placed relative to the PIN radio. With y at 95, client mode puts the PIN row at 141
    // and the PIN text at 164. AP mode puts the PIN row at 118 and the PIN text at 141.
    const int t = RBtnPIN->y();
    // The SSID widgets are moved but stay hidden in both modes.
    for (QWidget* w : {static_cast<QWidget*>(LbSSID), static_cast<QWidget*>(EdtSSID), static_cast<QWidget*>(BtnSelect)})
        w->hide();
    LbSSID->move(LbSSID->x(), t + 23);
    EdtSSID->move(EdtSSID->x(), t + 23);
    BtnSelect->move(BtnSelect->x(), t + 41);
    const int pinTop = client ? t + 46 : t + 23;
    LbDevPIN->move(LbDevPIN->x(), pinTop);
    EdtPIN->move(EdtPIN->x(), pinTop);
    LbPINInfo->move(LbPINInfo->x(), client ? t + 69 : t + 46);
    // Client mode shows the device's PIN label in the edit's place and hides the edit.
    if (client)
        LbDevPINCode->move(EdtPIN->pos());
    LbDevPINCode->setVisible(client);
    EdtPIN->setVisible(!client);
}

void TFrameWPSMethod::UpdateEnables()
{
    const bool pin = RBtnPIN->isChecked();
    EdtPIN->setEnabled(pin);
    EdtSSID->setEnabled(pin);
    BtnSelect->setEnabled(pin);
    const QString typed = EdtPIN->text();
    // Push button enables Connect at once. The PIN method needs 8 characters, and in AP mode those
    // must also pass IsWpsPin.
    bool connect = RBtnPBC->isChecked();
    if (pin && !ClientMode())
        connect = typed.size() == 8 && IsWpsPin(typed);
    else if (pin)
        connect = typed.size() == 8;
    BtnNext->setEnabled(connect);
}

void TFrameWPSMethod::BtnSelectClick()
{
    // The dialog lives on the stack. SurveyDialog points at it only while it is open, so WndProc
    // can forward messages to it.
    TFormWPSSurvey dialog(window());
    SurveyDialog = &dialog;
    const bool ok = dialog.ShowCentered(this) == QDialog::Accepted;
    SurveyDialog = nullptr;
    if (ok) {
        // The raw SSID bytes are kept so the field can be stored exactly later.
        m_SsidBytes = dialog.SelectedSsid();
        EdtSSID->setText(BytesToText(m_SsidBytes));
    }
}

void TFrameWPSMethod::StoreSsid() { CopyQText(g_Var.NewWl.WL_SSID, EdtSSID->text(), m_SsidBytes); }

void TFrameWPSMethod::BtnNextClick()
{
    if (RBtnPBC->isChecked()) {
        g_Var.WpsMethod = TWpsMethod::PushButton;
    } else {
        if (EdtPIN->text().isEmpty()) {
            AppError(MsgPinCode.Key, MsgPinCode.Default);
            return;
        }
        g_Var.WpsMethod = TWpsMethod::Pin;
        // The validator allows digits only, and 8 digits (at most 99999999) fit in an unsigned
        // value.
        g_Var.NewWl.WL_WPS_CLIENT_PIN = EdtPIN->text().toUInt();
        // Client mode sends the SSID with the PIN request, so it is stored first.
        if (ClientMode())
            StoreSsid();
    }
    // A fresh status tracker is created for each run.
    m_Statuses.emplace(TickCount, ClientMode());
    m_Run.emplace("TFrameWPSMethod", RunSteps(), [this](int result) { EndProgress(result); });
    const int result = RunProgress([this] { m_Run->Start(); });
    // Cleanup runs after any result. The timer is stopped, WpsRunning cleared and both objects
    // reset, so WndProc ignores late events.
    StopWps();
    m_Run.reset();
    m_Statuses.reset();
    DebugLog("TFrameWPSMethod::BtnNextClick() result=%d", result);
    // 1 means success. Any other result shows the error, and only test mode still moves on.
    if (result == 1) {
        PostWizardCmd(WIZ_NEXT);
    } else {
        AppError("ER_CONNECT", "Unable to connect to the device.");
        if (g_Var.NonWorking)
            PostWizardCmd(WIZ_NEXT);
    }
}

TExchangeSteps TFrameWPSMethod::RunSteps()
{
    // The method and mode are captured now, so the send step uses the choice made at the time of
    // the click.
    const bool pushButton = RBtnPBC->isChecked();
    const bool client = ClientMode();
    return TExchangeSteps{
        .Wait = pushButton ? WAIT_WPS_PBC : WAIT_WPS_PIN,
        .Send =
            [pushButton, client] {
                const unsigned wait = Timeouts::WaitMs(Timeouts::WpsStart);
                // Push button sends the push-button request. A client PIN run sends the stored
                // SSID, and an AP PIN run sends the typed client PIN.
                if (pushButton)
                    FormUDP->SendWPSPBC(wait);
                else if (client)
                    FormUDP->SendWPSPIN(FieldText(g_Var.NewWl.WL_SSID), wait);
                else
                    FormUDP->SendWPSPIN(g_Var.NewWl.WL_WPS_CLIENT_PIN, wait);
            },
        .RefusedOnZero = true,
        .ResendAfterRelogin = true,
        .LogoutBeforeRelogin = true,
        .OnAccepted =
            [this] {
                // Status events are only taken once the device has accepted the start; until then
                // WndProc ignores them.
                WpsRunning = true;
                TimerTimerout->start(int(Timeouts::WaitMs(Timeouts::WpsRun)));
            },
    };
}

void TFrameWPSMethod::StopWps()
{
    WpsRunning = false;
    TimerTimerout->stop();
}

void TFrameWPSMethod::RecvWPSStatus(int64_t code)
{
    DebugLog("TFrameWPSMethod::RecvWPSStatus %lld=%s", static_cast<long long>(code), WpsStatusText(code));
    // Any step other than Wait stops the timer and clears WpsRunning, so later status events are
    // ignored.
    const TWpsStep step = m_Statuses->OnStatus(code);
    if (step != TWpsStep::Wait)
        StopWps();
    switch (step) {
    // Both read-back steps wait a settle time first, a different one after idle than after
    // configured.
    case TWpsStep::ReadBackAfterIdle: m_Run->ReadBackAfter(Timeouts::WpsIdleSettle); break;
    case TWpsStep::ReadBackAfterConfigured: m_Run->ReadBackAfter(Timeouts::WpsConfiguredSettle); break;
    // m_Run ends with 1 for success and 2 for failure, and these reach the result of RunProgress.
    case TWpsStep::Succeeded: m_Run->End(1); break;
    case TWpsStep::Failed: m_Run->End(2); break;
    case TWpsStep::Wait: break;
    }
}

void TFrameWPSMethod::TimerTimeroutTimer()
{
    DebugLog("TFrameWPSMethod::TimerTimeroutTimer");
    StopWps();
    // The run is ended only when the tracker calls the time limit a failure. Otherwise the run
    // continues, but status events are now ignored because WpsRunning is false.
    if (m_Run && m_Statuses && m_Statuses->OnLimit() == TWpsStep::Failed)
        m_Run->End(2);
}

bool TFrameWPSMethod::WndProc(TMessageEvent& msg)
{
    // An open survey dialog sees each message first.
    if (SurveyDialog)
        SurveyDialog->PassMessage(msg);
    if (msg.Msg == UM_UDP_EVENT) {
        // UDP events are ignored unless a run is active and the device has accepted the WPS start.
        if (!Progress || !m_Run || !m_Statuses || !WpsRunning) {
            DebugLog("TFrameWPSMethod::WndProc ignore UM_UDP_EVENT %d, %d", int(msg.WParam), int(msg.LParam));
        } else if (msg.WParam == UDP_EVENT_WPS_STATUS) {
            RecvWPSStatus(msg.LParam);
        } else {
            DebugLog("TFrameWPSMethod::WndProc UM_UDP_EVENT, %d, %d", int(msg.WParam), int(msg.LParam));
        }
    } else if (Progress && m_Run) {
        m_Run->OnMessage(msg);
    } else if (!Progress && msg.Msg == UM_UDP_REPLY && msg.WParam == WAIT_STATION_GET_CONFIG && FormUDP) {
        CopyText(g_Var.ApClientPin, FormUDP->ClientPin());
        const QString pin = FieldQText(g_Var.ApClientPin);
        LbDevPINCode->setText(pin);
        EdtPIN->setText(pin);
    }
    return TFrameBase::WndProc(msg);
}
