/*
 * Keeps one instance per user and name by holding an flock on a lock file, in a folder that only
 * the user can write. The constructor takes the given folder or asks UserLockFolder, checks it,
 * and opens the file named by LockFileName without following links. It then takes an exclusive
 * lock without waiting. The descriptor stays open while the lock is held, and closing it, in the
 * destructor or at process exit, releases the lock.
 */
#include "SingleInstance.h"
#include <QCryptographicHash>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char LockSuffix[] = ".lock";

std::string SystemError(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// A folder the user owns and nobody else may write (not a link to one).
bool IsPrivateFolder(const std::string& path, std::string& error)
{
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0) {
        error = SystemError("cannot use", path);
        return false;
    }
    // Because lstat is used, a link to a folder fails S_ISDIR; group or world write permission
    // also fails, since others could then replace the lock file.
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = "not a folder only this user can write: " + path;
        return false;
    }
    return true;
}

bool MakePrivateFolder(const std::string& path, std::string& error)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = SystemError("cannot create", path);
        return false;
    }
    return IsPrivateFolder(path, error);
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}
}

std::string TSingleInstance::LockFileName(const std::string& name)
{
    std::string safe;
    for (char c : name)
        safe += (c == '/' || c == '\0') ? '_' : c;
    // A name that would be empty, ".", "..", or too long once ".lock" is added becomes a hash of
    // the original name: "name-" plus 64 hex digits, 74 characters with the suffix. "kva/setup"
    // gives "kva_setup.lock".
    if (safe.empty() || safe == "." || safe == ".." || safe.size() + sizeof LockSuffix - 1 > NAME_MAX) {
        const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(name), QCryptographicHash::Sha256);
        safe = "name-" + hash.toHex().toStdString();
    }
    return safe + LockSuffix;
}

std::string TSingleInstance::UserLockFolder(std::string& error)
{
    std::string runtimeError;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        // A runtime folder that fails the check is passed over, and its error is not reported.
        if (IsPrivateFolder(runtime, runtimeError))
            return runtime;
    }
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    std::string cache = cacheHome && *cacheHome ? cacheHome : HomeFolder();
    if (cache.empty()) {
        error = "no home folder";
        return {};
    }
    // Only the default cache folder is created here; a folder named by XDG_CACHE_HOME must already
    // exist for the next mkdir to succeed.
    if (!(cacheHome && *cacheHome)) {
        cache += "/.cache";
        if (mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST) {
            error = SystemError("cannot create", cache);
            return {};
        }
    }
    const std::string folder = cache + "/kva-setup";
    return MakePrivateFolder(folder, error) ? folder : std::string();
}

TSingleInstance::TSingleInstance(const std::string& name, const std::string& folder)
{
    const std::string dir = folder.empty() ? UserLockFolder(m_Error) : folder;
    // Checked again so that a folder given by the caller is held to the same rule.
    if (dir.empty() || !IsPrivateFolder(dir, m_Error))
        return;
    const std::string path = dir + "/" + LockFileName(name);
    // Never through a link, and a FIFO planted there must not block the open.
    m_Fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (m_Fd < 0) {
        m_Error = SystemError("cannot open", path);
        return;
    }
    struct stat st{};
    // The open may have found an existing file, which is locked only if it is a regular file owned
    // by this user.
    if (fstat(m_Fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
        m_Error = "the lock file is not this user's own file: " + path;
    } else if (flock(m_Fd, LOCK_EX | LOCK_NB) == 0) {
        m_State = Result::Acquired;
        return;
    } else if (errno == EWOULDBLOCK) {
        m_State = Result::AlreadyRunning;
    } else {
        m_Error = SystemError("cannot lock", path);
    }
    close(m_Fd);
    m_Fd = -1;
}

TSingleInstance::~TSingleInstance()
{
    if (m_Fd >= 0)
        close(m_Fd);
}
