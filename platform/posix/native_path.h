// POSIX side of the platform layer: the engine's "folder\\name" path texts
// become native paths here, in one place.
#pragma once
#include <string>

std::string nativePath(const char* path);
