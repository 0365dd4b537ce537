// The test dialog of test_dialog.h. Win32 only.
#include "tests/windows/ui/test_dialog.h"

#include <commctrl.h>

#include <cstring>

#include "tests/windows/ui/test_dialog_ids.h"
#include "windows/ui/color_swatch.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/file_lists.h"
#include "windows/ui/program_messages.h"
#include "windows/ui/ui_classes.h"

// Moves values between one view settings record and the controls of a modeless dialog, with the
// record and the control objects held as globals that tests can reach. openTestDialog registers
// the classes, creates the window and sends UM_LOAD; a slider move then posts UM_STORE and
// UM_LOAD, so the record takes the new position and the controls show the result. Edits and custom
// controls report through WM_COMMAND, which updates the record or logs the event in dialogState.
// The globals outlive the window, so closeTestDialog resets them for the next one.
TestDialogState dialogState;
AreaSelector screenSelector;
AreaSelector viewpointSelector;
CameraPathMap cameraMap;
Hyperlink link;
InPlaceEdit inPlaceEdit;

namespace {

constexpr double halfPi = 1.5707963267948966;
constexpr double pi = 3.14159265358979323846;

// Keeps the three ids and the range together, so that setting up, loading, storing and typing all
// work with the same limits.
struct BoundControl {
    int sliderId, editId, spinId;
    BoundRange range;
};
constexpr BoundRange amountRange = {0, 100, 0};
constexpr BoundRange adjustmentRange = {-100, 100, 100};
constexpr BoundRange smoothnessRange = {1, 100, 0};
constexpr BoundControl amount = {IDC_AMOUNT_SLIDER, IDC_AMOUNT_EDIT, IDC_AMOUNT_SPIN, amountRange};
constexpr BoundControl adjustment = {IDC_ADJUST_SLIDER, IDC_ADJUST_EDIT, IDC_ADJUST_SPIN, adjustmentRange};
constexpr BoundControl smoothness = {IDC_SMOOTH_SLIDER, IDC_SMOOTH_EDIT, IDC_SMOOTH_SPIN, smoothnessRange};

// The area inside a placeholder's etched frame, in dialog client coordinates.
RECT areaInside(HWND dialog, int placeholderId)
{
    HWND placeholder = GetDlgItem(dialog, placeholderId);
    RECT box;
    GetWindowRect(placeholder, &box);
    // A null source window means screen coordinates; the count of 2 converts the rectangle as its
    // two corner points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    // The right and bottom of a window rectangle lie one past the last pixel, hence 3 there
    // against 2 at the left and top. A box from 10 to 110 gives 12 to 107, both inside the area.
    return {box.left + 2, box.top + 2, box.right - 3, box.bottom - 3};
}

void fillHemispheres(HWND dialog, int comboId, const char* first, const char* second)
{
    // North and East get index 0, South and West index 1. Both pairs are already alphabetical, so
    // a sorting combo box would keep this order.
    SendDlgItemMessageA(dialog, comboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(first));
    SendDlgItemMessageA(dialog, comboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(second));
}

BOOL onInitDialog(HWND dialog)
{
    applyDialogTitleFont(dialog);
    fillHemispheres(dialog, IDC_NORTH_SOUTH, "North", "South");
    fillHemispheres(dialog, IDC_EAST_WEST, "East", "West");
    // Ranges come before the first UM_LOAD, because a trackbar clips a position to the range it
    // has at that time.
    for (const BoundControl& bound : {amount, adjustment, smoothness})
        initBoundValue(dialog, bound.sliderId, bound.spinId, bound.range);
    // The swatches are given addresses inside the global dialogState. Assigning a fresh
    // TestDialogState, as the fixture does, changes the values but not the addresses.
    attachColorSwatch(dialog, IDC_SWATCH_A, &dialogState.colorA);
    attachColorSwatch(dialog, IDC_SWATCH_B, &dialogState.colorB);
    if (createAreaSelector(screenSelector, areaInside(dialog, IDC_SCREEN_AREA), selectScreenArea, IDC_SCREEN_AREA,
                           dialog) != 0 ||
        createAreaSelector(viewpointSelector, areaInside(dialog, IDC_VIEWPOINT_AREA), selectViewpoint,
                           IDC_VIEWPOINT_AREA, dialog) != 0 ||
        createCameraPathMap(&dialogState.record, dialog, areaInside(dialog, IDC_CAMERA_MAP), cameraMap) != 0)
        return FALSE;
    registerHyperlinkClass(link);
    link.openAddress = nullptr;  // tests and the showcase open nothing
    createHyperlink(dialog, link);
    return TRUE;
}

void onLoad(HWND dialog)
{
    const ViewSettings& r = dialogState.record;
    setItemInt(dialog, IDC_MINUTES, r.updateMinutes);
    // The record holds the origin as a fraction and the box shows percent: 0.25 appears as 25, and
    // onStore divides by 100 again.
    setItemReal(dialog, IDC_ORIGIN_X, static_cast<float>(r.originX * 100));
    setItemAngle(dialog, IDC_LATITUDE, IDC_NORTH_SOUTH, r.sunViewLatitudeOffset);
    setItemAngle(dialog, IDC_LONGITUDE, IDC_EAST_WEST, r.sunViewLongitudeOffset);
    loadBoundValue(dialog, amount.sliderId, amount.editId, r.urbanVisibility, amount.range);
    loadBoundValue(dialog, adjustment.sliderId, adjustment.editId, r.dayBrightness, adjustment.range);
    loadBoundValue(dialog, smoothness.sliderId, smoothness.editId, r.antiAliasingSmoothness, smoothness.range);
    loadScreenArea(screenSelector, r);
    loadViewpoint(viewpointSelector, r);
    repaintCameraPoint(cameraMap, true);
}

void onStore(HWND dialog)
{
    ViewSettings& r = dialogState.record;
    ++dialogState.storeCount;
    int32_t minutes = getItemInt(dialog, IDC_MINUTES, minutesMinimum, minutesMaximum);
    // lastParseError belongs to the latest parse, so it is tested before the next field is read.
    r.updateMinutes = lastParseError != parseOk ? minutesFallback : minutes;
    double origin = getItemReal(dialog, IDC_ORIGIN_X, originMinimum, originMaximum);
    // Goes to the selector and not to the record, so it must be set before storeScreenArea below.
    // Typing 25 gives 0.25; unreadable text gives 0.
    screenSelector.originX = lastParseError != parseOk ? 0 : origin / 100;
    // The limits are radians: a quarter turn either way for latitude, a half turn for longitude.
    r.sunViewLatitudeOffset = getItemAngle(dialog, IDC_LATITUDE, IDC_NORTH_SOUTH, -halfPi, halfPi);
    r.sunViewLongitudeOffset = getItemAngle(dialog, IDC_LONGITUDE, IDC_EAST_WEST, -pi, pi);
    // The narrowing casts rely on the ranges: 0 to 100 and 1 to 100 fit uint8_t, -100 to 100 fits
    // int8_t. A wider range would need a wider field.
    r.urbanVisibility = static_cast<uint8_t>(storeBoundValue(dialog, amount.sliderId, amount.range));
    r.dayBrightness = static_cast<int8_t>(storeBoundValue(dialog, adjustment.sliderId, adjustment.range));
    r.antiAliasingSmoothness = static_cast<uint8_t>(storeBoundValue(dialog, smoothness.sliderId, smoothness.range));
    storeScreenArea(screenSelector, r);
    storeViewpoint(viewpointSelector, r);
}

void onEditChange(HWND dialog, int id)
{
    ViewSettings& r = dialogState.record;
    if (id == amount.editId)
        onBoundEditChange(dialog, id, amount.sliderId, &r.urbanVisibility, amount.range.minimum, amount.range.offset);
    else if (id == adjustment.editId)
        onBoundEditChange(dialog, id, adjustment.sliderId, &r.dayBrightness, adjustment.range.minimum,
                          adjustment.range.offset);
    else if (id == smoothness.editId)
        onBoundEditChange(dialog, id, smoothness.sliderId, &r.antiAliasingSmoothness, smoothness.range.minimum,
                          smoothness.range.offset);
}

void onCommand(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam);
    switch (id) {
    case IDC_AMOUNT_EDIT:
    case IDC_ADJUST_EDIT:
    case IDC_SMOOTH_EDIT:
        // Edits send other notifications under the same id, such as EN_SETFOCUS. EN_CHANGE also
        // comes when a program sets the text of a single-line edit, so loading passes through here
        // as well as typing.
        if (HIWORD(wParam) == EN_CHANGE)
            onEditChange(dialog, id);
        return;
    case IDC_LATITUDE:
        // The flag is sampled inside the notification, since it may have changed once the update
        // is over.
        if (HIWORD(wParam) == EN_CHANGE)
            dialogState.angleFlagsSeen.push_back(angleUpdateInProgress);
        return;
    case IDC_CHANGE_COLOR:
        // Takes the same path as a double click on swatch A itself.
        SendDlgItemMessageA(dialog, IDC_SWATCH_A, WM_LBUTTONDBLCLK, 0, 0);
        return;
    case IDC_SCREEN_AREA:
        // The origin edit follows a Ctrl-drag, so that UM_STORE keeps it.
        if (lParam == 1)
            setItemInt(dialog, IDC_ORIGIN_X, static_cast<int32_t>(screenSelector.originX * 100));
        dialogState.notifications.push_back({id, lParam});
        return;
    case IDC_SWATCH_A:
    case IDC_SWATCH_B:
    case IDC_VIEWPOINT_AREA:
    case IDC_CAMERA_MAP:
        dialogState.notifications.push_back({id, lParam});
        return;
    case inPlaceEditCommand:
        // Stored as a std::string of its own, so later typing does not alter the logged text.
        dialogState.committed.push_back(inPlaceEdit.text);
        return;
    }
}

