#pragma once
// The system calls behind one adapter's UDP socket. The socket is bound to an
// interface rather than to its address, so that it receives both datagrams
// sent to the adapter's address and broadcasts arriving on that adapter.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace UdpOs {
constexpr int InvalidSocket = -1;

// Non-blocking IPv4 datagram socket, closed on exec; InvalidSocket on failure.
int CreateSocket();
bool EnableBroadcast(int fd);
// SO_REUSEADDR and SO_BINDTODEVICE.
bool BindToInterface(int fd, const QString& iface);
// Best effort: a large buffer keeps a burst of replies from being dropped.
void EnlargeReceiveBuffer(int fd, int bytes);
// Empty text binds any address.
bool Bind(int fd, const QString& ip, uint16_t port);
bool LocalName(int fd, QString& ip, uint16_t& port);
bool SendTo(int fd, const void* data, size_t length, const QString& ip, uint16_t port);
// Bytes read, or -1 (nothing pending, or an error).
int RecvFrom(int fd, void* buffer, size_t size, QString& ip, uint16_t& port);
bool HasPendingDatagram(int fd);
void Close(int fd);
}
