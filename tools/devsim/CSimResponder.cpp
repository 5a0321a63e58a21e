/*
 * Routes each received datagram to the simulated devices and turns their plain answers into wire
 * transmissions with the configured faults laid over them. Receive checks the header, then hands
 * discovery to every device, a login to the device whose password deciphers it to its own MAC, and
 * any other operation to the device whose session the sender holds. Deliver adds malformed,
 * foreign-MAC, duplicate and delayed copies; delayed copies and WPS event steps wait in m_pending,
 * ordered by due time, until TakeDue releases them. Once-only faults and the after-change flag
 * persist here across requests, and each received datagram yields one log line.
 */
#include "CSimResponder.h"
#include "RequestLog.h"

namespace {

// Maps a rejection to the word used in the log line; any other result gives an empty reason.
const char* RejectReason(AcceptResult result)
{
    switch (result) {
    case AcceptResult::FailLength: return "length";
    case AcceptResult::FailMagic: return "magic";
    case AcceptResult::FailVersion: return "version";
    case AcceptResult::FailRequest: return "own-mac";
    case AcceptResult::FailDestination: return "destination";
    case AcceptResult::FailTotalLength: return "total-length";
    default: return "";
    }
}

MacAddress SecondDeviceMac(MacAddress mac)
{
    // Flipping the top bit of byte 3 gives a MAC different from the device's own, so a reply can
    // appear to come from another device.
    mac[3] ^= 0x80;
    return mac;
}

// The plain datagram with its last payload byte gone and its length
// telling so: the last item ends short.
Datagram CutLastItem(Datagram plain)
{
    // A datagram holding only the header comes back unchanged. Otherwise the length field is
    // rewritten high byte first: a 20-byte payload becomes 19, written as 0x00 0x13.
    if (plain.size() > HeaderSize) {
        plain.pop_back();
        const uint16_t length = uint16_t(plain.size() - HeaderSize);
        plain[LengthOffset] = uint8_t(length >> 8);
        plain[LengthOffset + 1] = uint8_t(length);
    }
    return plain;
}

Datagram Spoil(Datagram wire, Malform mode)
{
    // Works on enciphered bytes: Short keeps at most 10 bytes, Magic overwrites the first byte,
    // Version puts one past PacketVersion in byte 8, and TotalLength appends a byte so the size no
    // longer matches the header.
    switch (mode) {
    case Malform::Short: wire.resize(std::min<std::size_t>(wire.size(), 10)); break;
    case Malform::Magic: wire[0] = 'X'; break;
    case Malform::Version: wire[8] = PacketVersion + 1; break;
    case Malform::TotalLength: wire.push_back(0); break;
    default: break;
    }
    return wire;
}

struct LogFields {
    std::string Kind = "-";
    std::string Device = "-";
    std::string Answer;
    std::string Tlvs;
};

std::string RequestLine(const ReceivedDatagram& in, const PacketHeader& header, const LogFields& f)
{
    // Fields a handler never filled print as "-"; the decoded items are appended only when there
    // are any.
    std::string line = "op=" + std::to_string(header.Operation) + ' ' + OperationName(header.Operation) +
                       " kind=" + f.Kind + " src=" + MacText(header.SourceMac) + " from=" + Ipv4Text(in.SourceIp) +
                       ':' + std::to_string(in.SourcePort) + " port=" + std::to_string(in.LocalPort) +
                       " dev=" + f.Device + " answer=" + f.Answer;
    if (!f.Tlvs.empty())
        line += ' ' + f.Tlvs;
    return line;
}

// The kinds that set the after-change flag; WPS starts count here even though the device does not
// count them as configuration changes.
bool IsChange(RequestKind kind)
{
    switch (kind) {
    case RequestKind::SetIp:
    case RequestKind::SetWl:
    case RequestKind::SetMode:
    case RequestKind::WpsPbc:
    case RequestKind::WpsPin:
    case RequestKind::StationSet: return true;
    default: return false;
    }
}

std::string RawText(const ReceivedDatagram& in)
{
    // A request nobody could decipher is logged as hex of its raw payload; an empty payload adds
    // nothing.
    const auto payload = PayloadOf(in.Bytes);
    return payload.empty() ? std::string() : "raw=" + HexText(payload);
}

} // namespace

