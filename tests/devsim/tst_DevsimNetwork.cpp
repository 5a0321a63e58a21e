// kva-devsim over the wire, inside the private test network only: a small
// client on the codec sends from port 5433 through each PC adapter, as the
// wizard does, and reads what comes back and how it was addressed.
#include "PrivateNetwork.h"
#include "Replies.h"
#include "RequestLog.h"
#include "Requests.h"

#include <QDeadlineTimer>
#include <QNetworkInterface>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Exercises kva-devsim over real UDP sockets inside the private test network. CTestClient binds
// one socket to a PC adapter on the local port with broadcast and destination reporting turned on.
// It sends codec-built requests after stamping its MAC and enciphering them, then collects replies
// with their sender and destination until the line goes quiet. initTestCase refuses to run outside
// the network namespace and finds the adapters, and each test starts its own CDevsimProcess with
// the options it needs. The tests cover discovery on every adapter, login with right and wrong
// passwords, broadcast against unicast replies, a separate login port, and the devsim request log.
struct Received {
    Datagram Bytes;
    // The sender's IPv4 address in dotted form, taken from recvmsg's source address.
    QString From;
    uint16_t FromPort = 0;
    QString To; // the destination address: broadcast or ours
};

// One PC adapter's socket, bound like the wizard's: 0.0.0.0:5433 on the
// adapter, broadcast allowed.
class CTestClient {
public:
    ~CTestClient()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    bool Open(const QNetworkInterface& adapter)
    {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        // 8 << 20 is 8 MiB of receive buffer, room for the burst of replies the thousand-device
        // row counts.
        const int buffer = 8 << 20;
        const QByteArray name = adapter.name().toLatin1();
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        // IP_PKTINFO makes recvmsg report each datagram's destination address, which ReceiveOne
        // stores in To.
        setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        // SO_RCVBUFFORCE can go past the system's buffer cap but needs privilege. When it is
        // refused, SO_RCVBUF asks for the same size within the cap.
        if (setsockopt(m_fd, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) != 0)
            setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        // SO_BINDTODEVICE ties the socket to this adapter, so sends and replies pass through it
        // only. Open fails when the binding is not allowed.
        if (setsockopt(m_fd, SOL_SOCKET, SO_BINDTODEVICE, name.constData(), socklen_t(name.size())) != 0)
            return false;
        // The zeroed address binds to every local address on LocalUdpPort, so both broadcast and
        // unicast replies reach the socket.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(LocalUdpPort);
        if (bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return false;
        // The adapter's MAC is parsed from its colon-separated hex text. Text that is not in six
        // parts leaves m_mac all zero.
        const QStringList mac = adapter.hardwareAddress().split(':');
        for (int n = 0; n < 6 && mac.size() == 6; ++n)
            m_mac[n] = uint8_t(mac[n].toUInt(nullptr, 16));
        return true;
    }

    const MacAddress& Mac() const { return m_mac; }

    // Enciphered with the password, sent to 255.255.255.255 like every request.
    bool Send(Datagram plain, std::string_view password = "qemtu", uint16_t port = DefaultDevicePort)
    {
        // plain is a copy, so stamping the MAC and enciphering leave the caller's datagram as it
        // was built.
        SetSourceMac(plain, m_mac);
        EncipherPayload(plain, password);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        // Success means the whole datagram went out in one call.
        return sendto(m_fd, plain.data(), plain.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
               ssize_t(plain.size());
    }

    // Everything that arrives until the line has been quiet for quietMs.
    std::vector<Received> ReceiveUntilQuiet(int quietMs = 250)
    {
        std::vector<Received> all;
        // Each poll waits up to quietMs, and each datagram that arrives starts a new wait.
        // Collection ends only after quietMs pass with nothing arriving, or when poll fails.
        pollfd readable{m_fd, POLLIN, 0};
        while (poll(&readable, 1, quietMs) > 0)
            all.push_back(ReceiveOne());
        return all;
    }

private:
    Received ReceiveOne()
    {
        // 65536 bytes holds any UDP datagram. The buffer is static and shared by every client;
        // each datagram is copied into Bytes before the next read.
        static uint8_t buffer[65536];
        // Room for the control messages, of which only IP_PKTINFO is read.
        char control[256];
        sockaddr_in from{};
        iovec data{buffer, sizeof buffer};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = recvmsg(m_fd, &message, 0);
        Received r;
        // A failed read gives a Received with no bytes and no addresses.
        if (size < 0)
            return r;
        r.Bytes.assign(buffer, buffer + size);
        r.From = QString::fromLatin1(inet_ntoa(from.sin_addr));
        r.FromPort = ntohs(from.sin_port);
        // Without an IP_PKTINFO entry among the control messages, To stays empty.
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                r.To = QString::fromLatin1(inet_ntoa(reinterpret_cast<in_pktinfo*>(CMSG_DATA(c))->ipi_addr));
        }
        return r;
    }

    int m_fd = -1;
    MacAddress m_mac{};
};

QList<QNetworkInterface> PcAdapters()
{
    QList<QNetworkInterface> adapters;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        // Only interfaces whose names begin with veth are taken as the PC's adapters.
        if (iface.name().startsWith(QLatin1String("veth")))
            adapters << iface;
    }
    // Sorting by name keeps first() on the same adapter from run to run.
    std::sort(adapters.begin(), adapters.end(), [](const auto& a, const auto& b) { return a.name() < b.name(); });
    return adapters;
}

