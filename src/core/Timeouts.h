#pragma once
// Every wait of the engine, the pages and the dialogs, in milliseconds as
// designed. Code asks WaitMs(kX) for the length to use; tests may scale the
// whole table down (the product never does, nor reads it from settings).
namespace Timeouts {
constexpr unsigned Discover = 4000;
constexpr unsigned Login = 5000;
constexpr unsigned LoginGarbageGrace = 300;   // a garbled login reply is a refusal unless a real one follows
constexpr unsigned Logout = 0;
constexpr unsigned GetConfig = 15000;
constexpr unsigned IpSettingFromIpPage = 32000;
constexpr unsigned IpSettingFromMethodPage = 35000;
constexpr unsigned WlSetting = 90000;
constexpr unsigned WpsStart = 10000;
constexpr unsigned WpsRun = 180000;            // WPS page: no final status by then ends the run
constexpr unsigned WpsIdleAfterStart = 100000; // ... "Idle" later than this after "Start WSC Process" fails
constexpr unsigned WpsIdleSettle = 25000;      // ... pause after "Idle" before reading back
constexpr unsigned WpsConfiguredSettle = 10000; // ... pause after "Configured" (access point)
constexpr unsigned GetMode = 3000;
constexpr unsigned SetMode = 28000;
constexpr unsigned SiteSurvey = 10000;
constexpr unsigned WpsSiteSurvey = 7000;
constexpr unsigned StationGetConfig = 3000;
constexpr unsigned SettleAfterChange = 3000; // pause before reading the configuration back
constexpr unsigned DeviceSearchLimit = 10000; // device list: a search ends at the latest
constexpr unsigned ProgressTick = 200;        // progress dialog animation and work start
constexpr unsigned ProgressLimit = 300000;    // progress dialog gives up: 1500 ticks
constexpr unsigned InstallerFirstCheck = 10000; // user guide: first look for the reader's installer
constexpr unsigned InstallerRecheck = 1000;     // ... while its window is still open

// Designed length times the test scale (1 in the product); 0 stays 0.
unsigned WaitMs(unsigned designed);
void SetTestScale(double scale);
double TestScale();
}
