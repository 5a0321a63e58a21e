/*
 * Lists the adapters to broadcast on from getifaddrs, with their gateways from /proc/net/route.
 * ListNetAdapters walks the interface list once and builds one record per interface name, taking
 * the MAC from the link entry and the IPv4 addresses from the address entries. It keeps the
 * records that got both, then attaches gateways that ParseRouteGateways reads from the route text
 * loaded at the start.
 */
#include "NetAdapters.h"
#include <QFile>
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>

// /proc/net/route: "Iface Destination Gateway Flags ..." in hexadecimal,
// addresses in network order as the kernel stores them.
QStringList ParseRouteGateways(const QByteArray& routeTable, const QString& iface)
{
    constexpr unsigned RTF_GATEWAY_FLAG = 0x2;
    QStringList defaults, others;
    const QList<QByteArray> lines = routeTable.split('\n');
    // Starts at 1 to skip the header line; empty or short lines are skipped below.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        if (f.size() < 4 || QString::fromLatin1(f[0]) != iface)
            continue;
        bool okDest = false, okGw = false, okFlags = false;
        const uint32_t dest = f[1].toUInt(&okDest, 16);
        const uint32_t gw = f[2].toUInt(&okGw, 16);
        const unsigned flags = f[3].toUInt(&okFlags, 16);
        // For example "eth0 00000000 0101A8C0 0003" passes: every field is hexadecimal, flags 3
        // include the gateway bit, and the gateway is non-zero.
        if (!okDest || !okGw || !okFlags || !(flags & RTF_GATEWAY_FLAG) || gw == 0)
            continue;
        // The file holds the in-memory (network order) value printed as a
        // host-order number, so it converts back with a plain copy.
        char text[INET_ADDRSTRLEN] = {};
        in_addr a;
        a.s_addr = gw;
        // On a little-endian machine, 0101A8C0 stored as is holds the bytes C0 A8 01 01 and prints
        // as 192.168.1.1.
        inet_ntop(AF_INET, &a, text, sizeof text);
        QString g = QString::fromLatin1(text);
        // Destination 0 marks a default route, and its gateways come first. A gateway named by
        // several routes is listed once, in the place where it was first found.
        QStringList& into = dest == 0 ? defaults : others;
        if (!defaults.contains(g) && !others.contains(g))
            into.append(g);
    }
    return defaults + others;
}

static QString DottedText(const sockaddr* address)
{
    char text[INET_ADDRSTRLEN] = {};
    if (address && address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

static bool IsUsableMac(const sockaddr_ll* link)
{
    if (link->sll_halen != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        if (link->sll_addr[i] != 0)
            return true;
    return false;
}

// From the system's interface list directly (getifaddrs): the link entry of
// an interface gives its MAC, its IPv4 entries the addresses and masks.
// Interfaces keep the order in which the system first names them.
QList<TNetAdapter> ListNetAdapters()
{
    QByteArray routes;
    // An unreadable route file leaves the text empty, so adapters are still listed, only without
    // gateways.
    QFile routeFile(QStringLiteral("/proc/net/route"));
    if (routeFile.open(QIODevice::ReadOnly))
        routes = routeFile.readAll();

    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0)
        return {};
    QList<TNetAdapter> found;
    QList<bool> hasMac;
    // Index of the record for this interface name, appended without a MAC on first sight; found
    // and hasMac grow together, so their indices match.
    auto adapterFor = [&](const ifaddrs* entry) -> qsizetype {
        const QString name = QString::fromLocal8Bit(entry->ifa_name);
        for (qsizetype i = 0; i < found.size(); ++i)
            if (found[i].Name == name)
                return i;
        TNetAdapter a;
        a.Name = name;
        a.Description = name;
        found.append(a);
        hasMac.append(false);
        return found.size() - 1;
    };
    for (const ifaddrs* e = all; e; e = e->ifa_next) {
        if (!e->ifa_name || !e->ifa_addr || !(e->ifa_flags & IFF_UP) || (e->ifa_flags & IFF_LOOPBACK))
            continue;
        if (e->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(e->ifa_addr);
            const qsizetype i = adapterFor(e);
            // A link address that is not six bytes long, or is all zeros, never marks the MAC as
            // found.
            if (IsUsableMac(link)) {
                std::memcpy(found[i].Mac, link->sll_addr, 6);
                hasMac[i] = true;
            }
        } else if (e->ifa_addr->sa_family == AF_INET) {
            const qsizetype i = adapterFor(e);
            found[i].Addresses.append({DottedText(e->ifa_addr), DottedText(e->ifa_netmask)});
        }
    }
    freeifaddrs(all);

    QList<TNetAdapter> list;
    for (qsizetype i = 0; i < found.size(); ++i) {
        // An interface seen only through its link entry, or only through IPv4 entries, is left
        // out.
        if (!hasMac[i] || found[i].Addresses.isEmpty())
            continue;
        found[i].Gateways = ParseRouteGateways(routes, found[i].Name);
        list.append(found[i]);
    }
    return list;
}
