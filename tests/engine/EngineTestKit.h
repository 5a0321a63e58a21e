#pragma once
// What the engine tests share: the debug log read back, the messages the
// engine posts, and in-process sockets and devices.
#include "CAdapterNetwork.h"
#include "Packet.h"
#include "TFormUDP.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The debug log's lines (text without time and thread) written while alive,
// held in memory; the log is on while any capture lives.
class TLogCapture {
public:
    TLogCapture();
    ~TLogCapture();
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;
    QStringList Lines() const { return m_Lines; }
    bool Contains(const QString& line) const { return m_Lines.contains(line); }
    int Count(const QString& line) const { return int(m_Lines.count(line)); }

private:
    static void Take(const std::string& text);
    QStringList m_Lines;
};

struct TRecordedMessage {
    unsigned Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    bool operator==(const TRecordedMessage&) const = default;
};
QDebug operator<<(QDebug d, const TRecordedMessage& m);
// The messages of one kind, in order.
QList<TRecordedMessage> OnlyMessages(const QList<TRecordedMessage>& all, unsigned msg);

// Stands in for the application's main window while alive.
class TMessageRecorder : public QObject {
public:
    TMessageRecorder();
    ~TMessageRecorder() override;
    // Delivers what was posted so far and hands it over.
    QList<TRecordedMessage> Take();
    QList<TRecordedMessage> Messages;

protected:
    bool event(QEvent* e) override;
};

struct TSentDatagram {
    QByteArray Bytes; // as sent: enciphered
    uint16_t Port = 0;
    QString Address;
};

struct TIncomingDatagram {
    QByteArray Bytes;
    uint16_t Port = 0;
    QString Address;
};

class TFakeNetwork;

// Sees every datagram a fake socket sends, while the engine is still inside
// its send: a listener answers later (queued), never back into the engine.
class TWireListener {
public:
    virtual ~TWireListener() = default;
    virtual void Sent(const TSentDatagram& datagram) = 0;
};

class TFakeSocket : public CAdapterSocket {
public:
    using CAdapterSocket::CAdapterSocket;
    bool Open(QObject*, unsigned) override { return OpenResult; }
    bool SendTo(const uint8_t* data, int length, uint16_t port, const QString& address) override;
    int Recv(uint8_t* buffer, int size, uint16_t& port, QString& address) override;
    void Close() override {}

    bool OpenResult = true;
    int RecvFailure = -1; // what Recv gives with nothing queued
    QList<TSentDatagram> Sent;
    TFakeNetwork* Network = nullptr; // also carries what is sent, past the socket's life
    QList<TIncomingDatagram> Incoming;
};

class TFakeNetwork : public CAdapterNetwork {
public:
    QList<TNetAdapter> GetAdapterList() override { return Adapters; }
    std::unique_ptr<CAdapterSocket> CreateSocket(const TNetAdapter& adapter, const TNetAddress& address,
                                                 uint16_t port) override;
    void FlushNeighbourCache() override { ++Flushes; }
    // Keeps a sent datagram on the wire and shows it to the listeners.
    void Carry(const TSentDatagram& datagram);

    QList<TNetAdapter> Adapters;
    QStringList FailingAddresses; // sockets on these addresses do not open
    int Flushes = 0;
    QList<TSentDatagram> Wire; // everything any socket sent
    QList<TWireListener*> Listeners;
};

TNetAdapter MakeAdapter(const QString& name, const MacAddress& mac, const QList<TNetAddress>& addresses);
TFakeSocket* FakeSocket(const TFormUDP& engine, int index);

// One simulated device: builds its replies as they travel on the wire.
struct TFakeDevice {
    MacAddress Mac;
    QString Ip;
    QByteArray Password;
    // Enciphers everything but discovery replies, with the device's password.
    QByteArray Wire(Datagram plain) const;
};

// Hands the datagram to the engine as if the socket had received it.
void Deliver(TFormUDP& engine, TFakeSocket* socket, const QByteArray& datagram, const QString& from,
             uint16_t fromPort = DefaultDevicePort);

// A request as the device reads it: deciphered with the password.
Datagram PlainRequest(const TSentDatagram& sent, const QByteArray& password);
QByteArray Bytes(std::span<const uint8_t> bytes);
