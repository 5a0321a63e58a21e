#pragma once
// Hostile files for tests and benchmarks, generated so that nothing large is
// committed: the shapes that once froze or blew up the readers.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace HostileFiles {

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An RTF document of `runs` runs, each in its own group with its own
// emphasis, so that the reader must emit every one of them.
inline QByteArray RtfOfRuns(int runs)
{
    QByteArray rtf("{\\rtf1\\ansi ");
    rtf.reserve(runs * 10 + 16);
    for (int i = 0; i < runs; ++i)
        rtf += (i % 2) ? "{\\b ab}" : "{\\i cd}";
    return rtf + "}";
}

// A settings file of about `bytes` bytes of tiny sections, with the
// [Product] ShortName the program reads first at its very end.
inline QByteArray IniOfSections(qint64 bytes)
{
    QByteArray ini;
    ini.reserve(bytes + 64);
    for (int i = 0; ini.size() < bytes; ++i)
        ini += "[s" + QByteArray::number(i) + "]\nk=v\n";
    return ini + "[Product]\nShortName=Last\n";
}

} // namespace HostileFiles
