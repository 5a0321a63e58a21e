/*
 * Builds the help texts from fixed raw-string pieces. ProgramHelp gives the whole program's help,
 * and CommandHelp gives one command's, appending the shared paragraphs that apply to it. Text
 * joins the pieces in the order given. Each shared piece starts with a newline and ends with one,
 * so consecutive pieces are separated by a blank line. The exception is kAllStatus, which starts
 * on the line right after kExitStatus.
 */
#include "CliHelp.h"
#include "CliArgs.h"

namespace {
// Said once, shown under every command that talks to a device.
const char kPassword[] = R"(
The device password comes from the environment variable KVA_PASSWORD or from
--password-file FILE (its first line), else the factory password; never from
the command line, where every user of the machine could read it.
)";

// The numbers match TOutcome's values, which are the process's exit status; a change to either
// must be made in both.
const char kExitStatus[] = R"(
Exit status: 0 done; 1 bad usage or input (nothing changed); 2 device not
found; 3 wrong password; 4 the device did not answer; 5 the device refused
the change.
)";

// Appended only under commands whose kCommands row takes --all: set-mode, set-ip, set-wireless,
// join and apply. Show, survey and wps leave it out.
const char kAllStatus[] = R"(With --all: one result line per device and the worst status of all.
)";

// Shown under every command that names a device, which is each command but discover.
const char kDevice[] = R"(
DEVICE is a MAC address as discover prints it (02:4B:56:41:10:01), or the
device's name when no other device that answers has the same name.
)";

// Shared by set-wireless and join, whose options come from the same list in kCommands. Each
// command adds its own --all line after this piece. The choice words listed here must agree with
// the words CliWords accepts.
const char kWirelessOptions[] = R"(
  --ssid SSID               the network's name, at most 32 bytes
  --wireless-mode bgn|bg|n  802.11 b/g/n mixed (default), b/g mixed, n only
  --security none|wep|wpa-psk
  --key-stdin               read the key from standard input (one line)
  --key-file FILE           read the key from the first line of FILE
  --wep-auth open|shared|auto
  --wpa wpa|wpa2|any        WPA only, WPA2 only, WPA or WPA2
  --cipher tkip|aes|any     TKIP, AES, TKIP and AES; default: follows --wpa
                            (wpa: tkip, wpa2: aes, any: any)
  --password-file FILE

A WEP key is 5 or 13 characters (64 or 128 bit) or 10 or 26 hexadecimal
digits; a WPA passphrase is 8 to 63 characters, or 64 hexadecimal digits;
both printable ASCII. The key is never printed.
)";

// Pieces are read as UTF-8 and joined without separators, so the spacing lives in the pieces
// themselves.
QString Text(std::initializer_list<const char*> parts)
{
    QString text;
    for (const char* part : parts)
        text += QString::fromUtf8(part);
    return text;
}
}

// Printed for -h or --help as the first word, and by CommandHelp for None. An empty command line
// gets a one-line usage message instead.
QString ProgramHelp()
{
    return Text({R"(Usage: kva-setup-cli COMMAND [ARGUMENTS] [OPTIONS]

Sets up KVA-410BRX devices from a terminal or a script, with no display: finds
them by a UDP broadcast on every network adapter, logs in, changes their mode,
address and wireless network, lists the access points they hear and runs
Wi-Fi Protected Setup. Every change is read back from the device.

Commands:
  discover [--wait SECONDS] [--json]     the devices that answer
  show DEVICE [--json] [--show-keys]     a device's settings
  set-mode DEVICE|--all ap|client        access point or AP Client
  set-ip DEVICE|--all dhcp               an automatic address
  set-ip DEVICE|--all static ADDRESS MASK GATEWAY
  set-wireless DEVICE|--all --ssid SSID --security none|wep|wpa-psk [...]
                                         the access point's own network
  survey DEVICE [--json]                 the access points the device hears
  join DEVICE|--all --ssid SSID [--security ...]
                                         AP Client: the network to join
  wps DEVICE pbc                         Wi-Fi Protected Setup, push button
  wps DEVICE pin [PIN]                   ... by PIN
  apply DEVICE|--all FILE                the settings `show --json` printed

--all instead of DEVICE: every device that answers discovery.
)",
                 kDevice, kPassword, kExitStatus, kAllStatus, R"(
kva-setup-cli COMMAND --help describes one command; man kva-setup-cli has
examples.
)"});
}

