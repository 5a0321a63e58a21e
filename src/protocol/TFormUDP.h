#pragma once
// The protocol engine: one socket per adapter, discovery by broadcast, the
// session with one device and its commands. Never blocks: a Send operation
// broadcasts and arms a time-out; replies, time-outs and events arrive later
// as UM_UDP_* messages sent to the message target, in the order they
// happened. Each request takes what it sends; decoded replies are kept here
// and read through the accessors below. It knows nothing of the wizard's
// state and shows nothing.
#include "CAdapterNetwork.h"
#include "CDeviceList.h"
#include "ConfigTypes.h"
#include "EngineOutbox.h"
#include "Packet.h"
#include "Replies.h"
#include "WinMsg.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string_view>
#include <vector>

class QTimer;

enum WaitStateCode : int32_t {
    WAIT_NONE = 0,
    WAIT_DISCOVER = 1,
    WAIT_LOGIN = 2,
    WAIT_LOGOUT = 3,
    WAIT_IP_SETTING = 4,
    WAIT_WL_SETTING = 5,
    WAIT_GET_CONFIG = 6,
    WAIT_WPS_PBC = 7,
    WAIT_WPS_PIN = 8,
    WAIT_SITE_SURVEY = 9,
    WAIT_SET_MODE = 10,
    WAIT_WL_STATION_SETTING = 11,
    WAIT_STATION_GET_CONFIG = 12,
};

// wParam of UM_UDP_EVENT: the TLV type of the WPS status.
constexpr WPARAM UDP_EVENT_WPS_STATUS = 150;

// The waits whose reply is a set reply with a result.
bool IsSetConfigWait(int32_t state);

class TFormUDP : public TMessageWindow<QObject> {
    Q_OBJECT
public:
    // network: where adapters and sockets come from; null = the system's.
    explicit TFormUDP(CAdapterNetwork* network = nullptr, QObject* parent = nullptr);
    ~TFormUDP() override;

    bool WndProc(TMessageEvent& msg) override;

    // Where UM_UDP_REPLY, UM_UDP_TIMEOUT and UM_UDP_EVENT go; null (the
    // default) = the application's main window.
    void SetMessageTarget(QObject* target) { m_Target = target; }

    // Requests. Time-outs in milliseconds; 0 sends without awaiting a reply.
    // A fresh discovery reopens the sockets; false when no adapter could be
    // opened (nothing was sent).
    bool SendDiscover(uint32_t timeout, bool fresh);
    // Every later request of the session is enciphered with this password.
    void SendLogin(const DeviceRecord& device, const QString& password, uint32_t timeout);
    void SendLogout(uint32_t timeout);
    void SendGetConfig(uint32_t timeout);
    void SendGetMode(uint32_t timeout);
    void SendIPSetting(const IpConfig& ip, uint32_t timeout);
    void SendWlSetting(const WlConfig& wl, uint32_t timeout);
    void SendWlStationSetting(const WlConfig& wl, uint32_t timeout);
    void SendWPSPBC(uint32_t timeout);
    // Access-point mode: the wireless adapter's PIN.
    void SendWPSPIN(uint32_t adapterPin, uint32_t timeout);
    // Client mode: the SSID of the access point to join.
    void SendWPSPIN(std::string_view apSsid, uint32_t timeout);
    void SendSetMode(int32_t mode, uint32_t timeout);
    void SendSiteSurvey(uint32_t timeout);
    void SendStationGetConfig(uint32_t timeout);

    // What the device said. Each holds the latest reply of its kind.
    const std::vector<DeviceRecord>& Devices() const { return m_Devices.Records(); }
    // The latest configuration or mode read; apply it to a record with
    // Config().ApplyTo(mode, ip, wl) (items it lacks leave fields as they are).
    const GetConfigReply& Config() const { return m_Config; }
    const std::vector<SurveyEntry>& Survey() const { return m_Survey; }
    std::vector<SurveyEntry> WpsSurvey() const;
    // The device's own PIN (client mode), "" until read.
    std::string_view ClientPin() const { return FieldText(m_ClientPin); }

