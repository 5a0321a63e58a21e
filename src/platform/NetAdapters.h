#pragma once
// The PC's network adapters the wizard broadcasts on, from the system's
// interface list: up, not loopback, with a hardware address and at least
// one IPv4 address.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

struct TNetAddress {
    QString Ip;   // dotted
    QString Mask; // dotted
};

struct TNetAdapter {
    QString Name;        // interface name, for binding a socket to it
    QString Description; // what the log shows
    uint8_t Mac[6] = {};
    QList<TNetAddress> Addresses; // IPv4 only, in the system's order
    QStringList Gateways;         // dotted, default routes first
};

QList<TNetAdapter> ListNetAdapters();

// Gateways of one interface from the text of /proc/net/route.
QStringList ParseRouteGateways(const QByteArray& routeTable, const QString& iface);
