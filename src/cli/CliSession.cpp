/*
 * Drives one conversation with a device through a TFormUDP engine, whose replies, timeouts and
 * events arrive as messages at WndProc. A single request such as login, configuration read, survey
 * or station PIN sets m_Awaiting and m_Done through Request, and WndProc finishes it on the
 * matching reply or timeout. A change is handed to a CChangeSequence whose steps Carry performs; a
 * WPS run adds a CWpsRun fed by status events. Finish clears all of this state and calls the
 * pending callback. m_Done holds one callback, so only one request or change can be under way at a
 * time.
 */
#include "CliSession.h"
#include "Timeouts.h"

using Timeouts::WaitMs;

// The session receives the engine's messages at WndProc.
CCliSession::CCliSession(const QString& password) : m_Engine(std::make_unique<TFormUDP>()), m_Password(password)
{
    m_Engine->SetMessageTarget(this);
    // m_Clock gives CWpsRun its time.
    m_Clock.start();
    m_Pause.setSingleShot(true);
    // When a settle pause ends, the sequence is told and its next step is carried out.
    connect(&m_Pause, &QTimer::timeout, this, [this] {
        if (m_Change)
            Carry(m_Change->OnSettled());
    });
    // The WPS limit fires at most once per start; Handover arms it and Finish stops it.
    m_WpsRun.setSingleShot(true);
    // no end reported within the run's limit: the device went quiet
    connect(&m_WpsRun, &QTimer::timeout, this, [this] {
        if (m_Wps)
            Finish(TOutcome::Silent);
    });
    // The enough test is polled every 50 ms during a search.
    m_Search.setInterval(50);
    connect(&m_Search, &QTimer::timeout, this, [this] {
        if (m_Enough && m_Enough())
            EndSearch();
    });
}

CCliSession::~CCliSession() = default;

// Returns false when the engine does not send the discovery. Otherwise the search ends at the
// first poll where enough holds, or when the discovery wait times out in WndProc.
bool CCliSession::Discover(unsigned waitMs, std::function<bool()> enough, std::function<void()> done)
{
    if (!m_Engine->SendDiscover(WaitMs(waitMs), true))
        return false;
    m_Awaiting = WAIT_DISCOVER;
    m_Enough = std::move(enough);
    m_SearchDone = std::move(done);
    m_Search.start();
    return true;
}

void CCliSession::EndSearch()
{
    // An early end leaves the engine's discovery wait armed: the next
    // request replaces it.
    m_Search.stop();
    m_Awaiting = 0;
    m_Enough = nullptr;
    // done is cleared before it is called, so it runs only once.
    if (auto done = std::exchange(m_SearchDone, nullptr))
        done();
}

// Logs in to the device, then reads its configuration into Config, calling done with the first
// outcome that is not Done.
void CCliSession::Open(const DeviceRecord& device, TDone done)
{
    m_Device = device;
    // Config is reset, so nothing from the last device is left in it.
    Config = TDeviceConfig{};
    // The last session's device stays the only one heard until a search;
    // one without a wait (its answers are not awaited) lets the next in.
    if (m_Engine->PeerMac() != BroadcastMac)
        m_Engine->SendDiscover(0, false);
    // A login reply with a zero result means a wrong password.
    Request(
        WAIT_LOGIN, [this] { m_Engine->SendLogin(m_Device, m_Password, WaitMs(Timeouts::Login)); },
        TOutcome::WrongPassword, [this, done](TOutcome outcome) {
            // A failed login never reaches the configuration read.
            if (outcome != TOutcome::Done)
                return done(outcome);
            Request(
                WAIT_GET_CONFIG, [this] { m_Engine->SendGetConfig(WaitMs(Timeouts::GetConfig)); }, TOutcome::Done,
                done);
        });
}

void CCliSession::Close()
{
    if (m_Engine->IsLoggedIn())
        m_Engine->SendLogout(Timeouts::Logout);
}

// Arms the single pending request: the wait code that WndProc matches, and the outcome for a reply
// whose result is zero.
void CCliSession::Request(int32_t wait, std::function<void()> send, TOutcome onZero, TDone done)
{
    m_Awaiting = wait;
    m_OnZero = onZero;
    m_Done = std::move(done);
    // The state is in place before the send.
    send();
}

// Replaces any earlier sequence. The first step depends on whether the engine is still logged in.
void CCliSession::Change(const TChangeKind& kind, std::function<void()> sendSet, TDone done)
{
    m_Change = std::make_unique<CChangeSequence>(kind);
    m_SendSet = std::move(sendSet);
    m_Done = std::move(done);
    // Start's first step is carried out at once.
    Carry(m_Change->Start(m_Engine->IsLoggedIn()));
}

void CCliSession::Wps(bool pushButton, uint32_t adapterPin, const std::string& apSsid,
                      std::function<void(int64_t)> onStatus, TDone done)
{
    const bool accessPoint = Config.Mode == DEVICE_AP;
    m_WpsClient = !accessPoint;
    m_OnStatus = std::move(onStatus);
    // -1 means no status has been reported yet; progress and failure texts use only values of 0
    // and up.
    LastWpsStatus = -1;
    // A push-button run waits for WAIT_WPS_PBC, and a PIN run in either mode for WAIT_WPS_PIN.
    const TChangeKind kind{pushButton ? WAIT_WPS_PBC : WAIT_WPS_PIN, false, false, true, true};
    Change(
        kind,
        [this, pushButton, accessPoint, adapterPin, apSsid] {
            const unsigned wait = WaitMs(Timeouts::WpsStart);
            if (pushButton)
                m_Engine->SendWPSPBC(wait);
            else if (accessPoint)
                m_Engine->SendWPSPIN(adapterPin, wait);
            else
                m_Engine->SendWPSPIN(std::string_view(apSsid), wait);
        },
        std::move(done));
}

