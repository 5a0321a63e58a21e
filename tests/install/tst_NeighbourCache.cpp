// Whether the neighbour cache may be flushed: only with CAP_NET_ADMIN in the
// effective set, read from the process status text.
#include "NeighbourCache.h"
#include <QtTest>

class TestNeighbourCache : public QObject {
    Q_OBJECT
private slots:
    void mayAdministerNetwork_data();
    void mayAdministerNetwork();
};

// Each row pairs a status text with the expected answer. Most rows share the same Name, Uid,
// CapInh and CapPrm lines, and a full CapPrm alone must not grant anything; the rows differ only
// in what follows.
void TestNeighbourCache::mayAdministerNetwork_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<bool>("allowed");
    const QByteArray before = "Name:\tkva-setup\nUid:\t1000\t1000\t1000\t1000\nCapInh:\t0000000000000000\n"
                              "CapPrm:\t000001ffffffffff\n";
    QTest::newRow("root") << before + "CapEff:\t000001ffffffffff\n" << true;
    QTest::newRow("ordinary account") << before + "CapEff:\t0000000000000000\n" << false;
    // CAP_NET_ADMIN is capability 12, which is bit 0x1000 of the mask.
    QTest::newRow("CAP_NET_ADMIN alone") << before + "CapEff:\t0000000000001000\n" << true;
    // 0x2400 sets bits 10 (CAP_NET_BIND_SERVICE) and 13 (CAP_NET_RAW), on either side of bit 12,
    // without setting bit 12 itself.
    QTest::newRow("CAP_NET_RAW and CAP_NET_BIND_SERVICE") << before + "CapEff:\t0000000000002400\n" << false;
    // only the effective set counts
    QTest::newRow("permitted, not effective") << before + "CapEff:\t0000000000000000\nCapBnd:\t000001ffffffffff\n"
                                              << false;
    // A missing CapEff line, an unreadable one, or no text at all must deny.
    QTest::newRow("no CapEff line") << before << false;
    QTest::newRow("not hexadecimal") << before + "CapEff:\tzz\n" << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestNeighbourCache::mayAdministerNetwork()
{
    QFETCH(QByteArray, status);
    QFETCH(bool, allowed);
    QCOMPARE(MayAdministerNetwork(status), allowed);
}

QTEST_GUILESS_MAIN(TestNeighbourCache)
#include "tst_NeighbourCache.moc"
