/*
 * Maps survey codes to display texts and to the security and WPA mode proposed for joining a
 * network.
 */
#include "WirelessChoices.h"

namespace {
constexpr int WpaOrWpa2 = 2;
}

QString EncryptionText(int code)
{
    static const char* const texts[] = {"Not Use", "WEP", "TKIP", "AES", "TKIP/AES"};
    return code >= 0 && code < 5 ? QString::fromLatin1(texts[code]) : QString();
}

QString AuthenticationText(int code, TAuthTexts texts)
{
    static const char* const names[] = {"OPEN", "", "WPA-PSK", "WPA2-PSK", "WPA-PSK/WPA2-PSK", "WPA", "WPA2", "WPA/WPA2"};
    // Code 1 has no name and yields empty text. In the WPS dialog, codes 5 to 7 yield empty text
    // too.
    const int known = texts == TAuthTexts::Full ? 8 : 5;
    return code >= 0 && code < known ? QString::fromLatin1(names[code]) : QString();
}

int SecurityFor(const SurveyEntry& ap)
{
    // Encryption 0 and 1 pass through as the security code. Any other encryption proposes 2 for a
    // PSK kind, else 0.
    if (ap.Encryption == 0 || ap.Encryption == 1)
        return ap.Encryption;
    // Only the pre-shared-key kinds have a key to type; enterprise networks do not.
    const bool preShared = ap.Authentication >= 2 && ap.Authentication <= 4;
    return preShared ? 2 : 0;
}

int WpaModeFor(int authentication)
{
    switch (authentication) {
    case 2: // WPA-PSK
        return 0;
    case 3: // WPA2-PSK
        return 1;
    default:
        return WpaOrWpa2;
    }
}
