// Writes the fuzz target's seed corpus: every datagram the two ends build,
// as sent (enciphered) and as the decoders see it (plain).
#include "DeviceSide.h"
#include "Requests.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    // Exactly one argument, the folder for the seeds, is accepted; any other count prints the
    // usage line and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    // Fixed addresses for the two ends, so every run writes the same bytes.
    const MacAddress pc{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    const MacAddress device{0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
    IpConfig ip;
    ip.IP_MODE = 0;
    ip.LAN_IP = 0xA9FE0102;
    WlConfig wl;
    CopyText(wl.WL_SSID, "garden");
    wl.WL_STD_CH = 6;
    wl.WL_SECURITY_MODE = 1;
    CopyText(wl.WL_WEPKEY, "12345");
    // The channel list is copied with its trailing 0 into the start of WL_CH_LIST.
    const uint8_t channels[] = {1, 6, 11, 0};
    std::copy(std::begin(channels), std::end(channels), wl.WL_CH_LIST);
    // A copy of wl with security mode 2 and a passphrase, so the wireless setting is seeded once
    // with WEP items and once with WPA items.
    WlConfig wpa = wl;
    wpa.WL_SECURITY_MODE = 2;
    CopyText(wpa.WL_WPA_PSK, "passphrase");
    SurveyEntry ap;
    CopyText(ap.Ssid, "cafe");
    ap.Signal = 80;
    ap.Channel = 11;
    // Two copies of one entry, so the survey reply carries more than one record.
    const SurveyEntry survey[] = {ap, ap};

    // Wizard requests come first, built from pc, then device replies and the event, built from
    // device: 22 datagrams in all.
    const Datagram seeds[] = {
        BuildDiscover(pc), BuildLogin(pc, device), BuildLogout(pc), BuildGetConfig(pc), BuildGetMode(pc),
        BuildIPSetting(pc, ip), BuildWlSetting(pc, wl), BuildWlSetting(pc, wpa),
        BuildWlStationSetting(pc, wpa), BuildWPSPBC(pc), BuildWPSPIN(pc, wl.WL_WPS_CLIENT_PIN), BuildSetMode(pc, 2),
        BuildSiteSurvey(pc), BuildStationGetConfig(pc),
        BuildDiscoverReply(device, "KVA-410BRX"), BuildLoginReply(device, 1, 6000),
        BuildResultReply(device, OP_SET_CONFIG, 1), BuildGetConfigReply(device, DEVICE_AP, ip, wl),
        BuildGetModeReply(device, DEVICE_WBRIDGE), BuildSurveyReply(device, survey),
        BuildStationGetConfigReply(device, "12345670"), BuildEvent(device, true, 3),
    };
    int n = 0;
    // Each seed gives two files, plain then enciphered, with n counting across both, so even
    // numbers are plain and odd ones enciphered: 22 seeds make seed0 to seed43.
    for (const Datagram& plain : seeds) {
        // The cipher works on a copy so the plain bytes stay available for the first file.
        Datagram sent = plain;
        EncipherPayload(sent, "qemtu");
        // The cast gives both addresses one pointer type; without it the braced list can't deduce
        // a single element type.
        for (const Datagram* d : {&plain, static_cast<const Datagram*>(&sent)}) {
            std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(n++), std::ios::binary);
            out.write(reinterpret_cast<const char*>(d->data()), std::streamsize(d->size()));
            // A failed open or write stops the run with 1; files written before it stay in the
            // folder.
            if (!out)
                return 1;
        }
    }
    return 0;
}
