/*
 * Checks command-line and file values with the wizard's shared rules, and reads the secrets. Each
 * check turns the MessageRef the rule functions give into its default English text through Text,
 * so an empty string means the value is accepted. IpRefusal may rewrite the address before
 * checking, so the caller sends the checked form. ReadSecret is the one reader behind the password
 * file, the key file and standard input, and it keeps only the first line.
 */
#include "CliInput.h"
#include "DeviceDefaults.h"
#include "InputChecks.h"
#include "NetAdapters.h"

#include <QFile>
#include <cstdio>

namespace {
// A password or key is one short line; more than this is not one.
constexpr qint64 MaxSecretBytes = 4096;

// A null refusal becomes the empty string that callers treat as accepted.
QString Text(const MessageRef* refusal) { return refusal ? QString::fromUtf8(refusal->Default) : QString(); }
}

// The format is checked for the address, then the mask, then the gateway; the first failure is
// returned. The address is written back only when the last-number rule changed it. Each local
// address is then checked in turn, and an empty list becomes one empty local so the subnet rules
// still run once.
QString IpRefusal(TIpArgs& ip, const QStringList& localAddresses)
{
    // What the address boxes would never hold is refused with the box's message.
    if (!FitsAddressBoxes(ip.Address))
        return Text(&MsgBadIp);
    if (!FitsAddressBoxes(ip.Mask))
        return Text(&MsgBadMask);
    if (!FitsAddressBoxes(ip.Gateway))
        return Text(&MsgBadGateway);
    // As on the page: only a final 255 rewrites what was typed.
    const QString typed = AddressBoxes::FromText(ip.Address).Text();
    if (const QString ruled = WithLastNumberRule(typed); ruled != typed)
        ip.Address = ruled;
    const AddressBoxes address = AddressBoxes::FromText(ip.Address);
    const AddressBoxes mask = AddressBoxes::FromText(ip.Mask);
    const AddressBoxes gateway = AddressBoxes::FromText(ip.Gateway);
    const QStringList locals = localAddresses.isEmpty() ? QStringList{QString()} : localAddresses;
    for (const QString& local : locals)
        if (const MessageRef* refusal = AddressRefusal(address, mask, gateway, local))
            return Text(refusal);
    return QString();
}

// Thirteen characters or WepHex128Digits digits give 1; any other length gives 0, including
// lengths the WEP check will refuse.
int WepKeyLengthCode(const QString& key) { return key.size() == 13 || key.size() == WepHex128Digits ? 1 : 0; }

// The SSID is checked first. A security code other than 0 or 1 is checked as a WPA passphrase. For
// WEP, the length code picks which hex digit count the key check expects.
QString WirelessRefusal(const TWirelessArgs& wl, int security, const QString& key)
{
    if (const QString refusal = SsidRefusalText(wl.Ssid); !refusal.isEmpty())
        return refusal;
    switch (security) {
    case 0:
        return key.isEmpty() ? QString() : QStringLiteral("Security none takes no key.");
    case 1:
        return Text(WepKeyRefusal(key, WepKeyLengthCode(key) ? WepHex128Digits : WepHex64Digits));
    default:
        return Text(PassphraseRefusal(key));
    }
}

QString SsidRefusalText(const QString& ssid) { return Text(SsidRefusal(ssid)); }

// Eight digits, as the WPS page's Connect asks: the device is sent eight.
QString PinRefusal(const QString& pin) { return pin.size() == 8 && IsWpsPin(pin) ? QString() : Text(&MsgPinCode); }

// Returns only the first line, with a trailing CR removed. Input without a newline is taken whole.
// Empty input gives an empty Text and no Error. The Error names `what`, never the contents.
TSecret ReadSecret(QIODevice& device, const QString& what)
{
    TSecret secret;
    const QByteArray bytes = device.read(MaxSecretBytes + 1);
    if (bytes.size() > MaxSecretBytes) {
        secret.Error = QStringLiteral("%1 holds more than one short line").arg(what);
        return secret;
    }
    const qsizetype end = bytes.indexOf('\n');
    QByteArray line = end < 0 ? bytes : bytes.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    secret.Text = QString::fromUtf8(line);
    return secret;
}

TSecret ReadSecretFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QString(), QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    return ReadSecret(file, path);
}

TSecret DevicePassword(const QString& passwordFile)
{
    if (!passwordFile.isEmpty())
        return ReadSecretFile(passwordFile);
    // A variable that is set but empty still wins over the factory password.
    if (qEnvironmentVariableIsSet("KVA_PASSWORD"))
        return {qEnvironmentVariable("KVA_PASSWORD"), QString()};
    return {QString::fromLatin1(FactoryPassword.data(), qsizetype(FactoryPassword.size())), QString()};
}

TSecret ReadKey(const TWirelessArgs& wl)
{
    // None gives an empty TSecret: no text and no error.
    switch (wl.KeyFrom) {
    case TKeySource::File:
        return ReadSecretFile(wl.KeyFile);
    case TKeySource::Stdin: {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return {QString(), QStringLiteral("cannot read standard input")};
        return ReadSecret(in, QStringLiteral("standard input"));
    }
    case TKeySource::None:
        break;
    }
    return {};
}

QStringList LocalAddresses()
{
    QStringList addresses;
    // Every address of every adapter, in the order ListNetAdapters gives them.
    for (const TNetAdapter& adapter : ListNetAdapters())
        for (const TNetAddress& address : adapter.Addresses)
            addresses << address.Ip;
    return addresses;
}
