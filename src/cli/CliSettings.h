#pragma once
// A device's settings as kva-setup-cli reads, prints and applies them: what
// a change sends (built as the wizard builds it, from what the device has
// now), whether the read-back shows it, and the settings document of
// `show --json` / `apply`.
#include "CliArgs.h"
#include "ConfigTypes.h"
#include <QJsonObject>
#include <optional>

struct TDeviceConfig {
    int32_t Mode = 0;
    IpConfig Ip;
    WlConfig Wl;
};

// set-ip, after the input checks: the device's record with the change.
IpConfig WantedIp(const TIpArgs& args, const IpConfig& current);
// The read-back has the address kind and, for a static one, its numbers.
bool IpShown(const IpConfig& wanted, const IpConfig& readBack);

// set-wireless and join, after the input checks: the device's record with
// the change. ap: the surveyed access point being joined (client mode).
WlConfig WantedWl(const TWirelessArgs& args, int security, const QString& key, const TDeviceConfig& current,
                  const SurveyEntry* ap);
// What the device reads back of it (never the key, nor the wireless mode)
// is as sent.
bool WlShown(const WlConfig& wanted, const WlConfig& readBack);

// The settings part of `show --json`: mode, ip, wireless; the key as null
// (the device never reports it, nor the wireless mode: apply takes an added
// "wireless_mode", else b/g/n); with showKeys the device's own WPS PIN.
QJsonObject SettingsJson(const TDeviceConfig& config, bool showKeys);

// What `apply` takes from a settings document; absent parts stay as they are.
struct TApplySettings {
    std::optional<int> Mode;
    std::optional<TIpArgs> Ip;
    std::optional<TWirelessArgs> Wireless; // Security always set
    QString Key;
};
// The document's form; its values are checked as the command line's are.
// error: one line, "" when read.
TApplySettings ReadSettingsJson(const QByteArray& json, QString& error);
