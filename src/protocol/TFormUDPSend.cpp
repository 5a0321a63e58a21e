// The engine's requests: each one broadcasts, sets the awaited reply and arms
// the time-out.
#include "CDebug.h"
#include "Dialogs.h"
#include "GlobalVar.h"
#include "Requests.h"
#include "TFormUDP.h"
#include <cstring>

namespace {
MacAddress DeviceMacOf(const DeviceRecord& device)
{
    MacAddress m;
    std::memcpy(m.data(), device.DeviceMac, m.size());
    return m;
}
}

bool TFormUDP::SendDiscover(uint32_t timeout, bool fresh)
{
    DebugLog("TFormUDP::SendDiscover()");
    if (fresh) {
        CloseSockets();
        m_Devices.Clear();
        m_Network->FlushNeighbourCache();
        if (!OpenSockets()) {
            DebugLog("TFormUDP::SendDiscover() FAIL init interface");
            ShowSimpleMessage(g_Var.MessageText("ER_Ethr_Interface", "Unable to initialize adapter interface."));
            return false;
        }
    }
    std::memset(PeerMac, 0xFF, sizeof PeerMac);
    DevicePort = DefaultDevicePort;
    return SendRequest(WAIT_DISCOVER, BuildDiscover(MacFrom(OwnMac)), timeout);
}

bool TFormUDP::SendLogin(uint32_t timeout)
{
    DebugLog("TFormUDP::SendLogin()");
    DevicePort = DefaultDevicePort;
    m_LoginMac = DeviceMacOf(g_Var.Device);
    return SendRequest(WAIT_LOGIN, BuildLogin(MacFrom(OwnMac), m_LoginMac), timeout);
}

bool TFormUDP::SendLogout(uint32_t timeout)
{
    DebugLog("TFormUDP::SendLogout()");
    SendRequest(WAIT_LOGOUT, BuildLogout(MacFrom(OwnMac)), timeout);
    if (timeout == 0)
        m_LoggedIn = false;
    return true;
}

bool TFormUDP::SendGetConfig(uint32_t timeout)
{
    DebugLog("TFormUDP::SendGetConfig()");
    return SendRequest(WAIT_GET_CONFIG, BuildGetConfig(MacFrom(OwnMac)), timeout);
}

bool TFormUDP::SendGetMode(uint32_t timeout)
{
    DebugLog("TFormUDP::SendGetMode()");
    return SendRequest(WAIT_GET_CONFIG, BuildGetMode(MacFrom(OwnMac)), timeout);
}

bool TFormUDP::SendIPSetting(uint32_t timeout)
{
    DebugLog("TFormUDP::SendIPSetting()");
    return SendRequest(WAIT_IP_SETTING, BuildIPSetting(MacFrom(OwnMac), g_Var.NewIp), timeout);
}

bool TFormUDP::SendWlSetting(uint32_t timeout)
{
    DebugLog("TFormUDP::SendWlSetting()");
    return SendRequest(WAIT_WL_SETTING, BuildWlSetting(MacFrom(OwnMac), g_Var.NewWl), timeout);
}

bool TFormUDP::SendWlStationSetting(uint32_t timeout)
{
    DebugLog("TFormUDP::SendWlStationSetting()");
    return SendRequest(WAIT_WL_STATION_SETTING, BuildWlStationSetting(MacFrom(OwnMac), g_Var.NewWl), timeout);
}

bool TFormUDP::SendWPSPBC(uint32_t timeout)
{
    DebugLog("TFormUDP::SendWPSPBC()");
    return SendRequest(WAIT_WPS_PBC, BuildWPSPBC(MacFrom(OwnMac)), timeout);
}

bool TFormUDP::SendWPSPIN(uint32_t timeout)
{
    DebugLog("TFormUDP::SendWPSPIN()");
    return SendRequest(WAIT_WPS_PIN, BuildWPSPIN(MacFrom(OwnMac), g_Var.NewWl, g_Var.DeviceMode), timeout);
}

bool TFormUDP::SendSetMode(uint32_t timeout, int32_t mode)
{
    DebugLog("TFormUDP::SendSetMode()");
    return SendRequest(WAIT_SET_MODE, BuildSetMode(MacFrom(OwnMac), mode), timeout);
}

bool TFormUDP::SendSiteSurvey(uint32_t timeout)
{
    DebugLog("TFormUDP::SendSiteSurvey()");
    return SendRequest(WAIT_SITE_SURVEY, BuildSiteSurvey(MacFrom(OwnMac)), timeout);
}

bool TFormUDP::SendStationGetConfig(uint32_t timeout)
{
    DebugLog("TFormUDP::SendStationGetConfig()");
    return SendRequest(WAIT_STATION_GET_CONFIG, BuildStationGetConfig(MacFrom(OwnMac)), timeout);
}
