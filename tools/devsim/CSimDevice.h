#pragma once
// One simulated device: its settings, its configuration as the wizard
// changes it, and its session. Knows nothing of sockets, timing or faults.
#include "DeviceDefaults.h"
#include "RequestKind.h"

#include <string>
#include <vector>

struct DeviceSettings {
    std::string Name = "KVA-410BRX";
    MacAddress Mac = {0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
    std::string Password{FactoryPassword};
    int32_t Mode = DEVICE_AP;
    IpConfig Ip;
    WlConfig ApWl;      // served in access-point mode
    WlConfig StationWl; // the client side, served in bridge mode
    std::vector<uint8_t> Channels;
    uint32_t WpsPin = 12345670;
    std::string ClientPin = "24681353";
    std::vector<SurveyEntry> AccessPoints;
    std::vector<SurveyWireEntry> WireAccessPoints; // sent after AccessPoints, byte for byte
};
// A believable factory-fresh device with a few access points around it.
DeviceSettings DefaultDeviceSettings();
SurveyEntry MakeAccessPoint(std::string_view ssid, const MacAddress& bssid, int32_t signal,
                            int32_t channel, uint8_t encryption, uint8_t authentication,
                            bool wps, bool highlight = false, uint8_t stationIcon = 0);

struct Session {
    bool Active = false;
    MacAddress ClientMac{};
    uint32_t ClientIp = 0; // host order
    uint16_t ClientPort = 0;
    uint16_t Port = 0; // the device port that serves the session
    int64_t LastRequestMs = 0;
};

struct DeviceAnswer {
    Datagram Reply; // plain: the caller enciphers it
    bool Refused = false;
    bool WpsStarted = false;
};

class CSimDevice {
public:
    explicit CSimDevice(DeviceSettings settings);

    const DeviceSettings& Settings() const { return m_settings; }
    const MacAddress& Mac() const { return m_settings.Mac; }
    Session& SessionState() { return m_session; }
    const Session& SessionState() const { return m_session; }
    bool IsSessionClient(const MacAddress& client) const;

    Datagram DiscoverReply() const;
    // A login addressed to this device: opens the session when the text is
    // right and nobody else holds one. port: where the session is served.
    DeviceAnswer Login(const DeviceRequest& request, bool refuse, const Session& client, uint16_t port);
    // Every other request of the session client. refuse: answer result 0
    // and change nothing.
    DeviceAnswer Answer(RequestKind kind, const DeviceRequest& request, bool refuse);
    void EndSession();

    // Each WPS start begins a new run; events of an older run are stale.
    uint32_t WpsRun() const { return m_wpsRun; }
    // A final "Configured": a client-side PIN run joins the named network.
    void WpsConfigured();
    Datagram Event(bool connectTimeout, std::optional<uint32_t> wpsStatus) const;
    // Counts the changes to the configuration (mode, address, wireless).
    uint64_t ConfigChanges() const { return m_configChanges; }

private:
    WlConfig ServedWl() const;
    bool ApplySetting(RequestKind kind, const DeviceRequest& request);

    DeviceSettings m_settings;
    Session m_session;
    uint32_t m_wpsRun = 0;
    std::string m_wpsJoinSsid;
    uint64_t m_configChanges = 0;
};
