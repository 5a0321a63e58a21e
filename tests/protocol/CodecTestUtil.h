#pragma once
// Byte-vector helpers for the codec tests: hex in, QByteArray out, so that
// QCOMPARE shows both sides of a mismatch.
#include "Packet.h"

#include <QByteArray>
#include <QMetaType>
#include <QStringList>
#include <span>
#include <string>

inline QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex); // blanks are skipped
}

inline QByteArray Bytes(std::span<const uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

inline std::span<const uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

inline Datagram ToDatagram(const QByteArray& bytes)
{
    return Datagram(bytes.begin(), bytes.end());
}

// The 18 header bytes written out by hand, so the builder is checked
// against the wire layout rather than against itself.
inline QByteArray WireHeader(const char* macHex, uint8_t operation, uint16_t length)
{
    QByteArray h = QByteArray("SWP12345") + char(2) + Hex(macHex);
    h += char(operation);
    h += char(length >> 8);
    h += char(length & 0xFF);
    return h;
}

inline QStringList ToQStrings(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out;
}
