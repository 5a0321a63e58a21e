#pragma once
// The command line of kva-setup-cli: which command, which device, and the
// options as given. Only the form is checked here; what the values mean for
// the device (address rules, key lengths, ...) is CliInput's job.
#include <QString>
#include <QStringList>
#include <optional>

enum class TCliCommand { None, Discover, Show, SetMode, SetIp, SetWireless, Survey, Join, Wps, Apply };

enum class TKeySource { None, Stdin, File };

// set-wireless and join: what to send; unset options take what the wizard
// would leave them at.
struct TWirelessArgs {
    QString Ssid;
    std::optional<int> WirelessMode;
    std::optional<int> Security;
    TKeySource KeyFrom = TKeySource::None;
    QString KeyFile;
    std::optional<int> WepAuth;
    std::optional<int> Wpa;
    std::optional<int> Cipher;
};

// set-ip: automatic, or a static address as typed.
struct TIpArgs {
    bool Dhcp = false;
    QString Address;
    QString Mask;
    QString Gateway; // "" = none
};

struct TCliRequest {
    TCliCommand Command = TCliCommand::None;
    QString Device; // a MAC or a unique name; empty with All
    bool All = false;
    bool Json = false;
    bool ShowKeys = false;
    int WaitSeconds = 4; // discover
    QString PasswordFile;
    int Mode = 0; // set-mode: DEVICE_AP or DEVICE_WBRIDGE
    TIpArgs Ip;
    TWirelessArgs Wireless; // set-wireless, join; wps pin: Ssid
    bool PushButton = false; // wps pbc, else pin
    QString Pin;             // wps pin PIN (access-point mode)
    QString File;            // apply
};

struct TCliParse {
    enum Outcome { Run, Help, Usage };
    Outcome Result = Usage;
    TCliRequest Request;
    QString Text; // Help: the text for standard output; Usage: one line for standard error
};

// args: the command line without the program's name.
TCliParse ParseCliArgs(const QStringList& args);
// "set-ip", as typed.
QString CliCommandName(TCliCommand command);

inline constexpr char CliProgram[] = "kva-setup-cli";
