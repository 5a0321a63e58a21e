/*
 * Runs the simulator on real UDP sockets: Open binds one nonblocking socket per listen port, opens
 * the log and writes the state and ready files, and Run then loops on ppoll until a stop signal
 * arrives. Each wake-up feeds waiting datagrams to the responder and sends what it returns, then
 * releases the timed transmissions that are due. The state file is rewritten whenever the
 * responder's change counter moves, and each request's log line is stamped with the local time.
 */
#include "CSimServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Set only by the signal handler and read by Run's loop condition.
volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int)
{
    g_stop = 1;
}

int64_t NowMs()
{
    using namespace std::chrono;
    // A monotonic clock for scheduling, so wall-clock changes do not shift due times.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string LocalTimeText()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    // Wall-clock time serves only the log stamp, in the form HH:MM:SS.mmm, with the milliseconds
    // taken from the same instant.
    localtime_r(&seconds, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000));
    return text;
}

std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// Written whole, then renamed, so that a reader never sees half of it.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error)
{
    // Renaming replaces the target in one step on the same file system. A short write, a failed
    // close or a failed rename all report against the final path.
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "w");
    if (!file) {
        error = SystemError("cannot write " + partial);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written || std::rename(partial.c_str(), path.c_str()) != 0) {
        error = SystemError("cannot write " + path);
        return false;
    }
    return true;
}

} // namespace

CSimServer::CSimServer(SimOptions options) : m_options(options), m_responder(std::move(options)) {}

CSimServer::~CSimServer()
{
    for (const Socket& socket : m_sockets)
        close(socket.Fd);
    if (m_log && m_log != stdout)
        std::fclose(m_log);
}

bool CSimServer::Open(std::string& error)
{
    for (uint16_t port : m_responder.ListenPorts()) {
        if (!OpenSocket(port, error))
            return false;
    }
    // "-" sends the log to standard output, an empty name turns logging off, and any other name is
    // appended to.
    if (m_options.LogFile == "-") {
        m_log = stdout;
    } else if (!m_options.LogFile.empty() && !(m_log = std::fopen(m_options.LogFile.c_str(), "a"))) {
        error = SystemError("cannot open log " + m_options.LogFile);
        return false;
    }
    // The ready file is written last, after every socket is bound and the state file exists, so
    // its presence means requests can be taken.
    return WriteStateFile(error) && WriteReadyFile(error);
}

bool CSimServer::OpenSocket(uint16_t port, std::string& error)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = SystemError("socket");
        return false;
    }
    // The descriptor is recorded before any option is set, so the destructor closes it even if a
    // later step fails.
    m_sockets.push_back({fd, port});
    const int on = 1;
    const int buffer = 8 << 20; // a burst of a thousand replies must not be dropped
    // Reuse and buffer sizes are best effort and their failures ignored; broadcast permission is
    // required because replies go to the broadcast address unless Unicast is set.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        error = SystemError("broadcast option");
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = SystemError("bind UDP port " + std::to_string(port));
        return false;
    }
    return true;
}

bool CSimServer::WriteReadyFile(std::string& error) const
{
    if (m_options.ReadyFile.empty())
        return true;
    std::string text = "ready pid=" + std::to_string(getpid()) + " devices=" +
                       std::to_string(m_responder.DeviceCount()) + " ports=";
    // Ports are listed comma-separated in opening order, the main port first.
    for (const Socket& socket : m_sockets)
        text += (&socket == &m_sockets.front() ? "" : ",") + std::to_string(socket.Port);
    return WriteWhole(m_options.ReadyFile, text + "\n", error);
}

bool CSimServer::WriteStateFile(std::string& error)
{
    const uint64_t changes = m_responder.ConfigChanges();
    // Skipped when no state file is set or the change counter equals the value last written; the
    // counter is recorded before the write.
    if (m_options.StateFile.empty() || m_stateWritten == changes)
        return true;
    m_stateWritten = changes;
    return WriteWhole(m_options.StateFile, m_responder.StateText(), error);
}