CSimResponder::CSimResponder(SimOptions options) : m_options(std::move(options))
{
    // m_deviceMacs runs parallel to m_devices, so index n names the same device in both; nothing
    // here adds or removes devices later, which keeps the indexes held by WPS events valid.
    for (const DeviceSettings& settings : m_options.Devices) {
        m_devices.emplace_back(settings);
        m_deviceMacs.push_back(settings.Mac);
    }
}

uint16_t CSimResponder::SessionPort() const
{
    // A LoginPort fault moves sessions to a second port; zero keeps them on the main one.
    return m_options.Faults.LoginPort != 0 ? m_options.Faults.LoginPort : m_options.Port;
}

std::vector<uint16_t> CSimResponder::ListenPorts() const
{
    std::vector<uint16_t> ports = {m_options.Port};
    if (SessionPort() != m_options.Port)
        ports.push_back(SessionPort());
    return ports;
}

ResponderOutput CSimResponder::Receive(const ReceivedDatagram& in, int64_t nowMs)
{
    ResponderOutput out;
    // A datagram is checked against every device MAC and the broadcast MAC; one that fails yields
    // only a rejection log line and no reply.
    const AcceptResult check = CheckDatagram(in.Bytes, m_deviceMacs, BroadcastMac);
    if (check != AcceptResult::Accepted) {
        out.LogLine = std::string("rejected ") + RejectReason(check) + " from=" + Ipv4Text(in.SourceIp) + ':' +
                      std::to_string(in.SourcePort) + " size=" + std::to_string(in.Bytes.size());
        return out;
    }
    PacketHeader header;
    ReadHeader(in.Bytes, header);
    const Requester to{in.SourceIp, in.SourcePort, in.LocalPort};
    // Discovery and login are answered without a session; every other operation goes to session
    // handling.
    if (header.Operation == OP_DISCOVER) {
        AnswerDiscover(in, header, to, nowMs, out);
    } else if (header.Operation == OP_LOGIN) {
        AnswerLogin(in, header, to, nowMs, out);
    } else {
        AnswerSession(in, header, to, nowMs, out);
    }
    return out;
}

void CSimResponder::AnswerDiscover(const ReceivedDatagram& in, const PacketHeader& header, const Requester& to,
                                   int64_t nowMs, ResponderOutput& out)
{
    // The silence is decided once per request, so a once-only fault swallows one whole discovery,
    // not one device's reply.
    const std::string silence = SilenceReason(RequestKind::Discover);
    for (const CSimDevice& device : m_devices) {
        if (silence.empty())
            Deliver(device, RequestKind::Discover, device.DiscoverReply(), to, nowMs, out.Sends);
    }
    LogFields log;
    log.Kind = "discover";
    log.Device = m_devices.size() == 1 ? MacText(m_deviceMacs[0]) : "*";
    log.Answer = silence.empty() ? "reply" : "none:" + silence;
    log.Tlvs = TlvText(PayloadOf(in.Bytes));
    out.LogLine = RequestLine(in, header, log);
}

