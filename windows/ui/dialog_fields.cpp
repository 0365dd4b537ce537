// The dialog field helpers of dialog_fields.h over the Windows edit, combo,
// trackbar, up-down and tab controls. Win32 only.
#include "windows/ui/dialog_fields.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "settings/record_fields.h"
#include "windows/ui/program_messages.h"

// Moves values between dialog controls and settings. Numbers and angles are read as text into a
// short fixed buffer, checked and converted, and two globals carry state between calls: the result
// of the last number parse and the mark that an angle box is being rewritten. For a bound value,
// the range from the settings tables sets up slider and spin, loading writes slider and edit box,
// and storing reads the slider back. Typing in the box takes the opposite path: it updates the
// field, moves the slider and posts UM_STORE.
int32_t lastParseError = parseOk;
uint8_t angleUpdateInProgress = 0;
HFONT dialogTitleFont = nullptr;

namespace {

constexpr double radiansPerDegree = 0.017453292519943295;
constexpr int numberTextLength = 32;  // at most 31 characters are read

// Passed by address through EnumChildWindows, which returns after the last callback, so a local
// variable of the caller is enough.
struct TitleFontTarget {
    int defaultId;
};

BOOL CALLBACK giveTitleFont(HWND control, LPARAM param)
{
    const TitleFontTarget* target = reinterpret_cast<const TitleFontTarget*>(param);
    char className[33] = {};
    GetClassNameA(control, className, sizeof className);
    if (std::strcmp(className, "Button") != 0)
        return TRUE;
    LONG style = GetWindowLongA(control, GWL_STYLE);
    int id = GetDlgCtrlID(control);
    if (id == target->defaultId || (style & 7) == BS_GROUPBOX)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialogTitleFont), FALSE);
    // TRUE keeps the enumeration going; FALSE would end it before the remaining controls were
    // seen.
    return TRUE;
}

void readNumberText(HWND dialog, int id, char* text)
{
    // Emptied first so that a failed read leaves an empty string and not stale stack contents. The
    // buffer must hold numberTextLength characters.
    text[0] = 0;
    GetDlgItemTextA(dialog, id, text, numberTextLength);
}

// The box's text for getItemInt and getItemReal: lastParseError starts
// over, and becomes parseEmpty (returning false) for an empty box.
bool readParsedNumberText(HWND dialog, int id, char* text)
{
    lastParseError = parseOk;
    readNumberText(dialog, id, text);
    if (text[0] == 0) {
        lastParseError = parseEmpty;
        return false;
    }
    return true;
}

void acceptDecimalComma(char* text)
{
    char* comma = std::strchr(text, ',');
    if (comma)
        *comma = '.';
}

template <typename Field>
void storeBoundEdit(HWND dialog, int editId, int sliderId, Field* field, int32_t minimum, int32_t offset)
{
    // Programs change the box too, and SetDlgItemTextA raises the same change notification as
    // typing. Without the focus test, loading the controls would write back into the field and
    // post a needless UM_STORE.
    if (GetFocus() != GetDlgItem(dialog, editId))
        return;
    int32_t value = getItemInt(dialog, editId, minimum, 100);
    *field = static_cast<Field>(value);
    // The slider has to follow before UM_STORE is handled, because storeBoundValue reads the value
    // from the slider. With minimum -100 and offset 100, a typed 150 is stored as 100 and puts the
    // slider at 200.
    SendDlgItemMessageA(dialog, sliderId, TBM_SETPOS, TRUE, value + offset);
    PostMessageA(dialog, UM_STORE, 0, 0);
}

}  // namespace

void applyDialogTitleFont(HWND dialog)
{
    LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    // DM_GETDEFID answers with the default button's id in the low word and a marker in the high
    // word, or 0 when there is no default button.
    TitleFontTarget target = {static_cast<int>(LOWORD(answer))};
    EnumChildWindows(dialog, giveTitleFont, reinterpret_cast<LPARAM>(&target));
}

void enableDialogItems(bool enable, HWND dialog, const int* ids)
{
    for (const int* id = ids; *id > 0; ++id)
        EnableWindow(GetDlgItem(dialog, *id), enable);
}

void insertTab(HWND tabs, int index, const char* caption)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    // The structure's text pointer is not const, but inserting a tab only reads the caption.
    item.pszText = const_cast<char*>(caption);
    SendMessageA(tabs, TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
}

int32_t runModalDialog(HINSTANCE instance, HWND owner, int templateId, DLGPROC procedure, void* state)
{
    INT_PTR result =
        DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), owner, procedure, reinterpret_cast<LPARAM>(state));
    // DialogBoxParamA gives -1 on failure and 0 for an invalid owner window; both become 0, as
    // does a dialog that ends with 0 itself.
    return result > 0 ? static_cast<int32_t>(result) : 0;
}

void setItemInt(HWND dialog, int id, int32_t value)
{
    char text[numberTextLength];
    std::snprintf(text, sizeof text, "%d", value);
    SetDlgItemTextA(dialog, id, text);
}

int32_t getItemInt(HWND dialog, int id, int32_t minimum, int32_t maximum)
{
    char text[numberTextLength];
    if (!readParsedNumberText(dialog, id, text))
        return 0;
    char* end = nullptr;
    // Parsed in 64 bits so that a number beyond int32_t still reaches the clamping: 3000000000
    // with maximum 100 returns 100.
    long long number = std::strtoll(text, &end, 10);
    // The whole text must be a number: "12" passes, while "12 " and "3.5" stop early and count as
    // not a number.
    if (end == text || *end != 0) {
        lastParseError = parseNotNumber;
        return 0;
    }
    if (number < minimum)
        return minimum;
    if (number > maximum)
        return maximum;
    return static_cast<int32_t>(number);
}

