// The settings file: any bytes beside the program. Every read returns a
// value within the length limit, and equal names find equal values.
#include "FuzzCheck.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>

namespace {
// One file path for the whole run, set once in LLVMFuzzerInitialize; every input overwrites this
// same file before it is read.
QString g_Path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The process id in the name keeps fuzzing processes that run side by side from writing into
    // each other's file.
    g_Path = QDir::temp().filePath(QStringLiteral("kva-ini-fuzz-%1.ini").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    QFile file(g_Path);
    // Truncate matters: without it, a shorter input would leave the tail of the previous input in
    // the file.
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Bytes(data, size));
    file.close();

    const IniFile ini(g_Path);
    // Names that differ only in case ("a"/"A", "k"/"K") and empty names are mixed in, so the case
    // check below compares lookups that must match regardless of case.
    for (const char* section : {"Product", "a", "", "A"}) {
        const bool exists = ini.SectionExists(section);
        for (const char* key : {"ShortName", "k", "K", ""}) {
            const QString value = ini.ReadString(section, key, QStringLiteral("\x01"));
            Require(value.size() <= IniFile::MaxValueLength);
            // A section reported missing must give back the default unchanged.
            Require(exists || value == QStringLiteral("\x01"));
            Require(ini.ReadString(QString(section).toUpper(), QString(key).toLower(), QString()) == ini.ReadString(section, key, QString()));
            // These results are discarded; the calls only have to return without a fault.
            ini.ReadBool(section, key, true);
            ini.ReadInteger(section, key, 7);
        }
    }
    return 0;
}
