/*
 * Parses the simulator's command line and optional settings files into SimOptions, builds the list
 * of played devices, derives the WPS event sequence and writes a device's configuration back in
 * settings-file form. Options are looked up by name in two static tables: DeviceOptions setters
 * change a DeviceDraft, and RunOptions setters change a RunDraft holding the run-wide options and
 * the template device. ParseSimOptions collects name/value pairs first, applies settings files
 * next and the command line last, so later assignments win. BuildDevices then copies the template
 * once per device or per [device] section, and DeviceStateLines emits names that DeviceOptions
 * accepts, so a state file reads back as a settings file.
 */
#include "SimOptions.h"
#include "WpsStatus.h"
#include "AddressText.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

namespace {

std::string_view Trim(std::string_view text)
{
    // An all-blank text gives an empty view. Otherwise the result is a view into the same buffer
    // and lives only as long as that text.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// This always yields at least one part: "" gives one empty part, "a,,b" gives "a", "" and "b", and
// a trailing separator adds an empty last part.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text = text.substr(at + 1);
    }
}

std::optional<long long> ParseNumber(std::string_view text, long long min, long long max, int base = 10)
{
    long long value = 0;
    // from_chars takes a leading minus but no plus sign or spaces. The end check refuses trailing
    // text such as "12x", and a value too large for long long reports an error instead of
    // wrapping. Base 16 serves the byte pairs of --ap-raw.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// A word from a fixed list, or its number.
std::optional<int> ParseChoice(std::string_view text, std::initializer_list<std::pair<std::string_view, int>> words)
{
    // The match is exact and case-sensitive, so a numeric form is accepted only where the list
    // names it.
    for (const auto& [word, value] : words) {
        if (text == word)
            return value;
    }
    return std::nullopt;
}

std::optional<bool> ParseFlag(std::string_view text)
{
    // The empty string counts as true, so a switch given without a value, as on the command line
    // or as a bare name in a settings file, turns on.
    const auto value = ParseChoice(text, {{"", 1}, {"1", 1}, {"yes", 1}, {"true", 1}, {"0", 0}, {"no", 0}, {"false", 0}});
    if (!value)
        return std::nullopt;
    return *value != 0;
}

// ---- device options ----

struct DeviceDraft {
    // The draft starts from factory defaults, so each option changes only what it names.
    DeviceSettings Settings = DefaultDeviceSettings();
    bool AccessPointsGiven = false; // the first --ap replaces the defaults
};

using DeviceSetter = std::function<bool(DeviceDraft&, std::string_view)>;

// store writes the parsed number into one DeviceSettings field. A value outside 0 to max leaves
// the draft unchanged and returns false.
DeviceSetter ByteSetter(std::function<void(DeviceSettings&, uint8_t)> store, int max)
{
    return [store, max](DeviceDraft& d, std::string_view v) {
        const auto n = ParseNumber(v, 0, max);
        if (n)
            store(d.Settings, uint8_t(*n));
        return n.has_value();
    };
}

template <std::size_t N>
DeviceSetter TextSetter(char (WlConfig::*field)[N], bool station)
{
    return [field, station](DeviceDraft& d, std::string_view v) {
        // N includes one byte beyond the text, so an N-byte array takes at most N-1 characters.
        // Longer text is refused rather than cut.
        if (v.size() > N - 1)
            return false;
        // station selects the client-side wireless settings, otherwise the access-point side.
        WlConfig& wl = station ? d.Settings.StationWl : d.Settings.ApWl;
        CopyText(wl.*field, v);
        return true;
    };
}

DeviceSetter AddressSetter(uint32_t IpConfig::*field)
{
    return [field](DeviceDraft& d, std::string_view v) {
        const auto address = ParseIpv4(v);
        if (address)
            d.Settings.Ip.*field = *address;
        return address.has_value();
    };
}

// A number of the access-point or the client-side wireless settings.
template <typename T>
DeviceSetter WlNumberSetter(T WlConfig::*field, int max, bool station)
{
    return [field, max, station](DeviceDraft& d, std::string_view v) {
        // T is the field's own type, and the parsed number is converted only after the range check
        // has passed.
        const auto n = ParseNumber(v, 0, max);
        WlConfig& wl = station ? d.Settings.StationWl : d.Settings.ApWl;
        if (n)
            wl.*field = T(*n);
        return n.has_value();
    };
}

std::optional<int> ParseSecurity(std::string_view v)
{
    return ParseChoice(v, {{"none", 0}, {"0", 0}, {"wep", 1}, {"1", 1}, {"wpa", 2}, {"2", 2}});
}

DeviceSetter SecuritySetter(bool station)
{
    return [station](DeviceDraft& d, std::string_view v) {
        const auto mode = ParseSecurity(v);
        if (mode)
            (station ? d.Settings.StationWl : d.Settings.ApWl).WL_SECURITY_MODE = *mode;
        return mode.has_value();
    };
}

bool SetChannels(DeviceDraft& d, std::string_view v)
{
    // Each item is trimmed, so "1, 6, 11" works. A bad item or a 256th channel refuses the whole
    // list and keeps the previous channels. An empty value fails because Split yields one empty
    // item.
    std::vector<uint8_t> channels;
    for (std::string_view part : Split(v, ',')) {
        const auto channel = ParseNumber(Trim(part), 1, 255);
        if (!channel || channels.size() == 255)
            return false;
        channels.push_back(uint8_t(*channel));
    }
    d.Settings.Channels = channels;
    return true;
}

// The first access point given replaces the default ones.
void TakeOverAccessPoints(DeviceDraft& d)
{
    // AccessPointsGiven stays set across --ap, --ap-raw and --aps, so later ones append to those
    // given before instead of clearing them again.
    if (!d.AccessPointsGiven) {
        d.Settings.AccessPoints.clear();
        d.Settings.WireAccessPoints.clear();
    }
    d.AccessPointsGiven = true;
}

// SSID,BSSID,SIGNAL,CHANNEL,ENC,AUTH,WPS[,HIGHLIGHT[,ICON]]
bool AddAccessPoint(DeviceDraft& d, std::string_view v)
{
    const std::vector<std::string_view> f = Split(v, ',');
    // The value must have 7 to 9 fields and an SSID of at most 32 bytes.
    if (f.size() < 7 || f.size() > 9 || f[0].size() > 32)
        return false;
    const auto bssid = ParseMac(f[1]);
    const auto signal = ParseNumber(f[2], 0, 100);
    const auto channel = ParseNumber(f[3], 0, 999);
    const auto encryption = ParseNumber(f[4], 0, 255);
    const auto authentication = ParseNumber(f[5], 0, 255);
    const auto wps = ParseFlag(f[6]);
    // HIGHLIGHT and ICON are optional and default to off and 0.
    const auto highlight = f.size() > 7 ? ParseFlag(f[7]) : std::optional<bool>(false);
    const auto icon = f.size() > 8 ? ParseNumber(f[8], 0, 255) : std::optional<long long>(0);
    if (!bssid || !signal || !channel || !encryption || !authentication || !wps || !highlight || !icon)
        return false;
    // This is reached only after every field parsed, so a refused --ap neither clears the defaults
    // nor adds a partial entry.
    TakeOverAccessPoints(d);
    d.Settings.AccessPoints.push_back(MakeAccessPoint(f[0], *bssid, int32_t(*signal), int32_t(*channel),
                                                      uint8_t(*encryption), uint8_t(*authentication), *wps,
                                                      *highlight, uint8_t(*icon)));
    return true;
}

// 98 hex digits: one survey entry as the wire carries it.
bool AddWireAccessPoint(DeviceDraft& d, std::string_view v)
{
    SurveyWireEntry entry{};
    // Each byte is a two-digit pair parsed in base 16. A pair such as "-1" parses but falls below
    // 0 and is refused.
    if (v.size() != entry.size() * 2)
        return false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const auto byte = ParseNumber(v.substr(2 * i, 2), 0, 255, 16);
        if (!byte)
            return false;
        entry[i] = uint8_t(*byte);
    }
    TakeOverAccessPoints(d);
    d.Settings.WireAccessPoints.push_back(entry);
    return true;
}

