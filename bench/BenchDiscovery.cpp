// kva-bench-discovery: the engine alone (no pages) against kva-devsim
// playing many devices, inside the private test network only. One fresh
// discovery per run; prints how many devices the engine kept, the time from
// its time-out to a copied device list, and the datagrams the kernel
// dropped for a full receive buffer.
#include "BenchClock.h"
#include "PrivateNetwork.h"
#include "Stats.h"
#include "TFormUDP.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace {
// Kernel counter of this network namespace: UDP datagrams dropped because a
// socket's receive buffer was full.
long UdpReceiveBufferErrors()
{
    QFile snmp(QStringLiteral("/proc/net/snmp"));
    if (!snmp.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = snmp.readAll().split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith("Udp:") || !lines[i + 1].startsWith("Udp:"))
            continue;
        const QList<QByteArray> names = lines[i].simplified().split(' ');
        const QList<QByteArray> values = lines[i + 1].simplified().split(' ');
        const qsizetype at = names.indexOf("RcvbufErrors");
        return at >= 0 && at < values.size() ? values[at].toLong() : -1;
    }
    return -1;
}

class TTimeoutWatch : public QObject {
public:
    QEventLoop Loop;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == TMessageEvent::EventType() && static_cast<TMessageEvent*>(e)->Msg == UM_UDP_TIMEOUT)
            Loop.quit();
        return QObject::event(e);
    }
};

struct TRun {
    int Listed = 0;
    double CopyMs = 0;
    long Dropped = 0;
};

TRun DiscoverOnce(TFormUDP& engine)
{
    TTimeoutWatch watch;
    SetApplicationMainWindow(&watch);
    int64_t timeoutNs = 0;
    const auto stamp = QObject::connect(engine.findChild<QTimer*>(QStringLiteral("TimerWait")), &QTimer::timeout, [&] { timeoutNs = MonotonicNs(); });
    const long droppedBefore = UdpReceiveBufferErrors();
    TRun run;
    if (engine.SendDiscover(4000, true)) {
        watch.Loop.exec();
        const QList<DeviceRecord> devices(engine.Devices().begin(), engine.Devices().end());
        run.CopyMs = double(MonotonicNs() - timeoutNs) / 1e6;
        run.Listed = int(devices.size());
    }
    run.Dropped = UdpReceiveBufferErrors() - droppedBefore;
    QObject::disconnect(stamp);
    SetApplicationMainWindow(nullptr);
    return run;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString why;
    if (!InsidePrivateNetwork(&why)) {
        std::fprintf(stderr, "kva-bench-discovery: refusing to open sockets: %s\n", qPrintable(why));
        return 3;
    }
    const int expected = argc > 1 ? std::atoi(argv[1]) : 0;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    std::vector<double> listed, copyMs, dropped;
    for (int i = 0; i < runs; ++i) {
        TFormUDP engine;
        const TRun run = DiscoverOnce(engine);
        listed.push_back(run.Listed);
        copyMs.push_back(run.CopyMs);
        dropped.push_back(double(run.Dropped));
    }
    std::printf("%-34s %10.0f of %d  time-out to copied list %.3f ms, fewest %0.f, dropped by the kernel %.0f\n",
                "  engine keeps", Median(listed), expected, Median(copyMs), Smallest(listed), Median(dropped));
    return 0;
}
