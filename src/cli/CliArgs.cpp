/*
 * Turns the words after the program's name into a TCliRequest. ParseCliArgs takes the first word
 * as the command and finds its row in kCommands. It then either answers help, or has ReadWords
 * sort the remaining words into options and positionals against that row's option list.
 * ReadCommand then reads those into the request by command. Every usage mistake is thrown by
 * TGiven::Fail as a TUsageError naming the command, and is caught only in ParseCliArgs, which
 * leaves the result at Usage with that one line. CliCommandName looks the same table up the other
 * way round.
 */
#include "CliArgs.h"
#include "CliHelp.h"
#include "CliValues.h"
#include "ConfigTypes.h"

#include <QMap>

namespace {
// One option a command accepts. TakesValue decides whether ReadWords consumes "=value" or the next
// word for it, or refuses any value.
struct TOptionDef {
    const char* Name; // without the dashes
    bool TakesValue;
};

// One row of kCommands. Options is the complete list of options the command accepts; anything else
// is refused as unknown before its meaning is read.
struct TCommandDef {
    const char* Name;
    TCliCommand Command;
    std::initializer_list<TOptionDef> Options;
};

// Shared by several rows, so each command lists the common switches by one name.
constexpr TOptionDef Json{"json", false};
constexpr TOptionDef All{"all", false};
constexpr TOptionDef PasswordFile{"password-file", true};
// The wireless options shared by set-wireless and join; key-stdin is a switch, the rest take a
// value. The macro is undefined right after the table.
#define KVA_WIRELESS_OPTIONS                                                                                         \
    {"ssid", true}, {"wireless-mode", true}, {"security", true}, {"key-stdin", false}, {"key-file", true},            \
        {"wep-auth", true}, {"wpa", true}, {"cipher", true}

// Searched in order by FindCommand and CliCommandName, so each name and each TCliCommand appears
// once. An option missing from a row cannot reach ReadCommand for that command: wps, for example,
// rejects --json and --all as unknown options.
const TCommandDef kCommands[] = {
    {"discover", TCliCommand::Discover, {{"wait", true}, Json}},
    {"show", TCliCommand::Show, {Json, {"show-keys", false}, PasswordFile}},
    {"set-mode", TCliCommand::SetMode, {All, PasswordFile}},
    {"set-ip", TCliCommand::SetIp, {All, PasswordFile}},
    {"set-wireless", TCliCommand::SetWireless, {All, PasswordFile, KVA_WIRELESS_OPTIONS}},
    {"survey", TCliCommand::Survey, {Json, PasswordFile}},
    {"join", TCliCommand::Join, {All, PasswordFile, KVA_WIRELESS_OPTIONS}},
    {"wps", TCliCommand::Wps, {{"ssid", true}, PasswordFile}},
    {"apply", TCliCommand::Apply, {All, PasswordFile}},
};
#undef KVA_WIRELESS_OPTIONS

// Thrown only by TGiven::Fail and caught only in ParseCliArgs.
class TUsageError {
public:
    // The finished one-line message for standard error.
    QString Text;
};

// What the command line held for one command, before its meaning is read.
struct TGiven {
    // Set by ReadWords before its first word, since Fail dereferences it.
    const TCommandDef* Def = nullptr;
    // Has tells a given option from an absent one even when its value is empty, as with "--ssid=".
    // Emptiness is therefore checked separately where it matters.
    QMap<QString, QString> Options; // name -> value ("" for a switch)
    QStringList Positional;

    bool Has(const char* name) const { return Options.contains(QLatin1String(name)); }
    QString Value(const char* name) const { return Options.value(QLatin1String(name)); }

