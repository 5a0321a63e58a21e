/*
 * Runs one CLI command from start to end as a chain of callbacks on the Qt event loop. Start reads
 * the password and checks the input before it creates the session and starts discovery. Discovered
 * then either prints the devices, for discover, or picks the target devices. NextDevice opens each
 * target in turn, OnDevice runs the command on it, and DeviceEnded reports the result, closes the
 * device and schedules the next one. m_Next indexes m_Targets the whole way through, and m_Worst
 * keeps the highest outcome, which End emits as the exit status once no targets are left.
 */
#include "CliRun.h"
#include "AddressText.h"
#include "CliInput.h"
#include "CliValues.h"
#include "InputChecks.h"
#include "NetAdapters.h"
#include "TextUtil.h"
#include "Timeouts.h"
#include "WirelessChoices.h"
#include "WpsStatus.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

using Timeouts::WaitMs;

namespace {
// A settings document is a few hundred bytes; far more is not one.
constexpr qint64 MaxSettingsBytes = 1 << 20;

// Wait codes and flags for the mode and address changes, passed to CCliSession::Change.
// ChangeWireless and CCliSession::Wps build their kinds on each call instead.
const TChangeKind ModeChange{WAIT_SET_MODE, false, true, false, false};
const TChangeKind IpChange{WAIT_IP_SETTING, true, false, true, false};

// Writes UTF-8 bytes and flushes at once, so lines on stdout and stderr appear in the order the
// run produces them.
void Print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Only commands outside these three print a "done" or "unchanged" line for each device in
// DeviceEnded.
bool ChangesDevices(TCliCommand command)
{
    return command != TCliCommand::Discover && command != TCliCommand::Show && command != TCliCommand::Survey;
}

// Finds the adapter whose address list holds, as text, the local address a device answered
// through.
QString AdapterName(uint32_t localIp, const QList<TNetAdapter>& adapters)
{
    const QString ip = IpToText(localIp);
    for (const TNetAdapter& adapter : adapters)
        for (const TNetAddress& address : adapter.Addresses)
            if (address.Ip == ip)
                return adapter.Name;
    // Given when no adapter has the address any longer, for example if it went away between
    // discovery and listing.
    return QStringLiteral("?");
}

// Compares every byte of mac with the start of DeviceMac.
bool SameMac(const DeviceRecord& device, const MacAddress& mac) { return std::equal(mac.begin(), mac.end(), device.DeviceMac); }

// Words for the outcomes whose result carries no reason of its own. Every other outcome gives an
// empty string, and DeviceEnded then prints whatever the result holds.
QString Why(TOutcome outcome)
{
    switch (outcome) {
    case TOutcome::WrongPassword:
        return QStringLiteral("wrong password");
    case TOutcome::Silent:
        return QStringLiteral("the device did not answer");
    case TOutcome::Refused:
        return QStringLiteral("the device refused the change");
    default:
        return QString();
    }
}
}

CCliRun::CCliRun(const TCliRequest& request) : m_Request(request)
{
    // Redraws the WPS line once a second. StartWps starts this timer only when stderr is a
    // terminal.
    m_Progress.setInterval(1000);
    connect(&m_Progress, &QTimer::timeout, this, [this] { ShowProgress(false); });
}

CCliRun::~CCliRun() = default;

// The outcome, converted to int, is the process's exit status.
void CCliRun::End(TOutcome outcome, const QString& message)
{
    if (!message.isEmpty())
        Print(stderr, message + QLatin1Char('\n'));
    emit Finished(int(outcome));
}