// N made-up access points with every signal, cipher, authentication and
// flag in turn; at most what one survey reply holds.
bool AddGeneratedAccessPoints(DeviceDraft& d, std::string_view v)
{
    // The count runs from 1 to MaxSurveyEntries, the number one survey reply holds.
    const auto count = ParseNumber(v, 1, MaxSurveyEntries);
    if (!count)
        return false;
    TakeOverAccessPoints(d);
    // The values cycle with i. For i = 3 this gives SSID "AP-0004", a BSSID ending 00:03, signal
    // 3*37%101 = 10, channel 4, encryption 3, authentication 3, WPS off, no highlight and icon 1.
    for (int i = 0; i < int(*count); ++i) {
        char ssid[16];
        std::snprintf(ssid, sizeof ssid, "AP-%04d", i + 1);
        // The last two bytes hold i, so every generated BSSID differs.
        const MacAddress bssid{0x02, 0x20, 0x00, 0x00, uint8_t(i >> 8), uint8_t(i)};
        d.Settings.AccessPoints.push_back(MakeAccessPoint(ssid, bssid, int32_t(i * 37 % 101), 1 + i % 13,
                                                          uint8_t(i % 5), uint8_t(i % 8), i % 2 == 0, i % 7 == 0,
                                                          uint8_t(i % 3 == 0)));
    }
    return true;
}

