// The engine's reply handlers: each checks that its reply is the awaited
// one, applies it to g_Var or the engine's lists and announces it.
#include "CDebug.h"
#include "GlobalVar.h"
#include "Replies.h"
#include "TFormUDP.h"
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

bool IsSetConfigWait(int32_t state)
{
    switch (state) {
    case WAIT_IP_SETTING:
    case WAIT_WL_SETTING:
    case WAIT_WPS_PBC:
    case WAIT_WPS_PIN:
    case WAIT_SET_MODE:
    case WAIT_WL_STATION_SETTING:
        return true;
    default:
        return false;
    }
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
    EndWait();
    const LoginReply reply = DecodeLoginReply(payload, WantedLogLines());
    WriteLog(reply.Log);
    // Port 0 cannot be sent to: the session stays on the port it has.
    if (reply.Port && *reply.Port != 0)
        DevicePort = *reply.Port;
    m_LoggedIn = reply.Result != 0;
    if (m_LoggedIn)
        std::memcpy(PeerMac, header.SourceMac.data(), sizeof PeerMac);
    PostReply(WAIT_LOGIN, reply.Result);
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
    PostReply(WAIT_LOGOUT, reply.Result);
}

void TFormUDP::RecvGetConfig(std::span<const uint8_t> payload)
{
    if (!IsAwaited("TFormUDP::RecvGetConfig()", m_WaitState == WAIT_GET_CONFIG))
        return;
    EndWait();
    const GetConfigReply reply = DecodeGetConfigReply(payload, WantedLogLines());
    WriteLog(reply.Log);
    reply.ApplyTo(g_Var.DeviceMode, g_Var.CurIp, g_Var.CurWl);
    PostReply(WAIT_GET_CONFIG, 1);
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
    PostReply(WPARAM(m_WaitState), reply.Result);
    EndWait();
}

void TFormUDP::RecvSiteSurvey(std::span<const uint8_t> payload)
{
    if (!IsAwaited("TFormUDP::RecvSiteSurvey()", m_WaitState == WAIT_SITE_SURVEY))
        return;
    EndWait();
    m_Survey = DecodeSurveyReply(payload).Entries;
    DebugLog("  %d access points", int(m_Survey.size()));
    PostReply(WAIT_SITE_SURVEY, 0);
}

void TFormUDP::RecvStationGetConfig(std::span<const uint8_t> payload)
{
    if (!IsAwaited("TFormUDP::RecvStationGetConfig()", m_WaitState == WAIT_STATION_GET_CONFIG))
        return;
    EndWait();
    const StationGetConfigReply reply = DecodeStationGetConfigReply(payload, WantedLogLines());
    WriteLog(reply.Log);
    if (reply.HasPin)
        CopyText(g_Var.ApClientPin, FieldText(reply.ApClientPin));
    PostReply(WAIT_STATION_GET_CONFIG, 1);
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
    if (!reply.WpsStatus.empty())
        m_WpsStatusPost.Post(ApplicationMainWindow(), UM_UDP_EVENT, UDP_EVENT_WPS_STATUS,
                             LPARAM(int32_t(reply.WpsStatus.back())));
}