void CCliRun::Start()
{
    const TSecret password = DevicePassword(m_Request.PasswordFile);
    // An error reading the password comes before, and hides, any input refusal. A refusal is
    // printed as "program command: reason" and the run ends before any session exists.
    QString refusal = password.Error.isEmpty() ? CheckInput() : password.Error;
    if (!refusal.isEmpty())
        return End(TOutcome::BadInput, QStringLiteral("%1 %2: %3")
                                           .arg(QLatin1String(CliProgram), CliCommandName(m_Request.Command), refusal));
    m_Session = std::make_unique<CCliSession>(password.Text);
    const bool discover = m_Request.Command == TCliCommand::Discover;
    // Only discover uses --wait; for example 3 seconds gives 3000 ms. Every other command searches
    // for the fixed discovery time.
    const unsigned wait = discover ? unsigned(m_Request.WaitSeconds) * 1000u : Timeouts::Discover;
    // A device named by its MAC ends the search as soon as it answers; a
    // name must be heard to be unique, so that search runs to its end.
    const std::optional<MacAddress> mac = ParseMac(m_Request.Device.toStdString());
    // The session's search timer calls this repeatedly. Without a MAC it always returns false, so
    // the search ends only when the wait runs out.
    const auto heard = [this, mac] {
        const std::vector<DeviceRecord>& devices = m_Session->Devices();
        return mac && std::any_of(devices.begin(), devices.end(),
                                  [&](const DeviceRecord& device) { return SameMac(device, *mac); });
    };
    // Discover returns false when the engine cannot send the request. Otherwise Discovered runs
    // once the search ends.
    if (!m_Session->Discover(wait, heard, [this] { Discovered(); }))
        End(TOutcome::NotFound, QStringLiteral("%1: Unable to initialize adapter interface.").arg(CliProgram));
}

// Reads the key first and keeps it in m_Key, then runs the checks that belong to the command. An
// empty string means the input passes.
QString CCliRun::CheckInput()
{
    const TSecret key = ReadKey(m_Request.Wireless);
    if (!key.Error.isEmpty())
        return key.Error;
    m_Key = key.Text;
    const TWirelessArgs& wl = m_Request.Wireless;
    switch (m_Request.Command) {
    case TCliCommand::SetIp:
        // DHCP needs no address checks; a static address is checked against the machine's own
        // addresses.
        return m_Request.Ip.Dhcp ? QString() : IpRefusal(m_Request.Ip, LocalAddresses());
    case TCliCommand::SetWireless:
        // set-wireless relies on the request always carrying Security.
        return WirelessRefusal(wl, *wl.Security, m_Key);
    case TCliCommand::Join:
        // without --security the key's rules wait for the survey
        if (wl.Security)
            return WirelessRefusal(wl, *wl.Security, m_Key);
        return SsidRefusalText(wl.Ssid);
    // The PIN is checked only when given; an SSID is optional and is checked only when given.
    case TCliCommand::Wps:
        if (!m_Request.Pin.isEmpty())
            return PinRefusal(m_Request.Pin);
        return wl.Ssid.isEmpty() ? QString() : SsidRefusalText(wl.Ssid);
    case TCliCommand::Apply:
        return ReadApplyFile();
    default:
        return QString();
    }
}

// On success fills m_Apply and replaces m_Key with the file's key; on any failure returns the
// reason and leaves m_Apply unset.
QString CCliRun::ReadApplyFile()
{
    const QString& name = m_Request.File;
    QFile file(name);
    // "-" means the settings are read from standard input.
    const bool opened = name == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                    : file.open(QIODevice::ReadOnly);
    if (!opened)
        return QStringLiteral("cannot read %1: %2").arg(name, file.errorString());
    // Reading one byte past the limit tells an oversized input apart from one of exactly 1 MiB,
    // without reading all of a larger file.
    const QByteArray json = file.read(MaxSettingsBytes + 1);
    if (json.size() > MaxSettingsBytes)
        return QStringLiteral("%1: larger than a settings document can be").arg(name);
    QString error;
    TApplySettings settings = ReadSettingsJson(json, error);
    if (!error.isEmpty())
        return QStringLiteral("%1: %2").arg(name, error);
    // One static address sent to several devices would give them all the same address, so --all
    // refuses it.
    if (settings.Ip && !settings.Ip->Dhcp) {
        if (m_Request.All)
            return QStringLiteral("a static address cannot go to every device");
        if (const QString refusal = IpRefusal(*settings.Ip, LocalAddresses()); !refusal.isEmpty())
            return refusal;
    }
    if (settings.Wireless)
        if (const QString refusal = WirelessRefusal(*settings.Wireless, *settings.Wireless->Security, settings.Key);
            !refusal.isEmpty())
            return refusal;
    // The key from the file replaces any key that CheckInput read.
    m_Key = settings.Key;
    m_Apply = std::move(settings);
    return QString();
}

