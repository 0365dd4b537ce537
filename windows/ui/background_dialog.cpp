// The Background dialog (514): the background colour, a background image
// chosen with the file chooser, and the stars, with a live preview.
// Win32 only; part of windows/ui/view_dialogs.h.
#include "windows/ui/view_dialogs.h"

#include <commdlg.h>

#include <cstring>

#include "windows/resources/view_dialog_ids.h"
#include "windows/ui/color_swatch.h"
#include "windows/ui/program_messages.h"
#include "windows/ui/view_dialog_frame.h"

namespace {

const BoundField backgroundFields[] = {
    BOUND_FIELD(IDC_STARS_BRIGHTNESS_SLIDER, IDC_STARS_BRIGHTNESS_EDIT, IDC_STARS_BRIGHTNESS_SPIN, starsBrightness),
    BOUND_FIELD(IDC_STARS_DENSITY_SLIDER, IDC_STARS_DENSITY_EDIT, IDC_STARS_DENSITY_SPIN, starsDensity),
};

constexpr int imageControls[] = {IDC_BACKGROUND_IMAGE_PATH, IDC_BACKGROUND_BROWSE, IDC_BACKGROUND_IMAGE_RANDOM, 0};
constexpr int starControls[] = {IDC_STARS_BRIGHTNESS_SLIDER,
                                IDC_STARS_BRIGHTNESS_EDIT,
                                IDC_STARS_BRIGHTNESS_SPIN,
                                IDC_STARS_DENSITY_SLIDER,
                                IDC_STARS_DENSITY_EDIT,
                                IDC_STARS_DENSITY_SPIN,
                                0};
constexpr size_t pathSize = sizeof(ViewSettings::backgroundImagePath);

const char imageFileTypes[] = "Supported Image Files (*.bmp,*.jpg)\0*.bmp;*.jpg\0"
                              "Bitmap Files (*.bmp)\0*.bmp\0"
                              "JPG Files (*.jpg)\0*.jpg\0"
                              "All Files (*.*)\0*.*\0";

bool isChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// The swatch edits the record's colour itself, so it points at the record
// again whenever the controls are filled.
void attachBackgroundSwatch(HWND dialog, ViewDialogState& state)
{
    attachColorSwatch(dialog, IDC_BACKGROUND_COLOR, &state.hooks.record->backgroundColor);
}

void initBackground(HWND dialog, ViewDialogState& state)
{
    attachBackgroundSwatch(dialog, state);
    SendDlgItemMessageA(dialog, IDC_BACKGROUND_IMAGE_PATH, EM_LIMITTEXT, pathSize - 1, 0);
}

void loadBackground(HWND dialog, ViewDialogState& state)
{
    const ViewSettings& record = *state.hooks.record;
    attachBackgroundSwatch(dialog, state);
    CheckDlgButton(dialog, IDC_BACKGROUND_IMAGE_ENABLED, record.backgroundImageEnabled ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_BACKGROUND_IMAGE_RANDOM,
                   record.backgroundImageRandomPosition ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_STARS_ENABLED, record.starsEnabled ? BST_CHECKED : BST_UNCHECKED);
    char path[pathSize];
    std::memcpy(path, record.backgroundImagePath, pathSize);
    path[pathSize - 1] = 0;
    SetDlgItemTextA(dialog, IDC_BACKGROUND_IMAGE_PATH, path);
    enableDialogItems(record.backgroundImageEnabled != 0, dialog, imageControls);
    enableDialogItems(record.starsEnabled != 0, dialog, starControls);
}

// Without a path there is no image to show, whatever the check box says.
void storeBackground(HWND dialog, ViewDialogState& state)
{
    ViewSettings& record = *state.hooks.record;
    record.backgroundImageEnabled = isChecked(dialog, IDC_BACKGROUND_IMAGE_ENABLED) ? 1 : 0;
    record.backgroundImageRandomPosition = isChecked(dialog, IDC_BACKGROUND_IMAGE_RANDOM) ? 1 : 0;
    record.starsEnabled = isChecked(dialog, IDC_STARS_ENABLED) ? 1 : 0;
    char path[pathSize] = {};
    GetDlgItemTextA(dialog, IDC_BACKGROUND_IMAGE_PATH, path, pathSize);
    std::memcpy(record.backgroundImagePath, path, pathSize);
    if (path[0] == 0)
        record.backgroundImageEnabled = 0;
}

// The file chooser, starting at the record's path; a path that the chooser
// refuses as a file name is dropped and the chooser opened again without it.
void browseForImage(HWND dialog, const ViewSettings& record)
{
    char file[pathSize];
    std::memcpy(file, record.backgroundImagePath, pathSize);
    file[pathSize - 1] = 0;
    OPENFILENAMEA chooser = {};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = GetActiveWindow();
    chooser.lpstrFilter = imageFileTypes;
    chooser.nFilterIndex = 1;
    chooser.lpstrFile = file;
    chooser.nMaxFile = pathSize;
    chooser.Flags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&chooser)) {
        if (CommDlgExtendedError() != FNERR_INVALIDFILENAME)
            return;
        file[0] = 0;
        if (!GetOpenFileNameA(&chooser))
            return;
    }
    SetDlgItemTextA(dialog, IDC_BACKGROUND_IMAGE_PATH, file);
    PostMessageA(dialog, UM_STORE, 0, 0);
}

// A click on a check box enables its controls and, like every other change
// in this dialog, reaches the record so that the preview shows it.
void onCheckBoxClick(HWND dialog, int id)
{
    if (id == IDC_BACKGROUND_IMAGE_ENABLED)
        enableDialogItems(isChecked(dialog, id), dialog, imageControls);
    if (id == IDC_STARS_ENABLED)
        enableDialogItems(isChecked(dialog, id), dialog, starControls);
    PostMessageA(dialog, UM_STORE, 0, 0);
}

bool backgroundCommand(HWND dialog, ViewDialogState& state, int id, int code, HWND)
{
    switch (id) {
    case IDC_BACKGROUND_COLOR:  // the swatch took a new colour into the record
        SendMessageA(dialog, UM_LOAD, 0, 0);
        state.changed = 1;
        return true;
    case IDC_BACKGROUND_CHANGE_COLOR:
        SendDlgItemMessageA(dialog, IDC_BACKGROUND_COLOR, WM_LBUTTONDBLCLK, 0, 0);
        return true;
    case IDC_BACKGROUND_BROWSE:
        browseForImage(dialog, *state.hooks.record);
        return true;
    case IDC_BACKGROUND_IMAGE_ENABLED:
    case IDC_BACKGROUND_IMAGE_RANDOM:
    case IDC_STARS_ENABLED:
        if (code == BN_CLICKED)
            onCheckBoxClick(dialog, id);
        return true;
    default:
        return false;
    }
}

const ViewDialogKind backgroundDialog = {
    IDD_BACKGROUND, true,           backgroundFields, std::size(backgroundFields),
    initBackground, loadBackground, storeBackground,  backgroundCommand,
    nullptr,
};

}  // namespace

int32_t showBackgroundDialog(HWND owner, const ViewDialogHooks& hooks)
{
    return runViewDialog(owner, backgroundDialog, hooks);
}