const std::map<std::string_view, DeviceSetter>& DeviceOptions()
{
    // The table is built once on the first call. Its keys are option names without dashes, shared
    // by the command line, the settings file and [device] sections.
    static const std::map<std::string_view, DeviceSetter> options = {
        {"name", [](DeviceDraft& d, std::string_view v) {
             // The name is stored before the check, but a false return aborts the whole parse, so
             // a refused value is never used.
             d.Settings.Name = v;
             return !v.empty() && v.size() <= 255;
         }},
        {"mac", [](DeviceDraft& d, std::string_view v) {
             const auto mac = ParseMac(v);
             if (mac)
                 d.Settings.Mac = *mac;
             return mac.has_value();
         }},
        {"password", [](DeviceDraft& d, std::string_view v) {
             d.Settings.Password = v;
             return v.size() <= 255;
         }},
        {"mode", [](DeviceDraft& d, std::string_view v) {
             const auto mode = ParseChoice(v, {{"ap", DEVICE_AP}, {"1", DEVICE_AP}, {"bridge", DEVICE_WBRIDGE}, {"2", DEVICE_WBRIDGE}});
             if (mode)
                 d.Settings.Mode = *mode;
             return mode.has_value();
         }},
        {"ip-mode", [](DeviceDraft& d, std::string_view v) {
             // auto stores 1 and static stores 0; DeviceStateLines writes "static" only for 0.
             const auto mode = ParseChoice(v, {{"auto", 1}, {"1", 1}, {"static", 0}, {"0", 0}});
             if (mode)
                 d.Settings.Ip.IP_MODE = *mode;
             return mode.has_value();
         }},
        {"lan-ip", AddressSetter(&IpConfig::LAN_IP)},
        {"netmask", AddressSetter(&IpConfig::LAN_NETMASK)},
        {"gateway", AddressSetter(&IpConfig::LAN_GATEWAY)},
        {"ssid", TextSetter(&WlConfig::WL_SSID, false)},
        {"station-ssid", TextSetter(&WlConfig::WL_SSID, true)},
        {"channel", ByteSetter([](DeviceSettings& s, uint8_t v) { s.ApWl.WL_STD_CH = v; }, 255)},
        {"ext-channel", ByteSetter([](DeviceSettings& s, uint8_t v) { s.ApWl.WL_EXT_CH = v; }, 255)},
        {"wl-mode", ByteSetter([](DeviceSettings& s, uint8_t v) { s.ApWl.WL_MODE = v; }, 9)},
        {"auth-mode", ByteSetter([](DeviceSettings& s, uint8_t v) { s.ApWl.WL_AUTH_MODE = v; }, 2)},
        {"wpa-mode", ByteSetter([](DeviceSettings& s, uint8_t v) { s.ApWl.WL_WPA_MODE = v; }, 2)},
        {"wpa-cipher", ByteSetter([](DeviceSettings& s, uint8_t v) { s.ApWl.WL_WPA_CIPHER = v; }, 2)},
        {"security", SecuritySetter(false)},
        {"wep-key", [](DeviceDraft& d, std::string_view v) {
             if (v.size() > 127)
                 return false;
             CopyText(d.Settings.ApWl.WL_WEPKEY, v);
             // The length flag becomes 1 for a 13- or 26-character key and 0 otherwise.
             // DeviceStateLines writes wep-key-length after wep-key, so reading a state file back
             // restores the stored flag.
             d.Settings.ApWl.WL_WEPKEY_LEN = (v.size() == 13 || v.size() == 26) ? 1 : 0;
             return true;
         }},
        {"wpa-psk", TextSetter(&WlConfig::WL_WPA_PSK, false)},
        {"channels", SetChannels},
        {"wps-pin", [](DeviceDraft& d, std::string_view v) {
             // The PIN must have exactly eight characters, so leading zeros count: 01234567 is
             // accepted, 1234567 is not, and "-1234567" falls below the range.
             const auto pin = v.size() == 8 ? ParseNumber(v, 0, 99999999) : std::nullopt;
             if (pin)
                 d.Settings.WpsPin = uint32_t(*pin);
             return pin.has_value();
         }},
        {"client-pin", [](DeviceDraft& d, std::string_view v) {
             d.Settings.ClientPin = v;
             // The client PIN stays text and must have 1 to 11 characters.
             return !v.empty() && v.size() <= 11;
         }},
        {"ap", AddAccessPoint},
        {"ap-raw", AddWireAccessPoint},
        {"aps", AddGeneratedAccessPoints},
        // What a state file holds beyond the options above.
        {"wep-key-length", WlNumberSetter(&WlConfig::WL_WEPKEY_LEN, 1, false)},
        {"wep-key-index", WlNumberSetter(&WlConfig::WL_WEPKEY_INDEX, 4, false)},
        {"station-channel", WlNumberSetter(&WlConfig::WL_STD_CH, 255, true)},
        {"station-ext-channel", WlNumberSetter(&WlConfig::WL_EXT_CH, 255, true)},
        {"station-wl-mode", WlNumberSetter(&WlConfig::WL_MODE, 9, true)},
        {"station-security", SecuritySetter(true)},
        {"station-auth-mode", WlNumberSetter(&WlConfig::WL_AUTH_MODE, 2, true)},
        {"station-wep-key", TextSetter(&WlConfig::WL_WEPKEY, true)},
        {"station-wep-key-length", WlNumberSetter(&WlConfig::WL_WEPKEY_LEN, 1, true)},
        {"station-wep-key-index", WlNumberSetter(&WlConfig::WL_WEPKEY_INDEX, 4, true)},
        {"station-wpa-mode", WlNumberSetter(&WlConfig::WL_WPA_MODE, 2, true)},
        {"station-wpa-cipher", WlNumberSetter(&WlConfig::WL_WPA_CIPHER, 2, true)},
        {"station-wpa-psk", TextSetter(&WlConfig::WL_WPA_PSK, true)},
        {"no-aps", [](DeviceDraft& d, std::string_view v) {
             // A false value is accepted and changes nothing. A true one empties both lists and
             // marks them given, so a later --ap appends rather than bringing the defaults back.
             const auto on = ParseFlag(v);
             if (on && *on) {
                 d.Settings.AccessPoints.clear();
                 d.Settings.WireAccessPoints.clear();
                 d.AccessPointsGiven = true;
             }
             return on.has_value();
         }},
    };
    return options;
}

