/*
 * Helpers for text, lists and waiting. Device bytes become text through BytesToText (UTF-8, else
 * Latin-1) and go back through TextToBytes, which returns the original bytes while the text still
 * decodes to them. SplitCommaText feeds ParseIntList, which reads each item with
 * IniFile::ParseInteger.
 */
#include "TextUtil.h"
#include "AddressText.h"
#include "IniFile.h"
#include <QElapsedTimer>
#include <algorithm>
#include <QEventLoop>
#include <QStringConverter>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <climits>

// The settings list's comma rules: a quoted item may hold commas and blanks,
// "" inside quotes is one quote character.
static QStringList SplitCommaText(const QString& text)
{
    // Blanks are any character up to ' ', control characters included. ` 1, "a,b" ,c d` gives "1",
    // "a,b", "c", "d", and "1,,2" gives an empty middle item.
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isBlank = [](QChar c) { return c.unicode() <= ' '; };
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text[i] == u'"') {
            ++i;
            // An unclosed quote takes the rest of the text as the item.
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < n && text[i] != u',' && !isBlank(text[i]))
                item += text[i++];
        }
        items.append(item);
        while (i < n && isBlank(text[i]))
            ++i;
        if (i < n && text[i] == u',')
            ++i;
    }
    return items;
}

int ParseIntList(const QString& text, int* values, int capacity)
{
    int count = 0;
    for (const QString& item : SplitCommaText(text)) {
        // Items that are not integers are skipped and not counted: "1, x, 0x10" stores 1 and 16
        // and returns 2.
        auto v = IniFile::ParseInteger(item);
        if (!v)
            continue;
        // With values null or capacity reached, the item is still counted.
        if (count < capacity && values)
            values[count] = int(std::clamp<long long>(*v, INT_MIN, INT_MAX));
        ++count;
    }
    return count;
}

QString PadCaption(const QString& text)
{
    // One space is added only on a side that lacks it: "OK" becomes " OK ".
    if (text.isEmpty())
        return text;
    QString out = text;
    if (!out.startsWith(u' '))
        out.prepend(u' ');
    if (!out.endsWith(u' '))
        out.append(u' ');
    return out;
}

QString MacToText(const uint8_t mac[6]) { return QString::fromStdString(MacText(mac)); }

bool IsHexText(const QString& text)
{
    // An empty text counts as hex.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

bool WaitWithMessages(unsigned milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // A local event loop dispatches messages until the deadline timer ends it
    // (no busy waiting); a coarse timer may end it a little early, hence the
    // loop around it.
    while (clock.elapsed() < qint64(milliseconds)) {
        QEventLoop loop;
        // Each pass waits only for the time still left.
        QTimer::singleShot(int(qint64(milliseconds) - clock.elapsed()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The result is always true.
    return true;
}

QString IpToText(uint32_t ip) { return QString::fromStdString(Ipv4Text(ip)); }

QString BytesToText(QByteArrayView bytes)
{
    // A leading byte-order mark is part of the name, not a marker.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(bytes);
    // Any invalid sequence sends the whole field to Latin-1, so a lone 0xE9 byte reads as 'é'
    // rather than a replacement character.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QByteArray TextToBytes(const QString& text, QByteArrayView original)
{
    return text == BytesToText(original) ? original.toByteArray() : text.toUtf8();
}

bool IsPrintableAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; });
}

QString Utf8Prefix(const QString& text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        char32_t code = text[end].unicode();
        qsizetype units = 1;
        if (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[end], text[end + 1]);
            units = 2;
        }
        // Unpaired surrogates count as three bytes. With maxBytes 6, "aé€😀" keeps "aé€" (1+2+3
        // bytes) and stops before the four-byte emoji.
        const qsizetype size = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += units;
    }
    return text.left(end);
}
