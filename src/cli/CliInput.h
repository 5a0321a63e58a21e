#pragma once
// Every value of the command line or of a settings file, checked by the
// wizard's own rules before anything goes to the device. A refusal is the
// page's English message; "" means the value is fine. Secrets (password,
// keys) are read here and never appear in a message.
#include "CliArgs.h"
#include <QIODevice>
#include <QString>
#include <QStringList>

// set-ip static. Applies the last-number rule to ip.Address first (so the
// caller sends what was checked) and checks it against each of this PC's
// addresses.
QString IpRefusal(TIpArgs& ip, const QStringList& localAddresses);
// The network, its security (0 none, 1 WEP, 2 WPA-PSK) and its key.
QString WirelessRefusal(const TWirelessArgs& wl, int security, const QString& key);
// wps pin PIN, access-point mode.
QString PinRefusal(const QString& pin);
// A network's name alone (join before the survey, wps pin --ssid).
QString SsidRefusalText(const QString& ssid);

// The key length code a WEP key of this length takes: 1 (128 bit) for 13
// characters or 26 digits, else 0 (64 bit).
int WepKeyLengthCode(const QString& key);

struct TSecret {
    QString Text;
    QString Error; // why it could not be read; never the secret itself
};
// The first line of what the device holds (a file, standard input), at
// most a few kilobytes of it.
TSecret ReadSecret(QIODevice& device, const QString& what);
TSecret ReadSecretFile(const QString& path);
// --password-file, else KVA_PASSWORD, else the factory password.
TSecret DevicePassword(const QString& passwordFile);
// The key of set-wireless and join, from where the command line says.
TSecret ReadKey(const TWirelessArgs& wl);
// Every IPv4 address of this PC's adapters.
QStringList LocalAddresses();
