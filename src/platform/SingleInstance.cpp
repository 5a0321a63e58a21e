#include "SingleInstance.h"
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static std::string LockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && access(runtime, W_OK) == 0)
        return runtime;
    return "/tmp";
}

static std::string SafeName(const std::string& name)
{
    std::string out;
    for (char c : name)
        out += (c == '/' || c == '\0') ? '_' : c;
    return out;
}

TSingleInstance::TSingleInstance(const std::string& name)
{
    std::string path = LockFolder() + "/" + SafeName(name) + "-" + std::to_string(getuid()) + ".lock";
    m_Fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_Fd < 0)
        return;
    if (flock(m_Fd, LOCK_EX | LOCK_NB) == 0) {
        m_State = Result::Acquired;
        return;
    }
    m_State = errno == EWOULDBLOCK ? Result::AlreadyRunning : Result::Failed;
    close(m_Fd);
    m_Fd = -1;
}

TSingleInstance::~TSingleInstance()
{
    if (m_Fd >= 0)
        close(m_Fd);
}