INT_PTR CALLBACK testDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog(dialog);
    case UM_LOAD:
        onLoad(dialog);
        return TRUE;
    case UM_STORE:
        onStore(dialog);
        return TRUE;
    case WM_HSCROLL:
        // Posted, so both run after the scroll message has returned, and a test has to pump
        // messages to see the effect. Store must precede load, or the old record value would
        // overwrite the new slider position.
        PostMessageA(dialog, UM_STORE, 0, 0);
        PostMessageA(dialog, UM_LOAD, 0, 0);
        return TRUE;
    case WM_COMMAND:
        onCommand(dialog, wParam, lParam);
        return TRUE;
    case WM_DESTROY:
        // Child windows still exist while the parent handles WM_DESTROY, so the clean-up can still
        // reach them.
        endInPlaceEdit(inPlaceEdit);
        destroyHyperlink(link);
        destroyImageView(screenSelector);
        destroyImageView(viewpointSelector);
        destroyImageView(cameraMap);
        return TRUE;
    }
    return FALSE;
}

bool classesRegistered = false;

}  // namespace

HWND openTestDialog()
{
    if (!classesRegistered) {
        // The common control classes must be registered before the dialog is created; a template
        // naming an unknown class makes the creation fail.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        // A negative height asks for a character height of 11 units, where a positive one would
        // mean the cell height.
        static HFONT bold = CreateFontA(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg");
        registerUiClasses(bold);
        classesRegistered = true;
    }
    // WM_INITDIALOG is handled inside this call, so the controls are set up before UM_LOAD fills
    // them.
    HWND dialog =
        CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONTROLS), nullptr, testDialogProc, 0);
    if (dialog)
        SendMessageA(dialog, UM_LOAD, 0, 0);
    return dialog;
}

void closeTestDialog(HWND dialog)
{
    DestroyWindow(dialog);
    pumpMessages();
    // Reset only after the window is gone, so that no late message changes the state again.
    // Without this, a drag or message left by one test would carry over into the next.
    for (AreaSelector* selector : {&screenSelector, &viewpointSelector}) {
        selector->dragState = -1;
        selector->originMode = 0;
        selector->lastDrawn = {-9999, 0, 0, 0};
        selector->message[0] = 0;
    }
    cameraMap.dragIndex = -1;
    cameraMap.selectedIndex = -1;
    cameraMap.lastRepaint = {0, 0, 500, 500};
}

void pumpMessages()
{
    MSG message;
    // PeekMessage returns at once when the queue is empty, where GetMessage would block. Messages
    // posted by the handlers during the loop are dispatched too.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
