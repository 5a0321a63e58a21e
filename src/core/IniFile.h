#pragma once
// Our own reader for the Windows-style settings file. Sections and keys match
// without regard to case; the first occurrence of a section or key counts;
// a value is the text after the first '=', blanks around it removed, one
// enclosing pair of quotes removed, cut to 2047 characters. Lines starting
// with ';' are comments. A UTF-8 byte-order mark is skipped. A file that is
// not valid UTF-8 is read as Latin-1, as an old ANSI file would be.
//
// Every read looks at the file again: a change on disk is seen by the next
// read. The parsed content is reused only while the file's size, time stamp
// and inode are unchanged.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

class IniFile {
public:
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(QString path);
    const QString& Path() const { return m_Path; }
    void SetPath(const QString& path);

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool SectionExists(const QString& section) const;

    // Parses a settings integer: optional sign, decimal or "0x" hexadecimal.
    static std::optional<long long> ParseInteger(const QString& text);

private:
    struct Stamp {
        qint64 Size = -1;
        qint64 MTimeNs = 0;
        quint64 Inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Section = QHash<QString, QString>; // lower-case key -> value

    std::optional<QString> Lookup(const QString& section, const QString& key) const;
    void Refresh() const;
    void Parse(const QByteArray& bytes) const;

    QString m_Path;
    mutable Stamp m_Stamp;
    mutable bool m_Loaded = false;
    mutable QHash<QString, Section> m_Sections; // lower-case section -> keys
};
