// The start-up check of the cloud maps: every width of a working map in the
// program folder gets its cloud maps of both types ("Clouds1-<width>.map"
// and "Clouds2-<width>.map" in the data folder) where they are missing.
// Platform-independent; it runs on the calling thread (a program calls it
// from wherever its start-up work runs).
#pragma once
#include <cstdint>
#include <vector>

// The widths (each once, in the order found) of the kind-1 working maps
// whose cloud map 1 and cloud map 2 are missing; with rebuildAll, every width.
void findMissingCloudMaps(bool rebuildAll, std::vector<int32_t>& map1Widths, std::vector<int32_t>& map2Widths);

// Builds cloud map 1 for each width of the first list, then cloud map 2 for
// each of the second, stopping at the first failure; 0 or that code. Sets
// the status to "Idle" afterwards when there was anything to do.
int32_t prepareCloudMaps(bool rebuildAll = false);