QString AddressOf(const QString& cidr)
{
    return cidr.section('/', 0, 0);
}

// The device shares the first adapter's subnet: unicast replies can reach it.
bool DeviceOnFirstSubnet()
{
    // The first PC entry is read as an address and a prefix length, and the device's first
    // address, without its prefix, is tested against it.
    const QPair<QHostAddress, int> pc = QHostAddress::parseSubnet(PcAddresses().value(0));
    return QHostAddress(AddressOf(DeviceAddresses().value(0))).isInSubnet(pc);
}

Datagram Plain(const Received& r, std::string_view password = "qemtu")
{
    // Working on a copy keeps the Received enciphered, since DecipherPayload changes the copy in
    // place.
    Datagram plain = r.Bytes;
    DecipherPayload(plain, password);
    return plain;
}

uint8_t LoginResult(const Received& r, std::string_view password = "qemtu")
{
    // In loginOpensTheSession, Result is 1 for the right password and 0 for a wrong one.
    return DecodeLoginReply(PayloadOf(Plain(r, password))).Result;
}

} // namespace

class tst_DevsimNetwork : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void discoveryIsAnsweredOnEveryAdapter_data();
    void discoveryIsAnsweredOnEveryAdapter();
    void loginOpensTheSession_data();
    void loginOpensTheSession();
    void repliesGoByBroadcastOrUnicast_data();
    void repliesGoByBroadcastOrUnicast();
    void loginPortServesTheSession();
    void requestLogShowsTheBytesSent();

private:
    QList<QNetworkInterface> m_adapters;
};

void tst_DevsimNetwork::initTestCase()
{
    QString why;
    // QFAIL in initTestCase stops the whole run before any packet is sent.
    if (!InsidePrivateNetwork(&why))
        QFAIL(qPrintable("run only inside tests/netns/kva-netns: " + why));
    m_adapters = PcAdapters();
    QVERIFY(!m_adapters.isEmpty());
    // Each veth adapter must have its own PC address listed, one for one.
    QCOMPARE(m_adapters.size(), PcAddresses().size());
}

void tst_DevsimNetwork::discoveryIsAnsweredOnEveryAdapter_data()
{
    QTest::addColumn<int>("devices");
    QTest::newRow("one device") << 1;
    QTest::newRow("a thousand devices") << 1000;
}

