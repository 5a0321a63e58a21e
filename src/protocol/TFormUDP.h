#pragma once
// The protocol engine: one socket per adapter, discovery by broadcast, the
// session with one device and its commands. Never blocks: a Send operation
// broadcasts and arms a time-out; replies, time-outs and events arrive later
// as UM_UDP_* messages posted to the application's main window.
#include "CAdapterNetwork.h"
#include "CDeviceList.h"
#include "ConfigTypes.h"
#include "Packet.h"
#include "WinMsg.h"
#include <QList>
#include <QObject>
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

class TFormUDP : public TMessageWindow<QObject> {
    Q_OBJECT
public:
    // network: where adapters and sockets come from; null = the system's.
    explicit TFormUDP(CAdapterNetwork* network = nullptr, QObject* parent = nullptr);
    ~TFormUDP() override;

    bool WndProc(TMessageEvent& msg) override;

    uint8_t OwnMac[6] = {};
    uint16_t LocalPort = LocalUdpPort;
    uint8_t PeerMac[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint16_t DevicePort = DefaultDevicePort;
    QString LocalIpText;

    // The reply awaited (WAIT_*), WAIT_NONE when idle.
    int32_t WaitState() const { return m_WaitState; }
    bool IsLoggedIn() const { return m_LoggedIn; }
    // A reply is awaited and its time-out armed.
    bool IsWaiting() const;
    // The length of the armed (or last armed) time-out, in milliseconds.
    int WaitTimeoutMs() const;
    // For tests: ends the current wait now, as its time-out would.
    void ExpireWait() { TimerWaitTimer(); }
    // For tests and benchmarks: awaits a reply as a Send operation does,
    // without sending its request.
    void AwaitReply(int32_t waitState, uint32_t timeout);

    // Time-outs in milliseconds; 0 sends without waiting for a reply.
    bool SendDiscover(uint32_t timeout, bool fresh);
    bool SendLogin(uint32_t timeout);
    bool SendLogout(uint32_t timeout);
    bool SendGetConfig(uint32_t timeout);
    bool SendGetMode(uint32_t timeout);
    bool SendIPSetting(uint32_t timeout);
    bool SendWlSetting(uint32_t timeout);
    bool SendWlStationSetting(uint32_t timeout);
    bool SendWPSPBC(uint32_t timeout);
    bool SendWPSPIN(uint32_t timeout);
    bool SendSetMode(uint32_t timeout, int32_t mode);
    bool SendSiteSurvey(uint32_t timeout);
    bool SendStationGetConfig(uint32_t timeout);

    // Copies appended to the caller's list, in list order.
    void GetDeviceList(QList<DeviceRecord>& list) const;
    void GetSurveyList(QList<SurveyEntry>& list) const;
    void GetWpsSurveyList(QList<SurveyEntry>& list) const;

    // Logs a logged-in device out, then closes every socket.
    void CloseSockets();
    const std::vector<std::unique_ptr<CAdapterSocket>>& Sockets() const { return m_Sockets; }

    // The receive path: one datagram from a socket; returns what Recv gave.
    int UDPSocketRead(CAdapterSocket* socket);
    void ProcRecvData(uint8_t* data, int size, uint16_t port, CAdapterSocket* socket, const QString& address);

private:
    void TimerWaitTimer();
    bool OpenSockets();
    void SendPacket(Datagram& datagram);
    bool SendRequest(int32_t waitState, Datagram datagram, uint32_t timeout);
    void ArmWait(uint32_t timeout);
    std::string_view PasswordKey();
    void EndWait();
    void PostReply(WPARAM waitState, LPARAM result);
    void TraceHex(const char* heading, const uint8_t* data, int size);

    void RecvDiscover(const PacketHeader& header, std::span<const uint8_t> payload, CAdapterSocket* socket,
                      const QString& address);
    void RecvLogin(const PacketHeader& header, std::span<const uint8_t> payload);
    void RecvLogout(std::span<const uint8_t> payload);
    void RecvGetConfig(std::span<const uint8_t> payload);
    void RecvSetConfig(std::span<const uint8_t> payload);
    void RecvEvent(std::span<const uint8_t> payload);
    void RecvSiteSurvey(std::span<const uint8_t> payload);
    void RecvStationGetConfig(std::span<const uint8_t> payload);

    int32_t m_WaitState = WAIT_NONE;
    bool m_LoggedIn = false;
    QTimer* m_TimerWait = nullptr;
    CAdapterNetwork* m_Network;
    std::vector<std::unique_ptr<CAdapterSocket>> m_Sockets;
    std::vector<MacAddress> m_LocalMacs; // every socket's MAC and OwnMac
    CDeviceList m_Devices;
    std::vector<SurveyEntry> m_Survey;
    std::vector<uint8_t> m_RecvBuffer;
    QString m_KeyPassword; // the password m_Key was made from
    QByteArray m_Key;
    // The device the pending login addresses: another device's answer (one
    // that could not read the login, say) must not decide it.
    MacAddress m_LoginMac{};
    // WPS progress for the current page: one status waits at a time, the latest.
    TLatestPost m_WpsStatusPost;
};

extern TFormUDP* FormUDP;
