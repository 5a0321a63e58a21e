// Loaded into the measured program with LD_PRELOAD; the program itself is
// unchanged. KVA_BENCH_PROBE names what to measure; every figure goes to
// standard output as one "bench: ..." line, then the process ends at once.
//   first-paint  the monotonic time at which the first painted frame has
//                been sent to the display
//   login        run through the device list and the login
//   idle         CPU time over KVA_BENCH_IDLE_MS (10000) while the login's
//                progress dialog waits for a reply
//   idle-list    the same on the filled device list, no dialog shown
//   discovery    count of devices listed, and the times from the engine's
//                time-out to the filled and to the painted list, and to the
//                list sorted by a header and scrolled to its end
// With KVA_BENCH_SMAPS=FILE the process's memory map and status
// (/proc/self/smaps, /proc/self/status: VmHWM is the peak) are copied to
// FILE as it ends, to see what holds its resident memory.
#include "BenchClock.h"
#include "WizardDriver.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {
void Report(const char* format, auto... values)
{
    std::printf("bench: ");
    std::printf(format, values...);
    std::printf("\n");
    std::fflush(stdout);
}

void CopyMemoryMap()
{
    const char* target = std::getenv("KVA_BENCH_SMAPS");
    if (!target || !*target)
        return;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    for (const char* file : {"/proc/self/smaps", "/proc/self/status"}) {
        std::ifstream in(file, std::ios::binary);
        out << in.rdbuf();
    }
}

[[noreturn]] void End(int code)
{
    std::fflush(stdout);
    CopyMemoryMap();
    _exit(code);
}

int EnvInt(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

double Ms(int64_t ns) { return double(ns) / 1e6; }

// Set while the first frame is painted; the user-interface thread's next
// flush of the display connection sends that frame to the X server.
std::atomic<bool> g_FirstFramePainted{false};

void ReportFirstFrame()
{
    Report("first-paint %lld", static_cast<long long>(MonotonicNs()));
    End(0);
}
}

// Interposed: the display connection's flush, so that the stamp is taken
// when the frame has left the program, whatever the program does next.
extern "C" int xcb_flush(xcb_connection_t* connection)
{
    static const auto next = reinterpret_cast<int (*)(xcb_connection_t*)>(dlsym(RTLD_NEXT, "xcb_flush"));
    const int result = next ? next(connection) : 0;
    if (g_FirstFramePainted && gettid() == getpid())
        ReportFirstFrame();
    return result;
}

namespace {
class TBenchProbe : public QObject {
public:
    explicit TBenchProbe(const QByteArray& mode) : m_Mode(mode) {}

