/*
 * Reads an INI file lazily. Each lookup first calls Refresh, which re-parses only when the file's
 * size, nanosecond mtime or inode changed. Parse decodes the whole text into m_Text and records
 * sections and keys as spans into it, kept in two open-addressing hash tables that match names
 * case-insensitively by folded characters. Key hashes include their section's index, so one table
 * serves all sections. For duplicates the first occurrence wins, and the keys of a repeated
 * section are dropped. Values are unquoted and length-capped when read.
 */
#include "IniFile.h"
#include "CDebug.h"
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <sys/stat.h>

IniFile::IniFile(QString path) : m_Path(std::move(path)) {}

void IniFile::SetPath(const QString& path)
{
    m_Path = path;
    // Clearing m_Loaded forces the next Refresh to parse the new path even if its stamp happens to
    // match.
    m_Loaded = false;
}

static QString DecodeText(QByteArray bytes)
{
    // A UTF-8 byte-order mark is skipped. Bytes that are not valid UTF-8 are decoded as Latin-1
    // instead, so every byte still maps to a character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

static QString Unquote(QStringView value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Only a matching pair of quotes is removed: 'abc' becomes abc, but 'abc" is kept as it
        // is.
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value.toString();
}

static QStringView TrimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    // Only spaces and tabs are trimmed; other whitespace stays part of the name or value.
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.mid(b, e - b);
}

static bool SameFolded(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && QChar::toCaseFolded(a[i].unicode()) != QChar::toCaseFolded(b[i].unicode()))
            return false;
    return true;
}

static quint32 FoldedHash(QStringView text, quint32 section)
{
    // The hash is FNV-1a seeded with the section index times a constant, so the same key name
    // hashes differently in different sections.
    quint32 h = 2166136261u ^ (section * 0x9E3779B1u);
    for (QChar c : text)
        h = (h ^ QChar::toCaseFolded(c.unicode())) * 16777619u;
    return h;
}

void IniFile::NameTable::Clear()
{
    m_Names = {};
    m_Slots = {};
}

qsizetype IniFile::NameTable::Probe(const QString& all, QStringView text, quint32 section, quint32 hash) const
{
    // The table size is always a power of two, and Add keeps at most half the slots filled, so
    // probing always reaches an empty slot and ends.
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 slot = m_Slots[i];
        // Slots store the name index plus one, and 0 marks an empty slot. A miss at slot 5 returns
        // -6, which Add decodes back to 5.
        if (slot == 0)
            return -qsizetype(i) - 1; // where it would go
        const Name& n = m_Names[slot - 1];
        if (n.Hash == hash && n.Section == section && SameFolded(QStringView(all).mid(n.Text.Pos, n.Text.Len), text))
            return slot - 1;
    }
}

qsizetype IniFile::NameTable::Find(const QString& all, QStringView text, quint32 section) const
{
    // Before the first Add there is no table to probe.
    if (m_Slots.empty())
        return -1;
    const qsizetype found = Probe(all, text, section, FoldedHash(text, section));
    return found >= 0 ? found : -1;
}

void IniFile::NameTable::Fit() { m_Names.shrink_to_fit(); }

