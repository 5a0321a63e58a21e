#pragma once
#include <string>

// The named-mutex guard: a per-user lock file that the system releases when
// the process ends, so a killed instance never leaves a stale lock.
class TSingleInstance {
public:
    enum class Result { Acquired, AlreadyRunning, Failed };
    explicit TSingleInstance(const std::string& name);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;
    Result State() const { return m_State; }

private:
    int m_Fd = -1;
    Result m_State = Result::Failed;
};
