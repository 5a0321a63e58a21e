// The engine's reply handlers: each checks that its reply is the awaited
// one and well formed, keeps what it carries and announces it.
#include "CDebug.h"
#include "Replies.h"
#include "TFormUDP.h"
#include "Timeouts.h"
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace {
// Logs the handler's heading; a reply that is not the awaited one is dropped.
bool IsAwaited(const char* heading, bool awaited)
{
    DebugLog("%s", heading);
    if (!awaited)
        DebugLog("  ignore data");
    return awaited;
}

// The decoders format their lines only for a log that is on.
LogLines WantedLogLines()
{
    return g_Log.Enabled() ? LogLines::Built : LogLines::Skipped;
}

void WriteLog(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        DebugLog("%s", line.c_str());
}

// Not the device's answer: logged, and the wait goes on for the real one.
void IgnoreGarbled(const char* why)
{
    DebugLog("  ignore data (%s)", why);
}
}

void TFormUDP::RecvDiscover(const PacketHeader& header, std::span<const uint8_t> payload, CAdapterSocket* socket,
                            const QString& address)
{
    if (!IsAwaited("TFormUDP::RecvDiscover()", m_WaitState == WAIT_DISCOVER))
        return;
    if (m_Devices.Contains(header.SourceMac)) {
        DebugLog("  already exist");
        return;
    }
    const DiscoverReply reply = DecodeDiscoverReply(payload, WantedLogLines());
    WriteLog(reply.Log);
    if (!reply.Valid)
        return;
    DeviceRecord device;
    if (socket) {
        device.LocalIp = IpFromText(socket->IpText());
        device.LocalMask = IpFromText(socket->MaskText());
    }
    device.DeviceIp = IpFromText(address);
    std::memcpy(device.DeviceMac, header.SourceMac.data(), 6);
    CopyText(device.DevName, FieldText(reply.DevName));
    m_Devices.Add(device);
}

void TFormUDP::RecvLogin(const PacketHeader& header, std::span<const uint8_t> payload)
{
    const bool fromAddressed = m_LoginMac == MacAddress{} || header.SourceMac == m_LoginMac;
    if (!IsAwaited("TFormUDP::RecvLogin()", m_WaitState == WAIT_LOGIN && fromAddressed))
        return;
    const LoginReply reply = DecodeLoginReply(payload, WantedLogLines());
    WriteLog(reply.Log);
    if (!reply.WellFormed()) {
        // A wrong password deciphers to garbage too; it counts as a refusal
        // only when no well-formed answer follows within the grace.
        IgnoreGarbled("not a well-formed login reply");
        if (!m_GarbledLogin) {
            m_GarbledLogin = true;
            m_TimerGrace->start(int(Timeouts::WaitMs(Timeouts::LoginGarbageGrace)));
        }
        return;
    }
    EndWait();
    // Port 0 cannot be sent to: the session stays on the port it has.
    if (reply.Port && *reply.Port != 0)
        m_DevicePort = *reply.Port;
    m_LoggedIn = reply.Result != 0;
    if (m_LoggedIn)
        std::memcpy(m_PeerMac, header.SourceMac.data(), sizeof m_PeerMac);
    Deliver(UM_UDP_REPLY, WAIT_LOGIN, reply.Result);
}

void TFormUDP::GraceEnded()
{
    if (m_WaitState != WAIT_LOGIN || !m_GarbledLogin)
        return;
    DebugLog("TFormUDP::GraceEnded() no well-formed login reply: refused");
    EndWait();
    m_LoggedIn = false;
    Deliver(UM_UDP_REPLY, WAIT_LOGIN, 0);
}

void TFormUDP::RecvLogout(std::span<const uint8_t> payload)
{
    if (!IsAwaited("TFormUDP::RecvLogout()", m_WaitState == WAIT_LOGOUT))
        return;
    EndWait();
    const ResultReply reply = DecodeResultReply(payload, WantedLogLines());
    WriteLog(reply.Log);
    // A refused logout leaves the session as it was; it never starts one.
    if (reply.Result != 0)
        m_LoggedIn = false;
    Deliver(UM_UDP_REPLY, WAIT_LOGOUT, reply.Result);
}

void TFormUDP::RecvGetConfig(std::span<const uint8_t> payload)
{
    if (!IsAwaited("TFormUDP::RecvGetConfig()", m_WaitState == WAIT_GET_CONFIG))
        return;
    GetConfigReply reply = DecodeGetConfigReply(payload, WantedLogLines());
    WriteLog(reply.Log);
    // Garbage under the device's MAC walks badly or lacks what a read
    // carries; taken, it would show defaults as the device's settings.
    if (reply.NotEnoughBytes) {
        IgnoreGarbled("cut short");
        return;
    }
    if (m_ConfigRead == ConfigRead::Mode ? !reply.Has(DEVICE_MODE) : reply.Values.empty()) {
        IgnoreGarbled("no configuration items");
        return;
    }
    EndWait();
    m_Config = std::move(reply);
    Deliver(UM_UDP_REPLY, WAIT_GET_CONFIG, 1);
}

void TFormUDP::RecvSetConfig(std::span<const uint8_t> payload)
{
    if (!IsAwaited("TFormUDP::RecvSetConfig()", IsSetConfigWait(m_WaitState)))
        return;
    const ResultReply reply = DecodeResultReply(payload, WantedLogLines());
    WriteLog(reply.Log);
    // Taken as a refusal, a garbled copy would fail a change the device
    // made; the wait goes on for the real answer or the time-out.
    if (reply.Spoiled()) {
        DebugLog("  ignore data");
        return;
    }
    Deliver(UM_UDP_REPLY, WPARAM(m_WaitState), reply.Result);
    EndWait();
}

void TFormUDP::RecvSiteSurvey(std::span<const uint8_t> payload)
{
    if (!IsAwaited("TFormUDP::RecvSiteSurvey()", m_WaitState == WAIT_SITE_SURVEY))
        return;
    EndWait();
    m_Survey = DecodeSurveyReply(payload).Entries;
    DebugLog("  %d access points", int(m_Survey.size()));
    Deliver(UM_UDP_REPLY, WAIT_SITE_SURVEY, 0);
}

void TFormUDP::RecvStationGetConfig(std::span<const uint8_t> payload)
{
    if (!IsAwaited("TFormUDP::RecvStationGetConfig()", m_WaitState == WAIT_STATION_GET_CONFIG))
        return;
    EndWait();
    const StationGetConfigReply reply = DecodeStationGetConfigReply(payload, WantedLogLines());
    WriteLog(reply.Log);
    if (reply.HasPin)
        CopyText(m_ClientPin, FieldText(reply.ApClientPin));
    Deliver(UM_UDP_REPLY, WAIT_STATION_GET_CONFIG, 1);
}

void TFormUDP::RecvEvent(std::span<const uint8_t> payload)
{
    // Events belong to a session (its time-out, WPS progress during a run):
    // outside one, anybody on the LAN could send them.
    if (!IsAwaited("TFormUDP::RecvEvent()", m_LoggedIn))
        return;
    const EventReply reply = DecodeEventReply(payload, WantedLogLines());
    WriteLog(reply.Log);
    if (reply.ConnectTimeout)
        m_LoggedIn = false;
    // Every status, in the order the device sent them: a run's start and
    // end may come in one datagram.
    for (uint32_t status : reply.WpsStatus)
        Deliver(UM_UDP_EVENT, UDP_EVENT_WPS_STATUS, LPARAM(int32_t(status)));
}