// Returns in every case but None, which falls through to the program's help.
QString CommandHelp(TCliCommand command)
{
    switch (command) {
    // Discover uses none of the shared pieces: it names no device, needs no password, and states
    // its own exit status. Its range 1 to 600 and its default of 4 restate ReadCommand's check and
    // TCliRequest's default.
    case TCliCommand::Discover:
        return Text({R"(Usage: kva-setup-cli discover [--wait SECONDS] [--json]

Broadcasts a search on every network adapter and lists each device that
answers within the wait: MAC, name, the device's address and the adapter it
was heard on. The device may sit on another subnet than the PC.

  --wait SECONDS   how long to listen, 1 to 600 (default 4)
  --json           one JSON list of {mac, name, address, adapter,
                   adapter_address} on standard output

Exit status: 0, also when no device answered (the list is empty).
)"});
    // Show takes no --all, so kAllStatus is left out.
    case TCliCommand::Show:
        return Text({R"(Usage: kva-setup-cli show DEVICE [--json] [--show-keys]

Logs in and prints the device's settings: mode, address (automatic or
static), SSID, channel and security. The device never reports its WEP key or
passphrase, nor its wireless mode.

  --json             one JSON document on standard output; `apply` takes it
                     back (add the "key" to copy a secured network)
  --show-keys        also the device's own WPS PIN
  --password-file FILE
)",
                     kDevice, kPassword, kExitStatus});
    case TCliCommand::SetMode:
        return Text({R"(Usage: kva-setup-cli set-mode DEVICE|--all ap|client

Switches the device to access-point mode (ap) or to AP Client mode (client),
in which it gives a wired appliance a wireless link. Nothing is sent when the
device is in that mode already.

  --all                every device that answers
  --password-file FILE
)",
                     kDevice, kPassword, kExitStatus, kAllStatus});
    // The two usage lines match ReadCommand's two forms, and "dhcp only" for --all matches its
    // refusal of a static address with --all.
    case TCliCommand::SetIp:
        return Text({R"(Usage: kva-setup-cli set-ip DEVICE|--all dhcp
       kva-setup-cli set-ip DEVICE|--all static ADDRESS MASK GATEWAY

Gives the device an automatic address (dhcp) or a static one. A static
address must be a usable host of its subnet and not this PC's own address;
the mask's bits must be contiguous; GATEWAY must be a host of the same subnet,
or "" for none. A final .255 of the address becomes .254, as in the wizard.
Nothing is sent when the device has these settings already. A static address
cannot go to more than one device (--all).

  --all                every device that answers (dhcp only)
  --password-file FILE
)",
                     kDevice, kPassword, kExitStatus, kAllStatus});
    // Security is required here, as ReadWireless is told for set-wireless, while join's help
    // leaves it optional.
    case TCliCommand::SetWireless:
        return Text({R"(Usage: kva-setup-cli set-wireless DEVICE|--all --ssid SSID
           --security none|wep|wpa-psk [--key-stdin | --key-file FILE]
           [--wireless-mode MODE] [--wep-auth ...] [--wpa ...] [--cipher ...]

Sets the wireless network of a device in access-point mode. The channel is
always automatic. Left out, --wep-auth and --wpa keep what the device has now
(auto and any when it has none).
)",
                     kWirelessOptions, R"(  --all                     every device that answers
)",
                     kDevice, kPassword, kExitStatus, kAllStatus});
    // The JSON keys listed must match what the survey output writes.
    case TCliCommand::Survey:
        return Text({R"(Usage: kva-setup-cli survey DEVICE [--json]

Lists the access points the device hears: SSID, BSSID, channel, signal in
percent, security and whether they offer Wi-Fi Protected Setup.

  --json             one JSON list of {ssid, bssid, channel, signal, security,
                     encryption, authentication, wps}
  --password-file FILE
)",
                     kDevice, kPassword, kExitStatus});
    // Describes the behaviour for an unset --security, which ReadWireless leaves open for join.
    case TCliCommand::Join:
        return Text({R"(Usage: kva-setup-cli join DEVICE|--all --ssid SSID
           [--security none|wep|wpa-psk] [--key-stdin | --key-file FILE]
           [--wireless-mode MODE] [--wep-auth ...] [--wpa ...] [--cipher ...]

AP Client mode: the network the device joins. The device first surveys the
access points it hears; left out, --security and --wpa follow what the
access point with that SSID uses (as the wizard proposes), --wep-auth is
open. An SSID the device does not hear needs --security.
)",
                     kWirelessOptions, R"(  --all                     every device that answers
)",
                     kDevice, kPassword, kExitStatus, kAllStatus});
    // Two usage lines: pbc takes neither a PIN nor --ssid, which ReadCommand refuses. The PIN form
    // takes an optional PIN.
    case TCliCommand::Wps:
        return Text({R"(Usage: kva-setup-cli wps DEVICE pbc
       kva-setup-cli wps DEVICE pin [PIN] [--ssid SSID]

Runs Wi-Fi Protected Setup and waits for its end (up to three minutes;
progress on standard error when that is a terminal).
  pbc        push button: press the WPS button of the other party too
  pin PIN    access-point mode: the 8-digit PIN of the wireless adapter that
             joins (its last digit is a check digit)
  pin        AP Client mode: prints the device's own PIN, to be entered at
             the access point, and joins the access point named by --ssid
             (default: the SSID the device is set to join)
  --password-file FILE
)",
                     kDevice, kPassword, kExitStatus});
    // The "-" for standard input reaches the file field because ReadWords keeps a lone "-" as a
    // positional.
    case TCliCommand::Apply:
        return Text({R"(Usage: kva-setup-cli apply DEVICE|--all FILE

Gives the device the settings of FILE, a JSON document as `show --json`
prints it: mode, address and wireless network, each only where it differs,
each read back. The device never reports its key: for WEP or WPA-PSK, FILE
needs "key" filled in. Nor does it report its wireless mode: b/g/n unless
FILE adds "wireless_mode" (bgn, bg or n). "-" reads FILE from standard input.
A static address cannot go to more than one device.

  --all                every device that answers
  --password-file FILE
)",
                     kDevice, kPassword, kExitStatus, kAllStatus});
    case TCliCommand::None:
        break;
    }
    // Reached only for None.
    return ProgramHelp();
}