// Builds the list of found devices, each with its adapter name, and sorts it. For discover it
// prints the list and ends. Otherwise it selects the targets and starts on the first one.
void CCliRun::Discovered()
{
    const QList<TNetAdapter> adapters = ListNetAdapters();
    std::vector<TFoundDevice> found;
    for (const DeviceRecord& device : m_Session->Devices())
        found.push_back({device, AdapterName(device.LocalIp, adapters)});
    // Sorting by the MAC's bytes keeps both the printed order and the processing order stable from
    // one run to the next.
    std::sort(found.begin(), found.end(), [](const TFoundDevice& a, const TFoundDevice& b) {
        return std::lexicographical_compare(a.Record.DeviceMac, a.Record.DeviceMac + 6, b.Record.DeviceMac,
                                            b.Record.DeviceMac + 6);
    });
    // The JSON form is one array holding an object per device.
    if (m_Request.Command == TCliCommand::Discover) {
        if (m_Request.Json) {
            QJsonArray list;
            for (const TFoundDevice& device : found)
                list.append(DeviceJson(device));
            Print(stdout, JsonText(list));
        } else {
            Print(stdout, DeviceTable(found));
        }
        return End(TOutcome::Done);
    }
    const QString& wanted = m_Request.Device;
    const std::optional<MacAddress> mac = ParseMac(wanted.toStdString());
    // --all takes every device. A MAC selects by address, anything else by an exact name match.
    for (const TFoundDevice& device : found)
        if (m_Request.All || (mac ? SameMac(device.Record, *mac) : NameOf(device.Record) == wanted))
            m_Targets.push_back(device);
    if (m_Targets.empty())
        return End(TOutcome::NotFound, m_Request.All ? QStringLiteral("%1: no device answered").arg(CliProgram)
                                                     : QStringLiteral("%1: no device %2 answered").arg(CliProgram, wanted));
    // Several matches are refused unless --all is given; a name shared by two devices has to be
    // replaced by a MAC.
    if (!m_Request.All && m_Targets.size() > 1)
        return End(TOutcome::NotFound, QStringLiteral("%1: %2 devices answered as %3; name one by its MAC")
                                           .arg(QLatin1String(CliProgram))
                                           .arg(m_Targets.size())
                                           .arg(wanted));
    // The longest target name sets the width that DeviceEnded pads names to, so the per-device
    // lines align.
    for (const TFoundDevice& device : m_Targets)
        m_NameWidth = std::max(m_NameWidth, int(NameOf(device.Record).size()));
    NextDevice();
}

// Once every target has been handled the run ends, with the worst outcome as its status.
void CCliRun::NextDevice()
{
    if (m_Next >= m_Targets.size())
        return End(m_Worst);
    // A failed login or configuration read goes straight to DeviceEnded with that outcome; only a
    // device that was read runs the command.
    m_Session->Open(m_Targets[m_Next].Record, [this](TOutcome outcome) {
        if (outcome != TOutcome::Done)
            return DeviceEnded({outcome, false, QString()});
        OnDevice();
    });
}

// Records the outcome, reports it, logs out of the device and moves on to the next target.
void CCliRun::DeviceEnded(const TResult& result)
{
    const DeviceRecord& device = m_Targets[m_Next].Record;
    // The exit status is whichever outcome is highest in TOutcome's order across all the devices.
    m_Worst = std::max(m_Worst, result.Outcome);
    // A failure goes to stderr with the result's own reason, or else the default words from Why.
    if (result.Outcome != TOutcome::Done) {
        Print(stderr, QStringLiteral("%1: %2 (%3): %4\n")
                          .arg(QLatin1String(CliProgram), MacOf(device), NameOf(device),
                               result.Why.isEmpty() ? Why(result.Outcome) : result.Why));
    } else if (ChangesDevices(m_Request.Command)) {
        // The success line shows the MAC, the padded name and whether anything was sent.
        Print(stdout, QStringLiteral("%1  %2  %3\n")
                          .arg(MacOf(device), NameOf(device).leftJustified(m_NameWidth),
                               result.Changed ? QStringLiteral("done") : QStringLiteral("unchanged, nothing sent")));
    }
    // Close logs out only when the engine is logged in.
    m_Session->Close();
    // m_Next advances before NextDevice is scheduled, so the deferred call opens the following
    // target.
    ++m_Next;
    // after the engine's message has been handled
    QTimer::singleShot(0, this, &CCliRun::NextDevice);
}

