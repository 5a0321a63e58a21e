/*
 * Sockets come from the CAdapterNetwork. Requests are broadcast through every socket and arm
 * m_TimerWait. Socket notices reach WndProc, which reads one datagram and hands it to
 * ProcRecvData. There each datagram is checked, matched against the current wait by Awaits,
 * deciphered with the session key and dispatched to its Recv handler. Results and time-outs go
 * through Deliver into m_Outbox and reach the message target later, from the event loop, in queue
 * order.
 */
#include "TFormUDP.h"
#include "CDebug.h"
#include "TextUtil.h"
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <climits>
#include <iterator>

// Set by the constructor and cleared only by the instance it points at.
TFormUDP* FormUDP = nullptr;

namespace {
// Large enough for any UDP datagram, whose length field is 16 bits.
constexpr std::size_t RecvBufferSize = 65536;

MacAddress MacOf(const uint8_t* mac)
{
    MacAddress m;
    std::copy(mac, mac + m.size(), m.begin());
    return m;
}
constexpr int64_t DroppedTracedPerSecond = 5;

int64_t MonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}

bool IsSetConfigWait(int32_t state)
{
    switch (state) {
    case WAIT_IP_SETTING:
    case WAIT_WL_SETTING:
    case WAIT_WPS_PBC:
    case WAIT_WPS_PIN:
    case WAIT_SET_MODE:
    case WAIT_WL_STATION_SETTING:
        return true;
    default:
        return false;
    }
}

// The view points into m_Key and stays valid only until m_Key changes.
std::string_view TFormUDP::Key() const
{
    return std::string_view(m_Key.constData(), std::size_t(m_Key.size()));
}

TFormUDP::TFormUDP(CAdapterNetwork* network, QObject* parent)
    : TMessageWindow(parent), m_Network(network ? network : &SystemNetwork()), m_RecvBuffer(RecvBufferSize)
{
    setObjectName(QStringLiteral("FormUDP"));
    m_TimerWait = new QTimer(this);
    m_TimerWait->setObjectName(QStringLiteral("TimerWait"));
    m_TimerWait->setSingleShot(true);
    connect(m_TimerWait, &QTimer::timeout, this, &TFormUDP::TimerWaitTimer);
    m_TimerGrace = new QTimer(this);
    m_TimerGrace->setSingleShot(true);
    connect(m_TimerGrace, &QTimer::timeout, this, &TFormUDP::GraceEnded);

    uint32_t address = 0, mask = 0, gateway = 0;
    // Address 0 asks for the first adapter with a non-zero address. When there is none, the own
    // MAC becomes six random bytes, each the low byte of a 32-bit draw.
    if (!GetLocalAddress(m_Network->GetAdapterList(), address, mask, gateway, m_OwnMac)) {
        for (uint8_t& b : m_OwnMac)
            b = uint8_t(QRandomGenerator::global()->generate());
    }
    // m_LocalMacs always starts with the own MAC, and CloseSockets resets it to that single entry.
    m_LocalMacs.push_back(OwnMac());
    FormUDP = this;
}

TFormUDP::~TFormUDP()
{
    CloseSockets();
    if (FormUDP == this)
        FormUDP = nullptr;
}

bool TFormUDP::WndProc(TMessageEvent& msg)
{
    if (msg.Msg != UM_SOCKET_NOTIFY || msg.WParam != 1)
        return false;
    // The pointer is only compared with the open sockets and is dereferenced only if it is one of
    // them. A notice for any other socket is still consumed.
    auto* socket = reinterpret_cast<CAdapterSocket*>(msg.LParam);
    const bool ours = std::any_of(m_Sockets.begin(), m_Sockets.end(),
                                  [socket](const auto& s) { return s.get() == socket; });
    if (ours)
        msg.Result = UDPSocketRead(socket);
    return true;
}

bool TFormUDP::OpenSockets()
{
    const QList<TNetAdapter> adapters = m_Network->GetAdapterList();
    for (const TNetAdapter& adapter : adapters) {
        for (const TNetAddress& address : adapter.Addresses) {
            if (IpFromText(address.Ip) == 0)
                continue; // not connected
            DebugLog("Addr=%s, IP=%s, Iface=%s", MacToText(adapter.Mac).toLatin1().constData(),
                     address.Ip.toLatin1().constData(), adapter.Description.toLocal8Bit().constData());
            std::unique_ptr<CAdapterSocket> socket = m_Network->CreateSocket(adapter, address, m_LocalPort);
            if (socket && socket->Open(this, UM_SOCKET_NOTIFY)) {
                m_LocalMacs.push_back(MacOf(socket->Mac()));
                m_Sockets.push_back(std::move(socket));
                // Reached only after a socket opened, so a failed address lets the next address of
                // the same adapter be tried.
                break; // one socket per adapter
            }
        }
    }
    return !m_Sockets.empty();
}

void TFormUDP::CloseSockets()
{
    if (m_LoggedIn) {
        // Sent while the sockets still exist, with timeout 0 so that no reply is awaited.
        SendLogout(0);
        m_WaitState = WAIT_NONE;
        m_LoggedIn = false;
    }
    m_Sockets.clear();
    m_LocalMacs.assign(1, OwnMac());
}

