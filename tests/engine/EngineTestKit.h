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

// The log is written only when "<program>.Log" exists at start: this creates
// it empty and starts the test program again, once.
void EnableTestLog(char** argv);

#define KVA_ENGINE_TEST_MAIN(TestClass)                 \
    int main(int argc, char** argv)                     \
    {                                                   \
        EnableTestLog(argv);                            \
        QCoreApplication app(argc, argv);               \
        TestClass test;                                 \
        return QTest::qExec(&test, argc, argv);         \
    }

// The lines a file gains after construction, each without its leading time
// stamp (up to the first occurrence of timeEnd).
class TFileTail {
public:
    TFileTail(const QString& path, const char* timeEnd);
    QStringList Lines() const;
    bool Contains(const QString& line) const { return Lines().contains(line); }
    int Count(const QString& line) const { return int(Lines().count(line)); }

private:
    QString m_Path;
    QByteArray m_TimeEnd;
    qint64 m_Start;
};

// The debug log's text lines (without time and thread) written after construction.
class TLogCapture : public TFileTail {
public:
    TLogCapture();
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
    QList<TSentDatagram>* Wire = nullptr; // also kept here, past the socket's life
    QList<TIncomingDatagram> Incoming;
};

class TFakeNetwork : public CAdapterNetwork {
public:
    QList<TNetAdapter> GetAdapterList() override { return Adapters; }
    std::unique_ptr<CAdapterSocket> CreateSocket(const TNetAdapter& adapter, const TNetAddress& address,
                                                 uint16_t port) override;
    void FlushNeighbourCache() override { ++Flushes; }

    QList<TNetAdapter> Adapters;
    QStringList FailingAddresses; // sockets on these addresses do not open
    int Flushes = 0;
    QList<TSentDatagram> Wire; // everything any socket sent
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
