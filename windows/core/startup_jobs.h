// The start-up jobs of the Windows program that may take minutes: unpacking
// the map containers and making the missing cloud maps, each on a worker
// thread behind the progress dialog. Win32 only.
#pragma once
#include <cstdint>

// 0 when there is no container; else the code of the first failing one, or
// 3 when the worker cannot be started.
int32_t extractAllMapsAtStartup();

// 0 when every working-map width has both cloud maps; else the first
// failure code, or 3 when the worker cannot be started.
int32_t prepareCloudMapsAtStartup();