// Runs the request's command on the open target, whose configuration has already been read into
// Config. Every branch ends by calling ended, directly or through a later callback.
void CCliRun::OnDevice()
{
    const TThen ended = [this](const TResult& result) { DeviceEnded(result); };
    const TDeviceConfig& config = m_Session->Config;
    const TFoundDevice& device = m_Targets[m_Next];
    switch (m_Request.Command) {
    // show prints straight from the configuration it has read; the empty result is Done with
    // nothing changed.
    case TCliCommand::Show:
        Print(stdout, m_Request.Json ? JsonText(ShowJson(device, config, m_Request.ShowKeys))
                                     : SettingsText(device, config, m_Request.ShowKeys));
        return ended({});
    case TCliCommand::Survey:
        // The list is printed only when the survey succeeds. The JSON array is built even when the
        // table form is printed.
        return m_Session->Survey([this, ended](TOutcome outcome) {
            if (outcome == TOutcome::Done) {
                const std::vector<SurveyEntry>& aps = m_Session->Engine().Survey();
                QJsonArray list;
                for (const SurveyEntry& ap : aps)
                    list.append(SurveyJson(ap));
                Print(stdout, m_Request.Json ? JsonText(list) : SurveyTable(aps));
            }
            ended({outcome, false, QString()});
        });
    case TCliCommand::SetMode:
        return ChangeMode(m_Request.Mode, ended);
    case TCliCommand::SetIp:
        return ChangeIp(m_Request.Ip, ended);
    case TCliCommand::SetWireless:
        // set-wireless is refused for any device not in access-point mode.
        if (config.Mode != DEVICE_AP)
            return ended({TOutcome::BadInput, false,
                          QStringLiteral("is in AP Client mode: set-wireless sets an access point's network "
                                         "(join the one an AP Client joins)")});
        return ChangeWireless(m_Request.Wireless, *m_Request.Wireless.Security, nullptr, ended);
    case TCliCommand::Join:
        return Join(ended);
    case TCliCommand::Wps:
        return RunWps(ended);
    case TCliCommand::Apply:
        return Apply(ended);
    // Discovered ends a discover run before any device is opened, so these cases do nothing.
    case TCliCommand::Discover:
    case TCliCommand::None:
        break;
    }
}

// Turns a finished change into a result: the sequence's failure as it is, Refused when the
// read-back lacks the change, otherwise Done.
void CCliRun::Checked(TOutcome outcome, const std::function<bool()>& shown, const TThen& then)
{
    if (outcome != TOutcome::Done)
        return then({outcome, false, QString()});
    // Changed stays true here: the device accepted the change even though its read-back does not
    // show it.
    if (!shown())
        return then({TOutcome::Refused, true, QStringLiteral("the device took the change but does not read it back")});
    then({TOutcome::Done, true, QString()});
}

// A device already in the wanted mode is left alone and nothing is sent.
void CCliRun::ChangeMode(int mode, const TThen& then)
{
    if (m_Session->Config.Mode == mode)
        return then({TOutcome::Done, false, QString()});
    m_Session->Change(
        ModeChange, [this, mode] { m_Session->Engine().SendSetMode(mode, WaitMs(Timeouts::SetMode)); },
        [this, mode, then](TOutcome outcome) {
            Checked(outcome, [this, mode] { return m_Session->Config.Mode == mode; }, then);
        });
}

// WantedIp builds the full address setup from the arguments and the current one; when the two are
// equal nothing is sent.
void CCliRun::ChangeIp(const TIpArgs& args, const TThen& then)
{
    // The comparison with the current setup decides whether anything is sent at all.
    const IpConfig wanted = WantedIp(args, m_Session->Config.Ip);
    if (wanted == m_Session->Config.Ip)
        return then({TOutcome::Done, false, QString()});
    // the wait of the page that sends it: the setup method page (automatic) or the IP page
    const unsigned wait = args.Dhcp ? Timeouts::IpSettingFromMethodPage : Timeouts::IpSettingFromIpPage;
    // The read-back is judged by IpShown rather than by plain equality.
    m_Session->Change(
        IpChange, [this, wanted, wait] { m_Session->Engine().SendIPSetting(wanted, WaitMs(wait)); },
        [this, wanted, then](TOutcome outcome) {
            Checked(outcome, [this, wanted] { return IpShown(wanted, m_Session->Config.Ip); }, then);
        });
}