void tst_DevsimNetwork::discoveryIsAnsweredOnEveryAdapter()
{
    QFETCH(int, devices);
    CDevsimProcess devsim;
    QString error;
    QVERIFY2(devsim.Start({"--devices", QString::number(devices)}, &error), qPrintable(error));
    // Every adapter gets a fresh client, and every device must answer each one.
    for (const QNetworkInterface& adapter : std::as_const(m_adapters)) {
        CTestClient client;
        QVERIFY(client.Open(adapter));
        QVERIFY(client.Send(BuildDiscover(client.Mac())));
        const std::vector<Received> replies = client.ReceiveUntilQuiet();
        QCOMPARE(int(replies.size()), devices);
        QSet<QString> macs;
        for (const Received& r : replies) {
            PacketHeader header;
            QVERIFY(ReadHeader(r.Bytes, header));
            QCOMPARE(header.Operation, uint8_t(OP_DISCOVER));
            QVERIFY(DecodeDiscoverReply(PayloadOf(r.Bytes)).Valid);
            // DeviceAddresses holds CIDR texts, so the sender is searched for with a trailing
            // slash.
            QVERIFY2(DeviceAddresses().join(' ').contains(r.From + '/'), qPrintable(r.From));
            QCOMPARE(r.FromPort, DefaultDevicePort);
            // The number of distinct source MACs shows that every simulated device answered and
            // none answered twice.
            macs.insert(QString::fromStdString(MacText(header.SourceMac)));
        }
        QCOMPARE(macs.size(), devices);
    }
}

void tst_DevsimNetwork::loginOpensTheSession_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::newRow("right password") << "qemtu" << 1;
    QTest::newRow("wrong password") << "guess" << 0;
}

void tst_DevsimNetwork::loginOpensTheSession()
{
    QFETCH(QString, password);
    QFETCH(int, result);
    CDevsimProcess devsim;
    QString error;
    QVERIFY2(devsim.Start({}, &error), qPrintable(error));
    CTestClient client;
    QVERIFY(client.Open(m_adapters.first()));
    // Discovery comes first, to learn the device MAC that the login request is addressed to.
    QVERIFY(client.Send(BuildDiscover(client.Mac())));
    const std::vector<Received> found = client.ReceiveUntilQuiet();
    QCOMPARE(found.size(), std::size_t(1));
    PacketHeader device;
    QVERIFY(ReadHeader(found[0].Bytes, device));

    const std::string key = password.toStdString();
    // The row's password is the key this request is enciphered with. LoginResult deciphers the
    // reply with the default password in both rows, so the device answers with its own key either
    // way.
    QVERIFY(client.Send(BuildLogin(client.Mac(), device.SourceMac), key));
    std::vector<Received> replies = client.ReceiveUntilQuiet();
    QCOMPARE(replies.size(), std::size_t(1));
    QCOMPARE(int(LoginResult(replies[0])), result);

    // Only a session's client gets its configuration.
    QVERIFY(client.Send(BuildGetConfig(client.Mac()), key));
    replies = client.ReceiveUntilQuiet();
    // result doubles as the reply count: a session (1) gets one configuration reply and a refused
    // login (0) gets none.
    QCOMPARE(int(replies.size()), result);
    if (result == 1) {
        int32_t mode = 0;
        IpConfig ip;
        WlConfig wl;
        // ApplyTo fills mode and both configuration structs from the deciphered reply.
        DecodeGetConfigReply(PayloadOf(Plain(replies[0]))).ApplyTo(mode, ip, wl);
        QCOMPARE(mode, int32_t(DEVICE_AP));
        QCOMPARE(QString::fromLatin1(wl.WL_SSID), QStringLiteral("KVA-410BRX"));
    }
}

void tst_DevsimNetwork::repliesGoByBroadcastOrUnicast_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("unicast");
    QTest::newRow("broadcast") << QStringList{} << false;
    QTest::newRow("unicast") << QStringList{"--unicast"} << true;
}

void tst_DevsimNetwork::repliesGoByBroadcastOrUnicast()
{
    QFETCH(QStringList, args);
    QFETCH(bool, unicast);
    CDevsimProcess devsim;
    QString error;
    QVERIFY2(devsim.Start(args, &error), qPrintable(error));
    CTestClient client;
    QVERIFY(client.Open(m_adapters.first()));
    QVERIFY(client.Send(BuildDiscover(client.Mac())));
    const std::vector<Received> replies = client.ReceiveUntilQuiet();
    if (unicast && !DeviceOnFirstSubnet()) {
        // A device on another subnet cannot reach us but by broadcast.
        QCOMPARE(replies.size(), std::size_t(0));
        return;
    }
    QCOMPARE(replies.size(), std::size_t(1));
    // To comes from IP_PKTINFO, so it shows how the reply was addressed, not who sent it.
    QCOMPARE(replies[0].To, unicast ? AddressOf(PcAddresses().first()) : QStringLiteral("255.255.255.255"));
}