// ---- run options ----

struct RunDraft {
    SimOptions Options;
    DeviceDraft Template;
    // This stays 1 unless --devices is given.
    int DeviceCount = 1;
    // The flag is set even for a bad count, since that fails the parse anyway. It lets
    // BuildDevices refuse --devices together with [device] sections.
    bool DeviceCountGiven = false;
    // Holds one list of name/value pairs per [device] section. They are applied to copies of
    // Template only in BuildDevices, after the command line has changed Template.
    std::vector<std::vector<std::pair<std::string, std::string>>> FileDevices;
};

using RunSetter = std::function<bool(RunDraft&, std::string_view)>;

RunSetter KindSetter(KindSet FaultSettings::*field)
{
    // Repeated options add up: --no-reply login followed by --no-reply survey sets both bits.
    return [field](RunDraft& r, std::string_view v) {
        const auto kinds = ParseKindList(v);
        if (kinds)
            r.Options.Faults.*field |= *kinds;
        return kinds.has_value();
    };
}

// KINDS=VALUE, the value read by parse.
template <typename T>
RunSetter PerKindSetter(std::array<T, RequestKindCount> FaultSettings::*field,
                        std::function<std::optional<T>(std::string_view)> parse)
{
    return [field, parse](RunDraft& r, std::string_view v) {
        // The value splits at the first '='. For example, --delay login,survey=250 stores 250 in
        // the login and survey slots, kinds not named keep their value, and a later option
        // overwrites a slot it names.
        const std::size_t eq = v.find('=');
        if (eq == std::string_view::npos)
            return false;
        const auto kinds = ParseKindList(v.substr(0, eq));
        const auto value = parse(v.substr(eq + 1));
        if (!kinds || !value)
            return false;
        for (std::size_t n = 0; n < RequestKindCount; ++n) {
            if (kinds->test(n))
                (r.Options.Faults.*field)[n] = *value;
        }
        return true;
    };
}

std::optional<int> ParseMs(std::string_view v)
{
    // The accepted range is 0 to 3600000 ms, one hour.
    const auto ms = ParseNumber(v, 0, 3600000);
    return ms ? std::optional<int>(int(*ms)) : std::nullopt;
}

std::optional<Malform> ParseMalform(std::string_view v)
{
    const auto mode = ParseChoice(v, {{"short", int(Malform::Short)}, {"magic", int(Malform::Magic)},
                                      {"version", int(Malform::Version)}, {"total-length", int(Malform::TotalLength)},
                                      {"cut-tlv", int(Malform::CutTlv)}});
    // The listed int value is cast back to the enum.
    return mode ? std::optional<Malform>(Malform(*mode)) : std::nullopt;
}

std::optional<uint16_t> ParsePort(std::string_view v)
{
    const auto port = ParseNumber(v, 1, 65535);
    return port ? std::optional<uint16_t>(uint16_t(*port)) : std::nullopt;
}

