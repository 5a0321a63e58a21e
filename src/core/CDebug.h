#pragma once
// The support trace: written only when "<program>.Log" already exists beside
// the program. One unbuffered write per line, under a lock.
#include <functional>
#include <mutex>
#include <string>

class CDebug {
public:
    CDebug(); // log beside the running program
    explicit CDebug(const std::string& programPath);
    virtual ~CDebug();
    CDebug(const CDebug&) = delete;
    CDebug& operator=(const CDebug&) = delete;

    virtual void Write(const char* bytes, size_t length);
    virtual void WriteLine(const std::string& text);
    virtual void Print(const std::string& text) { WriteLine(text); }

    bool Enabled() const { return m_Fd >= 0 || m_HasSink; }
    const std::string& FilePath() const { return m_FilePath; }

    // Tests read the trace in memory: while a sink is set, the log is on and
    // every line's text (without time and thread) goes to it too.
    using LineSink = std::function<void(const std::string& text)>;
    void SetSink(LineSink sink);

private:
    void Open(const std::string& programPath);
    bool OpenNumbered(const std::string& programPath);

    std::string m_FilePath;
    int m_Fd = -1;
    bool m_HasSink = false;
    LineSink m_Sink;
    std::mutex m_Lock;
};

extern CDebug g_Log;

// printf-style trace used everywhere. Never throws; with logging off it
// returns at once, before any formatting (the caller still builds the
// arguments).
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The formatting DebugLog uses: whatever printf makes of it, or an empty
// text when it fails.
std::string FormatLogText(const char* format, ...) __attribute__((format(printf, 1, 2)));
