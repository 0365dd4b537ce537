// The raw bytes of the install record that the installer leaves behind. On
// Windows the registry value "Lumaterra" (raw bytes) under the key
// "Software\Novalith" of HKEY_LOCAL_MACHINE; on POSIX the file
// "Lumaterra.rec" beside the executable or, failing that, in
// "../share/lumaterra/" relative to the executable's folder. The layout and
// its checks belong to base/data_folder.h.
#pragma once
#include <cstdint>
#include <vector>

// The whole stored value, however long. False when it is missing or cannot
// be read.
bool readInstallRecordBytes(std::vector<uint8_t>& bytes);
