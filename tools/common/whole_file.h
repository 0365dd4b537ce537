// Writing a tool's output file whole: under a temporary name first, then
// moved into place, so that a cut-off file never stands under the real name.
#pragma once
#include <cstdint>
#include <vector>

bool writeWholeFile(const char* path, const std::vector<uint8_t>& bytes);