const std::map<std::string_view, RunSetter>& RunOptions()
{
    static const std::map<std::string_view, RunSetter> options = {
        {"help", [](RunDraft& r, std::string_view) { return r.Options.Help = true; }},
        {"port", [](RunDraft& r, std::string_view v) {
             const auto port = ParsePort(v);
             if (port)
                 r.Options.Port = *port;
             return port.has_value();
         }},
        {"unicast", [](RunDraft& r, std::string_view v) {
             const auto on = ParseFlag(v);
             if (on)
                 r.Options.Unicast = *on;
             return on.has_value();
         }},
        {"log", [](RunDraft& r, std::string_view v) {
             r.Options.LogFile = v;
             return !v.empty();
         }},
        {"ready-file", [](RunDraft& r, std::string_view v) {
             r.Options.ReadyFile = v;
             return !v.empty();
         }},
        {"state-file", [](RunDraft& r, std::string_view v) {
             r.Options.StateFile = v;
             return !v.empty();
         }},
        {"devices", [](RunDraft& r, std::string_view v) {
             const auto count = ParseNumber(v, 1, MaxDevices);
             if (count)
                 r.DeviceCount = int(*count);
             r.DeviceCountGiven = true;
             return count.has_value();
         }},
        {"login-port", [](RunDraft& r, std::string_view v) {
             const auto port = ParsePort(v);
             if (port)
                 r.Options.Faults.LoginPort = *port;
             return port.has_value();
         }},
        {"session-timeout", [](RunDraft& r, std::string_view v) {
             const auto ms = ParseMs(v);
             if (ms)
                 r.Options.Faults.SessionTimeoutMs = *ms;
             return ms.has_value();
         }},
        {"delay", PerKindSetter<int>(&FaultSettings::DelayMs, ParseMs)},
        {"malformed", PerKindSetter<Malform>(&FaultSettings::Malformed, ParseMalform)},
        {"no-reply", KindSetter(&FaultSettings::NoReply)},
        {"refuse", KindSetter(&FaultSettings::Refuse)},
        {"no-reply-once", KindSetter(&FaultSettings::NoReplyOnce)},
        {"end-session-on", KindSetter(&FaultSettings::EndSessionOn)},
        {"no-reply-after-change", KindSetter(&FaultSettings::NoReplyAfterChange)},
        {"refuse-login", [](RunDraft& r, std::string_view v) {
             const auto on = ParseFlag(v);
             // On success, yes sets and no clears the login bit of Refuse, so a later
             // --refuse-login=no cancels a --refuse list that named login. A bad value clears the
             // bit before failing.
             r.Options.Faults.Refuse.set(std::size_t(RequestKind::Login), on.value_or(false));
             return on.has_value();
         }},
        {"duplicate", KindSetter(&FaultSettings::Duplicate)},
        {"second-device", KindSetter(&FaultSettings::SecondDevice)},
        {"wps-result", [](RunDraft& r, std::string_view v) {
             const auto outcome = ParseChoice(v, {{"configured", int(WpsOutcome::Configured)}, {"idle", int(WpsOutcome::Idle)},
                                                  {"fail", int(WpsOutcome::Fail)}, {"none", int(WpsOutcome::None)},
                                                  {"silent", int(WpsOutcome::Silent)}});
             if (outcome)
                 r.Options.Wps.Outcome = WpsOutcome(*outcome);
             return outcome.has_value();
         }},
        {"wps-progress", [](RunDraft& r, std::string_view v) {
             std::vector<uint32_t> codes; // empty text: no progress codes
             // A blank value gives an empty list, because Split would yield one empty item that
             // ParseNumber refuses.
             for (std::string_view part : Trim(v).empty() ? std::vector<std::string_view>() : Split(v, ',')) {
                 // Each code may use the full unsigned 32-bit range.
                 const auto code = ParseNumber(Trim(part), 0, 0xFFFFFFFFLL);
                 if (!code)
                     return false;
                 codes.push_back(uint32_t(*code));
             }
             r.Options.Wps.Progress = codes;
             return true;
         }},
        {"wps-delay", [](RunDraft& r, std::string_view v) {
             const auto ms = ParseMs(v);
             if (ms)
                 r.Options.Wps.StepMs = *ms;
             return ms.has_value();
         }},
    };
    return options;
}

// Options that stand alone; all others take a value.
bool IsFlag(std::string_view name)
{
    // These names take no following argument on the command line and may stand without '=' in a
    // settings file. The setters other than help read the empty value through ParseFlag as true.
    return name == "help" || name == "unicast" || name == "refuse-login" || name == "no-aps";
}

bool IsKnownOption(const std::string& name)
{
    // "config" belongs to neither table because ParseSimOptions handles it apart.
    return name == "config" || DeviceOptions().contains(name) || RunOptions().contains(name);
}

// One option of either table; "" when fine, else the reason.
std::string ApplyOption(RunDraft& r, DeviceDraft& device, std::string_view name, std::string_view value, bool deviceOnly)
{
    // The device table is tried first. deviceOnly marks entries from a [device] section, where a
    // run option is an error instead of being applied.
    if (const auto it = DeviceOptions().find(name); it != DeviceOptions().end())
        return it->second(device, value) ? "" : "bad value for --" + std::string(name) + ": " + std::string(value);
    const auto it = RunOptions().find(name);
    if (it == RunOptions().end())
        return "unknown option --" + std::string(name);
    if (deviceOnly)
        return "--" + std::string(name) + " is not a device setting";
    return it->second(r, value) ? "" : "bad value for --" + std::string(name) + ": " + std::string(value);
}

std::string ReadSettingsFile(const std::string& path, RunDraft& r)
{
    std::ifstream file(path);
    if (!file)
        return "cannot read settings file " + path;
    std::string line;
    int number = 0;
    // This stays null until the first [device] line. Lines before it are applied at once to the
    // run options and the template, and every later line belongs to the latest section.
    std::vector<std::pair<std::string, std::string>>* section = nullptr;
    while (std::getline(file, line)) {
        ++number;
        const std::string_view text = Trim(line);
        if (text.empty() || text[0] == '#' || text[0] == ';')
            continue;
        // The error prefix is path:line:, with a 1-based line number that counts blank and comment
        // lines.
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (text == "[device]") {
            section = &r.FileDevices.emplace_back();
            continue;
        }
        const std::size_t eq = text.find('=');
        const std::string name(Trim(text.substr(0, eq)));
        // A line without '=' gets an empty value, which is allowed only for flags.
        std::string_view value = eq == std::string_view::npos ? std::string_view() : Trim(text.substr(eq + 1));
        // One pair of surrounding quotes is removed, keeping inner spaces that Trim would drop.
        // StateValue writes values in this form.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (!IsFlag(name) && eq == std::string_view::npos)
            return where + "expected name = value";
        if (section) {
            if (!DeviceOptions().contains(name))
                return where + "not a device setting: " + name;
            // The name is checked now so the error can cite the line, and it is applied later in
            // BuildDevices. The pair is copied into strings because the next getline overwrites
            // line.
            section->emplace_back(name, value);
        } else if (std::string error = ApplyOption(r, r.Template, name, value, false); !error.empty()) {
            return where + error;
        }
    }
    return "";
}

