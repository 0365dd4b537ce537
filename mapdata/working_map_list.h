// The working maps of the program folder that can be rendered: the "map"
// files whose trailer says kind 1 (surface colours), by name without the
// extension, sorted as the main dialog's map list shows them.
// Platform-independent.
#pragma once
#include <string>
#include <vector>

std::vector<std::string> listWorkingMapNames();
