#include "IniFile.h"
#include <QFile>
#include <QStringDecoder>
#include <sys/stat.h>

IniFile::IniFile(QString path) : m_Path(std::move(path)) {}

void IniFile::SetPath(const QString& path)
{
    m_Path = path;
    m_Loaded = false;
}

static QString DecodeText(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

static QString Unquote(QString value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

static QString TrimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.mid(b, e - b).toString();
}

void IniFile::Parse(const QByteArray& bytes) const
{
    m_Sections.clear();
    const QString text = DecodeText(bytes);
    Section* current = nullptr;
    qsizetype pos = 0;
    while (pos <= text.size()) {
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(pos, end - pos);
        pos = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = TrimBlanks(line);
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[')) {
            qsizetype close = trimmed.indexOf(u']');
            if (close < 0)
                continue;
            const QString name = TrimBlanks(QStringView(trimmed).mid(1, close - 1)).toLower();
            // A section given twice: the first one counts.
            current = m_Sections.contains(name) ? nullptr : &m_Sections[name];
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = trimmed.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = TrimBlanks(QStringView(trimmed).left(eq)).toLower();
        if (key.isEmpty() || current->contains(key))
            continue;
        QString value = Unquote(TrimBlanks(QStringView(trimmed).mid(eq + 1)));
        if (value.size() > MaxValueLength)
            value.truncate(MaxValueLength);
        current->insert(key, value);
    }
}

void IniFile::Refresh() const
{
    struct stat st;
    const QByteArray native = QFile::encodeName(m_Path);
    Stamp now;
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        now.Size = st.st_size;
        now.MTimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        now.Inode = st.st_ino;
    }
    if (m_Loaded && now == m_Stamp)
        return;
    m_Stamp = now;
    m_Loaded = true;
    m_Sections.clear();
    if (now.Size < 0)
        return;
    QFile file(m_Path);
    if (file.open(QIODevice::ReadOnly))
        Parse(file.readAll());
}

std::optional<QString> IniFile::Lookup(const QString& section, const QString& key) const
{
    Refresh();
    auto s = m_Sections.constFind(section.toLower());
    if (s == m_Sections.constEnd())
        return std::nullopt;
    auto k = s->constFind(key.toLower());
    if (k == s->constEnd())
        return std::nullopt;
    return *k;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return Lookup(section, key).value_or(def);
}

std::optional<long long> IniFile::ParseInteger(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    bool ok = false;
    long long v = 0;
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
    return n ? *n != 0 : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    auto value = Lookup(section, key);
    if (!value)
        return def;
    auto n = ParseInteger(*value);
    return n ? int(*n) : def;
}

bool IniFile::SectionExists(const QString& section) const
{
    Refresh();
    return m_Sections.contains(section.toLower());
}