// Sends the wireless settings as an access point's network or as the network an AP Client joins,
// depending on the device's mode. ap is the surveyed access point, or null.
void CCliRun::ChangeWireless(const TWirelessArgs& args, int security, const SurveyEntry* ap, const TThen& then)
{
    const TDeviceConfig& config = m_Session->Config;
    const bool accessPoint = config.Mode == DEVICE_AP;
    // Only apply, and only for an open network that the device already shows, skips the send;
    // every other case always sends.
    const WlConfig wanted = WantedWl(args, security, m_Key, config, ap);
    // A key cannot be read back, so only an open network is known to be there already.
    if (m_Request.Command == TCliCommand::Apply && security == 0 && WlShown(wanted, config.Wl))
        return then({TOutcome::Done, false, QString()});
    // The wait code follows the mode, so the sequence waits for the reply to the message that was
    // sent.
    const TChangeKind kind{accessPoint ? WAIT_WL_SETTING : WAIT_WL_STATION_SETTING, true, false, true, false};
    m_Session->Change(
        kind,
        [this, wanted, accessPoint] {
            const unsigned wait = WaitMs(Timeouts::WlSetting);
            if (accessPoint)
                m_Session->Engine().SendWlSetting(wanted, wait);
            else
                m_Session->Engine().SendWlStationSetting(wanted, wait);
        },
        [this, wanted, then](TOutcome outcome) {
            Checked(outcome, [this, wanted] { return WlShown(wanted, m_Session->Config.Wl); }, then);
        });
}

// Surveys the air, takes the strongest access point with the wanted SSID, settles the security and
// key, and hands over to ChangeWireless.
void CCliRun::Join(const TThen& then)
{
    if (m_Session->Config.Mode != DEVICE_WBRIDGE)
        return then({TOutcome::BadInput, false,
                      QStringLiteral("is in access-point mode: join is for AP Client mode (set-mode DEVICE client)")});
    // The checks on the key that Start put off for a join without --security are made here, once
    // the survey shows what the network uses.
    m_Session->Survey([this, then](TOutcome outcome) {
        if (outcome != TOutcome::Done)
            return then({outcome, false, QString()});
        const TWirelessArgs& wl = m_Request.Wireless;
        // the strongest of the access points with that name, as heard now
        std::optional<SurveyEntry> ap;
        // On equal signal the first entry heard is kept.
        for (const SurveyEntry& entry : m_Session->Engine().Survey())
            if (FieldQText(entry.Ssid) == wl.Ssid && (!ap || entry.Signal > ap->Signal))
                ap = entry;
        // An SSID that was not heard can still be joined when --security says how.
        if (!ap && !wl.Security)
            return then({TOutcome::BadInput, false,
                          QStringLiteral("%1 is not among the access points the device hears; give --security to "
                                         "join it anyway")
                              .arg(wl.Ssid)});
        // An explicit --security wins over what the survey reports.
        const int security = wl.Security ? *wl.Security : SecurityFor(*ap);
        // Any security other than 0 needs a key source.
        if (security != 0 && wl.KeyFrom == TKeySource::None)
            return then({TOutcome::BadInput, false,
                         QStringLiteral("%1 uses %2: give its key by --key-stdin or --key-file FILE")
                             .arg(wl.Ssid, CliWords::Security.Word(security))});
        if (const QString refusal = WirelessRefusal(wl, security, m_Key); !refusal.isEmpty())
            return then({TOutcome::BadInput, false, refusal});
        ChangeWireless(wl, security, ap ? &*ap : nullptr, then);
    });
}

// Push-button works in both modes with no PIN. A PIN goes to an access point, while an AP Client
// reads its own PIN and is given the SSID to join.
void CCliRun::RunWps(const TThen& then)
{
    if (m_Request.PushButton)
        return StartWps(true, 0, std::string(), then);
    const TWirelessArgs& wl = m_Request.Wireless;
    // In access-point mode the PIN is the adapter's, so --pin is required and --ssid is refused.
    if (m_Session->Config.Mode == DEVICE_AP) {
        if (!wl.Ssid.isEmpty())
            return then({TOutcome::BadInput, false,
                          QStringLiteral("is in access-point mode: give the PIN of the adapter that joins, not --ssid")});
        if (m_Request.Pin.isEmpty())
            return then({TOutcome::BadInput, false, QString::fromUtf8(MsgPinCode.Default)});
        return StartWps(false, m_Request.Pin.toUInt(), std::string(), then);
    }
    if (!m_Request.Pin.isEmpty())
        return then({TOutcome::BadInput, false,
                      QStringLiteral("is in AP Client mode: it uses its own PIN; run wps DEVICE pin without one")});
    // The SSID falls back to the network the device is already set to join.
    const QString ssid = wl.Ssid.isEmpty() ? FieldQText(m_Session->Config.Wl.WL_SSID) : wl.Ssid;
    if (ssid.isEmpty())
        return then({TOutcome::BadInput, false, QStringLiteral("No SSID: name the access point to join by --ssid")});
    // The device's own PIN is read first and printed, so it can be entered at the access point
    // before WPS starts.
    m_Session->StationPin([this, ssid, then](TOutcome outcome) {
        if (outcome != TOutcome::Done)
            return then({outcome, false, QString()});
        // entered at the access point while the device waits
        const std::string_view pin = m_Session->Engine().ClientPin();
        Print(stdout, QStringLiteral("Device PIN: %1\n").arg(QString::fromUtf8(pin.data(), qsizetype(pin.size()))));
        StartWps(false, 0, ssid.toUtf8().toStdString(), then);
    });
}