void CSimResponder::AnswerLogin(const ReceivedDatagram& in, const PacketHeader& header, const Requester& to,
                                int64_t nowMs, ResponderOutput& out)
{
    const std::size_t kind = std::size_t(RequestKind::Login);
    const std::string silence = SilenceReason(RequestKind::Login);
    const bool noReply = !silence.empty();
    LogFields log;
    log.Kind = "login";
    // The addressed device is the one whose password makes its own MAC appear.
    for (CSimDevice& device : m_devices) {
        // Each attempt deciphers a fresh copy, since passwords differ per device; the first device
        // whose own MAC appears handles the login and ends the search.
        Datagram plain = in.Bytes;
        DecipherPayload(plain, device.Settings().Password);
        const DeviceRequest request = DecodeRequest(PayloadOf(plain));
        if (request.DestMac != device.Mac())
            continue;
        Session client;
        client.ClientMac = header.SourceMac;
        client.ClientIp = in.SourceIp;
        client.ClientPort = in.SourcePort;
        client.LastRequestMs = nowMs;
        // The device decides refusal itself; a silence fault only holds back the reply, so a
        // session can open while the client hears nothing.
        const DeviceAnswer answer = device.Login(request, m_options.Faults.Refuse.test(kind), client, SessionPort());
        if (!noReply)
            Deliver(device, RequestKind::Login, answer.Reply, to, nowMs, out.Sends);
        log.Device = MacText(device.Mac());
        log.Answer = noReply ? "none:" + silence : answer.Refused ? "refused" : "reply";
        log.Tlvs = TlvText(PayloadOf(plain));
        out.LogLine = RequestLine(in, header, log);
        return;
    }
    // Nobody can read it: a wrong password. Every device says no.
    for (const CSimDevice& device : m_devices) {
        // Deliver enciphers each refusal with that device's own password.
        if (!noReply)
            Deliver(device, RequestKind::Login, BuildLoginReply(device.Mac(), 0), to, nowMs, out.Sends);
    }
    log.Device = "*";
    log.Answer = noReply ? "none:" + silence : "refused";
    log.Tlvs = RawText(in);
    out.LogLine = RequestLine(in, header, log);
}

void CSimResponder::AnswerSession(const ReceivedDatagram& in, const PacketHeader& header, const Requester& to,
                                  int64_t nowMs, ResponderOutput& out)
{
    LogFields log;
    // Stays "none:no-session" when no device has a session for this MAC, and becomes
    // "none:wrong-port" when one does but the request came in on another port.
    log.Answer = "none:no-session";
    log.Tlvs = RawText(in);
    bool logged = false;
    for (std::size_t n = 0; n < m_devices.size(); ++n) {
        CSimDevice& device = m_devices[n];
        if (!device.IsSessionClient(header.SourceMac))
            continue;
        // A session is served only on the port it was opened on.
        if (in.LocalPort != device.SessionState().Port) {
            if (!logged)
                log.Answer = "none:wrong-port";
            continue;
        }
        Datagram plain = in.Bytes;
        DecipherPayload(plain, device.Settings().Password);
        const DeviceRequest request = DecodeRequest(PayloadOf(plain));
        const RequestKind kind = ClassifyRequest(header.Operation, request);
        // An end-session fault fires once per kind: the first such request ends the session with a
        // timeout event instead of an answer, and later requests of that kind are answered
        // normally.
        const bool endSession = m_options.Faults.EndSessionOn.test(std::size_t(kind)) &&
                                !m_sessionEndedOn.test(std::size_t(kind));
        // SilenceReason is not called when the session ends, so that request does not use up a
        // once-only fault.
        const std::string silence = endSession ? std::string() : SilenceReason(kind);
        const bool noReply = !silence.empty();
        DeviceAnswer answer;
        if (endSession) {
            m_sessionEndedOn.set(std::size_t(kind));
            EndSessionNow(device, out.Sends);
        } else {
            // Only answered requests refresh the idle time that TakeDue and NextDueMs measure.
            device.SessionState().LastRequestMs = nowMs;
            answer = device.Answer(kind, request, m_options.Faults.Refuse.test(std::size_t(kind)));
            // Once any device accepts a change the flag stays set for the rest of the run.
            m_changeAccepted = m_changeAccepted || (IsChange(kind) && !answer.Refused);
        }
        if (answer.WpsStarted)
            ScheduleWps(n, nowMs);
        // Answer leaves the reply empty for Discover, Login and Unknown, as does an ended session,
        // so nothing is sent for them.
        if (!answer.Reply.empty() && !noReply)
            Deliver(device, kind, answer.Reply, to, nowMs, out.Sends);
        // If several devices hold a session for the same MAC, each is served but only the first is
        // logged.
        if (!logged) {
            logged = true;
            log.Kind = KindName(kind);
            log.Device = MacText(device.Mac());
            log.Answer = endSession                          ? "none:end-session"
                         : answer.Reply.empty()               ? "none:unknown"
                         : noReply                            ? "none:" + silence
                         : answer.Refused                     ? "refused"
                                                              : "reply";
            log.Tlvs = TlvText(PayloadOf(plain));
        }
    }
    out.LogLine = RequestLine(in, header, log);
}

