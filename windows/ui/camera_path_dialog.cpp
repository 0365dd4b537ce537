// The Camera path dialog of camera_path_dialog.h. Win32 only.
#include "windows/ui/camera_path_dialog.h"

#include <windowsx.h>

#include <cstring>

#include "settings/presets.h"
#include "settings/view_settings.h"
#include "windows/resources/path_dialog_ids.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/dialog_hooks.h"
#include "windows/ui/file_lists.h"
#include "windows/ui/in_place_edit.h"
#include "windows/ui/path_dialog_frame.h"
#include "windows/ui/program_messages.h"
#include "windows/ui/save_file_dialog.h"
#include "windows/ui/waypoint_text.h"

// Edits the camera path on a working copy of the settings, which reaches the caller's record only
// on OK. The list of waypoints and this map show the same copy and share one selection, the map's
// selectedIndex, with -1 for none. Small changes rewrite a single line and repaint the map; larger
// ones send UM_LOAD, which fills everything again from the copy. The map is global and outlives
// the dialog, so initDialog resets its selection and onDestroy takes the path away from it.
CameraPathMap cameraPathMap;

namespace {

struct CameraPathDialog {
    // The caller's record, read when the dialog opens and written only on OK.
    ViewSettings* active = nullptr;
    const DialogHooks* hooks = nullptr;
    ViewSettings working = {};
    InPlaceEdit cellEditor;
    int32_t tabStops[3] = {27, 58, 90};  // dialog units
    // The same stops in pixels, filled by setTabStops for finding the cell under the pointer.
    int32_t tabPixels[3] = {};
    // The column of the open cell, kept from beginCellEdit until commitCell.
    int32_t editColumn = latitudeColumn;
};

CameraPathDialog& stateOf(void* state)
{
    return *static_cast<CameraPathDialog*>(state);
}

HWND waypointList(HWND dialog)
{
    return GetDlgItem(dialog, IDC_WAYPOINTS);
}

int pointsInUse(const ViewSettings& record)
{
    // The stored count may exceed the array, so loops and index checks use this capped one.
    return record.cameraPointCount < maxCameraPoints ? record.cameraPointCount : maxCameraPoints;
}

bool isWaypointInUse(const ViewSettings& record, int index)
{
    return index >= 0 && index < pointsInUse(record);
}

// Replaces the line at the waypoint's position (appends when there is none).
void writeWaypointLine(HWND dialog, const ViewSettings& record, int index)
{
    char line[128];
    formatWaypointLine(record.cameraPoints[index], index, line, sizeof line);
    HWND list = waypointList(dialog);
    // A list box cannot change the text of a line, so the line is deleted and inserted again. The
    // deletion fails when the index has no line yet, as for a new waypoint, and the line is then
    // appended.
    if (SendMessageA(list, LB_DELETESTRING, index, 0) == LB_ERR)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    else
        SendMessageA(list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(line));
}

void rewriteSelectedLine(HWND dialog, const ViewSettings& record)
{
    int selected = cameraPathMap.selectedIndex;
    if (!isWaypointInUse(record, selected))
        return;
    writeWaypointLine(dialog, record, selected);
    // Deleting the line also dropped its selection.
    SendMessageA(waypointList(dialog), LB_SETCURSEL, selected, 0);
}

// Fills both lists; the map's selection stays when it is still a waypoint
// and is shown in the list, so that list and map agree.
void loadDialog(HWND dialog, void* record)
{
    CameraPathDialog& state = stateOf(record);
    HWND list = waypointList(dialog);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < pointsInUse(state.working); i++)
        writeWaypointLine(dialog, state.working, i);
    if (isWaypointInUse(state.working, cameraPathMap.selectedIndex))
        SendMessageA(list, LB_SETCURSEL, cameraPathMap.selectedIndex, 0);
    else
        cameraPathMap.selectedIndex = -1;

    // Read again on each load, so that a path just saved or deleted shows at once.
    refillFileList(GetDlgItem(dialog, IDC_PATH_FILES), cameraPathExtension);
    repaintCameraPoint(cameraPathMap, true);
}

// The map area: the frame's rectangle in client coordinates, 3 pixels in at
// the left and top and 5 at the right and bottom.
RECT mapArea(HWND dialog)
{
    RECT frame;
    GetWindowRect(GetDlgItem(dialog, IDC_PATH_MAP_FRAME), &frame);
    // From screen to client coordinates; the 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&frame), 2);
    return {frame.left + 3, frame.top + 3, frame.right - 5, frame.bottom - 5};
}