void setItemReal(HWND dialog, int id, float value)
{
    char text[260];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    size_t length = std::strlen(text);
    // The three decimals guarantee a point, which stops the loop before it reaches zeros of the
    // whole part: "100.000" becomes "100." here and "100" below, and "0.250" becomes "0.25".
    while (length > 0 && text[length - 1] == '0')
        text[--length] = 0;
    if (length > 0 && text[length - 1] == '.')
        text[--length] = 0;
    // A small negative value rounds to "-0"; a person reads that as 0.
    if (std::strcmp(text, "-0") == 0)
        std::strcpy(text, "0");
    SetDlgItemTextA(dialog, id, text);
}

double getItemReal(HWND dialog, int id, float minimum, float maximum)
{
    char text[numberTextLength];
    if (!readParsedNumberText(dialog, id, text))
        return 0;
    acceptDecimalComma(text);
    char* end = nullptr;
    double number = std::strtod(text, &end);
    // "nan" and "inf" convert, but are no value any field can hold.
    if (end == text || *end != 0 || !std::isfinite(number)) {
        lastParseError = parseNotNumber;
        return 0;
    }
    // The number is returned unclamped, so a caller has to look at lastParseError before using it.
    if (number < minimum || number > maximum)
        lastParseError = parseNotNumber;
    return number;
}

void setItemAngle(HWND dialog, int editId, int comboId, double angle)
{
    // SetWindowTextA delivers the change notification before it returns, so the flag must be set
    // around the whole rewrite.
    angleUpdateInProgress = 1;
    HWND edit = GetDlgItem(dialog, editId);
    DWORD selectionStart = 0, selectionEnd = 0;
    // Replacing the text resets the selection, so it is saved here and put back afterwards;
    // otherwise the caret would jump while the user types.
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), reinterpret_cast<LPARAM>(&selectionEnd));
    char text[numberTextLength];
    std::snprintf(text, sizeof text, "%.0f", std::fabs(angle) / radiansPerDegree);
    SetWindowTextA(edit, text);
    SendMessageA(edit, EM_SETSEL, selectionStart, selectionEnd);
    // The box shows the magnitude, so the sign survives only in the combo: about -0.5236 radians
    // shows 30 with entry 1.
    SendDlgItemMessageA(dialog, comboId, CB_SETCURSEL, angle < 0 ? 1 : 0, 0);
    angleUpdateInProgress = 0;
}

double getItemAngle(HWND dialog, int editId, int comboId, double lower, double upper)
{
    char text[numberTextLength];
    readNumberText(dialog, editId, text);
    acceptDecimalComma(text);
    // strtod takes the leading number and gives 0 for an empty box. 45 becomes about 0.7854
    // radians.
    double angle = std::strtod(text, nullptr) * radiansPerDegree;
    if (!std::isfinite(angle))
        angle = 0;  // "nan" would pass any limit
    // The sign is applied before the limits, which are signed: 30 with entry 1 is compared as
    // about -0.5236. A minus typed in the box is turned round by entry 1.
    if (SendDlgItemMessageA(dialog, comboId, CB_GETCURSEL, 0, 0) == 1)
        angle = -angle;
    if (angle < lower)
        return lower;
    if (angle > upper)
        return upper;
    return angle;
}

namespace {

BoundRange boundRangeOf(FieldRange range)
{
    int32_t low = static_cast<int32_t>(range.low), high = static_cast<int32_t>(range.high);
    // Only a negative minimum needs shifting: -100..100 gets offset 100 and slider positions
    // 0..200, while 0..100 keeps offset 0.
    return BoundRange{low, high, low < 0 ? -low : 0};
}

}  // namespace

BoundRange viewFieldLimits(const char* name)
{
    return boundRangeOf(namedFieldRange(viewSettingsFields(), name));
}

BoundRange preferenceFieldLimits(const char* name)
{
    return boundRangeOf(namedFieldRange(preferencesFields(), name));
}

void initBoundValue(HWND dialog, int sliderId, int spinId, BoundRange range)
{
    SendDlgItemMessageA(dialog, sliderId, TBM_SETRANGE, TRUE,
                        MAKELPARAM(range.minimum + range.offset, range.maximum + range.offset));
    // The up-down message wants the maximum in the low word and the minimum in the high word, the
    // reverse of the slider's order above. It takes signed values, so no offset is added.
    SendDlgItemMessageA(dialog, spinId, UDM_SETRANGE, 0, MAKELPARAM(range.maximum, range.minimum));
}

void loadBoundValue(HWND dialog, int sliderId, int editId, int32_t value, BoundRange range)
{
    SendDlgItemMessageA(dialog, sliderId, TBM_SETPOS, TRUE, value + range.offset);
    setItemInt(dialog, editId, value);
}

int32_t storeBoundValue(HWND dialog, int sliderId, BoundRange range)
{
    return static_cast<int32_t>(SendDlgItemMessageA(dialog, sliderId, TBM_GETPOS, 0, 0)) - range.offset;
}

void onBoundEditChange(HWND dialog, int editId, int sliderId, int8_t* field, int32_t minimum, int32_t offset)
{
    storeBoundEdit(dialog, editId, sliderId, field, minimum, offset);
}

void onBoundEditChange(HWND dialog, int editId, int sliderId, uint8_t* field, int32_t minimum, int32_t offset)
{
    storeBoundEdit(dialog, editId, sliderId, field, minimum, offset);
}