void IniFile::NameTable::Grow()
{
    // The table starts at 16 slots and doubles, and every name is re-placed using its stored hash.
    std::vector<quint32> table(m_Slots.empty() ? 16 : m_Slots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (size_t n = 0; n < m_Names.size(); ++n) {
        size_t i = m_Names[n].Hash & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = quint32(n + 1);
    }
    m_Slots = std::move(table);
}

bool IniFile::NameTable::Add(const QString& all, const Name& name)
{
    // The table grows before it would pass half full. With 16 slots, the 8th name still fits,
    // since (7 + 1) * 2 = 16, but the 9th grows the table to 32.
    if ((m_Names.size() + 1) * 2 > m_Slots.size())
        Grow();
    const QStringView text = QStringView(all).mid(name.Text.Pos, name.Text.Len);
    const qsizetype at = Probe(all, text, name.Section, name.Hash);
    // A name already present is not added, so the first occurrence stays.
    if (at >= 0)
        return false;
    m_Names.push_back(name);
    m_Slots[size_t(-at - 1)] = quint32(m_Names.size());
    return true;
}

void IniFile::Parse(const QByteArray& bytes) const
{
    // Both tables are emptied before m_Text is replaced, because their spans point into the old
    // text.
    m_Sections.Clear();
    m_Keys.Clear();
    m_Text = DecodeText(bytes);
    const QStringView text(m_Text);
    // Spans are 32-bit offsets into m_Text, valid only until the next Parse.
    auto spanOf = [&](QStringView part) {
        return Span{quint32(part.data() - text.data()), quint32(part.size())};
    };
    qsizetype current = -1; // no section, or one given twice: keys ignored
    qsizetype pos = 0;
    // The <= also reads a last line that has no newline; after that line pos passes the size and
    // the loop ends.
    while (pos <= text.size()) {
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0)
            end = text.size();
        QStringView line = text.mid(pos, end - pos);
        pos = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = TrimBlanks(line);
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[')) {
            // Anything after the closing bracket is ignored, and a line without one is skipped.
            const qsizetype close = trimmed.indexOf(u']');
            if (close < 0)
                continue;
            const QStringView name = TrimBlanks(trimmed.mid(1, close - 1));
            const auto index = quint32(m_Sections.Count());
            // When Add fails on a repeated section, current becomes -1 and that copy's keys are
            // skipped.
            current = m_Sections.Add(m_Text, Name{FoldedHash(name, 0), 0, spanOf(name), {}}) ? index : -1;
            continue;
        }
        if (current < 0)
            continue;
        const qsizetype eq = trimmed.indexOf(u'=');
        // A line with no '=', or one that starts with '=', is not a key.
        if (eq <= 0)
            continue;
        const QStringView key = TrimBlanks(trimmed.left(eq));
        if (key.isEmpty())
            continue;
        const auto section = quint32(current);
        // A key repeated within a section fails Add, so its first value is kept.
        m_Keys.Add(m_Text, Name{FoldedHash(key, section), section, spanOf(key), spanOf(TrimBlanks(trimmed.mid(eq + 1)))});
    }
    m_Sections.Fit();
    m_Keys.Fit();
}

void IniFile::Refresh() const
{
    struct stat st;
    const QByteArray native = QFile::encodeName(m_Path);
    Stamp now;
    // A missing or non-regular file leaves the stamp at its default, which still counts as a
    // change against a loaded stamp.
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        now.Size = st.st_size;
        now.MTimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        now.Inode = st.st_ino;
    }
    // With an unchanged stamp, the cached parse is reused and the file is not opened.
    if (m_Loaded && now == m_Stamp)
        return;
    m_Stamp = now;
    m_Loaded = true;
    // Clearing first makes a vanished or unreadable file read as empty rather than stale.
    Parse(QByteArray());
    if (now.Size < 0)
        return;
    QFile file(m_Path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Files larger than MaxFileBytes are logged and only their first MaxFileBytes bytes are
    // parsed.
    if (now.Size > MaxFileBytes)
        DebugLog("IniFile: %s has %lld bytes, only the first %lld are read", native.constData(),
                 static_cast<long long>(now.Size), static_cast<long long>(MaxFileBytes));
    Parse(file.read(MaxFileBytes));
}

qsizetype IniFile::FindSection(const QString& section) const
{
    Refresh();
    // Section names are stored with section index 0, so they are searched with 0.
    return m_Sections.Find(m_Text, section, 0);
}

std::optional<QString> IniFile::Lookup(const QString& section, const QString& key) const
{
    const qsizetype s = FindSection(section);
    if (s < 0)
        return std::nullopt;
    const qsizetype k = m_Keys.Find(m_Text, key, quint32(s));
    if (k < 0)
        return std::nullopt;
    const Span value = m_Keys.At(k).Value;
    QString text = Unquote(QStringView(m_Text).mid(value.Pos, value.Len));
    // Values longer than MaxValueLength are cut to that length.
    if (text.size() > MaxValueLength)
        text.truncate(MaxValueLength);
    return text;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    // A present but empty value returns an empty string, not def.
    return Lookup(section, key).value_or(def);
}

std::optional<long long> IniFile::ParseInteger(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    // The sign is taken off before the base is checked, so "-0x10" gives -16.
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    bool ok = false;
    long long v = 0;
    // Decimal needs a leading digit after the sign, so text such as "yes" gives no number.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (!t.isEmpty() && t.front().isDigit())
        v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    auto value = Lookup(section, key);
    if (!value)
        return def;
    auto n = ParseInteger(*value);
    // "0" reads as false and "2" as true, while a non-numeric value returns def.
    return n ? *n != 0 : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    auto value = Lookup(section, key);
    if (!value)
        return def;
    auto n = ParseInteger(*value);
    // Out-of-range numbers are clamped to the int range instead of wrapping.
    return n ? int(std::clamp<long long>(*n, INT_MIN, INT_MAX)) : def;
}

bool IniFile::SectionExists(const QString& section) const
{
    // This goes through FindSection, so it also re-reads a changed file.
    return FindSection(section) >= 0;
}
