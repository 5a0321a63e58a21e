#pragma once
// The wizard session: what the user chose and what the device reported, from
// picking a device to the end of the run. Each field has one writer, named
// beside it; the settings read at start live in TGlobalVar.
#include "ConfigTypes.h"
#include <QString>

struct GetConfigReply;

// The stored integers stay as the pages and the device know them.
enum class TConfigStage : int32_t {
    Address = 0,  // the IP pages come next
    Wireless = 1, // the address is done; the wireless pages come next
    Advanced = 2,
};
// ManualWithAddress: a client set up by hand, its address pages first.
enum class TSetupMethod : int32_t { Wps = 0, Manual = 1, ManualWithAddress = 2 };
enum class TWpsMethod : int32_t { Pin = 0, PushButton = 1 };

struct TWizardSession {
    // Login page (typed password; the factory password at start).
    QString Password;
    // Licence page.
    bool LicenseAccepted = false;
    // Device list page, through StartWith().
    DeviceRecord Device;
    // What the device reported (TakeDeviceConfig); the mode page also sets
    // DeviceMode to the mode it switches to.
    int32_t DeviceMode = 0; // DEVICE_AP, DEVICE_WBRIDGE, 0 before the first read
    IpConfig CurIp;
    WlConfig CurWl;
    // What goes to the device: the setup method and IP pages (NewIp), the
    // profile pages and the survey (NewWl).
    IpConfig NewIp;
    WlConfig NewWl;
    // Setup method page and CommitIpStage().
    TConfigStage ConfigStage = TConfigStage::Address;
    // Wireless method page and survey page.
    TSetupMethod SetupMethod = TSetupMethod::Wps;
    // WPS page.
    TWpsMethod WpsMethod = TWpsMethod::Pin;
    char ApClientPin[12] = {};
    // Survey page.
    SurveyEntry SelectedAp;

    // As at start: no device, nothing chosen, the factory password.
    void Reset();
    // A device was picked: its settings are unknown until read.
    void StartWith(const DeviceRecord& device, const QString& defaultSsid);
    // The address is done; the wireless pages start from what the device has.
    void CommitIpStage();
    // The address pages start from what the device has.
    void StartIpStage();
    // A configuration or mode read: items it lacks leave fields as they are.
    void TakeDeviceConfig(const GetConfigReply& reply);

    bool AccessPointMode() const { return DeviceMode == DEVICE_AP; }
};

// Fresh records as a new session has them (the wireless mode survives).
void ResetWlConfig(WlConfig& wl, const QString& defaultSsid);
