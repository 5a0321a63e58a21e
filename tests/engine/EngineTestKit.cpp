/*
 * Test doubles for the engine tests: a log capture, a message recorder, and a fake socket and
 * network that record what is sent. Each socket that TFakeNetwork creates passes every SendTo to
 * Carry, which appends it to Wire and tells each listener. Tests answer with Deliver, which queues
 * a datagram on a socket and then notifies the engine so its Recv finds it. TFakeDevice::Wire and
 * PlainRequest run EncipherPayload with a password to build device replies and read requests.
 * TMessageRecorder registers itself as the application main window and stores each TMessageEvent
 * it receives until Take.
 */
#include "EngineTestKit.h"
#include "CDebug.h"
#include <QCoreApplication>
#include <QDebug>
#include <vector>

namespace {
// Every live capture in construction order; the log sink is installed exactly while this is
// non-empty.
std::vector<TLogCapture*> g_Captures;
}

TLogCapture::TLogCapture()
{
    // Only the first capture installs the sink; later ones just join the list, and Take copies
    // each line to all of them.
    if (g_Captures.empty())
        g_Log.SetSink(&TLogCapture::Take);
    g_Captures.push_back(this);
}

TLogCapture::~TLogCapture()
{
    std::erase(g_Captures, this);
    // Only the last capture destroyed clears the sink.
    if (g_Captures.empty())
        g_Log.SetSink(nullptr);
}

void TLogCapture::Take(const std::string& text)
{
    const QString line = QString::fromStdString(text);
    for (TLogCapture* capture : g_Captures)
        capture->m_Lines << line;
}

QDebug operator<<(QDebug d, const TRecordedMessage& m)
{
    QDebugStateSaver saver(d);
    d.nospace() << "(0x" << Qt::hex << m.Msg << Qt::dec << ", " << m.WParam << ", " << m.LParam << ")";
    return d;
}

QList<TRecordedMessage> OnlyMessages(const QList<TRecordedMessage>& all, unsigned msg)
{
    QList<TRecordedMessage> found;
    for (const auto& m : all)
        if (m.Msg == msg)
            found << m;
    return found;
}

TMessageRecorder::TMessageRecorder() { SetApplicationMainWindow(this); }

TMessageRecorder::~TMessageRecorder()
{
    // Clears the main window only if it is still this recorder, so a newer recorder's registration
    // survives.
    if (ApplicationMainWindow() == this)
        SetApplicationMainWindow(nullptr);
}

QList<TRecordedMessage> TMessageRecorder::Take()
{
    // the engine hands its messages over on a wake-up of its own
    QCoreApplication::sendPostedEvents();
    // Returns the collected messages and leaves the list empty, so each message is handed out
    // once.
    return std::exchange(Messages, {});
}

bool TMessageRecorder::event(QEvent* e)
{
    if (e->type() != TMessageEvent::EventType())
        return QObject::event(e);
    const auto* m = static_cast<TMessageEvent*>(e);
    Messages.append({m->Msg, m->WParam, m->LParam});
    return true;
}

bool TFakeSocket::SendTo(const uint8_t* data, int length, uint16_t port, const QString& address)
{
    Sent.append({QByteArray(reinterpret_cast<const char*>(data), length), port, address});
    if (Network)
        Network->Carry(Sent.last());
    return true;
}

int TFakeSocket::Recv(uint8_t* buffer, int size, uint16_t& port, QString& address)
{
    // An empty queue gives RecvFailure; a datagram longer than size is cut, e.g. 100 bytes into a
    // 64-byte buffer returns 64, and the rest is lost because the datagram is taken whole.
    if (Incoming.isEmpty())
        return RecvFailure;
    const TIncomingDatagram d = Incoming.takeFirst();
    const int n = std::min<int>(size, int(d.Bytes.size()));
    std::memcpy(buffer, d.Bytes.constData(), size_t(n));
    port = d.Port;
    address = d.Address;
    return n;
}

std::unique_ptr<CAdapterSocket> TFakeNetwork::CreateSocket(const TNetAdapter& adapter, const TNetAddress& address,
                                                           uint16_t port)
{
    auto socket = std::make_unique<TFakeSocket>(adapter.Mac, address.Ip, address.Mask, port);
    // Sockets for addresses in FailingAddresses report OpenResult false.
    socket->OpenResult = !FailingAddresses.contains(address.Ip);
    socket->Network = this;
    return socket;
}

void TFakeNetwork::Carry(const TSentDatagram& datagram)
{
    Wire.append(datagram);
    for (TWireListener* listener : Listeners)
        listener->Sent(datagram);
}

TNetAdapter MakeAdapter(const QString& name, const MacAddress& mac, const QList<TNetAddress>& addresses)
{
    TNetAdapter a;
    a.Name = name;
    a.Description = name;
    std::copy(mac.begin(), mac.end(), a.Mac);
    a.Addresses = addresses;
    return a;
}

TFakeSocket* FakeSocket(const TFormUDP& engine, int index)
{
    // Gives nullptr for an index out of range or for a socket that is not a TFakeSocket.
    if (index < 0 || size_t(index) >= engine.Sockets().size())
        return nullptr;
    return dynamic_cast<TFakeSocket*>(engine.Sockets()[size_t(index)].get());
}

QByteArray TFakeDevice::Wire(Datagram plain) const
{
    // Discovery datagrams, and any too short to hold the operation byte, stay plain; all others
    // are enciphered with the device's password.
    if (plain.size() > OperationOffset && plain[OperationOffset] != OP_DISCOVER)
        EncipherPayload(plain, std::string_view(Password.constData(), size_t(Password.size())));
    return Bytes(plain);
}

void Deliver(TFormUDP& engine, TFakeSocket* socket, const QByteArray& datagram, const QString& from,
             uint16_t fromPort)
{
    // Queued before the notify so that the engine's read on that socket finds it.
    socket->Incoming.append({datagram, fromPort, from});
    SendMessage(&engine, UM_SOCKET_NOTIFY, 1, reinterpret_cast<LPARAM>(socket));
}

Datagram PlainRequest(const TSentDatagram& sent, const QByteArray& password)
{
    Datagram d(sent.Bytes.begin(), sent.Bytes.end());
    // Works on a copy of the sent bytes, so the recorded datagram is left as it went out.
    EncipherPayload(d, std::string_view(password.constData(), size_t(password.size())));
    return d;
}

QByteArray Bytes(std::span<const uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}
