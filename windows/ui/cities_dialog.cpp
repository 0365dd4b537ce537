// The Cities dialog of cities_dialog.h. Win32 only.
#include "windows/ui/cities_dialog.h"

#include <cstdio>
#include <vector>

#include "cities/city_database.h"
#include "settings/view_settings.h"
#include "windows/resources/path_dialog_ids.h"
#include "windows/ui/color_swatch.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/dialog_hooks.h"
#include "windows/ui/path_dialog_frame.h"
#include "windows/ui/program_messages.h"

namespace {

// Edits a view record's city labels through the handlers in citiesDialog, which share one
// CitiesDialog as state. Label options travel between record and controls in storeDialog and
// loadDialog, with the colours held in the state, where the swatches change them by pointer.
// Display cities live in the display list, one packed 32-bit entry as each item's data, until OK
// writes them to the record. Because the options reach the record earlier than that, initDialog
// takes a backup for Cancel to copy back.
constexpr uint32_t positionMask = 3u << 16;
// An entry holds the city's value in bits 0 to 15, the label position in bits 16 and 17 and these
// two flags above: 0x60012 is value 0x12, position 2, name shown, time hidden.
constexpr uint32_t showNameBit = 1u << 18;
constexpr uint32_t showTimeBit = 1u << 19;

// The controls that only make sense with a selected display city; new ids go before the closing 0.
const int entryControls[] = {IDC_CITY_REMOVE,    IDC_LABEL_POSITION_TEXT, IDC_LABEL_POSITION,
                             IDC_SHOW_CITY_NAME, IDC_SHOW_LOCAL_TIME,     0};
// The order is part of the record's format: the index in this array is the position stored in the
// entry, so 2 means Left Bottom.
const char* const labelPositions[] = {"Left Top", "Right Top", "Left Bottom", "Right Bottom"};

struct CitiesDialog {
    ViewSettings* active = nullptr;
    const DialogHooks* hooks = nullptr;
    // The whole record as it was when the dialog opened.
    ViewSettings backup = {};
    // The four swatches keep the addresses of these colours, so the state must stay in place while
    // the dialog is open.
    ColorRef textColor = 0;
    ColorRef boxColor = 0;
    ColorRef frameColor = 0;
    ColorRef arrowColor = 0;
};

CitiesDialog& stateOf(void* state)
{
    return *static_cast<CitiesDialog*>(state);
}

HWND item(HWND dialog, int id)
{
    return GetDlgItem(dialog, id);
}

void addEntries(HWND list, const std::vector<CityListEntry>& entries)
{
    for (const CityListEntry& entry : entries) {
        LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
        // The data goes to the index the list returned, since a sorted list may not append; a
        // negative index means the text was not added.
        if (index >= 0)
            SendMessageA(list, LB_SETITEMDATA, index, entry.itemData);
    }
}

int selectedIndex(HWND dialog, int listId)
{
    // LB_ERR is -1, so callers test for a negative index when nothing is selected.
    return static_cast<int>(SendMessageA(item(dialog, listId), LB_GETCURSEL, 0, 0));
}

uint32_t itemData(HWND dialog, int listId, int index)
{
    // Needs a valid index: LB_ERR would come back as 0xFFFFFFFF and look like data.
    return static_cast<uint32_t>(SendMessageA(item(dialog, listId), LB_GETITEMDATA, index, 0));
}

bool itemText(HWND dialog, int listId, int index, char* text, size_t size)
{
    HWND list = item(dialog, listId);
    // The length leaves out the terminating zero, so a text as long as the buffer is already too
    // long. A bad index gives -1 here, passes, and is caught by LB_GETTEXT below.
    if (SendMessageA(list, LB_GETTEXTLEN, index, 0) >= static_cast<LRESULT>(size))
        return false;
    return SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text)) != LB_ERR;
}

