#pragma once
// Small text, list and waiting tools shared by the windows and pages.
#include "ConfigTypes.h"
#include <QByteArray>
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

// SSIDs, keys and names from the device are bytes, not always UTF-8. They
// read as UTF-8 where they are valid UTF-8, else one character per byte
// (Latin-1), so that no byte turns into a replacement character.
QString BytesToText(QByteArrayView bytes);
// What goes back to the device: the original bytes while the text still
// reads as them, else the text's UTF-8.
QByteArray TextToBytes(const QString& text, QByteArrayView original);

template <std::size_t N>
QByteArray FieldBytes(const char (&field)[N])
{
    std::string_view v = FieldText(field);
    return QByteArray(v.data(), qsizetype(v.size()));
}

// Bytes into a fixed field, cut at a UTF-8 character boundary so that the
// field never holds half a character.
template <std::size_t N>
void CopyFieldBytes(char (&field)[N], const QByteArray& bytes)
{
    qsizetype n = std::min<qsizetype>(bytes.size(), qsizetype(N - 1));
    while (n > 0 && n < bytes.size() && (uchar(bytes[n]) & 0xC0) == 0x80)
        --n;
    CopyText(field, std::string_view(bytes.constData(), std::size_t(n)));
}

template <std::size_t N>
void CopyQText(char (&field)[N], const QString& text)
{
    CopyFieldBytes(field, text.toUtf8());
}

// The text of a field the page filled from `original`: unchanged, the
// original bytes go back byte for byte.
template <std::size_t N>
void CopyQText(char (&field)[N], const QString& text, QByteArrayView original)
{
    CopyFieldBytes(field, TextToBytes(text, original));
}

template <std::size_t N>
QString FieldQText(const char (&field)[N])
{
    std::string_view v = FieldText(field);
    return BytesToText(QByteArrayView(v.data(), qsizetype(v.size())));
}

QString IpToText(uint32_t hostOrder);
