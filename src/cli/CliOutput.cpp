/*
 * Turns discovered devices, site-survey entries and a device's read settings into aligned text for
 * people or indented JSON for scripts. Each table builder puts a header row first, adds one row of
 * strings per item and hands the rows to Columns, which sets the column widths. Each JSON builder
 * returns an object or array that JsonText serializes. ShowJson starts from the discovery fields
 * of DeviceJson and lays the SettingsJson fields over them, so a settings key replaces a discovery
 * key of the same name.
 */
#include "CliOutput.h"
#include "CliValues.h"
#include "TextUtil.h"
#include "WirelessChoices.h"

#include <QJsonDocument>
#include <algorithm>

// Two passes: the first finds each column's widest cell, the second pads and joins. Rows may
// differ in length, so widths grows as longer rows appear. An empty row list gives an empty
// string.
QString Columns(const QList<QStringList>& rows)
{
    // widths[n] is the widest cell seen in column n over every row that reaches that column.
    QList<qsizetype> widths;
    for (const QStringList& row : rows)
        for (qsizetype n = 0; n < row.size(); ++n) {
            if (widths.size() <= n)
                widths << 0;
            // Example: rows {"MAC","NAME"} and {"aa","bbbbbb"} give widths 3 and 6.
            widths[n] = std::max(widths[n], row[n].size());
        }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        // Every cell but the row's last is padded to its column width plus two blanks, so "aa"
        // under width 3 becomes five characters. The last cell is never padded.
        for (qsizetype n = 0; n < row.size(); ++n)
            line += n + 1 < row.size() ? row[n].leftJustified(widths[n] + 2) : row[n];
        // Trailing blanks come from a last cell that is empty or that ends in blanks; they are cut
        // so no line ends in blanks.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        text += line + QLatin1Char('\n');
    }
    return text;
}

QString JsonText(const QJsonArray& list) { return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)); }

QString JsonText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QString MacOf(const DeviceRecord& device) { return MacToText(device.DeviceMac); }

QString NameOf(const DeviceRecord& device) { return FieldQText(device.DevName); }

// Both addresses are given: the device's own and the local address of the adapter that heard it.
QJsonObject DeviceJson(const TFoundDevice& device)
{
    const DeviceRecord& r = device.Record;
    return {{"mac", MacOf(r)},
            {"name", NameOf(r)},
            {"address", IpToText(r.DeviceIp)},
            {"adapter", device.Adapter},
            {"adapter_address", IpToText(r.LocalIp)}};
}

QString DeviceTable(const std::vector<TFoundDevice>& devices)
{
    QList<QStringList> rows{{"MAC", "NAME", "ADDRESS", "ADAPTER"}};
    for (const TFoundDevice& device : devices) {
        const DeviceRecord& r = device.Record;
        rows << QStringList{MacOf(r), NameOf(r), IpToText(r.DeviceIp),
                            QStringLiteral("%1 (%2)").arg(device.Adapter, IpToText(r.LocalIp))};
    }
    return Columns(rows);
}

QString SurveySecurity(const SurveyEntry& ap)
{
    // Encryption above 1 together with authentication 5 to 7 is shown as "wpa", whatever
    // SecurityFor would give; every other entry takes the word for SecurityFor's value.
    const bool enterprise = ap.Encryption > 1 && ap.Authentication >= 5 && ap.Authentication <= 7;
    return enterprise ? QStringLiteral("wpa") : CliWords::Security.Word(SecurityFor(ap));
}

QJsonObject SurveyJson(const SurveyEntry& ap)
{
    return {{"ssid", FieldQText(ap.Ssid)},
            {"bssid", MacToText(ap.Bssid)},
            {"channel", int(ap.Channel)},
            {"signal", int(ap.Signal)},
            {"security", SurveySecurity(ap)},
            {"encryption", EncryptionText(ap.Encryption)},
            {"authentication", AuthenticationText(ap.Authentication, TAuthTexts::Full)},
            {"wps", ap.WpsCapable}};
}

