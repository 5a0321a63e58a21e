#pragma once
#include <QByteArray>

// Forgets the system's cached IP-to-MAC mappings so that a device that has
// just changed its address is found again. Only a process allowed to
// administer the network (CAP_NET_ADMIN) may do it: an ordinary account is
// denied and the caller goes on without it. Otherwise started detached, its
// own errors ignored.
enum class TFlushResult { Started, Denied, NotStarted };
TFlushResult FlushNeighbourCache();

// Whether a /proc/<pid>/status text grants CAP_NET_ADMIN in the effective set.
bool MayAdministerNetwork(const QByteArray& procStatus);
