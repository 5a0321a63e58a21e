/*
 * Keeps device records in arrival order with a hashed set of their MACs beside them, so Add
 * rejects a known MAC without scanning the records.
 */
#include "CDeviceList.h"
#include "CDebug.h"

std::size_t CDeviceList::MacHash::operator()(const MacAddress& mac) const noexcept
{
    // The six bytes are packed big-endian into 48 bits, so 00:11:22:33:44:55 gives 0x001122334455.
    // The key is then mixed by xor-shifts and a multiply.
    uint64_t key = 0;
    for (uint8_t b : mac)
        key = key << 8 | b;
    // MACs of one vendor differ in their low bytes: mix them all in.
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return std::size_t(key);
}

bool CDeviceList::Add(const DeviceRecord& device)
{
    const MacAddress mac = MacFrom(device.DeviceMac);
    if (Contains(mac))
        return false;
    if (Full()) {
        if (!m_FullLogged)
            DebugLog("  device list full: %d devices listed, further ones are left out", int(m_Records.size()));
        m_FullLogged = true;
        return false;
    }
    m_Records.push_back(device);
    m_Macs.insert(mac);
    return true;
}

void CDeviceList::Clear()
{
    m_Records.clear();
    // clear keeps the capacity. Shrinking and the fresh set give the memory back, and the next
    // fill may log again.
    m_Records.shrink_to_fit();
    m_Macs = {};
    m_FullLogged = false;
}
