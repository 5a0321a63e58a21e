// kva-bench: runs the wizard (and the bare Qt reference) with the probe
// loaded, repeats, and prints each figure beside its reference. Started by
// ./bench inside the private test network and a virtual display.
#include "ChildRun.h"
#include "Stats.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {
// The command line; Runs and Devices stay 0 when they are not given, and each command then uses
// its own default run count.
struct Options {
    std::string Command;
    std::string Wizard; // the program as built, build/bin/kva-setup
    std::string Bare;   // the bare Qt reference
    std::string Probe;  // the probe library
    int Runs = 0;
    int Devices = 0;
};

const char* const Usage =
    "Usage: kva-bench startup|memory|idle|idle-list|discovery --wizard PROGRAM --probe LIBRARY\n"
    "                 [--bare PROGRAM] [--runs N] [--devices N]\n"
    "Needs a display (xvfb-run) and, for everything but the bare program, the\n"
    "private test network with kva-devsim (tests/netns/kva-netns).\n";

bool Parse(int argc, char** argv, Options& o)
{
    if (argc < 2)
        return false;
    o.Command = argv[1];
    // Options come in name and value pairs after the command, and argc must be even, as in
    // "kva-bench startup --wizard W --probe P" with argc 6, so that no name is left without a
    // value.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--wizard") o.Wizard = value;
        else if (name == "--bare") o.Bare = value;
        else if (name == "--probe") o.Probe = value;
        else if (name == "--runs") o.Runs = std::atoi(value.c_str());
        else if (name == "--devices") o.Devices = std::atoi(value.c_str());
        else return false;
    }
    return !o.Wizard.empty() && !o.Probe.empty() && (argc % 2) == 0;
}

// A runtime folder of our own: the wizard's single-instance lock lives
// there, so a wizard the user runs meanwhile does not stop ours.
const std::string& RuntimeFolder()
{
    // Made once, on first use. mkdtemp fills in the X's and creates the folder; on failure the
    // name is empty and the children keep the inherited XDG_RUNTIME_DIR.
    static const std::string folder = [] {
        char name[] = "/tmp/kva-bench.XXXXXX";
        return std::string(mkdtemp(name) ? name : "");
    }();
    return folder;
}

ChildResult Run(const Options& o, const std::vector<std::string>& argv, const std::string& mode, int timeoutMs)
{
    ChildCommand command;
    command.Argv = argv;
    // The probe is loaded into the child through LD_PRELOAD and is given the mode to measure in
    // KVA_BENCH_PROBE.
    command.Env = {{"KVA_BENCH_PROBE", mode}, {"LD_PRELOAD", o.Probe}};
    if (!RuntimeFolder().empty())
        command.Env["XDG_RUNTIME_DIR"] = RuntimeFolder();
    command.TimeoutMs = timeoutMs;
    ChildResult r = RunChild(command);
    // A clean exit without a single figure is turned into a failure, so every figure taken from it
    // becomes NaN and is left out of the medians.
    if (r.Ok() && r.Lines.empty()) {
        std::fprintf(stderr, "kva-bench: %s (%s) ended without a figure\n",
                     argv[0].c_str(), mode.c_str());
        r.ExitCode = -1;
        return r;
    }
    if (!r.Ok()) {
        std::fprintf(stderr, "kva-bench: %s (%s) failed: %s, exit %d\n", argv[0].c_str(), mode.c_str(),
                     r.TimedOut ? "timed out" : "ended", r.ExitCode);
        for (const std::string& line : r.Lines)
            std::fprintf(stderr, "  %s\n", line.c_str());
        std::fprintf(stderr, "%s", r.Errors.c_str());
    }
    return r;
}

double StartupMs(const ChildResult& r)
{
    // Counts from just before fork: a first-paint of 5250000000 with a StartNs of 5000000000 gives
    // 250 ms.
    return r.Ok() ? (r.Number("first-paint") - double(r.StartNs)) / 1e6 : NAN;
}

