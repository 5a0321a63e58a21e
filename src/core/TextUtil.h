#pragma once
// Small text, list and waiting tools shared by the windows and pages.
#include "ConfigTypes.h"
#include <QString>
#include <cstdint>

// Splits by the settings list's rules (commas separate items, blanks also
// separate unquoted items, double quotes group) and stores every integer item
// while fewer than capacity slots are filled. Returns the count of all
// integers found, which may exceed the capacity.
int ParseIntList(const QString& text, int* values, int capacity);
QString PadCaption(const QString& text);
QString MacToText(const uint8_t mac[6]);
bool IsHexText(const QString& text);
// Every character between space and '~': keys that reach the device byte for byte.
bool IsPrintableAscii(const QString& text);
// The longest start of `text` whose UTF-8 form fits in maxBytes; whole
// characters only.
QString Utf8Prefix(const QString& text, qsizetype maxBytes);
// Dispatches events until the time has passed, sleeping between them.
bool WaitWithMessages(unsigned milliseconds);

// UTF-8 copy into a fixed field, cut at a character boundary so that the
// field never holds half a character.
template <std::size_t N>
void CopyQText(char (&field)[N], const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    qsizetype n = std::min<qsizetype>(utf8.size(), qsizetype(N - 1));
    while (n > 0 && n < utf8.size() && (uchar(utf8[n]) & 0xC0) == 0x80)
        --n;
    CopyText(field, std::string_view(utf8.constData(), std::size_t(n)));
}

template <std::size_t N>
QString FieldQText(const char (&field)[N])
{
    std::string_view v = FieldText(field);
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

QString IpToText(uint32_t hostOrder);