void tst_DevsimNetwork::loginPortServesTheSession()
{
    CDevsimProcess devsim;
    QString error;
    // The fixed --mac lets the test log in without discovering first, and --login-port 6000 moves
    // the session to that port.
    QVERIFY2(devsim.Start({"--login-port", "6000", "--mac", "02:4B:56:41:10:07"}, &error), qPrintable(error));
    CTestClient client;
    QVERIFY(client.Open(m_adapters.first()));
    const MacAddress device = {0x02, 0x4B, 0x56, 0x41, 0x10, 0x07};
    QVERIFY(client.Send(BuildLogin(client.Mac(), device)));
    const std::vector<Received> login = client.ReceiveUntilQuiet();
    QCOMPARE(login.size(), std::size_t(1));
    // The login reply announces the session port.
    QCOMPARE(DecodeLoginReply(PayloadOf(Plain(login[0]))).Port, std::optional<uint16_t>(6000));

    QVERIFY(client.Send(BuildGetConfig(client.Mac())));
    // After that login, GET_CONFIG sent to the default port gets no answer, while the same request
    // sent to 6000 is answered from 6000.
    QCOMPARE(client.ReceiveUntilQuiet().size(), std::size_t(0));
    QVERIFY(client.Send(BuildGetConfig(client.Mac()), "qemtu", 6000));
    const std::vector<Received> config = client.ReceiveUntilQuiet();
    QCOMPARE(config.size(), std::size_t(1));
    QCOMPARE(config[0].FromPort, uint16_t(6000));
    // The devsim log must record the ignored request with port=5432 and answer=none:wrong-port.
    QVERIFY(devsim.WaitForLogLine("op=3 GET_CONFIG .* port=5432 .* answer=none:wrong-port"));
}

void tst_DevsimNetwork::requestLogShowsTheBytesSent()
{
    CDevsimProcess devsim;
    QString error;
    QVERIFY2(devsim.Start({"--password", "log"}, &error), qPrintable(error));
    CTestClient client;
    QVERIFY(client.Open(m_adapters.first()));
    const MacAddress device = {0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
    QVERIFY(client.Send(BuildLogin(client.Mac(), device), "log"));
    QCOMPARE(client.ReceiveUntilQuiet().size(), std::size_t(1));
    IpConfig automatic;
    automatic.IP_MODE = 1;
    QVERIFY(client.Send(BuildIPSetting(client.Mac(), automatic), "log"));
    QCOMPARE(client.ReceiveUntilQuiet().size(), std::size_t(1));

    const QString src = QString::fromStdString(MacText(client.Mac()));
    const QString from = AddressOf(PcAddresses().first()) + ":5433";
    // LoginAuthText is turned into hex so the expected line can carry it after the 90:5B: field.
    const QString auth = QString::fromStdString(HexText(std::span(
        reinterpret_cast<const uint8_t*>(LoginAuthText.data()), LoginAuthText.size())));
    // Escaping makes the whole expected line match literally, dots and colons included.
    QVERIFY(devsim.WaitForLogLine(QRegularExpression::escape(
        "op=1 LOGIN kind=login src=" + src + " from=" + from + " port=5432 dev=02:4B:56:41:10:01 answer=reply "
        "02:06:024B56411001 90:5B:" + auth)));
    // The SET_CONFIG line is matched as a pattern anchored at both ends. It opens with an
    // HH:MM:SS.mmm time and allows any fields between src and the answer.
    QVERIFY(devsim.WaitForLogLine("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d op=4 SET_CONFIG kind=set-ip src=" + src +
                                  " .* answer=reply 30:01:01$"));
}

QTEST_GUILESS_MAIN(tst_DevsimNetwork)
#include "tst_DevsimNetwork.moc"