void CSimServer::Run()
{
    struct sigaction action{};
    action.sa_handler = OnStopSignal;
    sigset_t stopSignals, waitMask;
    sigemptyset(&stopSignals);
    // The handler only sets g_stop; the previous signal mask is kept in waitMask and handed to
    // ppoll, which unblocks these signals only while waiting.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&stopSignals, signal);
    }
    // The stop signals reach us only inside ppoll, so none is lost between checks.
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    std::fprintf(stderr, "kva-devsim: %zu device(s) ready on UDP port %u\n", m_responder.DeviceCount(),
                 m_options.Port);
    std::vector<pollfd> fds;
    for (const Socket& socket : m_sockets)
        fds.push_back({socket.Fd, POLLIN, 0});
    while (!g_stop) {
        timespec wait{};
        const auto next = m_responder.NextDueMs();
        if (next) {
            // The wait is the time to the next due entry, clamped at zero: due in 1250 ms gives 1
            // s and 250000000 ns. No due entry leaves a null timeout, so ppoll waits for data or a
            // signal.
            const int64_t ms = std::max<int64_t>(0, *next - NowMs());
            wait.tv_sec = ms / 1000;
            wait.tv_nsec = (ms % 1000) * 1000000;
        }
        // An interrupted wait falls through to the loop test, where a set g_stop ends the loop.
        if (ppoll(fds.data(), fds.size(), next ? &wait : nullptr, &waitMask) < 0 && errno != EINTR) {
            std::perror("kva-devsim: poll");
            break;
        }
        for (std::size_t n = 0; n < fds.size(); ++n) {
            if (fds[n].revents & POLLIN)
                ReadAll(m_sockets[n]);
        }
        // Due entries are taken after reading, so timeouts see sessions refreshed by the requests
        // just read; the state is saved before the transmissions go out.
        const std::vector<Transmission> due = m_responder.TakeDue(NowMs());
        SaveState();
        for (const Transmission& send : due)
            Send(send);
    }
}

void CSimServer::ReadAll(const Socket& socket)
{
    // Static, so the 64 KiB buffer, enough for any UDP datagram, is not placed on the stack on
    // each call.
    static uint8_t buffer[65536];
    // A bounded batch, so that due events are not held up by a flood.
    for (int count = 0; count < 256; ++count) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t size = recvfrom(socket.Fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // The socket is nonblocking, so an empty queue or any error ends the batch.
        if (size < 0)
            return;
        ReceivedDatagram in;
        in.Bytes.assign(buffer, buffer + size);
        in.SourceIp = ntohl(from.sin_addr.s_addr);
        in.SourcePort = ntohs(from.sin_port);
        in.LocalPort = socket.Port;
        const ResponderOutput out = m_responder.Receive(in, NowMs());
        // State is saved before the replies are sent, so a client that reads the state file after
        // a reply already sees the change.
        SaveState();
        WriteLog(out.LogLine);
        for (const Transmission& send : out.Sends)
            Send(send);
    }
}

void CSimServer::Send(const Transmission& send)
{
    // The socket bound to the transmission's source port sends it; if none matches, the first
    // socket does.
    const Socket* socket = &m_sockets.front();
    for (const Socket& s : m_sockets) {
        if (s.Port == send.SourcePort)
            socket = &s;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(send.DestPort);
    to.sin_addr.s_addr = htonl(send.Broadcast ? INADDR_BROADCAST : send.DestIp);
    // A full send buffer is retried up to 50 times with a 20 ms wait each, about one second at
    // most; any other error gives up at once and is reported.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (sendto(socket->Fd, send.Bytes.data(), send.Bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                   sizeof to) >= 0)
            return;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOBUFS)
            break;
        pollfd writable{socket->Fd, POLLOUT, 0};
        poll(&writable, 1, 20); // the send buffer is full: wait for room
    }
    std::fprintf(stderr, "kva-devsim: %s\n", SystemError("send to " + std::string(inet_ntoa(to.sin_addr))).c_str());
}

void CSimServer::SaveState()
{
    std::string error;
    if (!WriteStateFile(error))
        std::fprintf(stderr, "kva-devsim: %s\n", error.c_str());
}

void CSimServer::WriteLog(const std::string& line)
{
    if (!m_log || line.empty())
        return;
    std::fprintf(m_log, "%s %s\n", LocalTimeText().c_str(), line.c_str());
    // Flushed per line so the log can be followed while the simulator runs.
    std::fflush(m_log);
}