void CSimResponder::Deliver(const CSimDevice& device, RequestKind kind, const Datagram& plain, const Requester& to,
                            int64_t nowMs, std::vector<Transmission>& sends)
{
    const std::size_t k = std::size_t(kind);
    const FaultSettings& faults = m_options.Faults;
    // Discovery replies go out plain; every other kind is enciphered with the replying device's
    // password.
    const auto wire = [&](Datagram d) {
        if (kind != RequestKind::Discover) // discovery replies travel plain
            EncipherPayload(d, device.Settings().Password);
        return d;
    };
    std::vector<Datagram> datagrams;
    // Order on the wire: the faulty copy, the copy from the second MAC, the correct reply, then
    // its duplicate. CutTlv shortens the plain datagram before enciphering it, while the other
    // malforms damage the enciphered bytes.
    if (faults.Malformed[k] == Malform::CutTlv)
        datagrams.push_back(wire(CutLastItem(plain)));
    else if (faults.Malformed[k] != Malform::None)
        datagrams.push_back(Spoil(wire(plain), faults.Malformed[k]));
    if (faults.SecondDevice.test(k)) {
        Datagram other = plain;
        SetSourceMac(other, SecondDeviceMac(device.Mac()));
        datagrams.push_back(wire(other));
    }
    datagrams.push_back(wire(plain));
    if (faults.Duplicate.test(k))
        datagrams.push_back(datagrams.back());
    for (Datagram& bytes : datagrams) {
        Transmission send = Addressed(std::move(bytes), to);
        // A delay applies to every copy alike; copies due at the same time leave in insertion
        // order, because the multimap inserts after equal keys.
        if (faults.DelayMs[k] > 0)
            m_pending.emplace(nowMs + faults.DelayMs[k], Pending{send, {}});
        else
            sends.push_back(std::move(send));
    }
}

std::string CSimResponder::SilenceReason(RequestKind kind)
{
    const std::size_t k = std::size_t(kind);
    const FaultSettings& faults = m_options.Faults;
    // NoReply silences every request of the kind, NoReplyOnce only the first one, marked in
    // m_silencedOnce, and NoReplyAfterChange every one after any accepted change.
    if (faults.NoReply.test(k))
        return "option";
    if (faults.NoReplyOnce.test(k) && !m_silencedOnce.test(k)) {
        m_silencedOnce.set(k);
        return "once";
    }
    if (faults.NoReplyAfterChange.test(k) && m_changeAccepted)
        return "after-change";
    return {};
}

void CSimResponder::EndSessionNow(CSimDevice& device, std::vector<Transmission>& sends)
{
    // The connect-timeout event is enciphered and sent to the stored client address and session
    // port before the session is closed.
    Datagram event = device.Event(true, std::nullopt);
    EncipherPayload(event, device.Settings().Password);
    sends.push_back(Addressed(std::move(event), SessionClient(device.SessionState())));
    device.EndSession();
}