MacAddress MacPlus(MacAddress mac, uint32_t add)
{
    // This adds to the MAC as a 48-bit big-endian number, carrying from the last byte up. For
    // example, 02:4B:56:41:10:FF plus 2 gives 02:4B:56:41:11:01, and a carry out of the first byte
    // is dropped.
    for (int n = 5; n >= 0 && add != 0; --n) {
        const uint32_t sum = mac[n] + (add & 0xFF);
        mac[n] = uint8_t(sum);
        add = (add >> 8) + (sum >> 8);
    }
    return mac;
}

std::string BuildDevices(RunDraft& r)
{
    std::vector<DeviceSettings>& devices = r.Options.Devices;
    // Each [device] section makes one device from the template as the command line left it. A
    // section's own setting therefore beats the command line, while its unset options keep the
    // command line's values.
    if (!r.FileDevices.empty()) {
        if (r.DeviceCountGiven)
            return "--devices and [device] sections of a settings file exclude each other";
        for (const auto& section : r.FileDevices) {
            // Each copy carries the template's AccessPointsGiven, so an --ap in a section appends
            // when the template already took over the defaults.
            DeviceDraft device = r.Template;
            for (const auto& [name, value] : section) {
                if (std::string error = ApplyOption(r, device, name, value, true); !error.empty())
                    return error;
            }
            devices.push_back(device.Settings);
        }
    } else {
        for (int n = 0; n < r.DeviceCount; ++n) {
            DeviceSettings device = r.Template.Settings;
            device.Mac = MacPlus(device.Mac, uint32_t(n));
            // A single device keeps its name. With --devices 3, the names get -1 to -3 and the
            // MACs are the template MAC plus 0, 1 and 2.
            if (r.DeviceCount > 1)
                device.Name += "-" + std::to_string(n + 1);
            devices.push_back(device);
        }
    }
    // The pairwise check is quadratic in the device count. It catches sections naming the same MAC
    // and MacPlus wrapping past the last address.
    for (std::size_t a = 0; a < devices.size(); ++a) {
        for (std::size_t b = a + 1; b < devices.size(); ++b) {
            if (devices[a].Mac == devices[b].Mac)
                return "two devices share one MAC";
        }
    }
    return "";
}

} // namespace

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error)
{
    RunDraft r;
    std::vector<std::pair<std::string, std::string>> given;
    // The first pass only splits arguments and checks names, so an unknown option is reported
    // before any file is read.
    for (std::size_t n = 0; n < args.size(); ++n) {
        std::string_view arg = args[n];
        // -h is the only short option.
        if (arg == "-h")
            arg = "--help";
        if (!arg.starts_with("--")) {
            error = "unexpected argument " + args[n];
            return false;
        }
        arg.remove_prefix(2);
        // Both --name=value and --name value are accepted. A flag takes only the first form, so a
        // word after --unicast is a separate argument and is refused as unexpected.
        const std::size_t eq = arg.find('=');
        std::string name(arg.substr(0, eq));
        std::string value;
        if (!IsKnownOption(name)) {
            error = "unknown option --" + name;
            return false;
        }
        if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (!IsFlag(name)) {
            if (n + 1 >= args.size()) {
                error = "--" + name + " needs a value";
                return false;
            }
            value = args[++n];
        }
        given.emplace_back(name, value);
    }
    // The settings file first, so that the command line overrides it.
    for (const auto& [name, value] : given) {
        // Every --config file is read in command-line order before any command-line option, and a
        // later file's settings override an earlier one's. The [device] sections of all files
        // accumulate.
        if (name == "config" && !(error = ReadSettingsFile(value, r)).empty())
            return false;
    }
    for (const auto& [name, value] : given) {
        if (name != "config" && !(error = ApplyOption(r, r.Template, name, value, false)).empty())
            return false;
    }
    // Help skips device building and its checks, but only after every option has applied without
    // error.
    if (r.Options.Help) {
        options = r.Options;
        return true;
    }
    if (!(error = BuildDevices(r)).empty())
        return false;
    // A login port equal to the listening port is stored as 0 rather than naming the same port
    // twice.
    if (r.Options.Faults.LoginPort == r.Options.Port)
        r.Options.Faults.LoginPort = 0;
    options = std::move(r.Options);
    return true;
}

