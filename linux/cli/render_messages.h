// What a failed render means, as one line for the terminal that names the
// file at fault: a working map that is missing or damaged (there but not
// the size its trailer names), a picture that cannot be created or written.
#pragma once
#include <cstdint>
#include <string>

#include "settings/view_settings.h"

// picture: where the render was to be written (native path).
std::string describeRenderFailure(int32_t code, const ViewSettings& view, const std::string& picture);

// Why a file cannot be written there, in a few words: its folder missing or
// not writable, or no space left for the bytes needed (0: unknown); empty
// when none of these is the cause.
std::string whyFileNotWritten(const std::string& file, uint64_t needed);
