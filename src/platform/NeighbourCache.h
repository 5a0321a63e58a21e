#pragma once
// Forgets the system's cached IP-to-MAC mappings so that a device that has
// just changed its address is found again. Started detached; failures (for
// example without the right to do it) are ignored.
void FlushNeighbourCache();
