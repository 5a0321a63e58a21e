#pragma once
// What a person types before it may go to the device: the rules of the IP,
// WEP, passphrase, SSID and WPS pages, shared with kva-setup-cli. Plain
// values in; out the message that refuses them ([Message] key and English
// text), or null when the input is fine.
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>

// A message of [Message]: its key and English default.
struct MessageRef {
    const char* Key;
    const char* Default;
};

// ---- addresses ----

// A box's value: its text up to the first non-digit, empty = 0, at most 255.
int OctetValue(const QString& text);

// One address as the four boxes of the address control hold it.
struct AddressBoxes {
    std::array<QString, 4> Octets;

    // "a.b.c.d" into boxes 1 to 4; missing parts leave boxes empty.
    static AddressBoxes FromText(const QString& text);
    bool IsEmpty() const;
    // Every box holds text once blanks are trimmed.
    bool AllFilled() const;
    // Host order; an empty box counts 0.
    uint32_t Value() const;
    // Empty when every box is; else the four values joined by ".".
    QString Text() const;
};

// Whether typing could put `text` into the boxes: four parts (or nothing at
// all) of up to three digits, none above 255. What the boxes refuse while
// typing, a command line must refuse outright.
bool FitsAddressBoxes(const QString& text);

// A final 255 of the address becomes 254.
QString WithLastNumberRule(const QString& ipText);

inline constexpr MessageRef MsgBadIp{"ErIPAddr", "The IP Address entered is invalid."};
inline constexpr MessageRef MsgBadMask{"ErSubnetMask", "The Subnet Mask entered is invalid."};
inline constexpr MessageRef MsgIpIsLocal{"ErIPSameAsLocahost", "The IP Address is the same as local host IP."};
inline constexpr MessageRef MsgBadGateway{"ErDefaultGateway", "The Default Gateway entered is invalid."};

// The first address rule the input breaks. localIp: the PC's own address
// as dotted text.
const MessageRef* AddressRefusal(const AddressBoxes& ip, const AddressBoxes& mask, const AddressBoxes& gateway,
                                 const QString& localIp);

// ---- wireless keys ----

inline constexpr int WepHex64Digits = 10;
inline constexpr int WepHex128Digits = 26;
inline constexpr int MaxPassphrase = 64;
inline constexpr int MaxSsidBytes = 32;

// Read first: the refusals of WepKeyRefusal fall back to its text.
inline constexpr MessageRef MsgWepKey{"ER_WEPKey", "You have entered an incorrect WEP key. Please try again."};

// `stored`, where a page filled its box from the device's record: the text
// left as it was counts by those bytes, whatever they read as.

// A WEP key for a box of maxLength (10: 64 bit, 26: 128 bit): half as many
// printable ASCII characters, or that many hexadecimal digits.
const MessageRef* WepKeyRefusal(const QString& key, int maxLength, QByteArrayView stored = {});
// 8 to 63 printable ASCII characters, or 64 hexadecimal digits.
const MessageRef* PassphraseRefusal(const QString& passphrase, QByteArrayView stored = {});
// Not empty, at most MaxSsidBytes (UTF-8, or the stored bytes).
const MessageRef* SsidRefusal(const QString& ssid, QByteArrayView stored = {});

// 4 or 8 decimal digits whose WPS checksum holds: weighted 3, 1, 3, 1, ...
// their sum is divisible by 10.
bool IsWpsPin(const QString& text);
inline constexpr MessageRef MsgPinCode{"ER_PIN_Code", "Invaild PIN Code"};
