/*
 * Builds the records that `set-ip`, `set-wireless`, `join` and `apply` send, checks the device's
 * read-back against them, and writes and reads the settings document. WantedIp and WantedWl start
 * from the device's current record and overwrite only what the command sets, so every other field
 * goes back as read. IpShown and WlShown compare only the fields the device reports. SettingsJson
 * and ReadSettingsJson are the document's two directions. The reader's field helpers throw a local
 * TDocError through Fail, and ReadSettingsJson catches it once, so the first bad field becomes the
 * one-line error.
 */
#include "CliSettings.h"
#include "CliInput.h"
#include "CliValues.h"
#include "InputChecks.h"
#include "TextUtil.h"
#include "WirelessChoices.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cstring>

namespace {
// These are the same codes as CliValues.cpp's tables: auth 2 is "auto", WPA 2 is "any", and
// wireless mode 9 is "bgn".
constexpr int AuthOpen = 0;
constexpr int AuthAuto = 2;
constexpr int WpaOrWpa2 = 2;
constexpr int WirelessModeBgn = 9;

// The codes 0 to 2 are the three words of the WEP-auth, WPA and cipher tables; any other value
// found in the current record counts as no choice.
bool IsChoice(int32_t code) { return code >= 0 && code <= 2; }

// What the security page leaves in the record when there is no security.
void ClearSecurity(WlConfig& wl)
{
    wl.WL_AUTH_MODE = 0;
    wl.WL_WEPKEY_LEN = 0;
    wl.WL_WEPKEY_INDEX = 1;
    std::memset(wl.WL_WEPKEY, 0, sizeof wl.WL_WEPKEY);
    wl.WL_WPA_MODE = WpaOrWpa2;
    wl.WL_WPA_CIPHER = WpaOrWpa2;
    std::memset(wl.WL_WPA_PSK, 0, sizeof wl.WL_WPA_PSK);
}

// A gateway of 0 or 0xFFFFFFFF prints as an empty string rather than as an address.
QString GatewayText(uint32_t gateway) { return gateway == 0 || gateway == 0xFFFFFFFFu ? QString() : IpToText(gateway); }
}

// With DHCP, the address, mask and gateway keep the current record's values; only IP_MODE changes.
IpConfig WantedIp(const TIpArgs& args, const IpConfig& current)
{
    IpConfig ip = current;
    ip.IP_MODE = args.Dhcp ? 1 : 0;
    if (!args.Dhcp) {
        ip.LAN_IP = AddressBoxes::FromText(args.Address).Value();
        ip.LAN_NETMASK = AddressBoxes::FromText(args.Mask).Value();
        ip.LAN_GATEWAY = AddressBoxes::FromText(args.Gateway).Value();
    }
    return ip;
}

// Only the zero or nonzero state of IP_MODE counts. For DHCP the numbers are not compared: wanted
// mode 1 against read-back mode 1 is true whatever the addresses. A static record needs all three
// numbers equal.
bool IpShown(const IpConfig& wanted, const IpConfig& readBack)
{
    if ((wanted.IP_MODE != 0) != (readBack.IP_MODE != 0))
        return false;
    return wanted.IP_MODE != 0 || (wanted.LAN_IP == readBack.LAN_IP && wanted.LAN_NETMASK == readBack.LAN_NETMASK &&
                                   wanted.LAN_GATEWAY == readBack.LAN_GATEWAY);
}

