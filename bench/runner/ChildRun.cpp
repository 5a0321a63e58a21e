/*
 * Runs one program as a child and gathers what it reports. RunChild forks, and the child points
 * its standard output and error at two pipes, takes a process group of its own, adds the given
 * environment and execs. The parent polls both pipes until each ends or the time limit passes. It
 * keeps only the standard output lines that start with "bench: ", with the prefix removed, and all
 * of standard error. It then reaps the child with wait4 for its exit code, peak memory and CPU
 * time, and Field and Number read key/value pairs out of the kept lines.
 */
#include "ChildRun.h"
#include "BenchClock.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const std::string LinePrefix = "bench: ";

[[noreturn]] void ExecChild(const ChildCommand& command, int out, int err)
{
    // dup2 leaves the new descriptors without close-on-exec, so these two survive execv while the
    // pipe ends themselves close.
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    setpgid(0, 0); // its own group, so that a hung run is ended whole
    for (const auto& [name, value] : command.Env)
        setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& arg : command.Argv)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
    // _exit skips the runner's exit handlers and the stdio buffers copied by fork, and exit code
    // 127 makes the run count as failed.
    _exit(127);
}

// Splits what arrived into lines, keeping the benchmark's own.
void TakeLines(std::string& pending, std::vector<std::string>& lines)
{
    std::size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        // A starts-with test: "bench: first-paint 12345" keeps "first-paint 12345" and other
        // output is dropped; text after the last newline waits in pending for the rest of its
        // line.
        if (line.rfind(LinePrefix, 0) == 0)
            lines.push_back(line.substr(LinePrefix.size()));
    }
}

bool ReadSome(int fd, std::string& into)
{
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0)
        into.append(buffer, std::size_t(n));
    // False at end of file or on an error other than EINTR, and the caller then treats the stream
    // as closed.
    return n > 0 || (n < 0 && errno == EINTR);
}
}

std::string ChildResult::Field(const std::string& key) const
{
    for (const std::string& line : Lines) {
        // Each line is searched first for "<key> " and then for "<key>=", the first hit ends the
        // search, and the value runs to the next space or the line's end.
        for (const char separator : {' ', '='}) {
            const std::string needle = key + separator;
            for (std::size_t at = line.find(needle); at != std::string::npos; at = line.find(needle, at + 1)) {
                if (at != 0 && line[at - 1] != ' ')
                    continue; // the end of a longer key
                const std::size_t from = at + needle.size();
                return line.substr(from, line.find(' ', from) - from);
            }
        }
    }
    return {};
}

double ChildResult::Number(const std::string& key) const
{
    const std::string text = Field(key);
    return text.empty() ? NAN : std::strtod(text.c_str(), nullptr);
}

ChildResult RunChild(const ChildCommand& command)
{
    ChildResult result;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        result.Errors = "pipe failed";
        return result;
    }
    result.StartNs = MonotonicNs();
    const pid_t pid = fork();
    if (pid == 0)
        ExecChild(command, out[1], err[1]);
    // The parent's copies of the write ends must close, or read would never see end of file.
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        result.Errors = "fork failed";
        close(out[0]);
        close(err[0]);
        return result;
    }

    std::string pending;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    const int64_t deadline = result.StartNs + int64_t(command.TimeoutMs) * 1000000;
    int open = 2;
    while (open > 0) {
        const int64_t left = (deadline - MonotonicNs()) / 1000000;
        if (left <= 0) {
            result.TimedOut = true;
            kill(-pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, int(left)) < 0 && errno != EINTR)
            break;
        for (pollfd& p : fds) {
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            std::string& into = p.fd == out[0] ? pending : result.Errors;
            if (!ReadSome(p.fd, into)) {
                close(p.fd);
                p.fd = -1;
                --open;
            }
        }
        TakeLines(pending, result.Lines);
    }
    // A last line without a trailing newline is still taken.
    pending += '\n';
    TakeLines(pending, result.Lines);
    for (const pollfd& p : fds)
        if (p.fd >= 0)
            close(p.fd);

    int status = 0;
    rusage usage{};
    // Retried on EINTR; it also yields the resource usage of this child alone.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    kill(-pid, SIGKILL); // anything it left behind in its group
    if (WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    result.MaxRssKiB = usage.ru_maxrss;
    // User plus system time: 1 s and 200000 µs of user time and 0 s and 300000 µs of system time
    // give 1500000000 ns.
    result.CpuNs = (int64_t(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000000 +
                   (int64_t(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000;
    return result;
}