    // The session.
    int32_t WaitState() const { return m_WaitState; } // WAIT_NONE when idle
    bool IsLoggedIn() const { return m_LoggedIn; }
    bool IsWaiting() const;   // a reply is awaited and its time-out armed
    int WaitTimeoutMs() const; // the armed (or last armed) time-out
    MacAddress OwnMac() const { return MacFrom(m_OwnMac); }
    uint16_t LocalPort() const { return m_LocalPort; }
    MacAddress PeerMac() const { return MacFrom(m_PeerMac); }
    uint16_t DevicePort() const { return m_DevicePort; }

    // For tests: ends the current wait now, as its time-out would.
    void ExpireWait() { TimerWaitTimer(); }
    // For tests and benchmarks: awaits a reply as a Send operation does,
    // without sending its request.
    void AwaitReply(int32_t waitState, uint32_t timeout);

    // Logs a logged-in device out, then closes every socket.
    void CloseSockets();
    const std::vector<std::unique_ptr<CAdapterSocket>>& Sockets() const { return m_Sockets; }

    // The receive path: one datagram from a socket; returns what Recv gave.
    int UDPSocketRead(CAdapterSocket* socket);
    void ProcRecvData(uint8_t* data, int size, uint16_t port, CAdapterSocket* socket, const QString& address);

    // Messages decoded but not yet delivered (tests).
    std::size_t PendingMessages() const { return m_Outbox.Size(); }

private:
    void TimerWaitTimer();
    bool OpenSockets();
    void SendPacket(Datagram& datagram);
    void SendRequest(int32_t waitState, Datagram datagram, uint32_t timeout);
    void ArmWait(uint32_t timeout);
    void EndWait();
    void GraceEnded();
    void Deliver(unsigned msg, WPARAM wParam, LPARAM lParam);
    void WakeForDelivery();
    void DeliverQueued();
    bool Awaits(const PacketHeader& header) const;
    bool TraceDropped();
    static void TraceLocalIp(const CAdapterSocket* socket);
    void TraceHex(const char* heading, const uint8_t* data, int size);
    std::string_view Key() const;

    void RecvDiscover(const PacketHeader& header, std::span<const uint8_t> payload, CAdapterSocket* socket,
                      const QString& address);
    void RecvLogin(const PacketHeader& header, std::span<const uint8_t> payload);
    void RecvLogout(std::span<const uint8_t> payload);
    void RecvGetConfig(std::span<const uint8_t> payload);
    void RecvSetConfig(std::span<const uint8_t> payload);
    void RecvEvent(std::span<const uint8_t> payload);
    void RecvSiteSurvey(std::span<const uint8_t> payload);
    void RecvStationGetConfig(std::span<const uint8_t> payload);

    uint8_t m_OwnMac[6] = {};
    uint16_t m_LocalPort = LocalUdpPort;
    uint8_t m_PeerMac[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint16_t m_DevicePort = DefaultDevicePort;

    int32_t m_WaitState = WAIT_NONE;
    bool m_LoggedIn = false;
    QTimer* m_TimerWait = nullptr;
    // A garbled login reply came: refused unless a well-formed one follows
    // before this ends.
    QTimer* m_TimerGrace = nullptr;
    bool m_GarbledLogin = false;
    // What the pending configuration read must carry.
    enum class ConfigRead { Full, Mode } m_ConfigRead = ConfigRead::Full;
    QPointer<QObject> m_Target;
    CAdapterNetwork* m_Network;
    std::vector<std::unique_ptr<CAdapterSocket>> m_Sockets;
    std::vector<MacAddress> m_LocalMacs; // every socket's MAC and the own MAC
    CDeviceList m_Devices;
    GetConfigReply m_Config;
    std::vector<SurveyEntry> m_Survey;
    char m_ClientPin[12] = {};
    std::vector<uint8_t> m_RecvBuffer;
    QByteArray m_Key; // the session's password, as the cipher takes it
    // The device the pending login addresses: another device's answer (one
    // that could not read the login, say) must not decide it.
    MacAddress m_LoginMac{};
    // Replies, time-outs and events in the order they happened, delivered
    // by one wake-up.
    CEngineOutbox m_Outbox;
    bool m_WakePending = false;
    bool m_DropLogged = false;
    // Tracing of dropped datagrams: this second's start, traced and skipped.
    int64_t m_DropTraceStart = 0;
    int64_t m_DropTraceCount = 0;
    int64_t m_DropTraceSkipped = 0;
};

extern TFormUDP* FormUDP;
