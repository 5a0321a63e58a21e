// The engine's requests: each one broadcasts, sets the awaited reply and arms
// the time-out.
#include "CDebug.h"
#include "Requests.h"
#include "TFormUDP.h"
#include <cstring>

bool TFormUDP::SendDiscover(uint32_t timeout, bool fresh)
{
    DebugLog("TFormUDP::SendDiscover()");
    // A fresh discovery reopens the sockets and empties the device list, so RecvDiscover's
    // duplicate check by source MAC starts from nothing; without fresh, the sockets and earlier
    // finds stay.
    if (fresh) {
        CloseSockets();
        m_Devices.Clear();
        m_Network->FlushNeighbourCache();
        if (!OpenSockets()) {
            DebugLog("TFormUDP::SendDiscover() FAIL init interface");
            return false;
        }
    }
    // The all-0xFF peer MAC and the default port undo what RecvLogin set after an earlier login.
    std::memset(m_PeerMac, 0xFF, sizeof m_PeerMac);
    m_DevicePort = DefaultDevicePort;
    SendRequest(WAIT_DISCOVER, BuildDiscover(OwnMac()), timeout);
    return true;
}

void TFormUDP::SendLogin(const DeviceRecord& device, const QString& password, uint32_t timeout)
{
    DebugLog("TFormUDP::SendLogin()");
    // Reset because a login reply may move the session to the port it names.
    m_DevicePort = DefaultDevicePort;
    // RecvLogin drops login replies from any other source MAC while this is set.
    m_LoginMac = MacFrom(device.DeviceMac);
    // Converted once per login, not once per datagram.
    m_Key = password.toUtf8();
    SendRequest(WAIT_LOGIN, BuildLogin(OwnMac(), m_LoginMac), timeout);
}

void TFormUDP::SendLogout(uint32_t timeout)
{
    DebugLog("TFormUDP::SendLogout()");
    SendRequest(WAIT_LOGOUT, BuildLogout(OwnMac()), timeout);
    // With a zero time-out the session counts as ended here, not on RecvLogout's reply.
    if (timeout == 0)
        m_LoggedIn = false;
}

void TFormUDP::SendGetConfig(uint32_t timeout)
{
    DebugLog("TFormUDP::SendGetConfig()");
    // RecvGetConfig reads this to judge the reply, where a full read needs at least one item, so
    // it must be set before the request goes out.
    m_ConfigRead = ConfigRead::Full;
    SendRequest(WAIT_GET_CONFIG, BuildGetConfig(OwnMac()), timeout);
}

void TFormUDP::SendGetMode(uint32_t timeout)
{
    DebugLog("TFormUDP::SendGetMode()");
    // Shares WAIT_GET_CONFIG with the full read; in Mode a reply counts only if it carries
    // DEVICE_MODE.
    m_ConfigRead = ConfigRead::Mode;
    SendRequest(WAIT_GET_CONFIG, BuildGetMode(OwnMac()), timeout);
}

void TFormUDP::SendIPSetting(const IpConfig& ip, uint32_t timeout)
{
    DebugLog("TFormUDP::SendIPSetting()");
    SendRequest(WAIT_IP_SETTING, BuildIPSetting(OwnMac(), ip), timeout);
}

void TFormUDP::SendWlSetting(const WlConfig& wl, uint32_t timeout)
{
    DebugLog("TFormUDP::SendWlSetting()");
    SendRequest(WAIT_WL_SETTING, BuildWlSetting(OwnMac(), wl), timeout);
}

void TFormUDP::SendWlStationSetting(const WlConfig& wl, uint32_t timeout)
{
    DebugLog("TFormUDP::SendWlStationSetting()");
    SendRequest(WAIT_WL_STATION_SETTING, BuildWlStationSetting(OwnMac(), wl), timeout);
}

void TFormUDP::SendWPSPBC(uint32_t timeout)
{
    DebugLog("TFormUDP::SendWPSPBC()");
    SendRequest(WAIT_WPS_PBC, BuildWPSPBC(OwnMac()), timeout);
}

// Both SendWPSPIN overloads await WAIT_WPS_PIN; this one sends the adapter's numeric PIN, the
// other an access point's SSID.
void TFormUDP::SendWPSPIN(uint32_t adapterPin, uint32_t timeout)
{
    DebugLog("TFormUDP::SendWPSPIN()");
    SendRequest(WAIT_WPS_PIN, BuildWPSPIN(OwnMac(), adapterPin), timeout);
}

void TFormUDP::SendWPSPIN(std::string_view apSsid, uint32_t timeout)
{
    DebugLog("TFormUDP::SendWPSPIN()");
    SendRequest(WAIT_WPS_PIN, BuildWPSPIN(OwnMac(), apSsid), timeout);
}

void TFormUDP::SendSetMode(int32_t mode, uint32_t timeout)
{
    DebugLog("TFormUDP::SendSetMode()");
    SendRequest(WAIT_SET_MODE, BuildSetMode(OwnMac(), mode), timeout);
}

void TFormUDP::SendSiteSurvey(uint32_t timeout)
{
    DebugLog("TFormUDP::SendSiteSurvey()");
    // RecvSiteSurvey replaces m_Survey with the reply's entries, however many there are.
    SendRequest(WAIT_SITE_SURVEY, BuildSiteSurvey(OwnMac()), timeout);
}

void TFormUDP::SendStationGetConfig(uint32_t timeout)
{
    DebugLog("TFormUDP::SendStationGetConfig()");
    // RecvStationGetConfig copies the client PIN only when the reply has one, and leaves
    // m_ClientPin as it was otherwise.
    SendRequest(WAIT_STATION_GET_CONFIG, BuildStationGetConfig(OwnMac()), timeout);
}