    void Start()
    {
        QCoreApplication::instance()->installEventFilter(this);
        if (m_Mode == "first-paint")
            return;
        const auto goal = m_Mode == "login"       ? TWizardDriver::Goal::Login
                          : m_Mode == "idle"      ? TWizardDriver::Goal::LoginWait
                                                  : TWizardDriver::Goal::DeviceList;
        auto* driver = new TWizardDriver(goal, this);
        connect(driver, &TWizardDriver::Failed, this, [](const QString& why) {
            Report("error %s", qPrintable(why));
            End(2);
        });
        connect(driver, &TWizardDriver::Reached, this, [this] { Reached(); });
        // Once the windows exist and the message loop runs.
        QTimer::singleShot(0, driver, &TWizardDriver::Start);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            OnPaint(watched);
        else if (e->type() == QEvent::Timer && m_TimeoutNs == 0 && watched->objectName() == QLatin1String("TimerWait"))
            m_TimeoutNs = MonotonicNs(); // the engine's wait ends now
        else if (e->type() == QEvent::Hide && m_FilledNs == 0 && watched->objectName() == QLatin1String("PlSearch"))
            OnSearchEnded(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void OnPaint(QObject* watched)
    {
        if (m_Mode == "first-paint" && !m_Painted) {
            m_Painted = true;
            g_FirstFramePainted = true;
            // Without an X display (no flush comes): once the frame is done.
            QTimer::singleShot(0, [] { ReportFirstFrame(); });
        } else if (m_List && m_FilledNs != 0 && !m_Painted && watched == m_List->viewport()) {
            m_Painted = true;
            QTimer::singleShot(0, [this] { ReportDiscovery(MonotonicNs()); });
        }
    }

    void OnSearchEnded(QWidget* panel)
    {
        if (m_Mode != "discovery" || m_TimeoutNs == 0)
            return;
        m_FilledNs = MonotonicNs();
        for (QWidget* w = panel->parentWidget(); w && !m_List; w = w->parentWidget())
            m_List = DeviceListView(w);
    }

    void ReportDiscovery(int64_t paintedNs)
    {
        const int64_t usableNs = SortAndScroll();
        Report("discovery listed=%d filled-ms=%.3f painted-ms=%.3f usable-ms=%.3f", m_List->topLevelItemCount(),
               Ms(m_FilledNs - m_TimeoutNs), Ms(paintedNs - m_TimeoutNs), Ms(usableNs - m_TimeoutNs));
        End(0);
    }

    // What a user does first with a long list: sort it by a column header,
    // jump to its end, and see the rows drawn.
    int64_t SortAndScroll()
    {
        emit m_List->header()->sectionClicked(1);
        m_List->verticalScrollBar()->setValue(m_List->verticalScrollBar()->maximum());
        m_List->viewport()->repaint();
        return MonotonicNs();
    }

    void Reached()
    {
        if (m_Mode == "login") {
            Report("login-done %lld", static_cast<long long>(MonotonicNs()));
            End(0);
        }
        if (m_Mode == "idle" || m_Mode == "idle-list")
            MeasureIdle();
        // discovery: reported from the list's paint
    }

    // Starts a little after the dialog shows, once the login reply has been
    // handled and only the configuration request is left waiting. Besides
    // the whole span, the CPU time of each second: a busy machine slows
    // some seconds down many times, and their median shows the steady cost.
    void MeasureIdle()
    {
        const int settleMs = EnvInt("KVA_BENCH_IDLE_SETTLE_MS", 1500);
        const int spanMs = EnvInt("KVA_BENCH_IDLE_MS", 10000);
        QTimer::singleShot(settleMs, this, [this, spanMs] {
            m_IdleCpu0 = m_SecondCpu0 = ProcessCpuNs();
            m_IdleWall0 = MonotonicNs();
            auto* seconds = new QTimer(this);
            seconds->setTimerType(Qt::PreciseTimer);
            connect(seconds, &QTimer::timeout, this, [this] {
                const int64_t now = ProcessCpuNs();
                m_SecondsMs.push_back(Ms(now - m_SecondCpu0));
                m_SecondCpu0 = now;
            });
            seconds->start(1000);
            QTimer::singleShot(spanMs, Qt::PreciseTimer, this, [this] { ReportIdle(); });
        });
    }

    void ReportIdle()
    {
        const int64_t cpu = ProcessCpuNs() - m_IdleCpu0, wall = MonotonicNs() - m_IdleWall0;
        const bool waiting = FindVisible(QStringLiteral("FormProgress")) != nullptr;
        if (waiting != (m_Mode == "idle")) {
            Report(waiting ? "error a progress dialog showed during the measurement"
                           : "error the progress dialog closed during the measurement");
            End(2);
        }
        std::sort(m_SecondsMs.begin(), m_SecondsMs.end());
        const double medianSecond = m_SecondsMs.empty() ? -1 : m_SecondsMs[m_SecondsMs.size() / 2];
        Report("idle cpu-ms=%.3f wall-ms=%.3f median-second-cpu-ms=%.3f", Ms(cpu), Ms(wall), medianSecond);
        End(0);
    }

    QByteArray m_Mode;
    bool m_Painted = false;
    int64_t m_TimeoutNs = 0;
    int64_t m_FilledNs = 0;
    QTreeWidget* m_List = nullptr;
    int64_t m_IdleCpu0 = 0;
    int64_t m_IdleWall0 = 0;
    int64_t m_SecondCpu0 = 0;
    std::vector<double> m_SecondsMs;
};

// Runs inside the application object's constructor.
void StartProbe()
{
    const QByteArray mode = qgetenv("KVA_BENCH_PROBE");
    if (mode.isEmpty())
        return;
    // Programs the measured one starts are not measured.
    unsetenv("LD_PRELOAD");
    auto* probe = new TBenchProbe(mode);
    probe->setParent(QCoreApplication::instance());
    probe->Start();
}
}

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
