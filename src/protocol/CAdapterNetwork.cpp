#include "CAdapterNetwork.h"
#include "CUDPSocket.h"
#include "NeighbourCache.h"
#include <QHostAddress>
#include <cstring>

namespace {
class CSystemNetwork : public CAdapterNetwork {
public:
    QList<TNetAdapter> GetAdapterList() override { return ListNetAdapters(); }
    std::unique_ptr<CAdapterSocket> CreateSocket(const TNetAdapter& adapter, const TNetAddress& address,
                                                 uint16_t port) override
    {
        return std::make_unique<CUDPSocket>(adapter.Mac, address.Ip, address.Mask, port, adapter.Name);
    }
    void FlushNeighbourCache() override { ::FlushNeighbourCache(); }
};
}

CAdapterNetwork& SystemNetwork()
{
    static CSystemNetwork network;
    return network;
}

uint32_t IpFromText(const QString& text)
{
    bool ok = false;
    const QHostAddress a(text);
    const uint32_t v = a.toIPv4Address(&ok);
    return ok ? v : 0;
}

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
