/*
 * Checks typed input for the address, key, SSID and WPS pages, returning the first broken rule's
 * MessageRef or null. Address boxes become one host-order number that is tested with bit masks.
 * Text left as the device stored it is judged by the stored bytes.
 */
#include "InputChecks.h"
#include "TextUtil.h"
#include <QStringList>
#include <algorithm>

namespace {
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool IsUsableHost(uint32_t ip) { return ip != 0 && ip < 0xE0000000u && ((ip >> 24) & 0x7F) != 0x7F; }

// The one bits run without a gap from the top.
bool IsProperMask(uint32_t mask) { return mask != 0 && mask != 0xFFFFFFFFu && mask + (mask & (~mask + 1)) == 0; }

constexpr MessageRef MsgWep64{"ER_WEP64", MsgWepKey.Default};
constexpr MessageRef MsgWep64Hex{"ER_WEP64Hex", MsgWepKey.Default};
constexpr MessageRef MsgWep128{"ER_WEP128", MsgWepKey.Default};
constexpr MessageRef MsgWep128Hex{"ER_WEP128Hex", MsgWepKey.Default};
constexpr MessageRef MsgPskNotHex{"ER_PSKKeyHex", "Passphrase should be 64 hex digits."};
constexpr MessageRef MsgPskLength{"ER_PSKKey", "Passphrase should be between 8 to 63 charachers in ASCII format."};
constexpr MessageRef MsgNoSsid{"ER_Empty_SSID", "No SSID"};
// The SSID box never holds more, so only a command line meets this one.
constexpr MessageRef MsgLongSsid{"ER_Long_SSID", "The SSID is longer than 32 bytes."};
}

int OctetValue(const QString& text)
{
    // n counts the leading digits: "12a" gives 12, an empty box gives 0, and "300" is capped to
    // 255.
    qsizetype n = 0;
    while (n < text.size() && IsDigit(text[n]))
        ++n;
    // More than three digits is above 255 whatever they are.
    return n > 3 ? 255 : std::min(text.left(n).toInt(), 255);
}

AddressBoxes AddressBoxes::FromText(const QString& text)
{
    AddressBoxes boxes;
    // An empty text gives no parts, not one empty part. "10.1" fills boxes 1 and 2, and parts past
    // the fourth are dropped.
    const QStringList parts = text.isEmpty() ? QStringList() : text.split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        boxes.Octets[i] = parts[i];
    return boxes;
}

bool AddressBoxes::IsEmpty() const
{
    return std::all_of(Octets.begin(), Octets.end(), [](const QString& box) { return box.isEmpty(); });
}

bool AddressBoxes::AllFilled() const
{
    return std::none_of(Octets.begin(), Octets.end(), [](const QString& box) { return box.trimmed().isEmpty(); });
}

uint32_t AddressBoxes::Value() const
{
    uint32_t value = 0;
    for (const QString& box : Octets)
        value = (value << 8) | uint32_t(OctetValue(box));
    return value;
}

QString AddressBoxes::Text() const
{
    if (IsEmpty())
        return QString();
    // The text is rebuilt from OctetValue, so "010" reads back as "10" and an empty box among
    // filled ones as "0".
    QStringList values;
    for (const QString& box : Octets)
        values << QString::number(OctetValue(box));
    return values.join(QLatin1Char('.'));
}

bool FitsAddressBoxes(const QString& text)
{
    if (text.isEmpty())
        return true;
    const QStringList parts = text.split(QLatin1Char('.'));
    return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](const QString& part) {
               return part.size() <= 3 && std::all_of(part.begin(), part.end(), IsDigit) && part.toInt() <= 255;
           });
}

QString WithLastNumberRule(const QString& ipText)
{
    const qsizetype dot = ipText.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || ipText.mid(dot + 1) != QLatin1String("255"))
        return ipText;
    QString text = ipText;
    text.back() = QLatin1Char('4');
    return text;
}

