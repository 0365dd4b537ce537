// The byte-wise scrambling of the satellite cloud file: byte i of a file of
// n bytes is combined by exclusive or with the low 8 bits of a value that
// depends only on i and n. Applying it twice gives the original bytes, so the
// same function scrambles (on the download server, by the publisher tool)
// and unscrambles (in the program). Platform-independent.
#pragma once
#include <cstddef>
#include <cstdint>

uint8_t scrambleKey(uint32_t index, uint32_t length);

// Scrambles or unscrambles a whole file's bytes in place.
void scrambleBytes(uint8_t* bytes, size_t length);
