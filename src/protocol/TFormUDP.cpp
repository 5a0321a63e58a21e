#include "TFormUDP.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "TextUtil.h"
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <climits>

TFormUDP* FormUDP = nullptr;

namespace {
constexpr std::size_t RecvBufferSize = 65536;

MacAddress ToMac(const uint8_t* mac)
{
    MacAddress m;
    std::copy(mac, mac + 6, m.begin());
    return m;
}
}

std::string_view TFormUDP::PasswordKey()
{
    // Converted once per password, not once per datagram (an empty password
    // gives the empty key m_Key starts with).
    if (m_KeyPassword != g_Var.Password) {
        m_KeyPassword = g_Var.Password;
        m_Key = m_KeyPassword.toUtf8();
    }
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

    uint32_t address = 0, mask = 0, gateway = 0;
    if (!GetLocalAddress(m_Network->GetAdapterList(), address, mask, gateway, OwnMac)) {
        for (uint8_t& b : OwnMac)
            b = uint8_t(QRandomGenerator::global()->generate());
    }
    m_LocalMacs.push_back(ToMac(OwnMac));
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
            std::unique_ptr<CAdapterSocket> socket = m_Network->CreateSocket(adapter, address, LocalPort);
            if (socket && socket->Open(this, UM_SOCKET_NOTIFY)) {
                m_LocalMacs.push_back(ToMac(socket->Mac()));
                m_Sockets.push_back(std::move(socket));
                break; // one socket per adapter
            }
        }
    }
    return !m_Sockets.empty();
}

void TFormUDP::CloseSockets()
{
    if (m_LoggedIn) {
        SendLogout(0);
        m_WaitState = WAIT_NONE;
        m_LoggedIn = false;
    }
    m_Sockets.clear();
    m_LocalMacs.assign(1, ToMac(OwnMac));
}

void TFormUDP::SendPacket(Datagram& datagram)
{
    if (g_Log.Enabled())
        TraceHex(FormatLogText("[Tx] size=%d", int(datagram.size())).c_str(), datagram.data(), int(datagram.size()));
    EncipherPayload(datagram, PasswordKey());
    static const QString broadcast = QStringLiteral("255.255.255.255");
    for (const auto& socket : m_Sockets) {
        SetSourceMac(datagram, ToMac(socket->Mac()));
        socket->SendTo(datagram.data(), int(datagram.size()), DevicePort, broadcast);
    }
}

bool TFormUDP::SendRequest(int32_t waitState, Datagram datagram, uint32_t timeout)
{
    m_WaitState = waitState;
    SendPacket(datagram);
    ArmWait(timeout);
    return true;
}

void TFormUDP::AwaitReply(int32_t waitState, uint32_t timeout)
{
    m_WaitState = waitState;
    ArmWait(timeout);
}

void TFormUDP::ArmWait(uint32_t timeout)
{
    if (timeout != 0) {
        m_TimerWait->start(int(std::min<uint32_t>(timeout, INT_MAX)));
    } else {
        // No reply awaited: idle now, and no time-out of an earlier request
        // may report this one.
        m_TimerWait->stop();
        m_WaitState = WAIT_NONE;
    }
}

bool TFormUDP::IsWaiting() const { return m_TimerWait->isActive(); }

int TFormUDP::WaitTimeoutMs() const { return m_TimerWait->interval(); }

void TFormUDP::EndWait()
{
    m_TimerWait->stop();
    m_WaitState = WAIT_NONE;
}

void TFormUDP::PostReply(WPARAM waitState, LPARAM result)
{
    PostMessage(ApplicationMainWindow(), UM_UDP_REPLY, waitState, result);
}

int TFormUDP::UDPSocketRead(CAdapterSocket* socket)
{
    if (g_Log.Enabled())
        DebugLog("Local IP:%s", socket->IpText().toLatin1().constData());
    LocalIpText = socket->IpText();
    uint16_t port = 0;
    QString address;
    // The buffer is not cleared per datagram: only the bytes read are looked at.
    const int size = socket->Recv(m_RecvBuffer.data(), int(m_RecvBuffer.size()), port, address);
    if (size <= 0) {
        DebugLog("TFormUDP::UDPSocketRead() %d", size);
        return size;
    }
    ProcRecvData(m_RecvBuffer.data(), std::min(size, int(m_RecvBuffer.size())), port, socket, address);
    return size;
}

void TFormUDP::ProcRecvData(uint8_t* data, int size, uint16_t port, CAdapterSocket* socket, const QString& address)
{
    const std::span<uint8_t> datagram(data, std::size_t(std::max(size, 0)));
    const AcceptResult check = CheckDatagram(datagram, m_LocalMacs, ToMac(PeerMac));
    if (check != AcceptResult::Accepted) {
        DebugLog("%s", AcceptFailureText(check));
        return;
    }
    DecipherPayload(datagram, PasswordKey());
    if (g_Log.Enabled())
        TraceHex(FormatLogText("[Rx] %s:%d size=%d", address.toLatin1().constData(), int(port), size).c_str(), data,
                 size);

    PacketHeader header;
    ReadHeader(datagram, header);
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
    m_TimerWait->stop();
    DebugLog("TFormUDP::TimerWaitTimer() %d", m_WaitState);
    PostMessage(ApplicationMainWindow(), UM_UDP_TIMEOUT, WPARAM(m_WaitState), 0);
    m_WaitState = WAIT_NONE;
}

void TFormUDP::TraceHex(const char* heading, const uint8_t* data, int size)
{
    DebugLog("%s", heading);
    std::string line;
    char byte[4];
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

void TFormUDP::GetDeviceList(QList<DeviceRecord>& list) const
{
    for (const DeviceRecord& d : m_Devices.Records())
        list.append(d);
}

void TFormUDP::GetSurveyList(QList<SurveyEntry>& list) const
{
    for (const SurveyEntry& e : m_Survey)
        list.append(e);
}

void TFormUDP::GetWpsSurveyList(QList<SurveyEntry>& list) const
{
    for (const SurveyEntry& e : m_Survey)
        if (e.WpsCapable)
            list.append(e);
}