    // Example: "--wait" twice on discover gives "<program> discover: --wait given twice (see
    // <program> discover --help)".
    [[noreturn]] void Fail(const QString& what) const
    {
        throw TUsageError{QStringLiteral("%1 %2: %3 (see %1 %2 --help)")
                              .arg(QLatin1String(CliProgram), QLatin1String(Def->Name), what)};
    }
    // Absent gives nullopt, so the caller can tell "not given" from any code. A word outside the
    // choice fails with the accepted words listed. For --security the codes used later are 0 none,
    // 1 wep, 2 wpa-psk.
    std::optional<int> Choice(const TCliChoice& choice, const char* option) const
    {
        if (!Has(option))
            return std::nullopt;
        const std::optional<int> code = choice.Code(Value(option));
        if (!code)
            Fail(QStringLiteral("--%1 takes %2, not \"%3\"").arg(QLatin1String(option), choice.Words(), Value(option)));
        return code;
    }
    // The device, or --all where the command allows it; `rest` positionals follow.
    void TakeDevice(TCliRequest& request, int restMin, int restMax, const QString& restName) const;
};

// Linear scan; nullptr means the command does not take the option. TakeDevice also uses it to see
// whether --all is allowed.
const TOptionDef* FindOption(const TCommandDef& def, const QString& name)
{
    for (const TOptionDef& option : def.Options)
        if (name == QLatin1String(option.Name))
            return &option;
    return nullptr;
}

// Positional 0 is the device unless --all was given, in which case every positional is a further
// word. Example: "set-ip --all dhcp" has first 0 and rest 1. "set-ip dev dhcp" has first 1 and
// rest 1. "show dev extra" has rest 1 above restMax 0, so it fails quoting "extra".
void TGiven::TakeDevice(TCliRequest& request, int restMin, int restMax, const QString& restName) const
{
    // Affects only the wording of the message. Has("all") can only be true where the row lists
    // --all, since ReadWords refuses it elsewhere.
    const bool allowsAll = FindOption(*Def, QStringLiteral("all"));
    request.All = Has("all");
    if (!request.All && Positional.isEmpty())
        Fail(allowsAll ? QStringLiteral("name a DEVICE (its MAC or its name) or give --all")
                       : QStringLiteral("name a DEVICE (its MAC or its name)"));
    const int first = request.All ? 0 : 1;
    const qsizetype rest = Positional.size() - first;
    // Tested before the general count, so that a device named alongside --all is reported as that
    // rather than as a surplus word.
    if (request.All && rest > restMax)
        Fail(QStringLiteral("give either a DEVICE or --all"));
    // restName is empty only for commands taking no further word, and then the first surplus word,
    // at first + restMax, is quoted.
    if (rest < restMin || rest > restMax)
        Fail(restName.isEmpty() ? QStringLiteral("unexpected \"%1\"").arg(Positional.value(first + restMax))
                                : QStringLiteral("expected %1").arg(restName));
    // With --all, Device stays empty.
    if (!request.All)
        request.Device = Positional.first();
}

const TCommandDef* FindCommand(const QString& name)
{
    for (const TCommandDef& def : kCommands)
        if (name == QLatin1String(def.Name))
            return &def;
    return nullptr;
}

// Options anywhere after the command, "--name value" or "--name=value";
// after "--" everything is positional.
TGiven ReadWords(const TCommandDef& def, const QStringList& words)
{
    // Def is set first because any Fail in the loop needs the command's name.
    TGiven given;
    given.Def = &def;
    bool optionsEnded = false;
    for (qsizetype n = 0; n < words.size(); ++n) {
        const QString& word = words[n];
        // A lone "-" is a positional, so apply can take "-" for standard input. After "--", words
        // starting with a dash are positionals too.
        if (optionsEnded || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            given.Positional << word;
            continue;
        }
        // Only the first "--" ends the options; a later one is a positional, because optionsEnded
        // is tested first.
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // There are no short options. "-h" is handled in ParseCliArgs before this runs, so any
        // other single-dash word is unknown.
        if (!word.startsWith(QLatin1String("--")))
            given.Fail(QStringLiteral("unknown option %1").arg(word));
        const qsizetype eq = word.indexOf(QLatin1Char('='));
        // Example: "--wait=5" has eq 6, so the name is mid(2, 4) "wait" and the value is "5".
        // "--json" has eq -1, so the name is everything after the dashes.
        const QString name = word.mid(2, eq < 0 ? -1 : eq - 2);
        const TOptionDef* option = FindOption(def, name);
        if (!option)
            given.Fail(QStringLiteral("unknown option --%1").arg(name));
        // A repeat is refused even with the same value.
        if (given.Options.contains(name))
            given.Fail(QStringLiteral("--%1 given twice").arg(name));
        QString value;
        // Without "=", the next word is taken whatever it looks like, so "--key-file -x" reads
        // "-x" as the file. ++n keeps that word from being read again as an argument.
        if (option->TakesValue) {
            if (eq >= 0)
                value = word.mid(eq + 1);
            else if (n + 1 < words.size())
                value = words[++n];
            else
                given.Fail(QStringLiteral("--%1 needs a value").arg(name));
        } else if (eq >= 0) {
            // A switch refuses "=" even with nothing after it, as in "--json=".
            given.Fail(QStringLiteral("--%1 takes no value").arg(name));
        }
        given.Options.insert(name, value);
    }
    return given;
}

// securityRequired is true for set-wireless only. For join, an unset security leaves the key and
// security-specific options unchecked here.
void ReadWireless(const TGiven& given, TCliRequest& request, bool securityRequired)
{
    TWirelessArgs& wl = request.Wireless;
    // An empty "--ssid=" passes this test; only presence is required here.
    if (!given.Has("ssid"))
        given.Fail(QStringLiteral("--ssid SSID is required"));
    wl.Ssid = given.Value("ssid");
    wl.WirelessMode = given.Choice(CliWords::WirelessMode, "wireless-mode");
    wl.Security = given.Choice(CliWords::Security, "security");
    if (securityRequired && !wl.Security)
        given.Fail(QStringLiteral("--security %1 is required").arg(CliWords::Security.Words()));
    if (given.Has("key-stdin") && given.Has("key-file"))
        given.Fail(QStringLiteral("give the key by --key-stdin or by --key-file, not both"));
    wl.KeyFrom = given.Has("key-stdin") ? TKeySource::Stdin
                 : given.Has("key-file") ? TKeySource::File
                                         : TKeySource::None;
    // Stays empty unless --key-file was given.
    wl.KeyFile = given.Value("key-file");
    wl.WepAuth = given.Choice(CliWords::WepAuth, "wep-auth");
    wl.Wpa = given.Choice(CliWords::Wpa, "wpa");
    wl.Cipher = given.Choice(CliWords::Cipher, "cipher");
    // Where the security is known now, options that cannot apply are mistakes.
    if (wl.Security) {
        // Example: "--security wpa-psk --wep-auth open" has Security 2 and a WepAuth, so it fails
        // at the third check. The checks run in this order, so the first mismatch found is the one
        // reported.
        if (*wl.Security == 0 && wl.KeyFrom != TKeySource::None)
            given.Fail(QStringLiteral("--security none takes no key"));
        if (*wl.Security != 0 && wl.KeyFrom == TKeySource::None)
            given.Fail(QStringLiteral("--security %1 needs its key: --key-stdin or --key-file FILE")
                           .arg(CliWords::Security.Word(*wl.Security)));
        if (*wl.Security != 1 && wl.WepAuth)
            given.Fail(QStringLiteral("--wep-auth applies to --security wep only"));
        if (*wl.Security != 2 && (wl.Wpa || wl.Cipher))
            given.Fail(QStringLiteral("--%1 applies to --security wpa-psk only")
                           .arg(QLatin1String(wl.Wpa ? "wpa" : "cipher")));
    }
}

void ReadCommand(const TGiven& given, TCliRequest& request)
{
    // Read for every command. Options a command does not list are absent, because ReadWords
    // refused them, so these stay false or empty.
    request.Json = given.Has("json");
    request.ShowKeys = given.Has("show-keys");
    request.PasswordFile = given.Value("password-file");
    // "--password-file=" is given but empty, which this refuses.
    if (given.Has("password-file") && request.PasswordFile.isEmpty())
        given.Fail(QStringLiteral("--password-file needs a file name"));
    const QStringList& pos = given.Positional;
    switch (request.Command) {
    case TCliCommand::Discover: {
        if (!pos.isEmpty())
            given.Fail(QStringLiteral("unexpected \"%1\"").arg(pos.first()));
        if (given.Has("wait")) {
            bool ok = false;
            // toInt fails on "5s" or an empty value, and ok then stays false. Without --wait,
            // WaitSeconds keeps its default.
            request.WaitSeconds = given.Value("wait").toInt(&ok);
            if (!ok || request.WaitSeconds < 1 || request.WaitSeconds > 600)
                given.Fail(QStringLiteral("--wait takes whole seconds from 1 to 600"));
        }
        break;
    }
    // One device and nothing else; these rows offer no --all.
    case TCliCommand::Show:
    case TCliCommand::Survey:
        given.TakeDevice(request, 0, 0, QString());
        break;
    case TCliCommand::SetMode: {
        given.TakeDevice(request, 1, 1, QStringLiteral("the mode: %1").arg(CliWords::Mode.Words()));
        // TakeDevice has ensured exactly one word after the device, so the last positional is the
        // mode both with and without --all.
        const std::optional<int> mode = CliWords::Mode.Code(pos.last());
        if (!mode)
            given.Fail(QStringLiteral("the mode is %1, not \"%2\"").arg(CliWords::Mode.Words(), pos.last()));
        request.Mode = *mode;
        break;
    }
    case TCliCommand::SetIp: {
        const QString form = QStringLiteral("\"dhcp\" or \"static ADDRESS MASK GATEWAY\"");
        given.TakeDevice(request, 1, 4, form);
        const QStringList rest = pos.mid(request.All ? 0 : 1);
        TIpArgs& ip = request.Ip;
        ip.Dhcp = rest.first() == QLatin1String("dhcp");
        const bool fixed = rest.first() == QLatin1String("static");
        if ((ip.Dhcp && rest.size() != 1) || (fixed && rest.size() != 4) || (!ip.Dhcp && !fixed))
            given.Fail(QStringLiteral("expected %1").arg(form));
        if (fixed && request.All)
            given.Fail(QStringLiteral("a static address cannot go to every device"));
        // Kept as typed; their meaning is checked outside this parser.
        if (fixed) {
            ip.Address = rest[1];
            ip.Mask = rest[2];
            ip.Gateway = rest[3];
        }
        break;
    }
    case TCliCommand::SetWireless:
    case TCliCommand::Join:
        given.TakeDevice(request, 0, 0, QString());
        ReadWireless(given, request, request.Command == TCliCommand::SetWireless);
        break;
    case TCliCommand::Wps: {
        // The wps row has no --all, so All is false and pos[1] exists. An optional third word is
        // the PIN.
        given.TakeDevice(request, 1, 2, QStringLiteral("\"pbc\" or \"pin [PIN]\""));
        const QString method = pos[1];
        request.PushButton = method == QLatin1String("pbc");
        if (!request.PushButton && method != QLatin1String("pin"))
            given.Fail(QStringLiteral("expected \"pbc\" or \"pin [PIN]\", not \"%1\"").arg(method));
        if (request.PushButton && (pos.size() > 2 || given.Has("ssid")))
            given.Fail(QStringLiteral("the push button takes no PIN and no --ssid"));
        // value(2) gives an empty Pin when no PIN was typed.
        request.Pin = pos.value(2);
        request.Wireless.Ssid = given.Value("ssid");
        if (given.Has("ssid") && request.Wireless.Ssid.isEmpty())
            given.Fail(QStringLiteral("--ssid needs the access point's SSID"));
        break;
    }
    // The file is the one word after the device, or the only word with --all; "-" is kept as
    // typed.
    case TCliCommand::Apply:
        given.TakeDevice(request, 1, 1, QStringLiteral("the settings FILE"));
        request.File = pos.last();
        break;
    // No row maps to None, so ParseCliArgs never reaches this.
    case TCliCommand::None:
        break;
    }
}
}