WlConfig WantedWl(const TWirelessArgs& args, int security, const QString& key, const TDeviceConfig& current,
                  const SurveyEntry* ap)
{
    // In client mode, fields the user did not give come from fixed defaults or the surveyed access
    // point rather than from the current record.
    const bool accessPoint = current.Mode == DEVICE_AP;
    WlConfig wl = current.Wl;
    CopyQText(wl.WL_SSID, args.Ssid);
    wl.WL_STD_CH = 0; // always automatic
    wl.WL_EXT_CH = 0;
    wl.WL_MODE = args.WirelessMode.value_or(WirelessModeBgn);
    wl.WL_SECURITY_MODE = security;
    // Security 0 clears everything, 1 is WEP, and any other value takes the WPA-PSK branch.
    switch (security) {
    case 0:
        ClearSecurity(wl);
        break;
    case 1:
        wl.WL_WEPKEY_LEN = WepKeyLengthCode(key);
        CopyQText(wl.WL_WEPKEY, key);
        // Precedence is the explicit argument, then "open" for a client, then the access point's
        // current auth if it is 0 to 2, else auto. For example, an access point holding auth 5
        // gets 2.
        if (args.WepAuth)
            wl.WL_AUTH_MODE = *args.WepAuth;
        else if (!accessPoint)
            wl.WL_AUTH_MODE = AuthOpen;
        else if (!IsChoice(wl.WL_AUTH_MODE))
            wl.WL_AUTH_MODE = AuthAuto;
        break;
    default:
        // For a client with no --wpa, the mode comes from the surveyed access point's
        // Authentication, or from WpaModeFor(0) when ap is null. For example, --wpa wpa2 with no
        // --cipher gives mode 1 and cipher 1.
        if (args.Wpa)
            wl.WL_WPA_MODE = *args.Wpa;
        else if (!accessPoint)
            wl.WL_WPA_MODE = WpaModeFor(ap ? ap->Authentication : 0);
        else if (!IsChoice(wl.WL_WPA_MODE))
            wl.WL_WPA_MODE = WpaOrWpa2;
        // the cipher follows the WPA mode unless told otherwise
        wl.WL_WPA_CIPHER = args.Cipher.value_or(wl.WL_WPA_MODE);
        CopyQText(wl.WL_WPA_PSK, key);
        break;
    }
    return wl;
}

// SSID text and security code must match, then only the fields of that security kind. For example,
// WEP sent with auth 2 and read back with auth 0 is false, while matching "none" records are true.
bool WlShown(const WlConfig& wanted, const WlConfig& readBack)
{
    // the device reports neither the wireless mode nor a key
    if (std::strcmp(wanted.WL_SSID, readBack.WL_SSID) != 0 || wanted.WL_SECURITY_MODE != readBack.WL_SECURITY_MODE)
        return false;
    if (wanted.WL_SECURITY_MODE == 1)
        return wanted.WL_AUTH_MODE == readBack.WL_AUTH_MODE && wanted.WL_WEPKEY_LEN == readBack.WL_WEPKEY_LEN;
    if (wanted.WL_SECURITY_MODE == 2)
        return wanted.WL_WPA_MODE == readBack.WL_WPA_MODE && wanted.WL_WPA_CIPHER == readBack.WL_WPA_CIPHER;
    return true;
}

// The key is null for WEP and WPA and absent for "none" or an unknown code. A WEP length code of 1
// prints as 128, and any other code as 64.
QJsonObject SettingsJson(const TDeviceConfig& config, bool showKeys)
{
    const IpConfig& ip = config.Ip;
    const WlConfig& wl = config.Wl;
    QJsonObject wireless{{"ssid", FieldQText(wl.WL_SSID)},
                         {"channel", int(wl.WL_STD_CH)},
                         {"security", CliWords::Security.Word(wl.WL_SECURITY_MODE)}};
    if (wl.WL_SECURITY_MODE == 1) {
        wireless.insert("wep_auth", CliWords::WepAuth.Word(wl.WL_AUTH_MODE));
        wireless.insert("wep_key_length", wl.WL_WEPKEY_LEN == 1 ? 128 : 64);
    } else if (wl.WL_SECURITY_MODE == 2) {
        wireless.insert("wpa", CliWords::Wpa.Word(wl.WL_WPA_MODE));
        wireless.insert("cipher", CliWords::Cipher.Word(wl.WL_WPA_CIPHER));
    }
    if (wl.WL_SECURITY_MODE == 1 || wl.WL_SECURITY_MODE == 2)
        wireless.insert("key", QJsonValue::Null);
    QJsonObject settings{{"mode", CliWords::Mode.Word(config.Mode)},
                         {"ip", QJsonObject{{"mode", ip.IP_MODE ? "dhcp" : "static"},
                                            {"address", IpToText(ip.LAN_IP)},
                                            {"mask", IpToText(ip.LAN_NETMASK)},
                                            {"gateway", GatewayText(ip.LAN_GATEWAY)}}},
                         {"wireless", wireless}};
    if (showKeys)
        settings.insert("wps_pin", QStringLiteral("%1").arg(wl.WL_WPS_PIN, 8, 10, QLatin1Char('0')));
    return settings;
}