double CpuMs(const ChildResult& r) { return r.Ok() ? double(r.CpuNs) / 1e6 : NAN; }

void PrintRatio(const char* figure, double value, double reference, const char* unit, const char* goal)
{
    // A ratio above 1 means the wizard costs more than the reference, so 230 ms against 200 ms
    // prints 1.15.
    std::printf("%-34s %10.1f %-4s reference %10.1f %-4s ratio %5.2f  (goal: %s)\n", figure, value, unit, reference,
                unit, value / reference, goal);
}

// Per measured program: the wall times and CPU times of its runs.
struct Samples {
    std::vector<double> Wall, Cpu;
};

// Alternating runs of the wizard and the references, one warm-up each.
int Startup(const Options& o)
{
    const int runs = o.Runs > 0 ? o.Runs : 15;
    const std::vector<std::vector<std::string>> programs = {{o.Wizard}, {o.Bare}, {o.Bare, "--no-caption"}};
    std::vector<Samples> s(programs.size());
    // Round -1 is the warm-up and is not recorded. Each round runs all three programs in turn, so
    // a change in machine load falls on each of them alike.
    for (int i = -1; i < runs; ++i) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const ChildResult r = Run(o, programs[p], "first-paint", 30000);
            if (i >= 0) {
                s[p].Wall.push_back(StartupMs(r));
                s[p].Cpu.push_back(CpuMs(r));
            }
        }
    }
    std::printf("start-up to first painted frame, median of %d runs each (fastest %.1f / %.1f ms)\n", runs,
                Smallest(s[0].Wall), Smallest(s[1].Wall));
    PrintRatio("  launcher vs bare Qt window", Median(s[0].Wall), Median(s[1].Wall), "ms", "ratio <= 1.15");
    // Less disturbed by other work on the machine than the wall time.
    PrintRatio("  CPU time of the same runs", Median(s[0].Cpu), Median(s[1].Cpu), "ms", "none, for noisy machines");
    PrintRatio("  vs bare window without text", Median(s[0].Wall), Median(s[2].Wall), "ms", "none, the cost of text");
    // Fails only when the wizard or the bare window had no successful run; the reference without
    // text is not checked.
    return std::isnan(Median(s[0].Wall)) || std::isnan(Median(s[1].Wall)) ? 1 : 0;
}

int Memory(const Options& o)
{
    const int runs = o.Runs > 0 ? o.Runs : 5;
    std::vector<double> wizard, bare, textless;
    // MaxRssKiB divided by 1024, so 204800 KiB is 200 MiB.
    auto peakMiB = [](const ChildResult& r) { return r.Ok() ? double(r.MaxRssKiB) / 1024 : NAN; };
    for (int i = 0; i < runs; ++i) {
        // The wizard is measured in the probe's login mode with a 90 s limit, and the references
        // only up to their first paint.
        wizard.push_back(peakMiB(Run(o, {o.Wizard}, "login", 90000)));
        bare.push_back(peakMiB(Run(o, {o.Bare}, "first-paint", 30000)));
        textless.push_back(peakMiB(Run(o, {o.Bare, "--no-caption"}, "first-paint", 30000)));
    }
    std::printf("peak resident memory, median of %d runs each\n", runs);
    PrintRatio("  device list + login vs bare Qt", Median(wizard), Median(bare), "MiB", "ratio <= 1.20");
    PrintRatio("  vs bare window without text", Median(wizard), Median(textless), "MiB", "none, the cost of text");
    return std::isnan(Median(wizard)) || std::isnan(Median(bare)) ? 1 : 0;
}

