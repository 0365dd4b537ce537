// The map list and the preset / camera-path lists of file_lists.h, over the
// engine's file enumerator and map trailer reader. Win32 only.
#include "windows/ui/file_lists.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "base/file_enumerator.h"
#include "base/folders.h"
#include "mapdata/working_map_list.h"
#include "platform/small_files.h"
#include "settings/presets.h"
#include "settings/view_settings.h"

namespace {

// Fills a combo box with the working maps' names and a list box with the names of the data
// folder's files of one extension. Presets pass an extra test first: their leading two integers
// must be readable in full and accepted by isCompatibleRecord, so a shorter file is left out.
bool isCompatiblePresetFile(const char* path)
{
    int32_t header[2] = {};
    if (readSmallFile(path, header, sizeof header) != static_cast<int64_t>(sizeof header))
        return false;
    return isCompatibleRecord(header[0], header[1]);
}

}  // namespace

void fillMapList(HWND mainDialog)
{
    for (const std::string& name : listWorkingMapNames())
        SendDlgItemMessageA(mainDialog, mapListId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void fillFileList(HWND listBox, const char* extension)
{
    bool presets = std::strcmp(extension, presetExtension) == 0;
    FileEnumerator files;
    if (!beginFiles(files, "%s\\*.%s", dataFolder, extension))
        return;
    do {
        // In this do-while loop, continue still evaluates nextFile, so a rejected file does not
        // stall the enumeration.
        if (presets && !isCompatiblePresetFile(currentPath(files)))
            continue;
        char name[maxPathLength];
        std::strcpy(name, files.matchName);
        size_t length = std::strlen(name);
        // The point and three letters take four characters: "alps.lmp" becomes "alps". A name of
        // four characters or fewer would leave nothing to show.
        if (length <= 4)
            continue;
        name[length - 4] = 0;
        if (listBox)
            SendMessageA(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    } while (nextFile(files));
    endFiles(files);
}

void refillFileList(HWND listBox, const char* extension)
{
    SendMessageA(listBox, LB_RESETCONTENT, 0, 0);
    fillFileList(listBox, extension);
}
