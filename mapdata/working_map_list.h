// The working maps of the program folder that can be rendered: the "map"
// files whose trailer says kind 1 (surface colours), by name without the
// extension, sorted as the main dialog's map list shows them.
// Platform-independent.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::vector<std::string> listWorkingMapNames();

// The same names copied into fixed 260-byte slots, at most `capacity` of
// them, as the cloud download asks for them; returns the count.
int32_t copyWorkingMapNames(char (*names)[260], int32_t capacity);
