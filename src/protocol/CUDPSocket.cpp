#include "CUDPSocket.h"
#include "CDebug.h"
#include "TextUtil.h"
#include "WinMsg.h"
#include <QSocketNotifier>

namespace {
constexpr int FD_READ = 0x01;
// Datagrams handed on per wake-up before the event loop gets its turn again.
constexpr int MaxReadsPerWakeUp = 4096;
}

CUDPSocket::CUDPSocket(const uint8_t mac[6], const QString& ip, const QString& mask, uint16_t port,
                       const QString& iface)
    : CAdapterSocket(mac, ip, mask, port), m_Iface(iface)
{
}

CUDPSocket::~CUDPSocket() { Close(); }

bool CUDPSocket::Open(QObject* notifyWindow, unsigned notifyMessage)
{
    m_NotifyWindow = notifyWindow;
    m_NotifyMessage = notifyMessage;
    return Create();
}

bool CUDPSocket::Create()
{
    m_Socket = UdpOs::CreateSocket();
    if (!IsOpen())
        return false;
    bool bound = UdpOs::EnableBroadcast(m_Socket);
    if (bound && !m_Iface.isEmpty())
        bound = UdpOs::BindToInterface(m_Socket, m_Iface);
    if (bound) {
        UdpOs::EnlargeReceiveBuffer(m_Socket, ReceiveBufferBytes);
        // Bound to the interface, the socket listens on any address so that
        // broadcasts arriving there are received too. When another program
        // holds the port on some address, that wildcard is refused: the
        // adapter's own address still receives the replies sent to it.
        bound = !m_Iface.isEmpty() && UdpOs::Bind(m_Socket, QString(), m_Port);
        if (!bound)
            bound = UdpOs::Bind(m_Socket, m_Ip, m_Port);
    }
    if (!bound) {
        Close();
        return false;
    }
    QString boundIp;
    uint16_t boundPort = 0;
    if (UdpOs::LocalName(m_Socket, boundIp, boundPort)) {
        if (boundIp != QLatin1String("0.0.0.0"))
            m_Ip = boundIp; // a wildcard keeps the adapter's address: the engine shows it
        m_Port = boundPort;
    }
    m_Notifier = std::make_unique<QSocketNotifier>(m_Socket, QSocketNotifier::Read);
    if (!m_Notifier->isValid()) {
        DebugLog("WSAAsyncSelect() failed.");
        Close();
        return false;
    }
    QObject::connect(m_Notifier.get(), &QSocketNotifier::activated, m_Notifier.get(), [this] { OnReadable(); });
    DebugLog("WSAAsyncSelect() OK");
    return true;
}

bool CUDPSocket::SendTo(const uint8_t* data, int length, uint16_t port, const QString& address)
{
    if (!IsOpen() || length < 0)
        return false;
    return UdpOs::SendTo(m_Socket, data, size_t(length), address, port);
}

int CUDPSocket::Recv(uint8_t* buffer, int size, uint16_t& port, QString& address)
{
    if (!IsOpen())
        return 0;
    try {
        return UdpOs::RecvFrom(m_Socket, buffer, size_t(size > 0 ? size : 0), address, port);
    } catch (...) {
        DebugLog("CUDPSocket::Recv() exception");
        return -1;
    }
}

void CUDPSocket::Close()
{
    m_Notifier.reset();
    if (IsOpen()) {
        UdpOs::Close(m_Socket);
        m_Socket = UdpOs::InvalidSocket;
    }
}

// The socket's window procedure of old: a readable socket arrives as UM_SOCKET.
void CUDPSocket::OnReadable()
{
    if (g_Log.Enabled())
        DebugLog("CUDPSocket::WndProc()aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa %d, %d, %d, %d",
                 int(UM_SOCKET), int(UM_SOCKET), m_Socket, FD_READ);
    OnUMSocket(m_Socket, FD_READ);
}

void CUDPSocket::OnUMSocket(int socket, int event)
{
    if (g_Log.Enabled())
        DebugLog("CUDPSocket::OnUMSocket(%s) %x %x", MacToText(m_Mac).toLatin1().constData(), socket, event);
    if (socket != m_Socket) {
        DebugLog("  socket doesn't match");
        return;
    }
    if ((event & 0xFFFF) != FD_READ || !m_NotifyWindow)
        return; // connect and close events mean nothing for a datagram socket
    // Everything pending is handed on now, so a burst of replies costs one
    // wake-up rather than one per datagram.
    for (int n = 0; n < MaxReadsPerWakeUp; ++n) {
        SendMessage(m_NotifyWindow, m_NotifyMessage, 1, reinterpret_cast<LPARAM>(this));
        if (!IsOpen() || !UdpOs::HasPendingDatagram(m_Socket))
            break;
    }
}