void setTabStops(HWND dialog, CameraPathDialog& state)
{
    // The list box takes its stops in dialog units, while the pointer is measured in pixels, so
    // each stop is also converted. With a base width of 8 pixels, 27 units become 27 * 8 / 4 = 54.
    SendMessageA(waypointList(dialog), LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(state.tabStops));
    for (int i = 0; i < 3; i++) {
        RECT r = {state.tabStops[i], 0, 0, 0};
        MapDialogRect(dialog, &r);
        state.tabPixels[i] = r.left;
    }
}

void initDialog(HWND dialog, void* record)
{
    CameraPathDialog& state = stateOf(record);
    state.working = *state.active;
    cameraPathMap.selectedIndex = -1;
    // The map is given the working copy itself, not the caller's record, so the copy must be
    // filled first.
    createCameraPathMap(&state.working, dialog, mapArea(dialog), cameraPathMap);
    if (state.hooks->renderCameraImage)
        state.hooks->renderCameraImage(cameraPathMap);
    setTabStops(dialog, state);
    endInPlaceEdit(state.cellEditor);
    // Comes last because loadDialog repaints the map, which has to exist by then.
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

// Opens the cell editor over the cell under the pointer of the selected line.
void beginCellEdit(HWND dialog, CameraPathDialog& state)
{
    int selected = cameraPathMap.selectedIndex;
    if (!isWaypointInUse(state.working, selected))
        return;
    HWND list = waypointList(dialog);
    POINT pointer;
    // The double click notification carries no position, so the pointer is asked for.
    GetCursorPos(&pointer);
    ScreenToClient(list, &pointer);
    char line[260] = {};
    RECT item = {};
    // The length is tested first because LB_GETTEXT copies without a limit; a text of 259
    // characters still fits with its end mark.
    if (SendMessageA(list, LB_GETTEXTLEN, selected, 0) >= static_cast<LRESULT>(sizeof line) ||
        SendMessageA(list, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(line)) == LB_ERR ||
        SendMessageA(list, LB_GETITEMRECT, selected, reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return;
    state.editColumn = waypointColumnAt(pointer.x, item.left, state.tabPixels);
    // Five edges bound four columns: column 2 runs from edges[2] to edges[3], less 3 pixels.
    const int32_t edges[5] = {item.left, item.left + state.tabPixels[0], item.left + state.tabPixels[1],
                              item.left + state.tabPixels[2], item.right};
    RECT cell = {edges[state.editColumn], item.top, edges[state.editColumn + 1] - 3, item.bottom};
    waypointCellText(line, state.editColumn, state.cellEditor.text, sizeof state.cellEditor.text);
    beginInPlaceEdit(cell, dialog, state.cellEditor, list);
}

void commitCell(HWND dialog, CameraPathDialog& state)
{
    int selected = cameraPathMap.selectedIndex;
    // Checked again here, since the selection may have changed while the editor was open.
    if (!isWaypointInUse(state.working, selected))
        return;
    applyWaypointCell(state.working.cameraPoints[selected], selected, state.editColumn, state.cellEditor.text);
    repaintCameraPoint(cameraPathMap, false);
    // The line is built from the record, so it shows the value as stored and not the text as
    // typed.
    rewriteSelectedLine(dialog, state.working);
}

void newWaypoint(HWND dialog, CameraPathDialog& state)
{
    int count = pointsInUse(state.working);
    if (count >= maxCameraPoints)
        return;
    CameraPoint& point = state.working.cameraPoints[count];
    // The slot may still hold an old waypoint, because clearing the path only sets the count to 0.
    point = CameraPoint{};
    point.zoom = 1.0;
    point.minutes = 10;
    // The old count is the index of the new point: with 3 points it gets index 3 and the count
    // becomes 4.
    cameraPathMap.selectedIndex = count;
    state.working.cameraPointCount = static_cast<uint8_t>(count + 1);
    repaintCameraPoint(cameraPathMap, false);
    writeWaypointLine(dialog, state.working, count);
    SendMessageA(waypointList(dialog), LB_SETCURSEL, count, 0);
}

void deleteWaypoint(HWND dialog, CameraPathDialog& state)
{
    int selected = cameraPathMap.selectedIndex;
    int count = pointsInUse(state.working);
    if (!isWaypointInUse(state.working, selected))
        return;
    CameraPoint* points = state.working.cameraPoints;
    // The ranges overlap, hence memmove. Deleting index 1 of 4 moves points 2 and 3 to 1 and 2;
    // for the last slot of the array nothing is moved.
    std::memmove(points + selected, points + selected + 1, sizeof(CameraPoint) * (maxCameraPoints - selected - 1));
    points[maxCameraPoints - 1] = CameraPoint{};
    state.working.cameraPointCount = static_cast<uint8_t>(count - 1);
    // The index stays, so the next waypoint becomes the selected one; if the last was deleted,
    // loadDialog finds the index out of use and sets -1.
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

// The name of the file list's selection; false when none is selected.
bool selectedFileName(HWND dialog, int listId, char* name, size_t size)
{
    HWND list = GetDlgItem(dialog, listId);
    LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // A name that would not fit with its end mark counts as not selected.
    if (index == LB_ERR || SendMessageA(list, LB_GETTEXTLEN, index, 0) >= static_cast<LRESULT>(size))
        return false;
    return SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name)) != LB_ERR;
}

void loadSelectedPath(HWND dialog, CameraPathDialog& state)
{
    char name[MAX_PATH];
    if (!selectedFileName(dialog, IDC_PATH_FILES, name, sizeof name))
        return;
    loadCameraPath(name, state.working);
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

void savePathAs(HWND dialog, CameraPathDialog& state)
{
    char path[MAX_PATH];
    // Leaving the chooser without a name skips both the saving and the message.
    if (chooseSaveFile(dialog, "Lumaterra Camera Paths", cameraPathExtension, path) &&
        saveCameraPath(path, state.working) != 0)
        askHook(*state.hooks, dialog, cameraPathNotSavedMessage, MB_ICONSTOP);
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

void deleteSelectedPath(HWND dialog, CameraPathDialog& state)
{
    char name[MAX_PATH];
    // The question is asked only when a file is selected, and only OK deletes it.
    if (selectedFileName(dialog, IDC_PATH_FILES, name, sizeof name) &&
        askHook(*state.hooks, dialog, deleteFileQuestion, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        deleteCameraPathFile(name);
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

void onCommand(HWND dialog, void* record, int id, int code)
{
    CameraPathDialog& state = stateOf(record);
    switch (id) {
    case IDC_WAYPOINTS:
        if (code == LBN_SELCHANGE) {
            // With no selection the list box returns LB_ERR, which is -1, the map's own value for
            // none.
            cameraPathMap.selectedIndex = static_cast<int32_t>(SendMessageA(waypointList(dialog), LB_GETCURSEL, 0, 0));
            repaintCameraPoint(cameraPathMap, false);
        } else if (code == LBN_DBLCLK) {
            beginCellEdit(dialog, state);
        }
        break;
    case inPlaceEditCommand:
        commitCell(dialog, state);
        break;
    // The map works on the same record, so only the list's line has to follow.
    case cameraPathMapId:
        rewriteSelectedLine(dialog, state.working);
        break;
    case IDC_WAYPOINT_NEW:
        newWaypoint(dialog, state);
        break;
    case IDC_WAYPOINT_DELETE:
        deleteWaypoint(dialog, state);
        break;
    case IDC_WAYPOINT_CLEAR:
        // The points stay in the array; with a count of 0 they are out of use, and the load drops
        // the selection.
        state.working.cameraPointCount = 0;
        SendMessageA(dialog, UM_LOAD, 0, 0);
        break;
    case IDC_PATH_FILES:
        if (code == LBN_DBLCLK)
            loadSelectedPath(dialog, state);
        break;
    case IDC_PATH_SAVE_AS:
        savePathAs(dialog, state);
        break;
    case IDC_PATH_DELETE:
        deleteSelectedPath(dialog, state);
        break;
    case IDOK:
        endInPlaceEdit(state.cellEditor);
        *state.active = state.working;
        EndDialog(dialog, IDOK);
        break;
    // Edits went into the working copy only, so the caller's record needs no undoing.
    case IDCANCEL:
        endInPlaceEdit(state.cellEditor);
        EndDialog(dialog, IDCANCEL);
        break;
    case IDC_DIALOG_HELP:
        helpHook(*state.hooks, "Viewpoint.htm");
        break;
    default:
        break;
    }
}

void onDestroy(HWND, void* record)
{
    // After OK or Cancel this is a second call, so ending an editor must allow for one that has
    // ended already.
    endInPlaceEdit(stateOf(record).cellEditor);
    destroyImageView(cameraPathMap);
    // The path points into the dialog's state on the stack, which is gone once
    // showCameraPathDialog returns.
    cameraPathMap.path = nullptr;
}

const PathDialogKind cameraPathDialog = {IDD_CAMERA_PATH, initDialog, loadDialog, nullptr, onCommand, onDestroy};

}  // namespace

int32_t showCameraPathDialog(HINSTANCE instance, HWND owner, ViewSettings& active, const DialogHooks& hooks)
{
    CameraPathDialog state;
    state.active = &active;
    state.hooks = &hooks;
    return runPathDialog(instance, owner, cameraPathDialog, &state);
}
