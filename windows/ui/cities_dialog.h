// The Cities dialog (resource 509): which cities carry a label in the
// picture and how the labels look. Countries and their cities come from the
// city database; the display list is the working copy of the record's
// display cities until OK, the label options reach the record at every
// store. Cancel puts back the record as it was. Win32 only; user-interface
// thread only.
#pragma once
#include <windows.h>

#include <cstdint>

struct DialogHooks;
struct ViewSettings;

// A new display city: label at the right bottom, name and local time shown.
constexpr uint32_t newDisplayCityFlags = 0xF0000;

// Runs the dialog modally over owner on the record; IDOK or IDCANCEL, 0 when
// it could not be opened.
int32_t showCitiesDialog(HINSTANCE instance, HWND owner, ViewSettings& active, const DialogHooks& hooks);