int Idle(const Options& o)
{
    const int runs = o.Runs > 0 ? o.Runs : 3;
    std::vector<double> percent, secondPercent;
    double spanMs = NAN;
    for (int i = 0; i < runs; ++i) {
        // o.Command, either idle or idle-list, is passed on as the probe mode.
        const ChildResult r = Run(o, {o.Wizard}, o.Command, 90000);
        spanMs = r.Number("wall-ms");
        // Percent of one core over the run: a cpu-ms of 71.5 over a wall-ms of 10001.2 gives 0.715
        // %.
        percent.push_back(r.Ok() ? 100.0 * r.Number("cpu-ms") / spanMs : NAN);
        // Milliseconds of CPU in one second divided by 10 is a percentage, so 10 ms in a second is
        // 1 %.
        secondPercent.push_back(r.Ok() ? r.Number("median-second-cpu-ms") / 10 : NAN);
    }
    const double median = Median(percent);
    const bool onList = o.Command == "idle-list";
    std::printf("idle cost %s, median of %d runs\n",
                onList ? "on the filled device list, no dialog" : "while the progress dialog waits", runs);
    // The span shown is that of the last run, and the CPU figure in brackets turns the median
    // percentage back into milliseconds over that span.
    std::printf("%-34s %10.3f %%    of one core over %.0f ms (%.1f ms CPU; lowest run %.3f %%)  (goal: %s)\n",
                "  wizard", median, spanMs, median * spanMs / 100, Smallest(percent), onList ? "<= 0.1%" : "< 1%");
    // A busy machine slows single seconds down; their median is the steady cost.
    std::printf("%-34s %10.3f %%    of one core, median second of the same runs\n", "  steady", Median(secondPercent));
    return std::isnan(median) ? 1 : 0;
}

int Discovery(const Options& o)
{
    const int runs = o.Runs > 0 ? o.Runs : 5;
    std::vector<double> listed, filled, painted, usable;
    for (int i = 0; i < runs; ++i) {
        const ChildResult r = Run(o, {o.Wizard}, "discovery", 90000);
        // Each figure is NaN for a failed run, so the medians and extremes cover only successful
        // runs.
        listed.push_back(r.Ok() ? r.Number("listed") : NAN);
        filled.push_back(r.Ok() ? r.Number("filled-ms") : NAN);
        painted.push_back(r.Ok() ? r.Number("painted-ms") : NAN);
        usable.push_back(r.Ok() ? r.Number("usable-ms") : NAN);
    }
    std::printf("discovery of %d devices, median of %d runs (fewest listed %.0f)\n", o.Devices, runs,
                Smallest(listed));
    std::printf("%-34s %10.0f of %d  time-out to filled list %.1f ms (fastest %.1f), to painted list %.1f ms "
                "(fastest %.1f)  (goal: all listed)\n",
                "  device list shows", Median(listed), o.Devices, Median(filled), Smallest(filled), Median(painted),
                Smallest(painted));
    std::printf("%-34s %10.1f ms after the time-out (slowest %.1f)  (goal: <= 1000 ms)\n",
                "  sorted and scrolled to its end", Median(usable), Largest(usable));
    // Fails only when no run reported a listed count.
    return std::isnan(Median(listed)) ? 1 : 0;
}
}

int main(int argc, char** argv)
{
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "%s", Usage);
        return 2;
    }
    const std::map<std::string, std::function<int(const Options&)>> commands = {
        {"startup", Startup}, {"memory", Memory}, {"idle", Idle}, {"idle-list", Idle}, {"discovery", Discovery}};
    const auto command = commands.find(o.Command);
    // Only startup and memory compare against the bare program, so only they require --bare.
    if (command == commands.end() || ((o.Command == "startup" || o.Command == "memory") && o.Bare.empty())) {
        std::fprintf(stderr, "%s", Usage);
        return 2;
    }
    // Line buffering shows each result line at once, also when the output goes to a pipe or a
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int result = command->second(o);
    // Also creates the folder if no child was run, then removes it together with whatever the runs
    // left in it.
    if (!RuntimeFolder().empty())
        std::filesystem::remove_all(RuntimeFolder());
    return result;
}
