// Adapters and the sockets the engine opens on them, on a fake network; the
// system's adapter list and routing table read from text.
#include "CDebug.h"
#include "DeviceSide.h"
#include "EngineTestKit.h"
#include "GlobalVar.h"
#include "TextUtil.h"
#include <QtTest>

namespace {
// The three MACs differ only in the last byte, which is the only byte localAddress checks to tell
// which adapter's MAC was copied.
const MacAddress MacA{0x02, 0, 0, 0, 0, 0x0A};
const MacAddress MacB{0x02, 0, 0, 0, 0, 0x0B};
const MacAddress MacC{0x02, 0, 0, 0, 0, 0x0C};

using AdapterList = QList<TNetAdapter>;

// Takes the adapter by value and returns the copy with its Gateways replaced.
TNetAdapter WithGateways(TNetAdapter a, const QStringList& gateways)
{
    a.Gateways = gateways;
    return a;
}

// The IpText of each socket the engine holds, in the engine's order, so a comparison checks both
// which addresses got a socket and in what order.
QStringList SocketIps(const TFormUDP& engine)
{
    QStringList ips;
    for (const auto& s : engine.Sockets())
        ips << s->IpText();
    return ips;
}
}

// Needed before AdapterList can serve as a QTest data column.
Q_DECLARE_METATYPE(AdapterList)

class TestEngineAdapters : public QObject {
    Q_OBJECT

private slots:

    void socketsOpenOncePerAdapter_data()
    {
        QTest::addColumn<AdapterList>("adapters");
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("logged"); // addresses of the "Addr=" lines
        const TNetAdapter notConnected = MakeAdapter("eth0", MacA, {{"0.0.0.0", "0.0.0.0"}});
        const TNetAdapter twoAddresses = MakeAdapter("eth1", MacB, {{"10.0.0.5", "255.0.0.0"}, {"10.1.0.5", "255.255.0.0"}});
        const TNetAdapter wifi = MakeAdapter("wlan0", MacC, {{"192.168.1.20", "255.255.255.0"}});
        QTest::newRow("not connected: no socket, not logged")
            << AdapterList{notConnected, wifi} << QStringList() << QStringList{"192.168.1.20"}
            << QStringList{"192.168.1.20"};
        // Both addresses of the adapter are tried and both get an Addr= line, so the log lists
        // attempts, not just the sockets that opened.
        QTest::newRow("first address fails: the second")
            << AdapterList{twoAddresses} << QStringList{"10.0.0.5"} << QStringList{"10.1.0.5"}
            << QStringList{"10.0.0.5", "10.1.0.5"};
        // Once the first address opens, the adapter's second address is neither tried nor logged.
        QTest::newRow("first address opens: one socket")
            << AdapterList{twoAddresses, wifi} << QStringList() << QStringList{"10.0.0.5", "192.168.1.20"}
            << QStringList{"10.0.0.5", "192.168.1.20"};
        // A failed adapter does not stop the next one, and the adapters keep the order of the
        // list.
        QTest::newRow("one adapter fails, the other works")
            << AdapterList{wifi, twoAddresses} << QStringList{"192.168.1.20"} << QStringList{"10.0.0.5"}
            << QStringList{"192.168.1.20", "10.0.0.5"};
    }
    void socketsOpenOncePerAdapter()
    {
        QFETCH(AdapterList, adapters);
        QFETCH(QStringList, failing);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, logged);
        TFakeNetwork net;
        net.Adapters = adapters;
        net.FailingAddresses = failing;
        // The capture starts after the engine is built, so only lines from SendDiscover are
        // counted.
        TFormUDP engine(&net);
        TLogCapture log;
        // SendDiscover still returns true when some sockets fail to open.
        QVERIFY(engine.SendDiscover(0, true));
        QCOMPARE(SocketIps(engine), opened);
        QStringList addrLines;
        for (const QString& line : log.Lines())
            if (line.startsWith("Addr="))
                addrLines << line;
        QCOMPARE(addrLines.size(), logged.size());
        // Only the ", IP=..., Iface=" part is matched; the MAC and the adapter name are checked in
        // full by the next test.
        for (int i = 0; i < logged.size(); ++i)
            QVERIFY2(addrLines[i].contains(", IP=" + logged[i] + ", Iface="), qPrintable(addrLines[i]));
        // A fresh discovery flushes the neighbour cache exactly once.
        QCOMPARE(net.Flushes, 1);
    }

    void addressLineNamesMacAddressAndAdapter()
    {
        TFakeNetwork net;
        net.Adapters = {MakeAdapter("wlan0", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, {{"192.168.1.20", "255.255.255.0"}})};
        TFormUDP engine(&net);
        TLogCapture log;
        engine.SendDiscover(0, true);
        QVERIFY(log.Contains("Addr=00:1A:2B:3C:4D:5E, IP=192.168.1.20, Iface=wlan0"));
    }

    void freshDiscoveryReopensSockets()
    {
        TFakeNetwork net;
        net.Adapters = {MakeAdapter("eth0", MacA, {{"10.0.0.5", "255.0.0.0"}})};
        TFormUDP engine(&net);
        QVERIFY(engine.SendDiscover(0, true));
        // The socket's address is kept to check below that the same socket object survives.
        const CAdapterSocket* first = engine.Sockets()[0].get();
        // With false the sockets are kept and nothing is flushed: the socket pointer stays the
        // same and Flushes stays at 1.
        QVERIFY(engine.SendDiscover(0, false));
        QCOMPARE(engine.Sockets()[0].get(), first);
        QCOMPARE(net.Flushes, 1);
        // A new adapter is picked up only by a fresh discovery, which opens sockets again and
        // flushes a second time.
        net.Adapters << MakeAdapter("wlan0", MacB, {{"192.168.1.20", "255.255.255.0"}});
        QVERIFY(engine.SendDiscover(0, true));
        QCOMPARE(SocketIps(engine), QStringList({"10.0.0.5", "192.168.1.20"}));
        QCOMPARE(net.Flushes, 2);
    }

    void ownMacFromFirstAdapterWithAddress()
    {
        TFakeNetwork net;
        net.Adapters = {MakeAdapter("eth0", MacA, {{"0.0.0.0", "0.0.0.0"}}),
                        MakeAdapter("eth1", MacB, {{"10.0.0.5", "255.0.0.0"}})};
        TFormUDP engine(&net);
        // eth0's address is all zero, so the own MAC comes from eth1. A new engine is also not
        // waiting, not logged in, and sets the global FormUDP to itself.
        QCOMPARE(engine.OwnMac(), MacB);
        QCOMPARE(engine.LocalPort(), LocalUdpPort);
        QCOMPARE(engine.DevicePort(), DefaultDevicePort);
        QCOMPARE(engine.PeerMac(), BroadcastMac);
        QCOMPARE(engine.WaitState(), int(WAIT_NONE));
        QVERIFY(!engine.IsLoggedIn());
        QVERIFY(!engine.IsWaiting());
        QCOMPARE(FormUDP, &engine);
    }

    // Without any address the header still needs a MAC: a made-up one, which
    // is also ours when it comes back.
    void ownMacWithoutAdapterIsMadeUp()
    {
        TFakeNetwork net;
        // With no adapter, each engine makes up its own MAC, and the two differ.
        TFormUDP first(&net);
        TFormUDP second(&net);
        QVERIFY(first.OwnMac() != second.OwnMac());

        // The adapter appears only after construction, so second keeps its made-up MAC; the long
        // wait keeps the discovery in flight while the echo is delivered.
        net.Adapters = {MakeAdapter("eth0", MacA, {{"10.0.0.5", "255.0.0.0"}})};
        QVERIFY(second.SendDiscover(60000, true));
        // A discovery reply whose source is the engine's own MAC is taken as its own request
        // coming back, and logged as a failure rather than added as a device.
        Datagram echo = BuildDiscoverReply(second.OwnMac(), "echo");
        TLogCapture log;
        Deliver(second, FakeSocket(second, 0), Bytes(echo), "10.0.0.9");
        QVERIFY(log.Contains("TFormUDP::ProcRecvData() FAIL received a request"));
    }

    void localAddress_data()
    {
        QTest::addColumn<AdapterList>("adapters");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<int>("macLast"); // last MAC byte, -1: untouched
        const AdapterList two = {
            WithGateways(MakeAdapter("eth0", MacA, {{"0.0.0.0", "0.0.0.0"}}), {"10.9.9.9"}),
            WithGateways(MakeAdapter("eth1", MacB, {{"10.0.0.5", "255.0.0.0"}, {"10.1.0.5", "255.255.0.0"}}),
                         {"10.0.0.1", "10.0.0.2"}),
            MakeAdapter("wlan0", MacC, {{"192.168.1.20", "255.255.255.0"}})};
        QTest::newRow("first non-zero address") << two << "0.0.0.0" << true << "10.0.0.5" << "255.0.0.0"
                                                << "10.0.0.1" << 0x0B;
        // Asking the second address gives that address's own mask, but still the adapter's first
        // gateway.
        QTest::newRow("second address of an adapter")
            << two << "10.1.0.5" << true << "10.1.0.5" << "255.255.0.0" << "10.0.0.1" << 0x0B;
        QTest::newRow("adapter without gateway")
            << two << "192.168.1.20" << true << "192.168.1.20" << "255.255.255.0" << "0.0.0.0" << 0x0C;
        // When the address is not found, ip keeps the asked value, mask and gateway come from the
        // first non-zero address (eth1), and mac is left untouched.
        QTest::newRow("not found: the first address's mask and gateway")
            << two << "172.16.0.1" << false << "172.16.0.1" << "255.0.0.0" << "10.0.0.1" << -1;
        // With no adapters, mask and gateway are still overwritten with zero, so the 0xDEAD and
        // 0xBEEF start values cannot survive.
        QTest::newRow("no adapter") << AdapterList() << "0.0.0.0" << false << "0.0.0.0" << "0.0.0.0" << "0.0.0.0"
                                    << -1;
    }
    void localAddress()
    {
        QFETCH(AdapterList, adapters);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, gateway);
        QFETCH(int, macLast);
        // m and g start at values that no row expects, so a row passes only if GetLocalAddress
        // writes them; mac starts at 9 to show whether it was written.
        uint32_t ip = IpFromText(asked), m = 0xDEAD, g = 0xBEEF;
        uint8_t mac[6] = {9, 9, 9, 9, 9, 9};
        QCOMPARE(GetLocalAddress(adapters, ip, m, g, mac), found);
        QCOMPARE(IpToText(ip), address);
        QCOMPARE(IpToText(m), mask);
        QCOMPARE(IpToText(g), gateway);
        QCOMPARE(int(mac[5]), macLast < 0 ? 9 : macLast);
    }

    void routeGateways_data()
    {
        QTest::addColumn<QString>("iface");
        QTest::addColumn<QStringList>("gateways");
        // The default route's gateway comes first, before the table's other eth0 gateway. Rows
        // with a zero gateway add nothing, and the header and "garbage" rows are skipped.
        QTest::newRow("default route first") << "eth0" << QStringList{"192.168.1.1", "192.168.1.254"};
        // wlan0's only route has no gateway, so it yields nothing.
        QTest::newRow("no gateway routes") << "wlan0" << QStringList();
        QTest::newRow("unknown interface") << "eth9" << QStringList();
    }
    void routeGateways()
    {
        QFETCH(QString, iface);
        QFETCH(QStringList, gateways);
        // Addresses as the kernel prints them: network order read as a number.
        const QByteArray table =
            "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
            "eth0\t0010A8C0\tFE01A8C0\t0003\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
            "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
            "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
            "wlan0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
            "eth0\tgarbage\n";
        QCOMPARE(ParseRouteGateways(table, iface), gateways);
    }

    void textToAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("address");
        // The first dotted part goes into the top byte: 169 is 0xA9 and 254 is 0xFE, which gives
        // 0xA9FE0101.
        QTest::newRow("dotted") << "169.254.1.1" << 0xA9FE0101u;
        QTest::newRow("broadcast") << "255.255.255.255" << 0xFFFFFFFFu;
        QTest::newRow("empty") << "" << 0u;
        QTest::newRow("short form") << "169.254.1" << 0u;
        QTest::newRow("part too large") << "169.254.1.256" << 0u;
        QTest::newRow("signed part") << "169.254.+1.1" << 0u;
        QTest::newRow("IPv6") << "fe80::1" << 0u;
    }
    void textToAddress()
    {
        QFETCH(QString, text);
        QFETCH(uint, address);
        QCOMPARE(IpFromText(text), uint32_t(address));
    }
};

QTEST_GUILESS_MAIN(TestEngineAdapters)
#include "tst_EngineAdapters.moc"