// Gives an empty string for None, which has no row.
QString CliCommandName(TCliCommand command)
{
    for (const TCommandDef& def : kCommands)
        if (def.Command == command)
            return QString::fromLatin1(def.Name);
    return QString();
}

TCliParse ParseCliArgs(const QStringList& args)
{
    TCliParse parse;
    const QString first = args.value(0);
    // Only the first word is checked for program help here; "--help" after a command gets that
    // command's help below.
    if (args.isEmpty() || first == QLatin1String("-h") || first == QLatin1String("--help")) {
        parse.Result = args.isEmpty() ? TCliParse::Usage : TCliParse::Help;
        parse.Text = args.isEmpty() ? QStringLiteral("%1: name a command (see %1 --help)").arg(QLatin1String(CliProgram))
                                    : ProgramHelp();
        return parse;
    }
    const TCommandDef* def = FindCommand(first);
    // Result keeps its default, Usage.
    if (!def) {
        parse.Text = QStringLiteral("%1: unknown command \"%2\" (see %1 --help)").arg(QLatin1String(CliProgram), first);
        return parse;
    }
    parse.Request.Command = def->Command;
    try {
        const QStringList words = args.mid(1);
        // indexOf gives -1 when there is no "--", and mid(0, -1) then keeps every word. Help is
        // thus found anywhere before "--", even as an option's value.
        const QStringList beforeEnd = words.mid(0, words.indexOf(QStringLiteral("--")));
        // Tested before any word is read, so "set-ip --help bogus" still prints set-ip's help.
        if (beforeEnd.contains(QStringLiteral("-h")) || beforeEnd.contains(QStringLiteral("--help"))) {
            parse.Result = TCliParse::Help;
            parse.Text = CommandHelp(def->Command);
            return parse;
        }
        // Run is set only once the reading has thrown nothing.
        ReadCommand(ReadWords(*def, words), parse.Request);
        parse.Result = TCliParse::Run;
    } catch (const TUsageError& error) {
        parse.Text = error.Text;
    }
    return parse;
}