void fillCitiesOfSelectedCountry(HWND dialog)
{
    HWND cities = item(dialog, IDC_CITY_LIST);
    // Emptied first, so that the list stays empty when no country is selected.
    SendMessageA(cities, LB_RESETCONTENT, 0, 0);
    int country = selectedIndex(dialog, IDC_COUNTRY_LIST);
    if (country < 0)
        return;
    // A country's data packs two 16-bit numbers for fillCityList: 0x00200010 is passed on as 0x10
    // and 0x20.
    uint32_t range = itemData(dialog, IDC_COUNTRY_LIST, country);
    std::vector<CityListEntry> entries;
    fillCityList(entries, static_cast<uint16_t>(range & 0xFFFF), static_cast<uint16_t>(range >> 16));
    addEntries(cities, entries);
}

void attachSwatches(HWND dialog, CitiesDialog& state)
{
    attachColorSwatch(dialog, IDC_LABEL_TEXT_COLOR, &state.textColor);
    attachColorSwatch(dialog, IDC_LABEL_BOX_COLOR, &state.boxColor);
    attachColorSwatch(dialog, IDC_LABEL_FRAME_COLOR, &state.frameColor);
    attachColorSwatch(dialog, IDC_LABEL_ARROW_COLOR, &state.arrowColor);
}

void takeColors(CitiesDialog& state, const ViewSettings& record)
{
    state.textColor = record.labelTextColor;
    state.boxColor = record.labelBoxColor;
    state.frameColor = record.labelFrameColor;
    state.arrowColor = record.labelArrowColor;
}

