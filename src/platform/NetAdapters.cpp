#include "NetAdapters.h"
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <arpa/inet.h>

// /proc/net/route: "Iface Destination Gateway Flags ..." in hexadecimal,
// addresses in network order as the kernel stores them.
QStringList ParseRouteGateways(const QByteArray& routeTable, const QString& iface)
{
    constexpr unsigned RTF_GATEWAY_FLAG = 0x2;
    QStringList defaults, others;
    const QList<QByteArray> lines = routeTable.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        if (f.size() < 4 || QString::fromLatin1(f[0]) != iface)
            continue;
        bool okDest = false, okGw = false, okFlags = false;
        const uint32_t dest = f[1].toUInt(&okDest, 16);
        const uint32_t gw = f[2].toUInt(&okGw, 16);
        const unsigned flags = f[3].toUInt(&okFlags, 16);
        if (!okDest || !okGw || !okFlags || !(flags & RTF_GATEWAY_FLAG) || gw == 0)
            continue;
        // The file holds the in-memory (network order) value printed as a
        // host-order number, so it converts back with a plain copy.
        char text[INET_ADDRSTRLEN] = {};
        in_addr a;
        a.s_addr = gw;
        inet_ntop(AF_INET, &a, text, sizeof text);
        QString g = QString::fromLatin1(text);
        QStringList& into = dest == 0 ? defaults : others;
        if (!defaults.contains(g) && !others.contains(g))
            into.append(g);
    }
    return defaults + others;
}

static bool ParseMac(const QString& text, uint8_t mac[6])
{
    const QStringList parts = text.split(u':');
    if (parts.size() != 6)
        return false;
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const uint v = parts[i].toUInt(&ok, 16);
        if (!ok || v > 0xFF)
            return false;
        mac[i] = uint8_t(v);
        any = any || v != 0;
    }
    return any;
}

QList<TNetAdapter> ListNetAdapters()
{
    QByteArray routes;
    QFile routeFile(QStringLiteral("/proc/net/route"));
    if (routeFile.open(QIODevice::ReadOnly))
        routes = routeFile.readAll();

    QList<TNetAdapter> list;
    for (const QNetworkInterface& ni : QNetworkInterface::allInterfaces()) {
        const auto flags = ni.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        TNetAdapter a;
        if (!ParseMac(ni.hardwareAddress(), a.Mac))
            continue;
        for (const QNetworkAddressEntry& e : ni.addressEntries()) {
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            a.Addresses.append({e.ip().toString(), e.netmask().toString()});
        }
        if (a.Addresses.isEmpty())
            continue;
        a.Name = ni.name();
        a.Description = ni.humanReadableName();
        a.Gateways = ParseRouteGateways(routes, a.Name);
        list.append(a);
    }
    return list;
}
