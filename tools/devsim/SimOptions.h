#pragma once
// Everything a kva-devsim run is told: its devices, its faults, where it
// listens and where it logs. Parsed from the command line and an optional
// settings file of the same options.
#include "CSimDevice.h"

#include <array>
#include <string>
#include <vector>

// How a reply is spoiled before it goes out (the good reply follows it).
enum class Malform {
    None,
    Short,       // 10 bytes: less than a header
    Magic,       // wrong magic word
    Version,     // version 3
    TotalLength, // one byte more than the header's length says
    CutTlv,      // last item cut short, lengths consistent
};

enum class WpsOutcome { Configured, Idle, Fail, None, Silent };

struct FaultSettings {
    std::array<int, RequestKindCount> DelayMs{};
    KindSet NoReply;
    KindSet Refuse;
    KindSet Duplicate;
    KindSet SecondDevice;
    std::array<Malform, RequestKindCount> Malformed{};
    int SessionTimeoutMs = 0; // 0: sessions never time out
    uint16_t LoginPort = 0;   // 0: the session stays on the listening port
    KindSet NoReplyOnce;        // the first request of each kind goes unanswered
    KindSet EndSessionOn;       // the first request of each kind ends the session instead
    KindSet NoReplyAfterChange; // unanswered once the device has accepted a change
};

struct WpsSettings {
    WpsOutcome Outcome = WpsOutcome::Configured;
    std::vector<uint32_t> Progress = {4, 6, 11, 24, 25};
    int StepMs = 500;
};

struct SimOptions {
    std::vector<DeviceSettings> Devices;
    FaultSettings Faults;
    WpsSettings Wps;
    uint16_t Port = DefaultDevicePort;
    bool Unicast = false;
    std::string LogFile;   // empty: no request log; "-": standard output
    std::string ReadyFile; // written once the sockets are bound
    std::string StateFile; // the devices' configuration, rewritten on each change
    bool Help = false;
};

inline constexpr int MaxDevices = 10000;
// Survey entries of 49 bytes that fit one datagram.
inline constexpr int MaxSurveyEntries = 1336;

// False with a one-line reason on a bad option or settings file.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);
std::string SimUsage();
// The status codes a WPS run sends, in order.
std::vector<uint32_t> WpsSequence(const WpsSettings& wps);
// A device's configuration as settings-file lines named like its options
// ("ssid = ...", the client side's "station-ssid = ...").
std::string DeviceStateLines(const DeviceSettings& device);
// "02:4B:56:41:10:01" or with dashes; nothing on any other text.
std::optional<MacAddress> ParseMacText(std::string_view text);