namespace {
// Only ReadSettingsJson catches it, so a document stops at its first bad field.
class TDocError {
public:
    QString Text;
};

[[noreturn]] void Fail(const QString& text) { throw TDocError{text}; }

// An absent optional field gives a null QString, which ChoiceField treats as absent. A present
// value that is not a string fails, and so does a JSON null.
QString TextField(const QJsonObject& object, const char* section, const char* name, bool required)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined() && !required)
        return QString();
    if (!value.isString())
        Fail(QStringLiteral("\"%1\" of \"%2\" must be a text").arg(QLatin1String(name), QLatin1String(section)));
    return value.toString();
}

// An unknown word fails with the allowed words, for example "security" of "wireless" is
// none|wep|wpa-psk, not "wpa3".
std::optional<int> ChoiceField(const QJsonObject& object, const char* section, const char* name,
                               const TCliChoice& choice, bool required)
{
    const QString word = TextField(object, section, name, required);
    if (word.isNull())
        return std::nullopt;
    const std::optional<int> code = choice.Code(word);
    if (!code)
        Fail(QStringLiteral("\"%1\" of \"%2\" is %3, not \"%4\"")
                 .arg(QLatin1String(name), QLatin1String(section), choice.Words(), word));
    return code;
}

// An absent section gives an empty object; a present value that is not an object fails.
QJsonObject Section(const QJsonObject& doc, const char* name)
{
    const QJsonValue value = doc.value(QLatin1String(name));
    if (!value.isUndefined() && !value.isObject())
        Fail(QStringLiteral("\"%1\" must be an object").arg(QLatin1String(name)));
    return value.toObject();
}
}

// Fields read before a failure stay filled in the result, so the caller must look at error, not at
// the fields.
TApplySettings ReadSettingsJson(const QByteArray& json, QString& error)
{
    TApplySettings settings;
    error.clear();
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError) {
        error = QStringLiteral("not a JSON document (%1 at byte %2)").arg(parse.errorString()).arg(parse.offset);
        return settings;
    }
    if (!doc.isObject()) {
        error = QStringLiteral("not a settings document: expected one object as show --json prints it");
        return settings;
    }
    const QJsonObject top = doc.object();
    try {
        settings.Mode = ChoiceField(top, "settings", "mode", CliWords::Mode, false);
        if (top.contains(QLatin1String("ip"))) {
            const QJsonObject ip = Section(top, "ip");
            TIpArgs args;
            const QString mode = TextField(ip, "ip", "mode", true);
            // Anything but "dhcp" or "static" fails. A static address needs all three fields as
            // text; their values are checked later, as the command line's are.
            args.Dhcp = mode == QLatin1String("dhcp");
            if (!args.Dhcp && mode != QLatin1String("static"))
                Fail(QStringLiteral("\"mode\" of \"ip\" is dhcp|static, not \"%1\"").arg(mode));
            if (!args.Dhcp) {
                args.Address = TextField(ip, "ip", "address", true);
                args.Mask = TextField(ip, "ip", "mask", true);
                args.Gateway = TextField(ip, "ip", "gateway", true);
            }
            settings.Ip = args;
        }
        if (top.contains(QLatin1String("wireless"))) {
            const QJsonObject wl = Section(top, "wireless");
            TWirelessArgs args;
            args.Ssid = TextField(wl, "wireless", "ssid", true);
            // If absent, WantedWl falls back to b/g/n.
            args.WirelessMode = ChoiceField(wl, "wireless", "wireless_mode", CliWords::WirelessMode, false);
            // Being required, it either yields a code or throws, so the dereference below never
            // meets an empty optional.
            args.Security = ChoiceField(wl, "wireless", "security", CliWords::Security, true);
            args.WepAuth = ChoiceField(wl, "wireless", "wep_auth", CliWords::WepAuth, false);
            args.Wpa = ChoiceField(wl, "wireless", "wpa", CliWords::Wpa, false);
            args.Cipher = ChoiceField(wl, "wireless", "cipher", CliWords::Cipher, false);
            const QJsonValue key = wl.value(QLatin1String("key"));
            // For security "none" the key is not required, and a missing or non-string key reads
            // as empty text.
            if (*args.Security != 0 && !key.isString())
                Fail(QStringLiteral("security %1 needs its \"key\" in \"wireless\" (the device never reports it)")
                         .arg(CliWords::Security.Word(*args.Security)));
            settings.Key = key.toString();
            settings.Wireless = args;
        }
    } catch (const TDocError& e) {
        error = e.Text;
    }
    return settings;
}
