#include "NeighbourCache.h"
#include <QProcess>

void FlushNeighbourCache()
{
    QProcess p;
    p.setProgram(QStringLiteral("ip"));
    p.setArguments({QStringLiteral("neigh"), QStringLiteral("flush"), QStringLiteral("all")});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.startDetached();
}
