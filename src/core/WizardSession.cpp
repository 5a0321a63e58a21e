/*
 * Resets and advances the session record as the wizard moves between its device, address and
 * wireless stages.
 */
#include "WizardSession.h"
#include "DeviceDefaults.h"
#include "Replies.h"
#include "TextUtil.h"

// The factory password is set after the fresh assignment, which leaves it empty.
void TWizardSession::Reset() { *this = TWizardSession(); Password = QString::fromLatin1(FactoryPassword.data(), qsizetype(FactoryPassword.size())); }

void ResetWlConfig(WlConfig& wl, const QString& defaultSsid)
{
    const int32_t mode = wl.WL_MODE; // the wireless mode survives a reset
    wl = WlConfig();
    wl.WL_MODE = mode;
    CopyQText(wl.WL_SSID, defaultSsid);
}

void TWizardSession::StartWith(const DeviceRecord& device, const QString& defaultSsid)
{
    Device = device;
    CurIp = IpConfig();
    NewIp = IpConfig();
    ResetWlConfig(CurWl, defaultSsid);
    ResetWlConfig(NewWl, defaultSsid);
}

void TWizardSession::CommitIpStage()
{
    ConfigStage = TConfigStage::Wireless;
    NewIp = CurIp;
    // NewWl is reset to the device's record too, discarding earlier wireless edits.
    NewWl = CurWl;
}

void TWizardSession::StartIpStage()
{
    ConfigStage = TConfigStage::Address;
    NewIp = CurIp;
}

void TWizardSession::TakeDeviceConfig(const GetConfigReply& reply) { reply.ApplyTo(DeviceMode, CurIp, CurWl); }