Transmission CSimResponder::Addressed(Datagram bytes, const Requester& to) const
{
    Transmission send;
    send.Bytes = std::move(bytes);
    // Without the Unicast option every reply is broadcast to the requester's port and DestIp stays
    // zero.
    send.Broadcast = !m_options.Unicast;
    send.DestIp = m_options.Unicast ? to.Ip : 0;
    send.DestPort = to.Port;
    send.SourcePort = to.LocalPort;
    return send;
}

CSimResponder::Requester CSimResponder::SessionClient(const Session& session) const
{
    return {session.ClientIp, session.ClientPort, session.Port};
}

void CSimResponder::ScheduleWps(std::size_t device, int64_t nowMs)
{
    // Step n is due StepMs times n+1 after now: with StepMs 500 and three codes, at 500, 1000 and
    // 1500 ms. Each step records the run number current now, which Answer has just bumped.
    const std::vector<uint32_t> codes = WpsSequence(m_options.Wps);
    for (std::size_t n = 0; n < codes.size(); ++n) {
        const int64_t due = nowMs + int64_t(m_options.Wps.StepMs) * int64_t(n + 1);
        m_pending.emplace(due, Pending{std::nullopt, {device, m_devices[device].WpsRun(), codes[n]}});
    }
}

std::vector<Transmission> CSimResponder::TakeDue(int64_t nowMs)
{
    std::vector<Transmission> sends;
    // Releases every entry due at or before nowMs, earliest first.
    while (!m_pending.empty() && m_pending.begin()->first <= nowMs) {
        Pending pending = std::move(m_pending.begin()->second);
        m_pending.erase(m_pending.begin());
        if (pending.Send) {
            sends.push_back(std::move(*pending.Send));
            continue;
        }
        CSimDevice& device = m_devices[pending.Event.Device];
        if (device.WpsRun() != pending.Event.Run || !device.SessionState().Active)
            continue; // a newer run, a logout or a new session ended this one
        // A status of 34 first lets the device apply a remembered join, then the event itself goes
        // out.
        if (pending.Event.Status == 34)
            device.WpsConfigured();
        Datagram event = device.Event(false, pending.Event.Status);
        EncipherPayload(event, device.Settings().Password);
        sends.push_back(Addressed(std::move(event), SessionClient(device.SessionState())));
    }
    // With a positive SessionTimeoutMs, a session idle at least that long is ended with a timeout
    // event; zero or negative turns timeouts off.
    const int timeout = m_options.Faults.SessionTimeoutMs;
    for (CSimDevice& device : m_devices) {
        Session& session = device.SessionState();
        if (timeout <= 0 || !session.Active || nowMs - session.LastRequestMs < timeout)
            continue;
        EndSessionNow(device, sends);
    }
    return sends;
}

std::optional<int64_t> CSimResponder::NextDueMs() const
{
    std::optional<int64_t> next;
    if (!m_pending.empty())
        next = m_pending.begin()->first;
    const int timeout = m_options.Faults.SessionTimeoutMs;
    // Example: a pending entry at 1200 and a session last used at 900 with a 500 ms timeout
    // compare 1200 against 1400, giving 1200. No pending entry and no timed session give none.
    for (const CSimDevice& device : m_devices) {
        const Session& session = device.SessionState();
        if (timeout > 0 && session.Active)
            next = std::min(next.value_or(INT64_MAX), session.LastRequestMs + timeout);
    }
    return next;
}

uint64_t CSimResponder::ConfigChanges() const
{
    // The sum grows with each accepted change, so the server can compare it with the value it last
    // saved.
    uint64_t changes = 0;
    for (const CSimDevice& device : m_devices)
        changes += device.ConfigChanges();
    return changes;
}

std::string CSimResponder::StateText() const
{
    // A single device is written without a [device] heading.
    if (m_devices.size() == 1)
        return DeviceStateLines(m_devices[0].Settings());
    std::string text;
    for (const CSimDevice& device : m_devices)
        text += "[device]\n" + DeviceStateLines(device.Settings());
    return text;
}
