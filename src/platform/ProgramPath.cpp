/*
 * Gives the running program's path and splits paths into folder, base name and extension.
 * ProgramFilePath returns the path set by SetProgramFilePathForTest when there is one, otherwise
 * the target of /proc/self/exe; the override is read and written under one mutex.
 */
#include "ProgramPath.h"
#include <mutex>
#include <unistd.h>
#include <climits>

namespace {
// Function-local: the log object asks for the path during static initialisation.
std::mutex& PathMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::string& OverridePath()
{
    static std::string path;
    return path;
}
}

std::string ProgramFilePath()
{
    {
        std::lock_guard<std::mutex> lock(PathMutex());
        if (!OverridePath().empty())
            return OverridePath();
    }
    char buf[PATH_MAX + 1];
    // readlink adds no terminator, so the string is built from the returned length; a failure
    // gives an empty path.
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return std::string();
    return std::string(buf, static_cast<size_t>(n));
}

void SetProgramFilePathForTest(const std::string& path)
{
    std::lock_guard<std::mutex> lock(PathMutex());
    OverridePath() = path;
}

static size_t NameStart(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string ReplaceExtension(const std::string& path, const std::string& ext)
{
    size_t start = NameStart(path);
    size_t dot = path.find_last_of('.');
    // A dot before the file name belongs to a folder: "/a.b/prog" with ".ini" gives
    // "/a.b/prog.ini", while "/x/prog.exe" gives "/x/prog.ini".
    if (dot == std::string::npos || dot < start)
        return path + ext;
    return path.substr(0, dot) + ext;
}

std::string FileFolder(const std::string& path)
{
    return path.substr(0, NameStart(path));
}

std::string FileBaseName(const std::string& path)
{
    std::string name = path.substr(NameStart(path));
    size_t dot = name.find_last_of('.');
    // Only the last extension is removed: "a.tar.gz" gives "a.tar", and ".profile" gives an empty
    // name.
    return dot == std::string::npos ? name : name.substr(0, dot);
}