void initDialog(HWND dialog, void* record)
{
    CitiesDialog& state = stateOf(record);
    // Must come before anything can store into the record, or Cancel would bring back edited
    // values.
    state.backup = *state.active;
    takeColors(state, *state.active);
    attachSwatches(dialog, state);

    std::vector<CityListEntry> countries;
    fillCountryList(countries);
    addEntries(item(dialog, IDC_COUNTRY_LIST), countries);
    // Setting the selection by message sends no LBN_SELCHANGE; the first country's cities are
    // filled in by loadDialog.
    SendMessageA(item(dialog, IDC_COUNTRY_LIST), LB_SETCURSEL, 0, 0);

    std::vector<CityListEntry> display;
    // The record's count is limited to the array before its entries are read.
    int count = state.active->cityCount < maxDisplayCities ? state.active->cityCount : maxDisplayCities;
    fillDisplayCityList(display, state.active->cityEntries, count);
    addEntries(item(dialog, IDC_DISPLAY_LIST), display);

    for (const char* position : labelPositions)
        SendMessageA(item(dialog, IDC_LABEL_POSITION), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(position));
    // Sent last, when the lists are filled and a country is selected, as loading the cities
    // depends on that selection.
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

void loadDialog(HWND dialog, const ViewSettings& record)
{
    setItemInt(dialog, IDC_LABEL_SIZE, record.labelFontSize);
    setItemInt(dialog, IDC_LABEL_OPACITY, record.labelBoxOpacity);
    CheckDlgButton(dialog, IDC_LABEL_BOLD, record.labelBold ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_LABEL_SHADOW, record.labelShadow ? BST_CHECKED : BST_UNCHECKED);
    // Refilling drops the selection in the city list, so every load leaves no city selected there.
    fillCitiesOfSelectedCountry(dialog);
}

void onLoad(HWND dialog, void* record)
{
    loadDialog(dialog, *stateOf(record).active);
}

void storeDialog(HWND dialog, CitiesDialog& state)
{
    ViewSettings& record = *state.active;
    // The limits are looked up by field name; they have to fit int8_t for the casts below to keep
    // the value.
    BoundRange size = viewFieldLimits("labelFontSize"), opacity = viewFieldLimits("labelBoxOpacity");
    record.labelFontSize = static_cast<int8_t>(getItemInt(dialog, IDC_LABEL_SIZE, size.minimum, size.maximum));
    record.labelBoxOpacity =
        static_cast<int8_t>(getItemInt(dialog, IDC_LABEL_OPACITY, opacity.minimum, opacity.maximum));
    // The colours come from the state, not from controls, so whoever changes them in the record
    // must refresh the state too.
    record.labelTextColor = state.textColor;
    record.labelBoxColor = state.boxColor;
    record.labelFrameColor = state.frameColor;
    record.labelArrowColor = state.arrowColor;
    record.labelBold = IsDlgButtonChecked(dialog, IDC_LABEL_BOLD) == BST_CHECKED;
    record.labelShadow = IsDlgButtonChecked(dialog, IDC_LABEL_SHADOW) == BST_CHECKED;
}

void onStore(HWND dialog, void* record)
{
    storeDialog(dialog, stateOf(record));
}

// The entry controls follow the display list's selection.
void showSelectedEntry(HWND dialog)
{
    int selected = selectedIndex(dialog, IDC_DISPLAY_LIST);
    // Without a selection the controls are only disabled and keep their last values.
    enableDialogItems(selected >= 0, dialog, entryControls);
    if (selected < 0)
        return;
    uint32_t entry = itemData(dialog, IDC_DISPLAY_LIST, selected);
    SendMessageA(item(dialog, IDC_LABEL_POSITION), CB_SETCURSEL, (entry & positionMask) >> 16, 0);
    CheckDlgButton(dialog, IDC_SHOW_CITY_NAME, entry & showNameBit ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_SHOW_LOCAL_TIME, entry & showTimeBit ? BST_CHECKED : BST_UNCHECKED);
}

// Changes the selected display city's entry: the bits of mask become bits.
void changeSelectedEntry(HWND dialog, uint32_t mask, uint32_t bits)
{
    int selected = selectedIndex(dialog, IDC_DISPLAY_LIST);
    if (selected < 0)
        return;
    // Clears the masked bits, then sets the new ones: 0xF0012 with position 1 becomes 0xC0012 and
    // then 0xD0012. The city's value and the other flags stay.
    uint32_t entry = (itemData(dialog, IDC_DISPLAY_LIST, selected) & ~mask) | (bits & mask);
    SendMessageA(item(dialog, IDC_DISPLAY_LIST), LB_SETITEMDATA, selected, entry);
}

void addSelectedCity(HWND dialog)
{
    HWND display = item(dialog, IDC_DISPLAY_LIST);
    int country = selectedIndex(dialog, IDC_COUNTRY_LIST);
    int city = selectedIndex(dialog, IDC_CITY_LIST);
    // Refuses silently when the display list is full or either list has no selection.
    if (SendMessageA(display, LB_GETCOUNT, 0, 0) >= maxDisplayCities || country < 0 || city < 0)
        return;
    char cityName[cityLineSize], countryName[cityLineSize], text[cityLineSize];
    if (!itemText(dialog, IDC_CITY_LIST, city, cityName, sizeof cityName) ||
        !itemText(dialog, IDC_COUNTRY_LIST, country, countryName, sizeof countryName))
        return;
    std::snprintf(text, sizeof text, "%s, %s", cityName, countryName);
    // The whole text: a prefix search would take "Maradi, Niger" for
    // "Maradi, Nigeria" and refuse the second city.
    if (SendMessageA(display, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) != LB_ERR)
        return;
    // Only the low 16 bits are kept, so adding the flags cannot carry into them: 0x12 becomes
    // 0xF0012.
    uint32_t entry = (itemData(dialog, IDC_CITY_LIST, city) & 0xFFFF) + newDisplayCityFlags;
    LRESULT index = SendMessageA(display, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (index >= 0)
        SendMessageA(display, LB_SETITEMDATA, index, entry);
}

void removeSelectedCity(HWND dialog)
{
    int selected = selectedIndex(dialog, IDC_DISPLAY_LIST);
    if (selected >= 0)
        SendMessageA(item(dialog, IDC_DISPLAY_LIST), LB_DELETESTRING, selected, 0);
    // Deleting by message sends no selection change, so the entry controls are brought up to date
    // here.
    showSelectedEntry(dialog);
}

void storeDisplayCities(HWND dialog, ViewSettings& record)
{
    int count = static_cast<int>(SendMessageA(item(dialog, IDC_DISPLAY_LIST), LB_GETCOUNT, 0, 0));
    // An error result of -1 counts as an empty list.
    if (count < 0)
        count = 0;
    if (count > maxDisplayCities)
        count = maxDisplayCities;
    // Only the first count entries are written below; older ones behind them stay in the array but
    // are no longer counted.
    record.cityCount = static_cast<uint8_t>(count);
    for (int i = 0; i < count; i++)
        record.cityEntries[i] = itemData(dialog, IDC_DISPLAY_LIST, i);
}

void resetLabelOptions(HWND dialog, CitiesDialog& state)
{
    // Resets the label options alone; the display cities and their positions are left as they are.
    const ViewSettings& defaults = wallpaperDefaults();
    ViewSettings& record = *state.active;
    record.labelFontSize = defaults.labelFontSize;
    record.labelBoxOpacity = defaults.labelBoxOpacity;
    record.labelTextColor = defaults.labelTextColor;
    record.labelBoxColor = defaults.labelBoxColor;
    record.labelFrameColor = defaults.labelFrameColor;
    record.labelArrowColor = defaults.labelArrowColor;
    record.labelBold = defaults.labelBold;
    record.labelShadow = defaults.labelShadow;
    // Without this the next storeDialog would write the old swatch colours over the defaults.
    takeColors(state, record);
    // The swatches read their colours by pointer and do not notice a change, so they are told to
    // repaint.
    for (int id : {IDC_LABEL_TEXT_COLOR, IDC_LABEL_BOX_COLOR, IDC_LABEL_FRAME_COLOR, IDC_LABEL_ARROW_COLOR})
        InvalidateRect(item(dialog, id), nullptr, TRUE);
    // Posted, so the controls are loaded from the record after this command has returned.
    PostMessageA(dialog, UM_LOAD, 0, 0);
}

bool isChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void onCommand(HWND dialog, void* record, int id, int code)
{
    CitiesDialog& state = stateOf(record);
    switch (id) {
    case IDOK:
        storeDialog(dialog, state);
        storeDisplayCities(dialog, *state.active);
        EndDialog(dialog, IDOK);
        break;
    // The record may already hold options stored by a country change or by the defaults button, so
    // ending the dialog alone would not undo them.
    case IDCANCEL:
        *state.active = state.backup;
        EndDialog(dialog, IDCANCEL);
        break;
    case IDC_DIALOG_HELP:
        helpHook(*state.hooks, "ViewOptions.htm");
        break;
    case IDC_LABEL_DEFAULTS:
        resetLabelOptions(dialog, state);
        break;
    case IDC_COUNTRY_LIST:
        // Stored before loading: loadDialog rewrites the size, opacity and check boxes from the
        // record and would otherwise lose edits made since the last store.
        if (code == LBN_SELCHANGE) {
            storeDialog(dialog, state);
            loadDialog(dialog, *state.active);
        }
        break;
    case IDC_CITY_LIST:
        if (code == LBN_DBLCLK)
            addSelectedCity(dialog);
        break;
    case IDC_CITY_ADD:
        addSelectedCity(dialog);
        break;
    case IDC_CITY_REMOVE:
        removeSelectedCity(dialog);
        break;
    case IDC_DISPLAY_LIST:
        showSelectedEntry(dialog);
        break;
    case IDC_LABEL_POSITION:
        if (code == CBN_SELCHANGE) {
            // The mask below keeps the combo index inside the two position bits, away from the
            // flags.
            auto position = static_cast<uint32_t>(SendMessageA(item(dialog, id), CB_GETCURSEL, 0, 0));
            changeSelectedEntry(dialog, positionMask, (position & 3) << 16);
        }
        break;
    case IDC_SHOW_CITY_NAME:
        changeSelectedEntry(dialog, showNameBit, isChecked(dialog, id) ? showNameBit : 0);
        break;
    case IDC_SHOW_LOCAL_TIME:
        changeSelectedEntry(dialog, showTimeBit, isChecked(dialog, id) ? showTimeBit : 0);
        break;
    default:
        break;
    }
}

const PathDialogKind citiesDialog = {IDD_CITIES_DIALOG, initDialog, onLoad, onStore, onCommand, nullptr};

}  // namespace

int32_t showCitiesDialog(HINSTANCE instance, HWND owner, ViewSettings& active, const DialogHooks& hooks)
{
    // Lives on the stack for the whole modal run, which covers the pointers the swatches hold into
    // it.
    CitiesDialog state;
    state.active = &active;
    state.hooks = &hooks;
    return runPathDialog(instance, owner, citiesDialog, &state);
}