// For progress 4,6, configured gives Start, 4, 6, Configured. none gives Start and the progress
// codes only, and silent gives no codes at all.
std::vector<uint32_t> WpsSequence(const WpsSettings& wps)
{
    if (wps.Outcome == WpsOutcome::Silent)
        return {};
    std::vector<uint32_t> codes = {uint32_t(WpsStatus::Start)};
    codes.insert(codes.end(), wps.Progress.begin(), wps.Progress.end());
    switch (wps.Outcome) {
    case WpsOutcome::Configured: codes.push_back(uint32_t(WpsStatus::Configured)); break;
    case WpsOutcome::Idle: codes.push_back(uint32_t(WpsStatus::Idle)); break;
    case WpsOutcome::Fail: codes.push_back(uint32_t(WpsStatus::Fail)); break;
    default: break;
    }
    return codes;
}

std::string SimUsage()
{
    return R"(Usage: kva-devsim [options]

Plays one or more KVA-410BRX devices on UDP port 5432: answers discovery in
plain text, logins and every configuration request enciphered with each
device's password. Run it only in a private test network (tests/netns/kva-netns);
it is a stand-in for the device, not a product for a real network.

Run:
  --port P              listening port (default 5432)
  --unicast             reply to the requester's address and port; default is
                        a broadcast to 255.255.255.255 at the requester's port
  --log FILE            one line per received request ("-": standard output)
  --ready-file FILE     written once the sockets are bound
  --state-file FILE     the devices' configuration as a settings file (below),
                        rewritten whole at start-up and after every change;
                        it is saved before the request's log line is written
  --config FILE         settings file (below); the command line overrides it
  --devices N           play N devices (1-10000); names get "-1", "-2", ...
                        and MACs count up from --mac
  -h, --help            this text

Device (the defaults make a factory-fresh device in access-point mode):
  --name TEXT           device name (KVA-410BRX)
  --mac MAC             02:4B:56:41:10:01
  --password TEXT       qemtu (empty: the cipher's fixed key)
  --mode ap|bridge      ap
  --ip-mode auto|static auto;  --lan-ip, --netmask, --gateway A.B.C.D
                        (192.168.1.254, 255.255.255.0, 192.168.1.1)
  --ssid TEXT           access-point SSID (KVA-410BRX); --station-ssid TEXT
                        the network the client side joins (empty)
  --channel N, --ext-channel N, --wl-mode N (0-9), --security none|wep|wpa,
  --auth-mode N, --wep-key TEXT, --wpa-mode N, --wpa-cipher N, --wpa-psk TEXT
  --wep-key-length 0|1, --wep-key-index N (as the wire carries them)
  --station-channel, --station-ext-channel, --station-wl-mode,
  --station-security, --station-auth-mode, --station-wep-key,
  --station-wep-key-length, --station-wep-key-index, --station-wpa-mode,
  --station-wpa-cipher, --station-wpa-psk
                        the client side's wireless settings, like the above
  --channels LIST       usable channels (1,2,...,11)
  --wps-pin NNNNNNNN    the device's own WPS PIN (12345670)
  --client-pin TEXT     the client side's PIN, sent as text (24681353)
  --ap SSID,BSSID,SIGNAL,CHANNEL,ENC,AUTH,WPS[,HIGHLIGHT[,ICON]]
                        an access point of the site survey; the first --ap
                        replaces the five default ones; --no-aps: none
  --ap-raw HEX          an access point as 49 bytes in 98 hex digits, sent as
                        they are after the --ap ones (any SSID bytes, any
                        signal text)
  --aps N               N made-up access points (1-1336, what one reply holds)

WPS (after a push-button or PIN request has been accepted):
  --wps-result configured|idle|fail|none|silent
                        status events: 3, the progress codes, then 34
                        (configured), 1 (idle), 2 (fail) or no final code
                        (none); silent sends no event at all
  --wps-progress LIST   progress codes between 3 and the end (4,6,11,24,25)
  --wps-delay MS        time before each event (500), counted from the
                        request, so a delayed reply may come after events

Faults. KINDS is "all" or a comma list of: discover, login, logout,
get-config, get-mode, set-ip, set-wl, set-mode, wps-pbc, wps-pin, survey,
station-get-config, station-set.
  --delay KINDS=MS      send these replies MS later
  --no-reply KINDS      carry the request out but send no reply
  --refuse KINDS        answer result 0 and change nothing (replies with a
                        result only); --refuse-login is --refuse login
  --duplicate KINDS     send these replies twice
  --second-device KINDS a second device (the MAC with bit 7 of byte 3
                        flipped) sends the same reply first
  --malformed KINDS=MODE
                        send a spoiled copy before the reply; MODE is short,
                        magic, version, total-length or cut-tlv
  --login-port P        name port P in the login reply and serve the session
                        only there
  --session-timeout MS  end a session idle for MS with the time-out event
  --no-reply-once KINDS leave the first request of each of these kinds
                        unanswered (it is carried out); later ones are answered
  --end-session-on KINDS
                        the first request of each of these kinds finds the
                        session timed out: the device sends the time-out event
                        instead of a reply and does nothing; log in again
  --no-reply-after-change KINDS
                        answer these kinds until the device has accepted a
                        change (set-ip, set-wl, set-mode, wps-pbc, wps-pin,
                        station-set), then carry them out without a reply:
                        the read-back after a change goes unanswered

Settings file: one option per line, "name = value" without the dashes
("unicast = yes" for switches), "#" starts a comment. Lines after a
"[device]" line describe one device each (device options only); without such
sections the file's device options change every device.

Sessions: a login addressed to a device (its MAC, deciphered with its
password) with the right authentication text opens a session for the
requesting MAC unless another MAC holds one (result 0); a login that no
device can read is answered with result 0 by every device. Afterwards each
device answers only its session's MAC, on the session's port.

Request log, one line per received datagram:
  HH:MM:SS.mmm op=<code> <NAME> kind=<kind> src=<MAC> from=<IP>:<port>
      port=<local port> dev=<MAC> answer=<answer> <TLVs>
  NAME      DISCOVER, LOGIN, LOGOUT, GET_CONFIG, SET_CONFIG, SITE_SURVEY,
            STATION_GET_CONFIG, STATION_SET_CONFIG or OP<code>
  kind      as listed under Faults, "-" when no device could read it
  dev       the device that read it, "*" for all, "-" for none
  answer    reply, refused (result 0), or none:<why> with why one of
            option (--no-reply), no-session, wrong-port, unknown,
            once (--no-reply-once), end-session (--end-session-on),
            after-change (--no-reply-after-change)
  TLVs      type:length:value in upper-case hex, e.g. 30:01:01 31:04:C0A80001
            (a value of length 0 is written 6B:00); a cut item ends the list
            as cut=<hex>; a payload no device could read is raw=<hex>
A datagram failing the header checks is logged as
  HH:MM:SS.mmm rejected <reason> from=<IP>:<port> size=<bytes>
with reason length, magic, version, own-mac or total-length.
)";
}

