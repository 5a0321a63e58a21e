#pragma once
// The request handling of kva-devsim: which device reads a datagram, what it
// answers, and the faults laid over the answers. No sockets and no clock:
// datagrams in, transmissions out, the time given by the caller.
#include "SimOptions.h"

#include <map>

struct ReceivedDatagram {
    std::vector<uint8_t> Bytes;
    uint32_t SourceIp = 0; // host order
    uint16_t SourcePort = 0;
    uint16_t LocalPort = 0; // the device port it arrived on
};

struct Transmission {
    Datagram Bytes;          // as they go on the wire
    bool Broadcast = true;   // to 255.255.255.255, else to DestIp
    uint32_t DestIp = 0;     // host order
    uint16_t DestPort = 0;
    uint16_t SourcePort = 0; // the device port to send from
};

struct ResponderOutput {
    std::string LogLine; // the request log line, without the time
    std::vector<Transmission> Sends;
};

class CSimResponder {
public:
    explicit CSimResponder(SimOptions options);

    // The ports to listen on: the main one, and the session port if it differs.
    std::vector<uint16_t> ListenPorts() const;
    ResponderOutput Receive(const ReceivedDatagram& in, int64_t nowMs);
    // Delayed replies, WPS events and session time-outs that are due.
    std::vector<Transmission> TakeDue(int64_t nowMs);
    // When TakeDue has something next; nothing pending: none.
    std::optional<int64_t> NextDueMs() const;

    std::size_t DeviceCount() const { return m_devices.size(); }
    const CSimDevice& Device(std::size_t index) const { return m_devices[index]; }
    // Grows with every change to any device's configuration.
    uint64_t ConfigChanges() const;
    // Every device's configuration as a settings file: one [device] section
    // each when there are several.
    std::string StateText() const;

private:
    // Where the replies to one request go.
    struct Requester {
        uint32_t Ip = 0;
        uint16_t Port = 0;
        uint16_t LocalPort = 0;
    };
    struct WpsEvent {
        std::size_t Device = 0;
        uint32_t Run = 0;
        uint32_t Status = 0;
    };
    struct Pending {
        std::optional<Transmission> Send; // a delayed reply, or else:
        WpsEvent Event;
    };

    void AnswerDiscover(const ReceivedDatagram& in, const PacketHeader& header, const Requester& to,
                        int64_t nowMs, ResponderOutput& out);
    void AnswerLogin(const ReceivedDatagram& in, const PacketHeader& header, const Requester& to,
                     int64_t nowMs, ResponderOutput& out);
    void AnswerSession(const ReceivedDatagram& in, const PacketHeader& header, const Requester& to,
                       int64_t nowMs, ResponderOutput& out);
    // Faults, cipher and address laid over one plain reply.
    void Deliver(const CSimDevice& device, RequestKind kind, const Datagram& plain, const Requester& to,
                 int64_t nowMs, std::vector<Transmission>& sends);
    Transmission Addressed(Datagram bytes, const Requester& to) const;
    Requester SessionClient(const Session& session) const;
    void ScheduleWps(std::size_t device, int64_t nowMs);
    uint16_t SessionPort() const;
    // Why the fault options leave a request of this kind unanswered ("option",
    // "once", "after-change"); empty: answer it. Counts the once-only faults.
    std::string SilenceReason(RequestKind kind);
    // The device finds its session timed out instead of answering.
    void EndSessionNow(CSimDevice& device, std::vector<Transmission>& sends);

    SimOptions m_options;
    std::vector<CSimDevice> m_devices;
    std::vector<MacAddress> m_deviceMacs;
    std::multimap<int64_t, Pending> m_pending;
    KindSet m_silencedOnce;     // --no-reply-once kinds already left unanswered
    KindSet m_sessionEndedOn;   // --end-session-on kinds that already ended a session
    bool m_changeAccepted = false; // a device has accepted a change
};
