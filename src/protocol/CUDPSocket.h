#pragma once
// One adapter's UDP socket: bound to the adapter's interface on the local
// port, broadcast enabled, reporting readable datagrams to the engine.
#include "CAdapterSocket.h"
#include "UdpSocketOs.h"
#include <memory>

class QSocketNotifier;

class CUDPSocket : public CAdapterSocket {
public:
    // iface: the interface to bind to; empty binds the address text instead.
    CUDPSocket(const uint8_t mac[6], const QString& ip, const QString& mask, uint16_t port,
               const QString& iface);
    ~CUDPSocket() override;

    bool Open(QObject* notifyWindow, unsigned notifyMessage) override;
    bool SendTo(const uint8_t* data, int length, uint16_t port, const QString& address) override;
    int Recv(uint8_t* buffer, int size, uint16_t& port, QString& address) override;
    void Close() override;

    bool IsOpen() const { return m_Socket != UdpOs::InvalidSocket; }
    void OnUMSocket(int socket, int event);

    // Enough for a burst of replies from many devices at once.
    static constexpr int ReceiveBufferBytes = 4 * 1024 * 1024;

private:
    bool Create();
    void OnReadable();

    int m_Socket = UdpOs::InvalidSocket;
    QString m_Iface;
    QObject* m_NotifyWindow = nullptr;
    unsigned m_NotifyMessage = 0;
    std::unique_ptr<QSocketNotifier> m_Notifier;
};