// Gives other programs, such as kva-lanflood's --mac, the same MAC syntax that --mac accepts here.
std::optional<MacAddress> ParseMacText(std::string_view text) { return ParseMac(text); }

namespace {

// Quoted when the settings file would otherwise trim or unquote it.
std::string StateValue(std::string_view text)
{
    // A value with edge spaces, such as " key", is written in quotes so Trim keeps the space. A
    // value already in quotes gets a second pair, so reading strips only the outer one.
    const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    if (quoted || Trim(text).size() != text.size())
        return '"' + std::string(text) + '"';
    return std::string(text);
}

void AddWlState(std::string& out, const std::string& prefix, const WlConfig& wl)
{
    const auto line = [&](const char* name, std::string_view value) {
        out += prefix + name + " = " + StateValue(value) + '\n';
    };
    // Codes 0 to 2 are written as words, and any other code as its number.
    static const char* const security[] = {"none", "wep", "wpa"};
    const int32_t mode = wl.WL_SECURITY_MODE;
    // These names match the option table: the access-point side uses the plain names, and the
    // client side uses the station- prefix.
    line("ssid", FieldText(wl.WL_SSID));
    line("channel", std::to_string(wl.WL_STD_CH));
    line("ext-channel", std::to_string(wl.WL_EXT_CH));
    line("wl-mode", std::to_string(wl.WL_MODE));
    line("security", mode >= 0 && mode <= 2 ? security[mode] : std::to_string(mode));
    line("auth-mode", std::to_string(wl.WL_AUTH_MODE));
    line("wep-key", FieldText(wl.WL_WEPKEY));
    line("wep-key-length", std::to_string(wl.WL_WEPKEY_LEN));
    line("wep-key-index", std::to_string(wl.WL_WEPKEY_INDEX));
    line("wpa-mode", std::to_string(wl.WL_WPA_MODE));
    line("wpa-cipher", std::to_string(wl.WL_WPA_CIPHER));
    line("wpa-psk", FieldText(wl.WL_WPA_PSK));
}

} // namespace

// Covers the identity, mode, IP and both wireless sides. Access points, channels and WPS PINs are
// not written, so a device read back gets them from the template.
std::string DeviceStateLines(const DeviceSettings& device)
{
    std::string out;
    const auto line = [&](const char* name, std::string_view value) {
        out += std::string(name) + " = " + StateValue(value) + '\n';
    };
    line("name", device.Name);
    line("mac", MacText(device.Mac));
    line("password", device.Password);
    // Any mode other than DEVICE_WBRIDGE is written as ap.
    line("mode", device.Mode == DEVICE_WBRIDGE ? "bridge" : "ap");
    line("ip-mode", device.Ip.IP_MODE == 0 ? "static" : "auto");
    line("lan-ip", Ipv4Text(device.Ip.LAN_IP));
    line("netmask", Ipv4Text(device.Ip.LAN_NETMASK));
    line("gateway", Ipv4Text(device.Ip.LAN_GATEWAY));
    AddWlState(out, "", device.ApWl);
    AddWlState(out, "station-", device.StationWl);
    return out;
}
