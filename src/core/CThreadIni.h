#pragma once
// The one object through which the program reads its settings file. Single
// reads lock by themselves; a series of reads takes Lock() and Unlock()
// (or a TIniLock guard, which unlocks also when an error interrupts).
#include "IniFile.h"
#include <QString>
#include <mutex>

class CThreadIni {
public:
    CThreadIni(const QString& path, const QString& mutexName = QString());
    virtual ~CThreadIni();
    CThreadIni(const CThreadIni&) = delete;
    CThreadIni& operator=(const CThreadIni&) = delete;

    virtual void SetFilePath(const QString& path);
    virtual IniFile& Lock();
    virtual void Unlock();
    virtual QString ReadString(const QString& section, const QString& key, const QString& def);
    virtual QString ReadString(const char* section, const char* key, const char* def);
    virtual bool ReadBool(const QString& section, const QString& key, bool def);

    const QString& FilePath() const { return m_File.Path(); }
    const QString& MutexName() const { return m_MutexName; }

private:
    QString m_MutexName;
    bool m_Named;
    IniFile m_File;
    std::recursive_mutex m_Mutex;
};

class TIniLock {
public:
    explicit TIniLock(CThreadIni& ini) : m_Ini(ini), m_File(ini.Lock()) {}
    ~TIniLock() { m_Ini.Unlock(); }
    TIniLock(const TIniLock&) = delete;
    TIniLock& operator=(const TIniLock&) = delete;
    IniFile& File() { return m_File; }

private:
    CThreadIni& m_Ini;
    IniFile& m_File;
};