void TFormUDP::SendPacket(Datagram& datagram)
{
    // Traced before enciphering, so the log shows the plain bytes.
    if (g_Log.Enabled())
        TraceHex(FormatLogText("[Tx] size=%d", int(datagram.size())).c_str(), datagram.data(), int(datagram.size()));
    // Enciphered once for all sockets. The loop then rewrites only the source MAC, so each
    // adapter's copy carries that adapter's MAC. With no socket, nothing is sent.
    EncipherPayload(datagram, Key());
    static const QString broadcast = QStringLiteral("255.255.255.255");
    for (const auto& socket : m_Sockets) {
        SetSourceMac(datagram, MacOf(socket->Mac()));
        socket->SendTo(datagram.data(), int(datagram.size()), m_DevicePort, broadcast);
    }
}

void TFormUDP::SendRequest(int32_t waitState, Datagram datagram, uint32_t timeout)
{
    m_WaitState = waitState;
    // A new request forgets any garbled login reply to an earlier one.
    m_GarbledLogin = false;
    SendPacket(datagram);
    ArmWait(timeout);
}

void TFormUDP::AwaitReply(int32_t waitState, uint32_t timeout)
{
    m_WaitState = waitState;
    ArmWait(timeout);
}

void TFormUDP::ArmWait(uint32_t timeout)
{
    if (timeout != 0) {
        // QTimer takes an int, so 3000000000 is cut to 2147483647 ms. start also restarts a wait
        // that is already running.
        m_TimerWait->start(int(std::min<uint32_t>(timeout, INT_MAX)));
    } else {
        // No reply awaited: idle now, and no time-out of an earlier request
        // may report this one.
        m_TimerWait->stop();
        m_WaitState = WAIT_NONE;
    }
}

bool TFormUDP::IsWaiting() const { return m_TimerWait->isActive(); }

// The interval survives stop, so this is the last armed value even after the wait ends.
int TFormUDP::WaitTimeoutMs() const { return m_TimerWait->interval(); }

void TFormUDP::EndWait()
{
    m_TimerWait->stop();
    m_TimerGrace->stop();
    m_GarbledLogin = false;
    m_WaitState = WAIT_NONE;
}

void TFormUDP::Deliver(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    // Logs one line per delivery round: DeliverQueued clears m_DropLogged once the queue is empty.
    if (const std::size_t dropped = m_Outbox.Push({msg, wParam, lParam}); dropped && !m_DropLogged) {
        DebugLog("  too many WPS statuses waiting: the oldest progress statuses are dropped");
        m_DropLogged = true;
    }
    WakeForDelivery();
}

void TFormUDP::WakeForDelivery()
{
    // At most one queued call is pending at a time. The queued connection makes delivery run from
    // the event loop, never inside the receive or timer code that queued the message.
    if (m_WakePending || m_Outbox.Empty())
        return;
    m_WakePending = true;
    QMetaObject::invokeMethod(this, &TFormUDP::DeliverQueued, Qt::QueuedConnection);
}

// One wake-up hands over everything queued, in order. A page that opens a
// modal window while handling one message still gets the rest: the next
// wake-up is posted before each hand-over that leaves messages behind.
void TFormUDP::DeliverQueued()
{
    // Cleared first, so the WakeForDelivery call inside the loop can post the next round.
    m_WakePending = false;
    while (!m_Outbox.Empty()) {
        const TEngineMessage message = m_Outbox.Pop();
        WakeForDelivery();
        // A destroyed target leaves m_Target null, and the main window then gets the message. With
        // neither, the message is popped and lost.
        if (QObject* target = m_Target ? m_Target.data() : ApplicationMainWindow())
            SendMessage(target, message.Msg, message.WParam, message.LParam);
    }
    m_DropLogged = false;
}

int TFormUDP::UDPSocketRead(CAdapterSocket* socket)
{
    uint16_t port = 0;
    QString address;
    // The buffer is not cleared per datagram: only the bytes read are looked at.
    const int size = socket->Recv(m_RecvBuffer.data(), int(m_RecvBuffer.size()), port, address);
    // Nothing was read: the value is returned and no datagram is processed.
    if (size <= 0) {
        DebugLog("TFormUDP::UDPSocketRead() %d", size);
        return size;
    }
    ProcRecvData(m_RecvBuffer.data(), std::min(size, int(m_RecvBuffer.size())), port, socket, address);
    return size;
}

bool TFormUDP::Awaits(const PacketHeader& header) const
{
    switch (header.Operation) {
    case OP_DISCOVER: return m_WaitState == WAIT_DISCOVER;
    case OP_LOGIN: return m_WaitState == WAIT_LOGIN;
    case OP_LOGOUT: return m_WaitState == WAIT_LOGOUT;
    case OP_GET_CONFIG: return m_WaitState == WAIT_GET_CONFIG;
    case OP_SET_CONFIG:
    case OP_STATION_SET_CONFIG: return IsSetConfigWait(m_WaitState);
    // Events are taken in any wait state, but only during a session.
    case OP_EVENT: return m_LoggedIn;
    case OP_SITE_SURVEY: return m_WaitState == WAIT_SITE_SURVEY;
    case OP_STATION_GET_CONFIG: return m_WaitState == WAIT_STATION_GET_CONFIG;
    default: return false;
    }
}