QString SurveyTable(const std::vector<SurveyEntry>& aps)
{
    QList<QStringList> rows{{"SSID", "BSSID", "CHANNEL", "SIGNAL", "SECURITY", "WPS"}};
    for (const SurveyEntry& ap : aps) {
        // The detail in brackets is the authentication text followed by the encryption text.
        QStringList kinds{AuthenticationText(ap.Authentication, TAuthTexts::Full), EncryptionText(ap.Encryption)};
        // Either text may be empty. When both are, the cell holds only the security word, without
        // brackets.
        kinds.removeAll(QString());
        const QString detail = kinds.join(QLatin1Char(' '));
        rows << QStringList{FieldQText(ap.Ssid),
                            MacToText(ap.Bssid),
                            QString::number(ap.Channel),
                            QStringLiteral("%1%").arg(ap.Signal),
                            detail.isEmpty() ? SurveySecurity(ap) : SurveySecurity(ap) + " (" + detail + ")",
                            ap.WpsCapable ? "yes" : "no"};
    }
    return Columns(rows);
}

namespace {
// Shows a gateway address as text, or "none" for 0 or all-ones.
QString GatewayShown(uint32_t gateway)
{
    return gateway == 0 || gateway == 0xFFFFFFFFu ? QStringLiteral("none") : IpToText(gateway);
}
}

// Fixed rows come first. A security mode of 1 adds the WEP key length and authentication rows, a
// mode of 2 adds the WPA and cipher rows, and any other mode adds neither. A channel of 0 shows as
// "auto".
QString SettingsText(const TFoundDevice& device, const TDeviceConfig& config, bool showKeys)
{
    const DeviceRecord& r = device.Record;
    const IpConfig& ip = config.Ip;
    const WlConfig& wl = config.Wl;
    QList<QStringList> rows{
        {"Name:", NameOf(r)},
        {"MAC:", MacOf(r)},
        {"Heard at:", QStringLiteral("%1 on %2 (%3)").arg(IpToText(r.DeviceIp), device.Adapter, IpToText(r.LocalIp))},
        {"Mode:", CliWords::Mode.Word(config.Mode)},
        {"IP address:", QStringLiteral("%1 (%2)").arg(IpToText(ip.LAN_IP), ip.IP_MODE ? "dhcp" : "static")},
        {"Subnet mask:", IpToText(ip.LAN_NETMASK)},
        {"Gateway:", GatewayShown(ip.LAN_GATEWAY)},
        {"SSID:", FieldQText(wl.WL_SSID)},
        {"Channel:", wl.WL_STD_CH ? QString::number(wl.WL_STD_CH) : QStringLiteral("auto")},
        {"Security:", CliWords::Security.Word(wl.WL_SECURITY_MODE)},
    };
    if (wl.WL_SECURITY_MODE == 1) {
        rows << QStringList{"WEP key length:", wl.WL_WEPKEY_LEN == 1 ? "128 bit" : "64 bit"};
        rows << QStringList{"WEP auth:", CliWords::WepAuth.Word(wl.WL_AUTH_MODE)};
    } else if (wl.WL_SECURITY_MODE == 2) {
        rows << QStringList{"WPA:", CliWords::Wpa.Word(wl.WL_WPA_MODE)};
        rows << QStringList{"Cipher:", CliWords::Cipher.Word(wl.WL_WPA_CIPHER)};
    }
    // The PIN is padded with zeros to eight decimal digits, so 1234 shows as "00001234". It
    // appears only when showKeys is set.
    if (showKeys)
        rows << QStringList{"WPS PIN:", QStringLiteral("%1").arg(wl.WL_WPS_PIN, 8, 10, QLatin1Char('0'))};
    return Columns(rows);
}

// Gives one flat object holding the device's identity and its settings, with no nesting.
QJsonObject ShowJson(const TFoundDevice& device, const TDeviceConfig& config, bool showKeys)
{
    QJsonObject doc = DeviceJson(device);
    const QJsonObject settings = SettingsJson(config, showKeys);
    // insert replaces an existing key, so on a clash the settings value wins over the discovery
    // value.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        doc.insert(it.key(), it.value());
    return doc;
}
