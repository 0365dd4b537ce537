// The name of the logged-on user, from the platform layer.
#pragma once
#include <cstddef>

// False, with an empty text, when the name cannot be found or does not fit
// into capacity bytes.
bool logonUserName(char* name, size_t capacity);
