#pragma once
// What the engine needs from one adapter's socket. CUDPSocket is the real
// one; tests put an in-process socket in its place.
#include <QObject>
#include <QString>
#include <cstdint>
#include <cstring>

class CAdapterSocket {
public:
    CAdapterSocket(const uint8_t mac[6], const QString& ip, const QString& mask, uint16_t port)
        : m_Ip(ip), m_Mask(mask), m_Port(port)
    {
        std::memcpy(m_Mac, mac, sizeof m_Mac);
    }
    virtual ~CAdapterSocket() = default;
    CAdapterSocket(const CAdapterSocket&) = delete;
    CAdapterSocket& operator=(const CAdapterSocket&) = delete;

    // Readable datagrams are announced by sending notifyMessage to
    // notifyWindow with wParam 1 and lParam = this socket.
    virtual bool Open(QObject* notifyWindow, unsigned notifyMessage) = 0;
    virtual bool SendTo(const uint8_t* data, int length, uint16_t port, const QString& address) = 0;
    // Bytes read, or 0 or less when nothing could be read.
    virtual int Recv(uint8_t* buffer, int size, uint16_t& port, QString& address) = 0;
    virtual void Close() = 0;

    const uint8_t* Mac() const { return m_Mac; }
    const QString& IpText() const { return m_Ip; }
    const QString& MaskText() const { return m_Mask; }
    uint16_t Port() const { return m_Port; }

protected:
    uint8_t m_Mac[6];
    QString m_Ip;
    QString m_Mask;
    uint16_t m_Port;
};
