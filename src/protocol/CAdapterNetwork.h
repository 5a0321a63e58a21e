#pragma once
// Where the engine gets its adapters and sockets from. The product uses the
// system's; tests hand in their own so that no datagram leaves the process.
#include "CAdapterSocket.h"
#include "NetAdapters.h"
#include <memory>

class CAdapterNetwork {
public:
    virtual ~CAdapterNetwork() = default;
    // Empty when the system lists no usable adapter.
    virtual QList<TNetAdapter> GetAdapterList() = 0;
    virtual std::unique_ptr<CAdapterSocket> CreateSocket(const TNetAdapter& adapter,
                                                         const TNetAddress& address, uint16_t port) = 0;
    virtual void FlushNeighbourCache() = 0;
};

// The machine's adapters, CUDPSocket, the system's neighbour cache.
CAdapterNetwork& SystemNetwork();

// The first non-zero address (address 0 in) or the given one: its mask, the
// adapter's first gateway and MAC, all numbers in host order. Not found: the
// mask and gateway of the first non-zero address, false, MAC untouched.
bool GetLocalAddress(const QList<TNetAdapter>& adapters, uint32_t& address, uint32_t& mask,
                     uint32_t& gateway, uint8_t mac[6]);

// Dotted text to a host-order number; 0 for anything else.
uint32_t IpFromText(const QString& text);
