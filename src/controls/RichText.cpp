#include "RichText.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace {

// The box lays out a paragraph all at once, so a licence of one giant
// paragraph or word would freeze the page: longer paragraphs continue in a
// new one. Real paragraphs are far shorter.
constexpr qsizetype MaxBlockChars = 8192;
// Each change of emphasis costs the box's layout far more than a letter.
// Past this many runs the emphasis stays as it is: the text still shows in
// full. A licence has a few hundred.
constexpr int MaxFormatRuns = 10000;

// Bytes of a Windows code page (ANSI or a double-byte page such as 950),
// through the C library's converters; Latin-1 when it has none. Bytes the
// page does not define show as replacement characters, or, when `strict`,
// make the whole decoding fail (a null text).
QString DecodeCodePage(const QByteArray& bytes, int codePage, bool strict = false)
{
    if (bytes.isEmpty())
        return QString(QLatin1String(""));
    // Every code page read here keeps ASCII as it is; most runs are ASCII,
    // and a converter opened for each of them would cost more than the rest.
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) < 0x80; }))
        return QString::fromLatin1(bytes);
    const QByteArray name = "CP" + QByteArray::number(codePage);
    iconv_t cd = iconv_open("UTF-8", name.constData());
    if (cd == iconv_t(-1))
        return strict ? QString() : QString::fromLatin1(bytes);
    QByteArray in = bytes;
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG || outLeft < 4 || strict) {
            iconv_close(cd);
            return strict ? QString() : QString::fromUtf8(out.constData(), outPtr - out.data());
        }
        // A byte the page does not define: show it as a replacement character.
        ++inPtr;
        --inLeft;
        const char replacement[] = "\xEF\xBF\xBD";
        memcpy(outPtr, replacement, 3);
        outPtr += 3;
        outLeft -= 3;
    }
    iconv_close(cd);
    out.truncate(outPtr - out.data());
    return QString::fromUtf8(out);
}

struct RtfState {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Skip = false;    // inside a destination that is not text
    int UnicodeSkip = 1;  // fallback characters after \uN
};

class RtfReader {
public:
    RtfReader(QTextDocument* document, const QByteArray& rtf) : m_Cursor(document), m_Rtf(rtf) {}
    void Read();

private:
    void ControlWord(const QByteArray& word, bool hasParam, int param);
    void ControlSymbol(char symbol);
    void AddText(const QString& text);
    void EmitRun();
    void InsertBlock();
    void AddByte(char byte);
    void Flush();
    void SkipFallback(int count);
    QTextCharFormat Format() const;

    QTextCursor m_Cursor;
    const QByteArray& m_Rtf;
    qsizetype m_Pos = 0;
    std::vector<RtfState> m_Stack{RtfState()};
    QByteArray m_Pending; // code-page bytes waiting to be decoded together
    int m_CodePage = 1252;
    bool m_NewGroup = false; // the next control word opens the group
    qsizetype m_BlockChars = 0; // characters in the present paragraph
    QString m_Run;              // text of one emphasis, not yet inserted
    QTextCharFormat m_RunFormat;
    int m_Runs = 0;
};

QTextCharFormat RtfReader::Format() const
{
    const RtfState& s = m_Stack.back();
    QTextCharFormat format;
    format.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(s.Italic);
    format.setFontUnderline(s.Underline);
    return format;
}

void RtfReader::Flush()
{
    if (m_Pending.isEmpty())
        return;
    const QByteArray bytes = m_Pending;
    m_Pending.clear();
    AddText(DecodeCodePage(bytes, m_CodePage));
}

void RtfReader::AddText(const QString& text)
{
    if (m_Stack.back().Skip || text.isEmpty())
        return;
    const QTextCharFormat format = m_Runs < MaxFormatRuns ? Format() : m_RunFormat;
    if (format != m_RunFormat) {
        EmitRun();
        m_RunFormat = format;
        ++m_Runs;
    }
    for (qsizetype done = 0; done < text.size();) {
        qsizetype part = qMin(text.size() - done, MaxBlockChars - m_BlockChars);
        if (part < text.size() - done && part > 0 && text[done + part].isLowSurrogate())
            --part; // never between the halves of a character
        if (part == 0) {
            InsertBlock();
            continue;
        }
        m_Run += QStringView(text).mid(done, part);
        m_BlockChars += part;
        done += part;
    }
}

