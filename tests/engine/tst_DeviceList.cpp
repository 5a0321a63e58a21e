// The discovered-device list: each MAC once, and a cap that a flood of fake
// replies reaches with one log line.
#include "CDeviceList.h"
#include "EngineTestKit.h"
#include <QtTest>

namespace {
// Rows never list this as a reply MAC, so the loop below can read it as the order to call Clear
// instead of Add.
constexpr quint64 ClearMark = 0; // in a sequence: empty the list here

// Packs the low 48 bits of mac into DeviceMac, most significant byte first: 0x010000000001 gives
// 01 00 00 00 00 01, and any higher bits are dropped.
DeviceRecord Device(quint64 mac)
{
    DeviceRecord d;
    for (int i = 0; i < 6; ++i)
        d.DeviceMac[i] = uint8_t(mac >> (8 * (5 - i)));
    return d;
}

// Folds the six bytes back in the order Device wrote them, so MacOf(Device(x)) gives x back for
// any x below 2^48.
quint64 MacOf(const DeviceRecord& d)
{
    quint64 mac = 0;
    for (uint8_t b : d.DeviceMac)
        mac = mac << 8 | b;
    return mac;
}
}

class TestDeviceList : public QObject {
    Q_OBJECT
private slots:
    void listsEachMacOnceUpToTheCap_data()
    {
        QTest::addColumn<int>("cap");
        QTest::addColumn<QList<quint64>>("replies"); // source MACs in arrival order
        QTest::addColumn<QList<quint64>>("listed");
        QTest::addColumn<int>("fullLines");
        QTest::newRow("repeated MACs once") << 4 << QList<quint64>{1, 2, 1, 3, 2} << QList<quint64>{1, 2, 3} << 0;
        // Both MACs share their last five bytes, so the list keeps them apart only if its check
        // covers the first byte too.
        QTest::newRow("MACs differing in the first byte")
            << 4 << QList<quint64>{0x010000000001, 0x020000000001, 0x010000000001}
            << QList<quint64>{0x010000000001, 0x020000000001} << 0;
        QTest::newRow("cap reached: one line") << 2 << QList<quint64>{1, 2, 3, 4, 5} << QList<quint64>{1, 2} << 1;
        QTest::newRow("known MACs at the cap are no refusal") << 2 << QList<quint64>{1, 2, 1, 2} << QList<quint64>{1, 2} << 0;
        // Cap 1: MAC 1 is listed, 2 is refused (first line), Clear empties the list, 3 is listed,
        // 4 is refused (second line), leaving {3} and two lines.
        QTest::newRow("a cleared list fills and logs again")
            << 1 << QList<quint64>{1, 2, ClearMark, 3, 4} << QList<quint64>{3} << 2;
    }
    void listsEachMacOnceUpToTheCap()
    {
        QFETCH(int, cap);
        QFETCH(QList<quint64>, replies);
        QFETCH(QList<quint64>, listed);
        QFETCH(int, fullLines);
        CDeviceList list(cap);
        // Made after the list, so only lines written by the Add and Clear calls below are
        // captured.
        TLogCapture log;
        for (quint64 mac : replies) {
            if (mac == ClearMark) {
                list.Clear();
                continue;
            }
            list.Add(Device(mac));
        }
        QList<quint64> macs;
        for (const DeviceRecord& d : list.Records())
            macs.append(MacOf(d));
        QCOMPARE(macs, listed);
        const QStringList lines = log.Lines().filter(QStringLiteral("device list full"));
        QCOMPARE(lines.size(), fullLines);
        // Only the first line's text is compared; with cap 2 it reads "... 2 devices listed ...".
        if (fullLines > 0)
            QCOMPARE(lines.first(), QString::asprintf("  device list full: %d devices listed, further ones are left out", cap));
    }

    // Far more than any real network holds; every one of them found again.
    void defaultListTakesTenThousandDevices()
    {
        CDeviceList list;
        constexpr quint64 Count = 10001;
        // Shifting by 20 leaves the low 20 bits zero, so these MACs differ only in their upper
        // bytes. Every Add must succeed, so the default cap is at least 10001.
        for (quint64 mac = 1; mac <= Count; ++mac)
            QVERIFY(list.Add(Device(mac << 20)));
        QCOMPARE(list.Records().size(), std::size_t(Count));
        for (quint64 mac = 1; mac <= Count; ++mac)
            QVERIFY(list.Contains(MacFrom(Device(mac << 20).DeviceMac)));
    }
};

QTEST_GUILESS_MAIN(TestDeviceList)
#include "tst_DeviceList.moc"
