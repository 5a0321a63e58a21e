/*
 * Opens a log beside the program only when that file already exists, holding an exclusive
 * non-blocking flock on it. If another process holds the lock, a fresh numbered file from _000 to
 * _099 is created instead. Each line gets a time-of-day and thread-id prefix and goes out in a
 * single write under m_Lock. A sink set with SetSink receives the bare text. DebugLog formats
 * nothing while logging is off and swallows any exception.
 */
#include "CDebug.h"
#include "ProgramPath.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

// Constructed during static initialisation, so the log file is opened before main runs.
CDebug g_Log;

CDebug::CDebug() { Open(ProgramFilePath()); }

CDebug::CDebug(const std::string& programPath) { Open(programPath); }

CDebug::~CDebug()
{
    if (m_Fd >= 0)
        close(m_Fd);
}

// A file we may write to only while no other process holds it.
static int OpenLocked(const std::string& path, int flags)
{
    // O_CLOEXEC keeps programs started by exec from inheriting the descriptor and thereby holding
    // the lock.
    int fd = open(path.c_str(), flags | O_RDWR | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    // LOCK_NB fails at once instead of waiting for the other holder, and the descriptor is closed
    // so it does not leak.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool CDebug::OpenNumbered(const std::string& programPath)
{
    const std::string folder = FileFolder(programPath);
    const std::string base = FileBaseName(programPath);
    // O_EXCL makes each existing name fail, so only a newly created file is used; for example, i =
    // 7 gives the suffix "_007.Log".
    for (int i = 0; i <= 99; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "_%03d.Log", i);
        std::string path = folder + base + name;
        int fd = OpenLocked(path, O_CREAT | O_EXCL);
        if (fd >= 0) {
            m_Fd = fd;
            m_FilePath = path;
            return true;
        }
    }
    // All 100 names taken or locked leaves m_Fd at -1, so logging stays off.
    return false;
}

void CDebug::Open(const std::string& programPath)
{
    if (programPath.empty())
        return;
    const std::string path = ReplaceExtension(programPath, ".Log");
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return; // no log file: logging stays off, nothing is created
    // Without O_CREAT, only the existing file is opened.
    m_Fd = OpenLocked(path, 0);
    if (m_Fd >= 0)
        m_FilePath = path;
    else if (!OpenNumbered(programPath))
        return;
    // Lines are appended; a failed seek turns logging off rather than overwriting the old content.
    if (lseek(m_Fd, 0, SEEK_END) < 0) {
        close(m_Fd);
        m_Fd = -1;
        return;
    }
    // A blank line separates the runs in a reused file.
    Write("\r\n", 2);
    WriteLine("== START LOG ==");
}

void CDebug::Write(const char* bytes, size_t length)
{
    if (m_Fd < 0)
        return;
    std::lock_guard<std::mutex> guard(m_Lock);
    ssize_t ignored = ::write(m_Fd, bytes, length);
    (void)ignored;
}

void CDebug::SetSink(LineSink sink)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Sink = std::move(sink);
    // m_HasSink lets WriteLine skip taking the lock when no sink was ever set.
    m_HasSink = bool(m_Sink);
}

void CDebug::WriteLine(const std::string& text)
{
    if (m_HasSink) {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Sink)
            m_Sink(text);
    }
    if (m_Fd < 0)
        return;
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    struct tm local;
    localtime_r(&tv.tv_sec, &local);
    const long tid = syscall(SYS_gettid);
    // The 40 spare characters hold the prefix, which stays under that length even with a 16-digit
    // thread id. snprintf fills the front, and the string is cut to n before the text is appended.
    std::string line(text.size() + 40, '\0');
    int n = std::snprintf(line.data(), line.size(), "(%02d:%02d:%02d:%03d 0x%lX) ", local.tm_hour,
                          local.tm_min, local.tm_sec, int(tv.tv_usec / 1000), tid);
    // A formatting failure drops the whole line.
    if (n < 0)
        return;
    line.resize(size_t(n));
    line += text;
    line += "\r\n";
    Write(line.data(), line.size());
}

static std::string VFormat(const char* format, va_list args)
{
    if (!format)
        return std::string();
    char small[512];
    va_list again;
    // The first vsnprintf consumes args, so the retry needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    std::string text;
    // vsnprintf returns the full length needed; 512 or more means the text was cut, so it is
    // formatted again into an exact n + 1 buffer. A negative or zero n yields empty text.
    if (n >= int(sizeof small)) {
        std::vector<char> big(size_t(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        text.assign(big.data(), size_t(n));
    } else if (n > 0) {
        text.assign(small, size_t(n));
    }
    va_end(again);
    return text;
}

std::string FormatLogText(const char* format, ...)
{
    // The catch turns an allocation failure from the large buffer into empty text.
    try {
        va_list args;
        va_start(args, format);
        std::string text = VFormat(format, args);
        va_end(args);
        return text;
    } catch (...) {
        return std::string();
    }
}

void DebugLog(const char* format, ...)
{
    // Checked before va_start, so no formatting happens while logging is off.
    if (!g_Log.Enabled())
        return;
    try {
        va_list args;
        va_start(args, format);
        std::string text = VFormat(format, args);
        va_end(args);
        g_Log.Print(text);
    } catch (...) {
        // tracing must never disturb the program
    }
}