void RtfReader::EmitRun()
{
    if (m_Run.isEmpty())
        return;
    m_Cursor.insertText(m_Run, m_RunFormat);
    m_Run.clear();
}

void RtfReader::InsertBlock()
{
    EmitRun();
    m_Cursor.insertBlock();
    m_BlockChars = 0;
}

void RtfReader::AddByte(char byte)
{
    if (!m_Stack.back().Skip)
        m_Pending.append(byte);
}

// After \uN the reader skips the fallback that older readers would show.
void RtfReader::SkipFallback(int count)
{
    while (count > 0 && m_Pos < m_Rtf.size()) {
        const char c = m_Rtf[m_Pos];
        if (c == '{' || c == '}')
            return;
        if (c == '\\') {
            if (m_Pos + 3 < m_Rtf.size() && m_Rtf[m_Pos + 1] == '\'') {
                m_Pos += 4;
            } else {
                ++m_Pos;
                while (m_Pos < m_Rtf.size() && isalpha(uchar(m_Rtf[m_Pos])))
                    ++m_Pos;
                while (m_Pos < m_Rtf.size() && (isdigit(uchar(m_Rtf[m_Pos])) || m_Rtf[m_Pos] == '-'))
                    ++m_Pos;
                if (m_Pos < m_Rtf.size() && m_Rtf[m_Pos] == ' ')
                    ++m_Pos;
            }
        } else {
            ++m_Pos;
        }
        --count;
    }
}

void RtfReader::ControlWord(const QByteArray& word, bool hasParam, int param)
{
    RtfState& s = m_Stack.back();
    const bool on = !hasParam || param != 0;
    static const char* const kDestinations[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "headerl", "headerr",
        "footerl", "footerr", "footnote", "object", "field", "fldinst", "listtable", "listoverridetable",
        "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
        "datastore", "revtbl", "filetbl", "pgdsctbl"};
    if (m_NewGroup) {
        m_NewGroup = false;
        for (const char* d : kDestinations)
            if (word == d) {
                s.Skip = true;
                return;
            }
    }
    if (word == "par" || word == "sect" || word == "page") {
        Flush();
        if (!s.Skip)
            InsertBlock();
    } else if (word == "line") {
        AddText(QString(QChar::LineSeparator));
    } else if (word == "tab") {
        AddText(QStringLiteral("\t"));
    } else if (word == "b") {
        s.Bold = on;
    } else if (word == "i") {
        s.Italic = on;
    } else if (word == "ul") {
        s.Underline = on;
    } else if (word == "ulnone") {
        s.Underline = false;
    } else if (word == "plain") {
        s.Bold = s.Italic = s.Underline = false;
    } else if (word == "ansicpg" && hasParam && param > 0) {
        m_CodePage = param;
    } else if (word == "uc" && hasParam && param >= 0) {
        s.UnicodeSkip = param;
    } else if (word == "u" && hasParam) {
        AddText(QString(QChar(char16_t(param < 0 ? param + 65536 : param))));
        SkipFallback(s.UnicodeSkip);
    } else if (word == "emdash") {
        AddText(QString(QChar(0x2014)));
    } else if (word == "endash") {
        AddText(QString(QChar(0x2013)));
    } else if (word == "bullet") {
        AddText(QString(QChar(0x2022)));
    } else if (word == "lquote") {
        AddText(QString(QChar(0x2018)));
    } else if (word == "rquote") {
        AddText(QString(QChar(0x2019)));
    } else if (word == "ldblquote") {
        AddText(QString(QChar(0x201C)));
    } else if (word == "rdblquote") {
        AddText(QString(QChar(0x201D)));
    }
}

void RtfReader::ControlSymbol(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        AddText(QString(QLatin1Char(symbol)));
        break;
    case '~':
        AddText(QString(QChar(0x00A0)));
        break;
    case '_':
        AddText(QString(QChar(0x2011)));
        break;
    case '*':
        m_Stack.back().Skip = true; // an optional destination this reader does not know
        break;
    case '\n':
    case '\r':
        Flush();
        if (!m_Stack.back().Skip)
            InsertBlock();
        break;
    default:
        break; // \- optional hyphen and the like show nothing
    }
}