// Starts the WPS run, with a progress line on a terminal, and maps its end to a result.
void CCliRun::StartWps(bool pushButton, uint32_t pin, const std::string& ssid, const TThen& then)
{
    m_WpsClock.start();
    // m_Progress redraws once a second, and the status callback also redraws at each status the
    // device reports.
    if (isatty(STDERR_FILENO))
        m_Progress.start();
    m_Session->Wps(
        pushButton, pin, ssid, [this](int64_t) { ShowProgress(false); },
        [this, then](TOutcome outcome) {
            ShowProgress(true);
            const int64_t status = m_Session->LastWpsStatus;
            // A refusal that has a reported status is named by that status. A status below 0 means
            // none has been reported.
            if (outcome == TOutcome::Refused && status >= 0)
                return then({outcome, false, QStringLiteral("WPS failed (%1)").arg(QLatin1String(WpsStatusText(status)))});
            // Every other end, failures included, is recorded as changed.
            then({outcome, true, QString()});
        });
}

// On a terminal, redraws a single progress line in place, or clears it once the run is done.
void CCliRun::ShowProgress(bool done)
{
    if (!isatty(STDERR_FILENO))
        return;
    if (done) {
        m_Progress.stop();
        // "\r\033[K" returns to the start of the line and erases it, so the next output starts on
        // a clean line.
        Print(stderr, QStringLiteral("\r\033[K"));
        return;
    }
    const int64_t status = m_Session->LastWpsStatus;
    // Elapsed time is shown in whole seconds, so 12500 ms reads "12 s".
    Print(stderr, QStringLiteral("\r\033[KWi-Fi Protected Setup: %1 s%2")
                      .arg(m_WpsClock.elapsed() / 1000)
                      .arg(status >= 0 ? QStringLiteral(", ") + QLatin1String(WpsStatusText(status)) : QString()));
}

// Each step holds its own copy of its setting.
void CCliRun::Apply(const TThen& then)
{
    // mode, address, wireless network: in the wizard's order, each only
    // where it differs, stopping at the first that fails
    const TApplySettings& settings = *m_Apply;
    // Steps from an earlier device are thrown away before this device's list is built.
    m_ApplySteps.clear();
    if (settings.Mode)
        m_ApplySteps.push_back([this, mode = *settings.Mode](const TThen& next) { ChangeMode(mode, next); });
    if (settings.Ip)
        m_ApplySteps.push_back([this, ip = *settings.Ip](const TThen& next) { ChangeIp(ip, next); });
    if (settings.Wireless)
        m_ApplySteps.push_back([this, wl = *settings.Wireless](const TThen& next) {
            ChangeWireless(wl, *wl.Security, nullptr, next);
        });
    ApplyStep(0, false, then);
}

// Runs step n, and from its callback the next step, so each step starts only once the one before
// it has finished.
void CCliRun::ApplyStep(std::size_t n, bool changed, const TThen& then)
{
    // Reached after the last step, or at once when there are none. Changed is true if any step
    // changed something.
    if (n == m_ApplySteps.size())
        return then({TOutcome::Done, changed, QString()});
    // Example: an unchanged mode followed by a changed address ends with changed true.
    m_ApplySteps[n]([this, n, changed, then](const TResult& result) {
        if (result.Outcome != TOutcome::Done)
            return then(result);
        // A failed step returns its result as it is, and no later step runs.
        ApplyStep(n + 1, changed || result.Changed, then);
    });
}
