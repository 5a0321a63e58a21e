/*
 * Wraps one IniFile behind a recursive mutex. Each single read holds the lock for its own call,
 * while Lock returns the file with the mutex still held until Unlock. Because the mutex is
 * recursive, a thread holding Lock can still call the read methods without deadlocking.
 */
#include "CThreadIni.h"

CThreadIni::CThreadIni(const QString& path, const QString& mutexName)
    : m_MutexName(mutexName), m_Named(!mutexName.isEmpty()), m_File(path)
{
}

CThreadIni::~CThreadIni() = default;

void CThreadIni::SetFilePath(const QString& path)
{
    std::lock_guard<std::recursive_mutex> guard(m_Mutex);
    m_File.SetPath(path);
}

IniFile& CThreadIni::Lock()
{
    // The mutex stays held after return; each Lock needs exactly one Unlock from the same thread.
    m_Mutex.lock();
    return m_File;
}

void CThreadIni::Unlock() { m_Mutex.unlock(); }

QString CThreadIni::ReadString(const QString& section, const QString& key, const QString& def)
{
    std::lock_guard<std::recursive_mutex> guard(m_Mutex);
    return m_File.ReadString(section, key, def);
}

QString CThreadIni::ReadString(const char* section, const char* key, const char* def)
{
    // The C-string overload converts from UTF-8 and goes through the locked QString overload.
    return ReadString(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(def));
}

bool CThreadIni::ReadBool(const QString& section, const QString& key, bool def)
{
    std::lock_guard<std::recursive_mutex> guard(m_Mutex);
    return m_File.ReadBool(section, key, def);
}
