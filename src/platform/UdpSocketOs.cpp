/*
 * Thin wrappers over the IPv4 UDP socket calls, each reporting with a bool, a count or
 * InvalidSocket rather than errno. Callers create the socket, set broadcast, the interface binding
 * and the buffer size, then bind and exchange datagrams. Because the socket is non-blocking, sends
 * and receives return at once.
 */
#include "UdpSocketOs.h"
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace UdpOs {

static bool SetIntOption(int fd, int option, int value)
{
    return setsockopt(fd, SOL_SOCKET, option, &value, sizeof value) == 0;
}

static bool ToSockAddr(const QString& ip, uint16_t port, sockaddr_in& sa)
{
    sa = {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (ip.isEmpty()) {
        sa.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return inet_pton(AF_INET, ip.toLatin1().constData(), &sa.sin_addr) == 1;
}

static QString AddrText(const in_addr& a)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return QString::fromLatin1(text);
}

int CreateSocket()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return fd >= 0 ? fd : InvalidSocket;
}

bool EnableBroadcast(int fd) { return SetIntOption(fd, SO_BROADCAST, 1); }

bool BindToInterface(int fd, const QString& iface)
{
    // Lets several sockets bind the same port, one per interface.
    if (!SetIntOption(fd, SO_REUSEADDR, 1))
        return false;
    const QByteArray name = iface.toLocal8Bit();
    // The length is the name's bytes, without a terminator.
    return setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, name.constData(), socklen_t(name.size())) == 0;
}

void EnlargeReceiveBuffer(int fd, int bytes)
{
    // The forced size needs the administrator's right; otherwise the system
    // caps the request at its maximum, which is still the best we can get.
    if (!SetIntOption(fd, SO_RCVBUFFORCE, bytes))
        SetIntOption(fd, SO_RCVBUF, bytes);
}

bool Bind(int fd, const QString& ip, uint16_t port)
{
    sockaddr_in sa;
    if (!ToSockAddr(ip, port, sa))
        return false;
    return bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0;
}

bool LocalName(int fd, QString& ip, uint16_t& port)
{
    sockaddr_in sa = {};
    socklen_t len = sizeof sa;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || sa.sin_family != AF_INET)
        return false;
    ip = AddrText(sa.sin_addr);
    port = ntohs(sa.sin_port);
    return true;
}

bool SendTo(int fd, const void* data, size_t length, const QString& ip, uint16_t port)
{
    sockaddr_in sa;
    if (!ToSockAddr(ip, port, sa))
        return false;
    ssize_t n;
    do {
        n = sendto(fd, data, length, 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    } while (n < 0 && errno == EINTR);
    return n >= 0;
}

int RecvFrom(int fd, void* buffer, size_t size, QString& ip, uint16_t& port)
{
    sockaddr_in sa = {};
    socklen_t len = sizeof sa;
    ssize_t n;
    do {
        // len is in-out, so the sender's address is read only after a successful call.
        n = recvfrom(fd, buffer, size, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sa), &len);
    } while (n < 0 && errno == EINTR);
    // "Nothing pending" and real errors both give -1; a zero-length datagram returns 0, with its
    // sender filled in.
    if (n < 0)
        return -1;
    ip = AddrText(sa.sin_addr);
    port = ntohs(sa.sin_port);
    return int(n);
}

bool HasPendingDatagram(int fd)
{
    pollfd p = {fd, POLLIN, 0};
    // A timeout of 0 polls without waiting.
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

void Close(int fd)
{
    if (fd >= 0)
        ::close(fd);
}
}
