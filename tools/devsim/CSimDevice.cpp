/*
 * Simulates one device's side of the configuration protocol: DefaultDeviceSettings builds a
 * starting configuration with a few surveyed access points, and CSimDevice turns decoded requests
 * into plain reply datagrams. Login opens the single session, Answer dispatches every later
 * request, and ApplySetting checks each change and writes it into m_settings. m_wpsRun is shared
 * with the responder: a login, a logout and each WPS start bump it, so WPS events queued under an
 * older run number can be recognised and dropped. m_configChanges counts accepted configuration
 * changes so a caller can tell when the stored state has moved.
 */
#include "CSimDevice.h"

#include <algorithm>

namespace {

// Accepts exactly 4 or 8 ASCII digits: "1234" and "12345670" pass, while "12345" and "1234567a"
// fail, and an empty text fails on its length.
bool IsPinText(std::string_view text)
{
    return (text.size() == 4 || text.size() == 8) &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Push button in client mode joins the strongest access point offering WPS.
std::string StrongestWpsAccessPoint(const std::vector<SurveyEntry>& aps)
{
    // Keeps the WPS-capable entry with the highest Signal, and the strict comparison keeps the
    // first of equal signals. With the default list HomeNet (86) wins over Office-5F (64) and
    // Neighbour (9). An empty list or one without WPS gives an empty name, which WpsConfigured
    // treats as nothing to join.
    const SurveyEntry* best = nullptr;
    for (const SurveyEntry& ap : aps) {
        if (ap.WpsCapable && (!best || ap.Signal > best->Signal))
            best = &ap;
    }
    return best ? std::string(FieldText(best->Ssid)) : std::string();
}

} // namespace

SurveyEntry MakeAccessPoint(std::string_view ssid, const MacAddress& bssid, int32_t signal,
                            int32_t channel, uint8_t encryption, uint8_t authentication,
                            bool wps, bool highlight, uint8_t stationIcon)
{
    SurveyEntry ap;
    ap.Highlight = highlight;
    CopyText(ap.Ssid, ssid);
    std::copy(bssid.begin(), bssid.end(), ap.Bssid);
    ap.Signal = signal;
    ap.Channel = channel;
    ap.Encryption = encryption;
    ap.Authentication = authentication;
    ap.StationIcon = stationIcon;
    ap.WpsCapable = wps;
    return ap;
}

DeviceSettings DefaultDeviceSettings()
{
    DeviceSettings s;
    s.Ip.IP_MODE = 1;
    s.Ip.LAN_IP = 0xC0A801FE;      // 192.168.1.254
    s.Ip.LAN_NETMASK = 0xFFFFFF00; // 255.255.255.0
    s.Ip.LAN_GATEWAY = 0xC0A80101; // 192.168.1.1
    CopyText(s.ApWl.WL_SSID, "KVA-410BRX");
    // Channels 1 to 11 become the channel list that ServedWl reports; the access points below are
    // what a survey returns, in this order.
    s.Channels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    s.AccessPoints = {
        MakeAccessPoint("HomeNet", {0x02, 0x10, 0x18, 0xA0, 0x00, 0x01}, 86, 6, 3, 3, true),
        MakeAccessPoint("Office-5F", {0x02, 0x10, 0x18, 0xA0, 0x00, 0x02}, 64, 1, 4, 4, true),
        MakeAccessPoint("CoffeeShop", {0x02, 0x10, 0x18, 0xA0, 0x00, 0x03}, 41, 11, 0, 0, false),
        MakeAccessPoint("Lab WEP", {0x02, 0x10, 0x18, 0xA0, 0x00, 0x04}, 22, 3, 1, 1, false),
        MakeAccessPoint("Neighbour", {0x02, 0x10, 0x18, 0xA0, 0x00, 0x05}, 9, 9, 2, 2, true),
    };
    return s;
}

CSimDevice::CSimDevice(DeviceSettings settings) : m_settings(std::move(settings)) {}

bool CSimDevice::IsSessionClient(const MacAddress& client) const
{
    return m_session.Active && m_session.ClientMac == client;
}

Datagram CSimDevice::DiscoverReply() const
{
    return BuildDiscoverReply(Mac(), m_settings.Name);
}

DeviceAnswer CSimDevice::Login(const DeviceRequest& request, bool refuse, const Session& client, uint16_t port)
{
    DeviceAnswer answer;
    // A login from the MAC that already holds the session is not refused here: it replaces the old
    // session, possibly with a new address and port.
    const bool heldByOther = m_session.Active && m_session.ClientMac != client.ClientMac;
    if (refuse || !request.AuthMatches || heldByOther) {
        answer.Refused = true;
        answer.Reply = BuildLoginReply(Mac(), 0);
        return answer;
    }
    // The client's address and start time come from the caller, while Active and the serving port
    // are set here.
    m_session = client;
    m_session.Active = true;
    m_session.Port = port;
    ++m_wpsRun; // events of an earlier session are not sent any more
    answer.Reply = BuildLoginReply(Mac(), 1, port);
    return answer;
}

void CSimDevice::EndSession()
{
    m_session.Active = false;
    ++m_wpsRun;
}

DeviceAnswer CSimDevice::Answer(RequestKind kind, const DeviceRequest& request, bool refuse)
{
    DeviceAnswer answer;
    switch (kind) {
    case RequestKind::Logout:
        answer.Refused = refuse;
        answer.Reply = BuildResultReply(Mac(), OP_LOGOUT, refuse ? 0 : 1);
        if (!refuse)
            EndSession();
        break;
    case RequestKind::GetConfig:
        answer.Reply = BuildGetConfigReply(Mac(), m_settings.Mode, m_settings.Ip, ServedWl());
        break;
    case RequestKind::GetMode:
        answer.Reply = BuildGetModeReply(Mac(), m_settings.Mode);
        break;
    case RequestKind::SetIp:
    case RequestKind::SetWl:
    case RequestKind::SetMode:
    case RequestKind::WpsPbc:
    case RequestKind::WpsPin:
    case RequestKind::StationSet: {
        // A WPS start is detected by comparing m_wpsRun before and after ApplySetting: only a
        // successful WpsPbc or WpsPin bumps it, so WpsStarted tells the responder to schedule
        // events.
        const uint32_t runBefore = m_wpsRun;
        const bool done = !refuse && ApplySetting(kind, request);
        // WPS starts succeed without counting as configuration changes; a join that may follow is
        // counted in WpsConfigured.
        if (done && kind != RequestKind::WpsPbc && kind != RequestKind::WpsPin)
            ++m_configChanges;
        answer.Refused = !done;
        answer.WpsStarted = done && m_wpsRun != runBefore;
        // The station set replies under its own operation code, every other change under
        // OP_SET_CONFIG, with result 1 when applied and 0 when refused or rejected.
        const uint8_t op = kind == RequestKind::StationSet ? OP_STATION_SET_CONFIG : OP_SET_CONFIG;
        answer.Reply = BuildResultReply(Mac(), op, done ? 1 : 0);
        break;
    }
    case RequestKind::Survey:
        answer.Reply = BuildSurveyReply(Mac(), m_settings.AccessPoints, m_settings.WireAccessPoints);
        break;
    case RequestKind::StationGetConfig:
        answer.Reply = BuildStationGetConfigReply(Mac(), m_settings.ClientPin);
        break;
    case RequestKind::Discover:
    case RequestKind::Login:
    case RequestKind::Unknown:
        break; // not a session request: no reply
    }
    return answer;
}

bool CSimDevice::ApplySetting(RequestKind kind, const DeviceRequest& request)
{
    switch (kind) {
    case RequestKind::SetIp:
        // Only an explicit IpMode of 0 requires an address and a mask; if either is absent or zero
        // the request is rejected and nothing is written.
        if (request.IpMode && *request.IpMode == 0 &&
            (request.LanIp.value_or(0) == 0 || request.LanNetmask.value_or(0) == 0))
            return false; // a static address needs an address and a mask
        request.ApplyTo(m_settings.Ip, m_settings.ApWl);
        return true;
    case RequestKind::SetWl:
    case RequestKind::StationSet: {
        // A present but empty SSID, or a SecurityMode above 2, rejects the request; absent fields
        // pass.
        if ((request.Ssid && request.Ssid->empty()) || request.SecurityMode.value_or(0) > 2)
            return false;
        // ApplyTo also writes an IP block, so it gets a throwaway copy and a wireless request
        // leaves the stored address settings alone. StationSet writes the client-side block, SetWl
        // the access-point block.
        IpConfig unusedIp = m_settings.Ip;
        request.ApplyTo(unusedIp, kind == RequestKind::StationSet ? m_settings.StationWl : m_settings.ApWl);
        return true;
    }
    case RequestKind::SetMode:
        if (*request.DeviceMode != DEVICE_AP && *request.DeviceMode != DEVICE_WBRIDGE)
            return false;
        m_settings.Mode = *request.DeviceMode;
        return true;
    case RequestKind::WpsPbc:
        // In access-point mode the join name is cleared, so a later WpsConfigured changes nothing.
        m_wpsJoinSsid = m_settings.Mode == DEVICE_WBRIDGE ? StrongestWpsAccessPoint(m_settings.AccessPoints) : "";
        ++m_wpsRun;
        return true;
    case RequestKind::WpsPin:
        // Access point: the PIN of the joining adapter; client: the network to join.
        if (m_settings.Mode == DEVICE_AP && !IsPinText(*request.WpsPinText))
            return false;
        // In bridge mode the text is kept as the network to join, without the digit check.
        m_wpsJoinSsid = m_settings.Mode == DEVICE_WBRIDGE ? *request.WpsPinText : "";
        ++m_wpsRun;
        return true;
    default:
        return false;
    }
}

void CSimDevice::WpsConfigured()
{
    // Only bridge mode with a remembered name copies it into the client SSID and counts one
    // change.
    if (m_settings.Mode == DEVICE_WBRIDGE && !m_wpsJoinSsid.empty()) {
        CopyText(m_settings.StationWl.WL_SSID, m_wpsJoinSsid);
        ++m_configChanges;
    }
}

Datagram CSimDevice::Event(bool connectTimeout, std::optional<uint32_t> wpsStatus) const
{
    return BuildEvent(Mac(), connectTimeout, wpsStatus);
}

WlConfig CSimDevice::ServedWl() const
{
    // Bridge mode reports the client-side settings and access-point mode the served ones; the copy
    // leaves m_settings untouched.
    WlConfig wl = m_settings.Mode == DEVICE_WBRIDGE ? m_settings.StationWl : m_settings.ApWl;
    // The list is zeroed, then filled with at most one entry fewer than it holds, so it ends in a
    // zero. With the 11 default channels and, say, a 16-byte list, bytes 0 to 10 hold channels and
    // 11 to 15 stay zero.
    std::fill(std::begin(wl.WL_CH_LIST), std::end(wl.WL_CH_LIST), 0);
    const std::size_t count = std::min<std::size_t>(m_settings.Channels.size(), sizeof wl.WL_CH_LIST - 1);
    std::copy_n(m_settings.Channels.begin(), count, wl.WL_CH_LIST);
    wl.WL_WPS_PIN = m_settings.WpsPin;
    return wl;
}
