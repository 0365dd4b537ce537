// The save dialog of save_file_dialog.h over GetSaveFileNameA. Win32 only.
#include "windows/ui/save_file_dialog.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "base/folders.h"

bool chooseSaveFile(HWND owner, const char* typeName, const char* extension, char* pathOut)
{
    // "<type>\0*.<ext>\0\0": the filter is a list of zero-terminated pairs.
    char filter[128] = {};
    int typeLength = std::snprintf(filter, sizeof filter, "%s", typeName);
    std::snprintf(filter + typeLength + 1, sizeof filter - typeLength - 2, "*.%s", extension);

    pathOut[0] = 0;
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = pathOut;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = dataFolder;
    dialog.lpstrDefExt = extension;
    dialog.Flags =
        OFN_ENABLESIZING | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    return GetSaveFileNameA(&dialog) != 0;
}
