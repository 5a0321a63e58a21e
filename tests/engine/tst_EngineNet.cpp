// The engine on real sockets, inside the private test network only.
#include "CDebug.h"
#include "EngineTestKit.h"
#include "DeviceSide.h"
#include "PrivateNetwork.h"
#include "Timeouts.h"
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// MAC addresses of the two test adapters, veth0 and veth1. The engine's adapter log lines and
// socket MACs are checked against them below.
const MacAddress Veth0Mac{0x02, 0x4B, 0x56, 0x00, 0x01, 0x01};
const MacAddress Veth1Mac{0x02, 0x4B, 0x56, 0x00, 0x02, 0x01};
// A time-out in the engine's units that does not run out while a test is waiting on the real
// network.
constexpr uint32_t Long = 60000;

// Another program's socket on port 5433, without address sharing.
class TPortBlocker {
public:
    TPortBlocker(const char* iface, const char* address)
    {
        m_Fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (iface)
            setsockopt(m_Fd, SOL_SOCKET, SO_BINDTODEVICE, iface, socklen_t(strlen(iface)));
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(LocalUdpPort);
        inet_pton(AF_INET, address, &sa.sin_addr);
        m_Bound = bind(m_Fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    }
    ~TPortBlocker() { close(m_Fd); }
    bool Bound() const { return m_Bound; }

private:
    int m_Fd = -1;
    bool m_Bound = false;
};

// Collects the address text of each engine socket, in Sockets() order, so a test can compare it
// with the expected list in one QCOMPARE.
QStringList SocketIps(const TFormUDP& engine)
{
    QStringList ips;
    for (const auto& s : engine.Sockets())
        ips << s->IpText();
    return ips;
}
}

class TestEngineNet : public QObject {
    Q_OBJECT

private slots:
    // Skips the whole test case before any socket is opened when the private network is absent. It
    // also scales the engine's time-outs to 5% so that QTRY waits stay short.
    void initTestCase()
    {
        QString why;
        if (!InsidePrivateNetwork(&why))
            QSKIP(qPrintable("refusing to open sockets: " + why));
        Timeouts::SetTestScale(0.05);
    }

    // Two adapters: one socket each, on the adapter's own address.
    void oneSocketPerAdapter()
    {
        TMessageRecorder main;
        TFormUDP engine;
        TLogCapture log;
        // A time-out of 0 arms no wait, and true has the engine open one socket per adapter that
        // has an address.
        QVERIFY(engine.SendDiscover(0, true));
        QCOMPARE(SocketIps(engine), QStringList({"169.254.1.1", "169.254.2.1"}));
        // Views the six bytes behind Mac() as an array for MacFrom. Index 1 is veth1 because of
        // the socket order checked above.
        QCOMPARE(MacFrom(*reinterpret_cast<const uint8_t(*)[6]>(engine.Sockets()[1]->Mac())), Veth1Mac);
        QCOMPARE(engine.OwnMac(), Veth0Mac); // the first adapter with an address
        QVERIFY(log.Contains("Addr=02:4B:56:00:01:01, IP=169.254.1.1, Iface=veth0"));
        QVERIFY(log.Contains("Addr=02:4B:56:00:02:01, IP=169.254.2.1, Iface=veth1"));
        // One asynchronous-select registration is logged per socket, so two sockets give two
        // lines.
        QCOMPARE(log.Count("WSAAsyncSelect() OK"), 2);
    }

    void portTakenOnOneAdapter_data()
    {
        QTest::addColumn<bool>("onInterface");
        QTest::newRow("taken on the interface") << true;
        QTest::newRow("taken on the adapter's address") << false;
    }
    void portTakenOnOneAdapter()
    {
        QFETCH(bool, onInterface);
        // Row true takes the port on veth0 for any address; row false takes it on veth0's address
        // with no interface binding. In both rows only the engine's veth0 socket fails, so
        // SendDiscover still succeeds with veth1's socket alone, which becomes index 0.
        TPortBlocker blocker(onInterface ? "veth0" : nullptr, onInterface ? "0.0.0.0" : "169.254.1.1");
        QVERIFY(blocker.Bound());
        TMessageRecorder main;
        TFormUDP engine;
        QVERIFY(engine.SendDiscover(0, true));
        QCOMPARE(SocketIps(engine), QStringList({"169.254.2.1"}));
        QCOMPARE(MacFrom(*reinterpret_cast<const uint8_t(*)[6]>(engine.Sockets()[0]->Mac())), Veth1Mac);
    }

    // Our requests sent to our own port come back on both adapters (looped
    // back, and across the device side's bridge) and must be dropped.
    void ownBroadcastIsDropped()
    {
        TMessageRecorder main;
        TFormUDP engine;
        QVERIFY(engine.SendDiscover(0, true));
        // a device whose login reply names our own port as the session's
        const TFakeDevice device{{0x02, 0x4B, 0x56, 0x41, 0x00, 0x0A}, QStringLiteral("169.254.7.7"), "qemtu"};
        DeviceRecord record;
        std::copy(device.Mac.begin(), device.Mac.end(), record.DeviceMac);
        engine.SendLogin(record, QStringLiteral("qemtu"), Long);
        // The login reply names LocalUdpPort as the session port. It is handed to ProcRecvData
        // directly, as if read from the device's default port, so the engine aims its later
        // requests at its own port.
        QByteArray reply = device.Wire(BuildLoginReply(device.Mac, 1, LocalUdpPort));
        engine.ProcRecvData(reinterpret_cast<uint8_t*>(reply.data()), int(reply.size()), DefaultDevicePort, nullptr,
                            device.Ip);
        QCOMPARE(engine.DevicePort(), LocalUdpPort);
        // Drops the login's reply message, so the final comparison sees only what the get-config
        // traffic produced.
        main.Take();
        TLogCapture log;
        engine.SendGetConfig(Long);
        // The broadcast get-config reaches the engine's own sockets on both adapters. QTRY waits
        // until each adapter has logged at least one reception.
        QTRY_VERIFY(log.Contains("Local IP:169.254.1.1") && log.Contains("Local IP:169.254.2.1"));
        const QStringList lines = log.Lines();
        // Every reception, however many copies arrived, must be rejected as a request. The wait
        // for the device's get-config reply is left in place.
        const int received = int(lines.count("Local IP:169.254.1.1") + lines.count("Local IP:169.254.2.1"));
        QCOMPARE(lines.count("TFormUDP::ProcRecvData() FAIL received a request"), received);
        QCOMPARE(main.Take(), QList<TRecordedMessage>());
        QCOMPARE(engine.WaitState(), int(WAIT_GET_CONFIG));
    }
};

QTEST_GUILESS_MAIN(TestEngineNet)
#include "tst_EngineNet.moc"