void CCliSession::Survey(TDone done)
{
    // the survey reply carries no result: any reply is the list
    Request(
        WAIT_SITE_SURVEY, [this] { m_Engine->SendSiteSurvey(WaitMs(Timeouts::SiteSurvey)); }, TOutcome::Done,
        std::move(done));
}

void CCliSession::StationPin(TDone done)
{
    Request(
        WAIT_STATION_GET_CONFIG, [this] { m_Engine->SendStationGetConfig(WaitMs(Timeouts::StationGetConfig)); },
        TOutcome::Done, std::move(done));
}

// Copies the engine's last read configuration into Config.
void CCliSession::ReadConfig() { m_Engine->Config().ApplyTo(Config.Mode, Config.Ip, Config.Wl); }

// Performs one step of the change sequence; the step's result comes back later through WndProc or
// a timer.
void CCliSession::Carry(const TChangeStep& step)
{
    switch (step.Kind) {
    case TChangeStep::Nothing:
        break;
    case TChangeStep::SendLogin:
        // The old session is logged out first when the step asks for it.
        if (step.LogoutFirst)
            m_Engine->SendLogout(Timeouts::Logout);
        m_Engine->SendLogin(m_Device, m_Password, WaitMs(Timeouts::Login));
        break;
    case TChangeStep::SendSet:
        m_SendSet();
        break;
    case TChangeStep::Settle:
        m_Pause.start(int(WaitMs(step.SettleMs)));
        break;
    case TChangeStep::ReadBack:
        m_Engine->SendGetConfig(WaitMs(Timeouts::GetConfig));
        break;
    case TChangeStep::Handover:
        // events count from the device's acceptance on
        m_Wps = std::make_unique<CWpsRun>([this] { return m_Clock.elapsed(); }, m_WpsClient);
        m_WpsRun.start(int(WaitMs(Timeouts::WpsRun)));
        break;
    case TChangeStep::Finish:
        Finish(step.Outcome);
        break;
    }
}

// Stops the timers and clears every pending state before calling done, so done may start a new
// request at once.
void CCliSession::Finish(TOutcome outcome)
{
    m_Pause.stop();
    m_WpsRun.stop();
    m_Awaiting = 0;
    m_Change.reset();
    m_Wps.reset();
    m_OnStatus = nullptr;
    // Only a callback that is still pending is called, so a second Finish does nothing.
    if (auto done = std::exchange(m_Done, nullptr))
        done(outcome);
}

// Records each status and shows it before CWpsRun judges it; a result that says to keep waiting
// changes nothing else.
void CCliSession::OnWpsStatus(int64_t code)
{
    // StartWps reads this value when the run ends, to name the reason for a refusal.
    LastWpsStatus = code;
    if (m_OnStatus)
        m_OnStatus(code);
    // m_Wps is set here: WndProc calls this only while a run exists.
    const TWpsStep step = m_Wps->OnStatus(code);
    if (step == TWpsStep::Wait)
        return;
    // the run has ended; later statuses are not its own
    m_Wps.reset();
    m_WpsRun.stop();
    switch (step) {
    case TWpsStep::ReadBackAfterIdle:
        return Carry(m_Change->ReadBackAfter(Timeouts::WpsIdleSettle));
    case TWpsStep::ReadBackAfterConfigured:
        return Carry(m_Change->ReadBackAfter(Timeouts::WpsConfiguredSettle));
    case TWpsStep::Succeeded:
        return Finish(TOutcome::Done);
    default:
        return Finish(TOutcome::Refused);
    }
}

// Returns false for any message other than a reply, timeout or event, and true for every one of
// those three.
bool CCliSession::WndProc(TMessageEvent& msg)
{
    const bool reply = msg.Msg == UM_UDP_REPLY;
    // Any other message is left to other handlers.
    if (!reply && msg.Msg != UM_UDP_TIMEOUT && msg.Msg != UM_UDP_EVENT)
        return false;
    const auto wait = int32_t(msg.WParam);
    // The only event handled is a WPS status during a run; every other event is taken and dropped.
    if (msg.Msg == UM_UDP_EVENT) {
        if (msg.WParam == UDP_EVENT_WPS_STATUS && m_Wps)
            OnWpsStatus(msg.LParam);
        return true;
    }
    // During a change the sequence gets every reply and timeout and decides what they mean.
    if (m_Change) {
        // A configuration reply is copied into Config only when the sequence is waiting for one,
        // so its read-back sees the new values.
        if (reply && wait == WAIT_GET_CONFIG && m_Change->Awaiting() == WAIT_GET_CONFIG)
            ReadConfig();
        Carry(reply ? m_Change->OnReply(wait, msg.LParam) : m_Change->OnTimeout(wait));
        return true;
    }
    // During discovery replies are passed over, and only the discovery timeout ends the search.
    if (m_Awaiting == WAIT_DISCOVER) {
        if (!reply && wait == WAIT_DISCOVER)
            EndSearch();
        return true;
    }
    // A reply or timeout for any other wait code, or with no request armed, is dropped.
    if (m_Awaiting == 0 || wait != m_Awaiting)
        return true; // not the answer to the request under way
    if (reply && wait == WAIT_GET_CONFIG)
        ReadConfig();
    // A timeout gives Silent; a reply gives Done when its result is non-zero, otherwise the
    // request's m_OnZero.
    Finish(!reply ? TOutcome::Silent : msg.LParam ? TOutcome::Done : m_OnZero);
    return true;
}
