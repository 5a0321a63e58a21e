/*
 * Maps the command line's and the settings document's words to the device's codes, one constant
 * table per setting. TCliChoice walks its table linearly in both directions: the first matching
 * entry wins, and a failed lookup gives nullopt or "unknown (N)".
 */
#include "CliValues.h"
#include "ConfigTypes.h"

// The match is exact and case-sensitive, so "AP" is not "ap".
std::optional<int> TCliChoice::Code(const QString& word) const
{
    for (const TCliWord& w : m_Words)
        if (word == QLatin1String(w.Word))
            return w.Code;
    return std::nullopt;
}

QString TCliChoice::Word(int code) const
{
    for (const TCliWord& w : m_Words)
        if (w.Code == code)
            return QString::fromLatin1(w.Word);
    return QStringLiteral("unknown (%1)").arg(code);
}

// The words appear in table order, so Security gives "none|wep|wpa-psk".
QString TCliChoice::Words() const
{
    QStringList words;
    for (const TCliWord& w : m_Words)
        words << QString::fromLatin1(w.Word);
    return words.join(QLatin1Char('|'));
}

namespace {
constexpr TCliWord kModes[] = {{"ap", DEVICE_AP}, {"client", DEVICE_WBRIDGE}};
constexpr TCliWord kSecurity[] = {{"none", 0}, {"wep", 1}, {"wpa-psk", 2}};
constexpr TCliWord kWepAuth[] = {{"open", 0}, {"shared", 1}, {"auto", 2}};
constexpr TCliWord kWpa[] = {{"wpa", 0}, {"wpa2", 1}, {"any", 2}};
constexpr TCliWord kCipher[] = {{"tkip", 0}, {"aes", 1}, {"any", 2}};
// The wireless mode page's choices, its default first.
constexpr TCliWord kWirelessModes[] = {{"bgn", 9}, {"bg", 0}, {"n", 6}};
}

namespace CliWords {
// The first argument is the name that messages use for the setting.
const TCliChoice Mode("mode", kModes);
const TCliChoice Security("--security", kSecurity);
const TCliChoice WepAuth("--wep-auth", kWepAuth);
const TCliChoice Wpa("--wpa", kWpa);
const TCliChoice Cipher("--cipher", kCipher);
const TCliChoice WirelessMode("--wireless-mode", kWirelessModes);
}
