#pragma once
// Tests that open the protocol's sockets run only inside the private test
// network (tests/netns/kva-netns): there the only interfaces are loopback
// and the script's veth ends.
#include <QNetworkInterface>
#include <QString>
#include <QtGlobal>

inline QString WhyNotPrivateNetwork()
{
    if (qgetenv("KVA_NETNS") != "1")
        return QStringLiteral("not started by tests/netns/kva-netns");
    for (const QNetworkInterface& ni : QNetworkInterface::allInterfaces()) {
        const QString name = ni.name();
        if (name != QLatin1String("lo") && !name.startsWith(QLatin1String("veth")))
            return QStringLiteral("interface %1 is not one of the private network's").arg(name);
    }
    return QString();
}

// In initTestCase: the whole test class is skipped outside the private network.
#define KVA_REQUIRE_PRIVATE_NETWORK()                                    \
    do {                                                                 \
        const QString why = WhyNotPrivateNetwork();                      \
        if (!why.isEmpty())                                              \
            QSKIP(qPrintable("refusing to open sockets: " + why));       \
    } while (false)
