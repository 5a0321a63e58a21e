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
//
// The file is untrusted: only its first MaxFileBytes are read, and the parsed
// content is the decoded text plus a small index into it, so that memory
// stays within a few times the file's size however it is cut up.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class IniFile {
public:
    static constexpr int MaxValueLength = 2047;
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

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
    // A piece of m_Text.
    struct Span {
        quint32 Pos = 0;
        quint32 Len = 0;
    };
    // Names are found by a hash of their case-folded characters in an
    // open-addressing table of indices (plus one; 0 is a free slot).
    struct Name {
        quint32 Hash = 0;
        quint32 Section = 0; // index of the section a key belongs to
        Span Text;
        Span Value;
    };
    class NameTable {
    public:
        void Clear();
        // The index of the name equal to `text` in `section`, or -1.
        qsizetype Find(const QString& all, QStringView text, quint32 section) const;
        // Adds unless present; false when the name was there already.
        bool Add(const QString& all, const Name& name);
        // Gives back what growing reserved and the file did not use.
        void Fit();
        const Name& At(qsizetype i) const { return m_Names[size_t(i)]; }
        qsizetype Count() const { return qsizetype(m_Names.size()); }

    private:
        qsizetype Probe(const QString& all, QStringView text, quint32 section, quint32 hash) const;
        void Grow();
        std::vector<Name> m_Names;
        std::vector<quint32> m_Slots;
    };

    std::optional<QString> Lookup(const QString& section, const QString& key) const;
    qsizetype FindSection(const QString& section) const;
    void Refresh() const;
    void Parse(const QByteArray& bytes) const;

    QString m_Path;
    mutable Stamp m_Stamp;
    mutable bool m_Loaded = false;
    mutable QString m_Text; // the decoded file
    mutable NameTable m_Sections;
    mutable NameTable m_Keys;
};
