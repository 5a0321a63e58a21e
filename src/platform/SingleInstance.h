#pragma once
#include <string>

// The named-mutex guard: a per-user lock file that the system releases when
// the process ends, so a killed instance never leaves a stale lock. It lives
// in a folder only the user can write, so no other user can take it first.
class TSingleInstance {
public:
    enum class Result { Acquired, AlreadyRunning, Failed };
    // folder: where the lock file lives; empty = UserLockFolder().
    explicit TSingleInstance(const std::string& name, const std::string& folder = {});
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;
    Result State() const { return m_State; }
    // Why the lock failed, with the path concerned; empty otherwise.
    const std::string& Error() const { return m_Error; }

    // The lock file's name: the name itself while it fits the system's
    // file-name limit, a hash of it beyond.
    static std::string LockFileName(const std::string& name);
    // $XDG_RUNTIME_DIR when only the user can write it, else a private
    // folder in the user's cache folder, created if need be. Empty, with the
    // reason in error, when there is none.
    static std::string UserLockFolder(std::string& error);

private:
    int m_Fd = -1;
    Result m_State = Result::Failed;
    std::string m_Error;
};
