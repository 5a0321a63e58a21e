/*
 * Flushes the system's neighbour table by starting `ip neigh flush all` detached. It does so only
 * when this process's effective capabilities, read from /proc/self/status, include network
 * administration.
 */
#include "NeighbourCache.h"
#include <QFile>
#include <QProcess>

namespace {
constexpr int CapNetAdmin = 12; // linux/capability.h
}

bool MayAdministerNetwork(const QByteArray& procStatus)
{
    for (const QByteArray& line : procStatus.split('\n')) {
        if (!line.startsWith("CapEff:"))
            continue;
        bool ok = false;
        // mid(7) skips "CapEff:" and the rest is a hex mask. For example, 0000000000001000 has bit
        // 12 set, which gives true.
        const qulonglong caps = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (caps >> CapNetAdmin) & 1;
    }
    // A status without a CapEff line counts as not allowed.
    return false;
}

TFlushResult FlushNeighbourCache()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly) || !MayAdministerNetwork(status.readAll()))
        return TFlushResult::Denied;
    QProcess p;
    p.setProgram(QStringLiteral("ip"));
    p.setArguments({QStringLiteral("neigh"), QStringLiteral("flush"), QStringLiteral("all")});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // Detached, so Started only means the command launched, not that the flush worked; its output
    // is discarded.
    return p.startDetached() ? TFlushResult::Started : TFlushResult::NotStarted;
}
