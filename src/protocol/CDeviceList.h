#pragma once
// The devices found by discovery, in order of first reply. Anything on the
// LAN can answer a discovery, so a new source MAC is found in constant time
// and the list stops growing at a cap far above any real network.
#include "ConfigTypes.h"
#include "Packet.h"
#include <cstddef>
#include <unordered_set>
#include <vector>

class CDeviceList {
public:
    static constexpr std::size_t DefaultCap = 32768;
    explicit CDeviceList(std::size_t cap = DefaultCap) : m_Cap(cap) {}

    bool Contains(const MacAddress& mac) const { return m_Macs.contains(mac); }
    bool Full() const { return m_Records.size() >= m_Cap; }
    // Appends a device whose MAC is not listed yet. When the list is full the
    // device is left out; the first one left out writes one log line.
    bool Add(const DeviceRecord& device);
    void Clear();
    const std::vector<DeviceRecord>& Records() const { return m_Records; }

private:
    struct MacHash {
        std::size_t operator()(const MacAddress& mac) const noexcept;
    };
    std::size_t m_Cap;
    std::vector<DeviceRecord> m_Records;
    std::unordered_set<MacAddress, MacHash> m_Macs;
    bool m_FullLogged = false;
};