// Datagrams the engine drops are traced a few a second, so a flood on the
// LAN cannot fill the disk or stall the window through the log.
bool TFormUDP::TraceDropped()
{
    if (!g_Log.Enabled())
        return false;
    const int64_t now = MonotonicMs();
    // The first call, with start 0, opens a window at once. Example: eight drops within one second
    // trace five and skip three. The count of three is logged at the first drop after that second
    // ends.
    if (now - m_DropTraceStart >= 1000) {
        if (m_DropTraceSkipped)
            DebugLog("  %lld dropped datagrams were not logged", static_cast<long long>(m_DropTraceSkipped));
        m_DropTraceStart = now;
        m_DropTraceCount = 0;
        m_DropTraceSkipped = 0;
    }
    if (m_DropTraceCount < DroppedTracedPerSecond) {
        ++m_DropTraceCount;
        return true;
    }
    ++m_DropTraceSkipped;
    return false;
}

void TFormUDP::TraceLocalIp(const CAdapterSocket* socket)
{
    if (socket)
        DebugLog("Local IP:%s", socket->IpText().toLatin1().constData());
}

void TFormUDP::ProcRecvData(uint8_t* data, int size, uint16_t port, CAdapterSocket* socket, const QString& address)
{
    // A negative size becomes an empty span.
    const std::span<uint8_t> datagram(data, std::size_t(std::max(size, 0)));
    const AcceptResult check = CheckDatagram(datagram, m_LocalMacs, PeerMac());
    if (check != AcceptResult::Accepted) {
        if (TraceDropped()) {
            TraceLocalIp(socket);
            DebugLog("%s", AcceptFailureText(check));
        }
        return;
    }
    PacketHeader header;
    ReadHeader(datagram, header);
    if (!Awaits(header) && !TraceDropped())
        return;
    // Deciphered in place in m_RecvBuffer after the check, so the Rx trace shows the plain bytes.
    DecipherPayload(datagram, Key());
    if (g_Log.Enabled()) {
        TraceLocalIp(socket);
        TraceHex(FormatLogText("[Rx] %s:%d size=%d", address.toLatin1().constData(), int(port), size).c_str(), data,
                 size);
    }

    const std::span<const uint8_t> payload = PayloadOf(datagram);
    switch (header.Operation) {
    case OP_DISCOVER:
        RecvDiscover(header, payload, socket, address);
        break;
    case OP_LOGIN:
        RecvLogin(header, payload);
        break;
    case OP_LOGOUT:
        RecvLogout(payload);
        break;
    case OP_GET_CONFIG:
        RecvGetConfig(payload);
        break;
    case OP_SET_CONFIG:
    case OP_STATION_SET_CONFIG:
        RecvSetConfig(payload);
        break;
    case OP_EVENT:
        RecvEvent(payload);
        break;
    case OP_SITE_SURVEY:
        RecvSiteSurvey(payload);
        break;
    case OP_STATION_GET_CONFIG:
        RecvStationGetConfig(payload);
        break;
    default:
        break; // checked and traced, nothing handles it
    }
}

void TFormUDP::TimerWaitTimer()
{
    // Read before EndWait resets it to WAIT_NONE.
    const int32_t wait = m_WaitState;
    const bool garbled = wait == WAIT_LOGIN && m_GarbledLogin;
    EndWait();
    DebugLog("TFormUDP::TimerWaitTimer() %d", wait);
    // The login reply carries WAIT_LOGIN and lParam 0. A plain time-out carries the expired wait
    // state in wParam.
    if (garbled)
        Deliver(UM_UDP_REPLY, WAIT_LOGIN, 0); // only garbage came: the password is wrong
    else
        Deliver(UM_UDP_TIMEOUT, WPARAM(wait), 0);
}

void TFormUDP::TraceHex(const char* heading, const uint8_t* data, int size)
{
    DebugLog("%s", heading);
    std::string line;
    char byte[4];
    // Writes sixteen bytes per line, each as two hex digits and a space, which fits byte[4] with
    // its NUL. 20 bytes give a line of 16 and a line of 4; size 0 logs only the heading.
    for (int i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, "%02X ", data[i]);
        line += byte;
        if (i % 16 == 15) {
            DebugLog("%s", line.c_str());
            line.clear();
        }
    }
    if (!line.empty())
        DebugLog("%s", line.c_str());
}

std::vector<SurveyEntry> TFormUDP::WpsSurvey() const
{
    std::vector<SurveyEntry> list;
    // Keeps the survey's order, and the copy is rebuilt on each call.
    std::copy_if(m_Survey.begin(), m_Survey.end(), std::back_inserter(list),
                 [](const SurveyEntry& e) { return e.WpsCapable; });
    return list;
}