const MessageRef* AddressRefusal(const AddressBoxes& ip, const AddressBoxes& mask, const AddressBoxes& gateway,
                                 const QString& localIp)
{
    if (!ip.AllFilled())
        return &MsgBadIp;
    const uint32_t IP = ip.Value();
    if (!IsUsableHost(IP))
        return &MsgBadIp;
    if (!mask.AllFilled())
        return &MsgBadMask;
    const uint32_t MASK = mask.Value();
    if (!IsProperMask(MASK))
        return &MsgBadMask;
    const uint32_t host = IP & ~MASK;
    if (host == 0 || host == ~MASK)
        return &MsgBadIp; // the subnet's network or broadcast address
    if (ip.Text() == localIp)
        return &MsgIpIsLocal;
    if (gateway.IsEmpty())
        return nullptr;
    if (!gateway.AllFilled())
        return &MsgBadGateway;
    const uint32_t GW = gateway.Value();
    // The gateway must share the IP's subnet and be neither its network address (host bits 0) nor
    // its broadcast address (host bits all ones).
    if ((GW & MASK) != (IP & MASK) || (GW & ~MASK) == 0 || (GW | MASK) == 0xFFFFFFFFu)
        return &MsgBadGateway;
    return nullptr;
}

const MessageRef* WepKeyRefusal(const QString& key, int maxLength, QByteArrayView stored)
{
    const qsizetype length = key.size();
    // A text key goes to the device byte for byte and sets the key length:
    // only single-byte characters keep it 5 or 13 bytes.
    if (length == maxLength / 2 && IsPrintableAscii(key))
        return nullptr;
    // A key left as read from the device passes when the stored bytes number maxLength / 2 (5 or
    // 13), even if they are not printable ASCII.
    if (stored.size() == maxLength / 2 && key == BytesToText(stored))
        return nullptr;
    if (length == maxLength && IsHexText(key))
        return nullptr;
    const bool wide = maxLength == WepHex128Digits;
    // Reached with a full-length key only when it is not hex, so it gets the hex message. Any
    // other length gets the text-key message, the 128-bit one when maxLength is 26.
    if (length == maxLength)
        return wide ? &MsgWep128Hex : &MsgWep64Hex;
    return wide ? &MsgWep128 : &MsgWep64;
}

const MessageRef* PassphraseRefusal(const QString& passphrase, QByteArrayView stored)
{
    const qsizetype length = passphrase.size();
    if (length == MaxPassphrase)
        return IsHexText(passphrase) ? nullptr : &MsgPskNotHex;
    // The passphrase goes to the device byte for byte: single-byte characters only.
    if (length >= 8 && length < MaxPassphrase && IsPrintableAscii(passphrase))
        return nullptr;
    // An unchanged stored passphrase of 8 to 63 bytes passes whatever its bytes are.
    const bool kept = stored.size() >= 8 && stored.size() < MaxPassphrase && passphrase == BytesToText(stored);
    return kept ? nullptr : &MsgPskLength;
}

const MessageRef* SsidRefusal(const QString& ssid, QByteArrayView stored)
{
    if (ssid.isEmpty())
        return &MsgNoSsid;
    // Counted in bytes: eleven 'é' make 22 UTF-8 bytes and pass, while seventeen make 34 and are
    // refused.
    return TextToBytes(ssid, stored).size() > MaxSsidBytes ? &MsgLongSsid : nullptr;
}

bool IsWpsPin(const QString& text)
{
    // A 4-digit PIN is the number's last four digits: the weights, counted
    // from the units digit, are the same 1 and 3 in turn.
    if (text.size() != 4 && text.size() != 8)
        return false;
    int sum = 0;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return false;
        // Weight 3 goes to even indices: "12345670" sums 3+2+9+4+15+6+21+0 = 60, so it passes.
        sum += (i % 2 == 0 ? 3 : 1) * (u - '0');
    }
    return sum % 10 == 0;
}