void RtfReader::Read()
{
    m_Cursor.document()->clear();
    m_Cursor = QTextCursor(m_Cursor.document());
    // One edit: the document is laid out once at the end, not after every run.
    m_Cursor.beginEditBlock();
    const qsizetype n = m_Rtf.size();
    while (m_Pos < n) {
        const char c = m_Rtf[m_Pos++];
        if (c == '{') {
            Flush();
            m_Stack.push_back(m_Stack.back());
            m_NewGroup = true;
            continue;
        }
        if (c == '}') {
            Flush();
            if (m_Stack.size() > 1)
                m_Stack.pop_back();
            m_NewGroup = false;
            continue;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            m_NewGroup = false;
            AddByte(c);
            continue;
        }
        if (m_Pos >= n)
            break;
        const char next = m_Rtf[m_Pos];
        if (next == '\'') {
            const QByteArray hex = m_Rtf.mid(m_Pos + 1, 2);
            bool ok = false;
            const int byte = hex.toInt(&ok, 16);
            m_Pos += 3;
            if (ok && hex.size() == 2)
                AddByte(char(byte));
            continue;
        }
        if (!isalpha(uchar(next))) {
            ++m_Pos;
            Flush();
            ControlSymbol(next);
            m_NewGroup = false;
            continue;
        }
        QByteArray word;
        while (m_Pos < n && isalpha(uchar(m_Rtf[m_Pos])) && word.size() < 32)
            word.append(m_Rtf[m_Pos++]);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (m_Pos < n && m_Rtf[m_Pos] == '-') {
            negative = true;
            ++m_Pos;
        }
        while (m_Pos < n && isdigit(uchar(m_Rtf[m_Pos]))) {
            hasParam = true;
            if (param < 1000000)
                param = param * 10 + (m_Rtf[m_Pos] - '0');
            ++m_Pos;
        }
        if (m_Pos < n && m_Rtf[m_Pos] == ' ')
            ++m_Pos; // the delimiter belongs to the control word
        Flush();
        ControlWord(word, hasParam, int(negative ? -param : param));
    }
    Flush();
    EmitRun();
    m_Cursor.endEditBlock();
}

} // namespace

bool IsRtf(const QByteArray& data) { return data.startsWith("{\\rtf"); }

// The box keeps no undo history of what it shows.
class TNoUndo {
public:
    explicit TNoUndo(QTextDocument* document) : m_Document(document), m_Was(document->isUndoRedoEnabled())
    {
        document->setUndoRedoEnabled(false);
    }
    ~TNoUndo() { m_Document->setUndoRedoEnabled(m_Was); }

private:
    QTextDocument* m_Document;
    bool m_Was;
};

void ReadRtf(QTextDocument* document, const QByteArray& rtf)
{
    TNoUndo noUndo(document);
    RtfReader(document, rtf).Read();
}

// Lines of plain text gathered into paragraphs of MaxBlockChars / 2 to
// MaxBlockChars characters, separated inside by line breaks (shown and copied
// as the line ends they were); only a line longer than that is cut. Line ends
// are those setPlainText knows: LF, CR LF, CR and the paragraph separator.
static QString GatherLines(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype blockChars = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            const bool full = blockChars >= MaxBlockChars / 2;
            out += full ? QChar(u'\n') : QChar(QChar::LineSeparator);
            blockChars = full ? 0 : blockChars + 1;
            continue;
        }
        if (blockChars >= MaxBlockChars && !c.isLowSurrogate()) {
            out += u'\n';
            blockChars = 0;
        }
        out += c;
        ++blockChars;
    }
    return out;
}

QString DecodePlainText(const QByteArray& data)
{
    QByteArray bytes = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // The licence box was made for Chinese (Big5) text; other ANSI text is
    // read as Western.
    text = DecodeCodePage(bytes, 950, true);
    return text.isNull() ? DecodeCodePage(bytes, 1252) : text;
}

void LoadRichText(QTextDocument* document, const QByteArray& data)
{
    if (IsRtf(data))
        ReadRtf(document, data);
    else
        document->setPlainText(GatherLines(DecodePlainText(data)));
}
