/*
 * Supplies the system's adapters, real UDP sockets and the neighbour-cache flush behind
 * CAdapterNetwork. It also picks the local address, mask, gateway and MAC from an adapter list.
 * SystemNetwork hands out one shared instance, built on first use.
 */
#include "CAdapterNetwork.h"
#include "AddressText.h"
#include "CDebug.h"
#include "CUDPSocket.h"
#include "NeighbourCache.h"
#include <QStringList>
#include <cstring>

namespace {
class CSystemNetwork : public CAdapterNetwork {
public:
    QList<TNetAdapter> GetAdapterList() override { return ListNetAdapters(); }
    std::unique_ptr<CAdapterSocket> CreateSocket(const TNetAdapter& adapter, const TNetAddress& address,
                                                 uint16_t port) override
    {
        // The adapter's Name goes to CUDPSocket as the interface to bind to.
        return std::make_unique<CUDPSocket>(adapter.Mac, address.Ip, address.Mask, port, adapter.Name);
    }
    // An ordinary account may not flush: discovery goes on without it.
    void FlushNeighbourCache() override
    {
        switch (::FlushNeighbourCache()) {
        case TFlushResult::Started:
            break;
        case TFlushResult::Denied:
            DebugLog("  neighbour cache not flushed: not permitted for this user");
            break;
        case TFlushResult::NotStarted:
            DebugLog("  neighbour cache not flushed: \"ip\" could not be started");
            break;
        }
    }
};
}

CAdapterNetwork& SystemNetwork()
{
    static CSystemNetwork network;
    return network;
}

// Short forms such as "10.1" are not addresses here.
uint32_t IpFromText(const QString& text) { return ParseIpv4(text.toStdString()).value_or(0); }

bool GetLocalAddress(const QList<TNetAdapter>& adapters, uint32_t& address, uint32_t& mask,
                     uint32_t& gateway, uint8_t mac[6])
{
    bool haveFirst = false;
    uint32_t firstMask = 0, firstGateway = 0;
    for (const TNetAdapter& adapter : adapters) {
        const uint32_t adapterGateway = adapter.Gateways.isEmpty() ? 0 : IpFromText(adapter.Gateways.first());
        for (const TNetAddress& entry : adapter.Addresses) {
            const uint32_t ip = IpFromText(entry.Ip);
            if (ip == 0)
                continue;
            if (!haveFirst) {
                haveFirst = true;
                firstMask = IpFromText(entry.Mask);
                firstGateway = adapterGateway;
            }
            if (address == 0 || address == ip) {
                address = ip;
                mask = IpFromText(entry.Mask);
                gateway = adapterGateway;
                std::memcpy(mac, adapter.Mac, 6);
                return true;
            }
        }
    }
    mask = firstMask;
    gateway = firstGateway;
    return false;
}
