// kva-bench-recv: the receive path in-process, without sockets. Enciphered
// get-configuration replies go through the engine's ProcRecvData (the
// acceptance checks, the decipher, the decoding kept by the engine, the end of the
// wait and the reply message, delivered) on one core with the log off; the
// wait is armed before each reply as a request arms it, but no request is
// built or enciphered. The reference is the bare RC4 and decoding of the
// same datagram, without log lines like the engine's. For information, the
// same with a real get-configuration request before each reply (the send
// path included). Rates are per CPU second, so that other work on the
// machine disturbs them less.
#include "BenchClock.h"
#include "CDebug.h"
#include "CSimDevice.h"
#include "DeviceSide.h"
#include "Replies.h"
#include "Replies.h"
#include "Stats.h"
#include "TFormUDP.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sched.h>

namespace {
constexpr int Rounds = 7;
constexpr int64_t RoundNs = 700 * 1000000LL;
constexpr int Batch = 256; // datagrams between clock reads and message delivery
const char* const Password = "qemtu";

// No adapters: nothing is opened, nothing is sent.
class TNoNetwork : public CAdapterNetwork {
public:
    QList<TNetAdapter> GetAdapterList() override { return {}; }
    std::unique_ptr<CAdapterSocket> CreateSocket(const TNetAdapter&, const TNetAddress&, uint16_t) override
    {
        return nullptr;
    }
    void FlushNeighbourCache() override {}
};

Datagram EncipheredGetConfigReply()
{
    DeviceSettings device = DefaultDeviceSettings();
    std::copy(device.Channels.begin(), device.Channels.end(), device.ApWl.WL_CH_LIST);
    Datagram reply = BuildGetConfigReply(device.Mac, device.Mode, device.Ip, device.ApWl);
    EncipherPayload(reply, Password);
    return reply;
}

bool PinToOneCore()
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}

// Datagrams a second that `handle` takes for one round.
template <typename Handle>
double Rate(Handle handle)
{
    int64_t count = 0;
    const int64_t start = ProcessCpuNs();
    int64_t now = start;
    while (now - start < RoundNs) {
        for (int i = 0; i < Batch; ++i)
            handle();
        count += Batch;
        now = ProcessCpuNs();
    }
    return double(count) * 1e9 / double(now - start);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (g_Log.Enabled()) {
        std::fprintf(stderr, "kva-bench-recv: remove %s first, the log must be off\n", g_Log.FilePath().c_str());
        return 1;
    }
    const bool pinned = PinToOneCore();
    TNoNetwork network;
    TFormUDP engine(&network);
    engine.SendLogin(DeviceRecord(), QString::fromLatin1(Password), 0); // keys the session
    QObject mainWindow; // takes the reply messages
    SetApplicationMainWindow(&mainWindow);

    const Datagram wire = EncipheredGetConfigReply();
    Datagram buffer(wire.size());
    const QString from = QStringLiteral("169.254.1.2");
    int replies = 0;

    auto receive = [&] {
        std::memcpy(buffer.data(), wire.data(), wire.size());
        engine.ProcRecvData(buffer.data(), int(buffer.size()), DefaultDevicePort, nullptr, from);
        // All posted messages: delivering only the main window's would
        // leave the delivered entries in Qt's queue, scanned at every call.
        if (++replies % Batch == 0)
            QCoreApplication::sendPostedEvents();
    };
    auto receiveAlone = [&] {
        engine.AwaitReply(WAIT_GET_CONFIG, 60000); // as after each request
        receive();
    };
    auto requestAndReply = [&] {
        engine.SendGetConfig(60000);
        receive();
    };
    auto rc4AndDecode = [&] {
        std::memcpy(buffer.data(), wire.data(), wire.size());
        DecipherPayload(buffer, Password);
        const GetConfigReply reply = DecodeGetConfigReply(PayloadOf(buffer), LogLines::Skipped);
        if (reply.Values.empty())
            std::abort(); // the reply must decode, or the figure means nothing
    };

    std::vector<double> engineRates, roundTripRates, rawRates;
    for (int round = 0; round < Rounds; ++round) {
        engineRates.push_back(Rate(receiveAlone));
        roundTripRates.push_back(Rate(requestAndReply));
        rawRates.push_back(Rate(rc4AndDecode));
    }
    int32_t mode = 0;
    IpConfig ip;
    WlConfig wl;
    engine.Config().ApplyTo(mode, ip, wl);
    if (ip.LAN_IP != DefaultDeviceSettings().Ip.LAN_IP) {
        std::fprintf(stderr, "kva-bench-recv: the engine did not apply the replies\n");
        return 1;
    }
    const double engineRate = Median(engineRates), rawRate = Median(rawRates);
    const double roundTripRate = Median(roundTripRates);
    std::printf("receive path, %zu-byte get-config reply, log off, %s, per CPU second, median of %d rounds\n",
                wire.size(), pinned ? "one core" : "NOT pinned to one core", Rounds);
    std::printf("  %-36s %10.0f datagrams/s  reference (RC4 + decode) %10.0f datagrams/s  ratio %5.2f"
                "  (goal: ratio >= 0.90)\n",
                "engine ProcRecvData", engineRate, rawRate, engineRate / rawRate);
    std::printf("  %-36s %10.0f datagrams/s  reference (RC4 + decode) %10.0f datagrams/s  ratio %5.2f"
                "  (none: the send path too)\n",
                "request + reply (SendGetConfig first)", roundTripRate, rawRate, roundTripRate / rawRate);
    return 0;
}
