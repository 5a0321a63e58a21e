// kva-lanflood: a hostile host for tests. From the device side of the
// private test network it floods the PC's port with event datagrams packed
// with WPS statuses, fake discovery replies from ever new MACs and malformed
// datagrams, so that tests can check the wizard stays bounded and usable.
// It refuses to run anywhere but inside tests/netns/kva-netns.
#include "DeviceSide.h"
#include "SimOptions.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
constexpr int ExitUsage = 2;
constexpr int ExitRefused = 3;

const char Usage[] = R"(Usage: kva-lanflood --to IPV4 [options]
Floods UDP port 5433 of IPV4 (the PC) with hostile datagrams, in turn:
an event packed with WPS statuses (from --mac, enciphered with --password),
a discovery reply from a MAC never seen before, and a malformed datagram.
Runs only inside the private test network of tests/netns/kva-netns.
  --to IPV4         destination address (a unicast address or 255.255.255.255)
  --port N          destination port (default 5433)
  --mac MAC         source MAC of the events (default 02:4B:56:41:10:01)
  --password TEXT   key of the events (default qemtu)
  --count N         datagrams to send, 0 = until killed (default 0)
  --rate N          datagrams a second, 0 = as fast as possible (default 0)
  --event-bytes N   size of each event datagram, 22 to 65507 (default 1024)
)";

struct FloodOptions {
    std::string To;
    uint16_t Port = 5433;
    MacAddress EventMac{0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
    std::string Password = "qemtu";
    unsigned long long Count = 0;
    unsigned long Rate = 0;
    std::size_t EventBytes = 1024;
};

// The kva-netns layout: loopback, the PC's veth ends, the device side's
// bridge and its ports; any other interface belongs to a real network.
bool InsidePrivateNetwork(std::string& why)
{
    const char* mark = std::getenv("KVA_NETNS");
    if (!mark || std::string(mark) != "1") {
        why = "not started by tests/netns/kva-netns";
        return false;
    }
    struct if_nameindex* names = if_nameindex();
    if (!names) {
        why = "the interface list cannot be read";
        return false;
    }
    for (struct if_nameindex* n = names; n->if_index != 0; ++n) {
        const std::string name = n->if_name;
        const bool ours = name == "lo" || name == "br0" || name.rfind("veth", 0) == 0 || name.rfind("dev", 0) == 0;
        if (!ours && why.empty())
            why = "interface " + name + " belongs to a real network";
    }
    if_freenameindex(names);
    return why.empty();
}

bool ParseCount(const char* text, unsigned long long& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && end && *end == '\0' && *text != '-';
}

bool ParseArgs(int argc, char** argv, FloodOptions& o)
{
    for (int n = 1; n < argc; ++n) {
        const std::string arg = argv[n];
        if (n + 1 >= argc)
            return false;
        const char* value = argv[++n];
        unsigned long long number = 0;
        if (arg == "--to") {
            o.To = value;
        } else if (arg == "--mac") {
            const auto mac = ParseMacText(value);
            if (!mac)
                return false;
            o.EventMac = *mac;
        } else if (arg == "--password") {
            o.Password = value;
        } else if (arg == "--port" && ParseCount(value, number) && number > 0 && number <= 65535) {
            o.Port = uint16_t(number);
        } else if (arg == "--count" && ParseCount(value, number)) {
            o.Count = number;
        } else if (arg == "--rate" && ParseCount(value, number) && number <= 100'000'000) {
            o.Rate = static_cast<unsigned long>(number);
        } else if (arg == "--event-bytes" && ParseCount(value, number) && number >= 22 && number <= 65507) {
            o.EventBytes = std::size_t(number);
        } else {
            return false;
        }
    }
    in_addr address{};
    return inet_pton(AF_INET, o.To.c_str(), &address) == 1;
}

// An event of WPS statuses, as many as the datagram size holds.
Datagram StatusEvent(const FloodOptions& o, uint32_t first)
{
    PacketBuilder b(o.EventMac, OP_EVENT, o.EventBytes);
    for (uint32_t status = first; b.AddU32(TLVTYPE_OTHER_WPS_STATUS, status); ++status) {
    }
    Datagram d = b.Finish();
    EncipherPayload(d, o.Password);
    return d;
}

Datagram FakeDiscoverReply(uint64_t serial)
{
    MacAddress mac{0x02};
    for (int i = 5; i >= 1; --i, serial >>= 8)
        mac[std::size_t(i)] = uint8_t(serial);
    return BuildDiscoverReply(mac, "KVA-FLOOD");
}

// Each failing one acceptance check or the walk, in turn; now and then the
// largest datagram UDP carries.
Datagram Malformed(const FloodOptions& o, uint64_t serial)
{
    Datagram d = BuildEvent(o.EventMac, false, uint32_t(serial));
    switch (serial % 64 == 63 ? 5 : serial % 5) {
    case 0:
        d.resize(10); // shorter than a header
        break;
    case 1:
        d[0] ^= 0xFF; // magic
        break;
    case 2:
        d[8] = 3; // version
        break;
    case 3:
        d.push_back(0); // one byte more than the length says
        break;
    case 4:
        d[15] = 200; // an operation nothing handles
        break;
    default:
    {
        // The largest datagram UDP carries, its length right, its items garbage.
        constexpr std::size_t Largest = 65507;
        d.resize(Largest, 0xA5);
        d[16] = uint8_t((Largest - HeaderSize) >> 8);
        d[17] = uint8_t(Largest - HeaderSize);
        break;
    }
    }
    return d;
}

Datagram Next(const FloodOptions& o, uint64_t serial)
{
    switch (serial % 3) {
    case 0:
        return StatusEvent(o, uint32_t(serial));
    case 1:
        return FakeDiscoverReply(serial / 3 + 1);
    default:
        return Malformed(o, serial / 3);
    }
}
}

int main(int argc, char** argv)
{
    FloodOptions o;
    if (!ParseArgs(argc, argv, o)) {
        std::fputs(Usage, stderr);
        return ExitUsage;
    }
    std::string why;
    if (!InsidePrivateNetwork(why)) {
        std::fprintf(stderr, "kva-lanflood: refusing to flood: %s\n", why.c_str());
        return ExitRefused;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        std::perror("kva-lanflood: socket");
        return 1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(o.Port);
    inet_pton(AF_INET, o.To.c_str(), &to.sin_addr);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (uint64_t n = 0; o.Count == 0 || n < o.Count; ++n) {
        const Datagram d = Next(o, n);
        // A full socket buffer drops the datagram, as a busy link would.
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (o.Rate != 0 && n % 64 == 63)
            std::this_thread::sleep_until(start + std::chrono::microseconds((n + 1) * 1'000'000 / o.Rate));
    }
    close(fd);
    return 0;
}
