// libFuzzer target over the whole receive path: any host on the LAN can send
// anything to port 5433, so every byte sequence must pass through the checks,
// the decipher, the walk and every decoder without a fault, and every text
// it yields must stay inside its field.
#include "DeviceSide.h"
#include "Packet.h"
#include "Replies.h"

#include <cstring>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

template <std::size_t N>
void RequireTerminated(const char (&field)[N])
{
    Require(std::memchr(field, 0, N) != nullptr);
}

void DecodeEverything(std::span<const uint8_t> payload)
{
    const TlvList list = WalkTlvs(payload);
    for (const TlvItem& item : list.Items)
        Require(item.Value.data() >= payload.data()
                && item.Value.data() + item.Value.size() <= payload.data() + payload.size());

    RequireTerminated(DecodeDiscoverReply(payload).DevName);
    DecodeLoginReply(payload);
    DecodeResultReply(payload);
    DecodeEventReply(payload);
    RequireTerminated(DecodeStationGetConfigReply(payload).ApClientPin);

    int32_t mode = 0;
    IpConfig ip;
    WlConfig wl;
    DecodeGetConfigReply(payload).ApplyTo(mode, ip, wl);
    RequireTerminated(wl.WL_SSID);
    Require(wl.WL_CH_LIST[sizeof wl.WL_CH_LIST - 1] == 0);

    const SurveyReply survey = DecodeSurveyReply(payload);
    Require(survey.Entries.size() * SurveyEntrySize + survey.IgnoredTailBytes == payload.size());
    for (const SurveyEntry& e : survey.Entries)
        RequireTerminated(e.Ssid);

    DecodeRequest(payload).ApplyTo(ip, wl);
    RequireTerminated(wl.WL_SSID);
    RequireTerminated(wl.WL_WEPKEY);
    RequireTerminated(wl.WL_WPA_PSK);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const MacAddress locals[] = {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}};
    const MacAddress peer{0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
    Datagram datagram(data, data + size);

    const AcceptResult open = CheckDatagram(datagram, locals, BroadcastMac);
    const AcceptResult session = CheckDatagram(datagram, locals, peer);
    Require(AcceptFailureText(open) != nullptr && AcceptFailureText(session) != nullptr);

    PacketHeader header;
    if (ReadHeader(datagram, header))
        Require(PayloadOf(datagram).size() <= header.Length);
    DecipherPayload(datagram, size % 2 ? "" : "qemtu");

    // Decoders never rely on the checks having passed.
    DecodeEverything(PayloadOf(datagram));
    DecodeEverything(std::span(data, size));
    return 0;
}
