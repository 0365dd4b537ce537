// Tests of the dialog field helpers in a real dialog under Wine: numbers,
// decimal numbers and angles shown from the record and read back with their
// limits and fall-backs, the title font, enabling, and bound sliders.
#include "tests/windows/ui/ui_test_support.h"

#include <commctrl.h>

#include <cmath>

#include "windows/ui/dialog_fields.h"
#include "windows/ui/program_messages.h"

namespace {

// Checks how text in dialog controls turns into record values and back, on a test dialog whose
// load fills the controls from the record and whose store reads them again. Table-driven cases
// cover the single parsing and formatting helpers, then the same rules as they act on whole
// fields. Later tests follow the bound controls, where a slider, an edit box and a record field
// must agree whichever of them moves, and where keyboard focus decides whether a text change
// counts as typing. The parse error and the flag for angle updates are globals, so tests read them
// right after the call concerned. The constant is one degree in radians.
constexpr double degree = 0.017453292519943295;

// One text with the limits it is read under, the number expected and the parse error expected
// beside it.
struct IntCase {
    const char* text;
    int32_t minimum, maximum;
    int32_t value;
    int32_t error;
    // GoogleTest finds this through the argument's type and uses it to name the case in a failure,
    // in place of a dump of its bytes.
    friend void PrintTo(const IntCase& c, std::ostream* out)
    {
        *out << "[" << c.text << "] in " << c.minimum << ".." << c.maximum;
    }
};

class ItemIntTest : public TestDialogFixture, public ::testing::WithParamInterface<IntCase> {};

// The error is read from a global after the call, so nothing that parses may come between the two
// expectations.
TEST_P(ItemIntTest, ReadsTheNumberWithItsLimits)
{
    const IntCase& c = GetParam();
    SetDlgItemTextA(dialog, IDC_MINUTES, c.text);
    EXPECT_EQ(getItemInt(dialog, IDC_MINUTES, c.minimum, c.maximum), c.value);
    EXPECT_EQ(lastParseError, c.error);
}

// A number outside the limits is moved to the nearer one and still counts as parseOk: 150 becomes
// 100. Text that is not wholly a number gives 0 and not its leading digits, so "12a" is not 12. A
// blank is accepted in front but not behind. 99999999999 does not fit in 32 bits and must end at
// the maximum instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemIntTest,
    ::testing::Values(IntCase{"", 0, 100, 0, parseEmpty}, IntCase{"12a", 0, 100, 0, parseNotNumber},
                      IntCase{"150", 0, 100, 100, parseOk}, IntCase{" -5", 0, 100, 0, parseOk},
                      IntCase{"-5", -100, 100, -5, parseOk}, IntCase{"abc", 0, 100, 0, parseNotNumber},
                      IntCase{"42 ", 0, 100, 0, parseNotNumber}, IntCase{"99999999999", 0, 1000, 1000, parseOk}));

// The minutes field of the dialog: shown from the record, read with 0..1000
// and 10 for an entry that is not a number.
struct MinutesCase {
    const char* typed;
    int32_t stored;
    friend void PrintTo(const MinutesCase& c, std::ostream* out) { *out << "[" << c.typed << "]"; }
};

class MinutesFieldTest : public TestDialogFixture, public ::testing::WithParamInterface<MinutesCase> {};

// Goes through store, so it checks the limits and the fall-back that the dialog passes for this
// field, and not the parser alone.
TEST_P(MinutesFieldTest, TypedTextLandsInTheRecord)
{
    SetDlgItemTextA(dialog, IDC_MINUTES, GetParam().typed);
    store();
    EXPECT_EQ(dialogState.record.updateMinutes, GetParam().stored);
}

// Out of range and unreadable are different outcomes: -3 is moved to the limit 0, while an empty
// box and "ten" give the fall-back 10.
INSTANTIATE_TEST_SUITE_P(Cases, MinutesFieldTest,
                         ::testing::Values(MinutesCase{"25", 25}, MinutesCase{"1500", 1000}, MinutesCase{"-3", 0},
                                           MinutesCase{"", 10}, MinutesCase{"ten", 10}));

TEST_F(TestDialogFixture, RecordValuesShowInTheirControls)
{
    dialogState.record.updateMinutes = 37;
    dialogState.record.originX = 0.125;
    dialogState.record.sunViewLatitudeOffset = -0.5;
    dialogState.record.sunViewLongitudeOffset = 100 * degree;
    load();
    EXPECT_EQ(text(IDC_MINUTES), "37");
    EXPECT_EQ(text(IDC_ORIGIN_X), "12.5");
    EXPECT_EQ(text(IDC_LATITUDE), "29");
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_NORTH_SOUTH, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(text(IDC_LONGITUDE), "100");
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_EAST_WEST, CB_GETCURSEL, 0, 0), 0);
}

struct RealShownCase {
    float value;
    const char* shown;
    friend void PrintTo(const RealShownCase& c, std::ostream* out) { *out << c.value; }
};

// The values are floats, so the cases also show that no digits from the float's inexactness reach
// the box.
class ItemRealShownTest : public TestDialogFixture, public ::testing::WithParamInterface<RealShownCase> {};

TEST_P(ItemRealShownTest, ShowsNoTrailingZeros)
{
    setItemReal(dialog, IDC_ORIGIN_X, GetParam().value);
    EXPECT_EQ(text(IDC_ORIGIN_X), GetParam().shown);
}

// Only zeros behind the decimal point are dropped, so 10 and 100 keep theirs. A value too small to
// show becomes "0", and the negative one must not turn into "-0".
INSTANTIATE_TEST_SUITE_P(Cases, ItemRealShownTest,
                         ::testing::Values(RealShownCase{0.25f, "0.25"}, RealShownCase{3, "3"},
                                           RealShownCase{100, "100"}, RealShownCase{0.0004f, "0"},
                                           RealShownCase{0.5f, "0.5"}, RealShownCase{2, "2"}, RealShownCase{10, "10"},
                                           RealShownCase{-12.5f, "-12.5"}, RealShownCase{-0.0004f, "0"}));

// The limits are floats while the expected value is a double, matching how the helper is used
// here.
struct RealReadCase {
    const char* text;
    float minimum, maximum;
    double value;
    int32_t error;
    friend void PrintTo(const RealReadCase& c, std::ostream* out)
    {
        *out << "[" << c.text << "] in " << c.minimum << ".." << c.maximum;
    }
};

class ItemRealReadTest : public TestDialogFixture, public ::testing::WithParamInterface<RealReadCase> {};

TEST_P(ItemRealReadTest, ReadsDecimalNumbers)
{
    const RealReadCase& c = GetParam();
    SetDlgItemTextA(dialog, IDC_ORIGIN_X, c.text);
    EXPECT_DOUBLE_EQ(getItemReal(dialog, IDC_ORIGIN_X, c.minimum, c.maximum), c.value);
    EXPECT_EQ(lastParseError, c.error);
}

// Comma and point both work as the decimal separator. Unlike whole numbers, a value out of range
// is not moved to the limit: 7 in 0..5 comes back as 7 with parseNotNumber, so a caller has to
// look at the error before using the value. "nan" and "inf" are refused, though C's own number
// parsing would take them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemRealReadTest,
    ::testing::Values(RealReadCase{"1,5", 0, 5, 1.5, parseOk}, RealReadCase{"7", 0, 5, 7, parseNotNumber},
                      RealReadCase{"", 0, 5, 0, parseEmpty}, RealReadCase{"2.5x", 0, 5, 0, parseNotNumber},
                      RealReadCase{"-0.25", -1, 1, -0.25, parseOk}, RealReadCase{"nan", 0, 5, 0, parseNotNumber},
                      RealReadCase{"inf", 0, 5, 0, parseNotNumber}));

// The origin field: percent in the box, a fraction in the record, limits
// -500..500 and 0 for an invalid entry.
struct OriginCase {
    const char* typed;
    double stored;
    friend void PrintTo(const OriginCase& c, std::ostream* out) { *out << "[" << c.typed << "]"; }
};

class OriginFieldTest : public TestDialogFixture, public ::testing::WithParamInterface<OriginCase> {};

// The record starts at 0.3, so a stored 0 can only come from the fall-back and not from a field
// left untouched.
TEST_P(OriginFieldTest, TypedPercentLandsInTheRecord)
{
    dialogState.record.originX = 0.3;
    load();
    SetDlgItemTextA(dialog, IDC_ORIGIN_X, GetParam().typed);
    store();
    EXPECT_DOUBLE_EQ(dialogState.record.originX, GetParam().stored);
}

// The limit itself is accepted, so 500 percent is stored as 5, but 600 counts as invalid and gives
// 0 and not 5. A percent sign after the number makes the entry invalid too.
INSTANTIATE_TEST_SUITE_P(Cases, OriginFieldTest,
                         ::testing::Values(OriginCase{"-37,5", -0.375}, OriginCase{"500", 5}, OriginCase{"600", 0},
                                           OriginCase{"", 0}, OriginCase{"12%", 0}));

// Angle pairs: degrees in the box, the hemisphere in the combo.
struct AngleCase {
    int editId, comboId;
    const char* text;
    // The entry to select in the combo box: 0 keeps the angle positive, 1 negates it. The box
    // itself takes degrees, while the limits and the result below are in radians.
    int hemisphere;
    double lower, upper;
    double radians;
    friend void PrintTo(const AngleCase& c, std::ostream* out)
    {
        *out << "[" << c.text << "] entry " << c.hemisphere << " of " << c.comboId;
    }
};

class ItemAngleTest : public TestDialogFixture, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(ItemAngleTest, ReadsDegreesAndHemisphere)
{
    const AngleCase& c = GetParam();
    SetDlgItemTextA(dialog, c.editId, c.text);
    SendDlgItemMessageA(dialog, c.comboId, CB_SETCURSEL, c.hemisphere, 0);
    // A value put there only to be recognised again; if the call touched the global, 77 would be
    // gone.
    lastParseError = 77;
    EXPECT_NEAR(getItemAngle(dialog, c.editId, c.comboId, c.lower, c.upper), c.radians, 1e-12);
    EXPECT_EQ(lastParseError, 77);  // angles set no parse error
}

constexpr double halfPi = 1.5707963267948966, pi = 3.14159265358979323846;
// Angles are read more leniently than plain decimals: "12abc" gives 12 degrees, and an empty box
// or "nan" gives 0. Angles beyond the limits are held at them on the side the combo box names, so
// 95 south ends at -90 degrees and 200 west at -180.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemAngleTest,
    ::testing::Values(AngleCase{IDC_LATITUDE, IDC_NORTH_SOUTH, "45", 0, -halfPi, halfPi, 45 * degree},
                      AngleCase{IDC_LATITUDE, IDC_NORTH_SOUTH, "45", 1, -halfPi, halfPi, -45 * degree},
                      AngleCase{IDC_LATITUDE, IDC_NORTH_SOUTH, "100", 0, -halfPi, halfPi, halfPi},
                      AngleCase{IDC_LATITUDE, IDC_NORTH_SOUTH, "95", 1, -halfPi, halfPi, -halfPi},
                      AngleCase{IDC_LONGITUDE, IDC_EAST_WEST, "30,5", 1, -pi, pi, -30.5 * degree},
                      AngleCase{IDC_LONGITUDE, IDC_EAST_WEST, "12abc", 0, -pi, pi, 12 * degree},
                      AngleCase{IDC_LONGITUDE, IDC_EAST_WEST, "", 1, -pi, pi, 0},
                      AngleCase{IDC_LONGITUDE, IDC_EAST_WEST, "nan", 0, -pi, pi, 0},
                      AngleCase{IDC_LONGITUDE, IDC_EAST_WEST, "200", 1, -pi, pi, -pi}));

// Uses whole degrees, because the box shows rounded degrees and a fraction would be lost on the
// way. The pairs cover both signs of each angle as well as zero.
TEST_F(TestDialogFixture, AnglePairsRoundTripThroughTheRecord)
{
    struct Pair {
        double latitude, longitude;
    };
    for (Pair pair : {Pair{-40 * degree, 120 * degree}, Pair{10 * degree, -75 * degree}, Pair{0, 0}}) {
        dialogState.record.sunViewLatitudeOffset = pair.latitude;
        dialogState.record.sunViewLongitudeOffset = pair.longitude;
        load();
        // No angle within the limits is 99 radians, so a field that store failed to write would
        // stand out.
        dialogState.record.sunViewLatitudeOffset = dialogState.record.sunViewLongitudeOffset = 99;
        store();
        EXPECT_NEAR(dialogState.record.sunViewLatitudeOffset, pair.latitude, 1e-12);
        EXPECT_NEAR(dialogState.record.sunViewLongitudeOffset, pair.longitude, 1e-12);
    }
}

// Rewriting an edit box raises change notifications just as typing does. The flag must be 1 during
// each of them, so that the dialog can tell them apart, and 0 again afterwards.
TEST_F(TestDialogFixture, AngleRewriteKeepsTheCaretAndFlagsItsOwnNotifications)
{
    HWND edit = item(IDC_LATITUDE);
    SetWindowTextA(edit, "123");
    // Puts the caret behind the first digit. Replacing the text would normally send it back to the
    // start, so finding it at 1 later shows that it was restored.
    SendMessageA(edit, EM_SETSEL, 1, 1);
    // The SetWindowTextA call above raised notifications of its own, without the flag; they must
    // not be counted with those of the rewrite.
    dialogState.angleFlagsSeen.clear();
    setItemAngle(dialog, IDC_LATITUDE, IDC_NORTH_SOUTH, -0.5);
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(text(IDC_LATITUDE), "29");
    EXPECT_EQ(angleUpdateInProgress, 0);
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(dialogState.angleFlagsSeen.empty());
    for (uint8_t flag : dialogState.angleFlagsSeen)
        EXPECT_EQ(flag, 1);
}

TEST_F(TestDialogFixture, GroupBoxesAndTheDefaultButtonGetTheTitleFont)
{
    // WM_GETFONT gives null for a control in the system font, so with a null title font the
    // comparisons below could match without a font having been set.
    ASSERT_NE(dialogTitleFont, nullptr);
    auto font = [&](int id) { return reinterpret_cast<HFONT>(SendMessageA(item(id), WM_GETFONT, 0, 0)); };
    EXPECT_EQ(font(IDC_NUMBERS_GROUP), dialogTitleFont);
    EXPECT_EQ(font(IDOK), dialogTitleFont);
    EXPECT_NE(font(IDCANCEL), dialogTitleFont);
    EXPECT_NE(font(IDC_PLAIN_BUTTON), dialogTitleFont);
    EXPECT_NE(font(IDC_ENABLE_A), dialogTitleFont);
}

// The list carries no length, so a caller has to end it with 0 or a negative id. The plain button
// stands behind the 0 and must keep its state.
TEST_F(TestDialogFixture, EnablingStopsAtTheFirstIdThatIsNotPositive)
{
    const int ids[] = {IDC_ENABLE_A, IDC_ENABLE_B, 0, IDC_PLAIN_BUTTON};
    enableDialogItems(false, dialog, ids);
    EXPECT_FALSE(IsWindowEnabled(item(IDC_ENABLE_A)));
    EXPECT_FALSE(IsWindowEnabled(item(IDC_ENABLE_B)));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_PLAIN_BUTTON)));
    enableDialogItems(true, dialog, ids);
    EXPECT_TRUE(IsWindowEnabled(item(IDC_ENABLE_A)));
}

// Bound values: the slider moves the field and the edit box, typing moves
// the field and the slider.
struct SliderCase {
    // The edit box id also selects the record field to compare, through boundField.
    int sliderId, editId;
    int position;
    int field;  // expected field value
    friend void PrintTo(const SliderCase& c, std::ostream* out)
    {
        *out << "slider " << c.sliderId << " at " << c.position;
    }
};

// Maps an edit box to the field bound to it. An id that is neither of the first two falls through
// to the smoothness, so a further bound control needs a branch of its own here.
int32_t boundField(int editId)
{
    const ViewSettings& r = dialogState.record;
    if (editId == IDC_AMOUNT_EDIT)
        return r.urbanVisibility;
    if (editId == IDC_ADJUST_EDIT)
        return r.dayBrightness;
    return r.antiAliasingSmoothness;
}

class BoundSliderTest : public TestDialogFixture, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(BoundSliderTest, SliderMovesFieldAndEditBox)
{
    const SliderCase& c = GetParam();
    SendDlgItemMessageA(dialog, c.sliderId, TBM_SETPOS, TRUE, c.position);
    // Moving a slider with TBM_SETPOS does not notify its parent, so the test sends the scroll
    // message that a user's drag would cause.
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, c.position),
                 reinterpret_cast<LPARAM>(item(c.sliderId)));
    // Lets messages that were posted rather than sent arrive before the field and the text are
    // compared.
    pumpMessages();
    EXPECT_EQ(boundField(c.editId), c.field);
    EXPECT_EQ(text(c.editId), std::to_string(c.field));
}

// The middle slider counts from 0 to 200 for a field of -100 to 100, so the field is the position
// less 100: 0 gives -100 and 200 gives 100. A position of 250 is held at the end of the range, and
// the smoothness slider starts at 1, so 0 gives 1.
INSTANTIATE_TEST_SUITE_P(Cases, BoundSliderTest,
                         ::testing::Values(SliderCase{IDC_AMOUNT_SLIDER, IDC_AMOUNT_EDIT, 0, 0},
                                           SliderCase{IDC_AMOUNT_SLIDER, IDC_AMOUNT_EDIT, 100, 100},
                                           SliderCase{IDC_ADJUST_SLIDER, IDC_ADJUST_EDIT, 0, -100},
                                           SliderCase{IDC_ADJUST_SLIDER, IDC_ADJUST_EDIT, 100, 0},
                                           SliderCase{IDC_ADJUST_SLIDER, IDC_ADJUST_EDIT, 200, 100},
                                           SliderCase{IDC_ADJUST_SLIDER, IDC_ADJUST_EDIT, 250, 100},
                                           SliderCase{IDC_SMOOTH_SLIDER, IDC_SMOOTH_EDIT, 0, 1},
                                           SliderCase{IDC_SMOOTH_SLIDER, IDC_SMOOTH_EDIT, 60, 60}));

struct TypedCase {
    int sliderId, editId;
    const char* typed;
    int field;
    // In the slider's own units, which differ from the field's where the field can be negative.
    int sliderPosition;
    friend void PrintTo(const TypedCase& c, std::ostream* out) { *out << "[" << c.typed << "] in " << c.editId; }
};

class BoundEditTest : public TestDialogFixture, public ::testing::WithParamInterface<TypedCase> {};

// The text must stay as typed even where the field is limited: "250" stores 100 and moves the
// slider to 200, yet the box still reads "250". Rewriting it would disturb someone in the middle
// of a number.
TEST_P(BoundEditTest, TypingMovesFieldAndSliderAndKeepsTheText)
{
    const TypedCase& c = GetParam();
    SetFocus(item(c.editId));
    // A text change counts as typing only while the edit box has the focus, so if the focus were
    // not granted the rest would fail for a misleading reason.
    ASSERT_EQ(GetFocus(), item(c.editId));
    int storesBefore = dialogState.storeCount;
    SetDlgItemTextA(dialog, c.editId, c.typed);
    EXPECT_EQ(boundField(c.editId), c.field);
    EXPECT_EQ(SendDlgItemMessageA(dialog, c.sliderId, TBM_GETPOS, 0, 0), c.sliderPosition);
    pumpMessages();  // the posted UM_STORE takes the sliders again
    EXPECT_GT(dialogState.storeCount, storesBefore);
    EXPECT_EQ(boundField(c.editId), c.field);
    EXPECT_EQ(text(c.editId), c.typed);
}

// Here the offset of 100 runs the other way: -40 puts the slider at 60 and -400 is held at -100,
// position 0. An empty box means 0, the middle of that slider, while the smoothness never goes
// below 1.
INSTANTIATE_TEST_SUITE_P(Cases, BoundEditTest,
                         ::testing::Values(TypedCase{IDC_ADJUST_SLIDER, IDC_ADJUST_EDIT, "", 0, 100},
                                           TypedCase{IDC_ADJUST_SLIDER, IDC_ADJUST_EDIT, "250", 100, 200},
                                           TypedCase{IDC_ADJUST_SLIDER, IDC_ADJUST_EDIT, "-40", -40, 60},
                                           TypedCase{IDC_ADJUST_SLIDER, IDC_ADJUST_EDIT, "-400", -100, 0},
                                           TypedCase{IDC_AMOUNT_SLIDER, IDC_AMOUNT_EDIT, "35", 35, 35},
                                           TypedCase{IDC_SMOOTH_SLIDER, IDC_SMOOTH_EDIT, "50", 50, 50},
                                           TypedCase{IDC_SMOOTH_SLIDER, IDC_SMOOTH_EDIT, "0", 1, 1}));

// Filling the boxes changes their text as typing does, but the focus is on the plain button, so no
// store may follow. Both sliders end at 70 for different reasons: -30 is shifted by 100, and 70 is
// taken as it is.
TEST_F(TestDialogFixture, FillingTheControlsWhileAnotherHasTheFocusChangesNoField)
{
    dialogState.record.dayBrightness = -30;
    dialogState.record.urbanVisibility = 70;
    SetFocus(item(IDC_PLAIN_BUTTON));
    int storesBefore = dialogState.storeCount;
    load();
    EXPECT_EQ(dialogState.storeCount, storesBefore);
    EXPECT_EQ(text(IDC_ADJUST_EDIT), "-30");
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_ADJUST_SLIDER, TBM_GETPOS, 0, 0), 70);
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_AMOUNT_SLIDER, TBM_GETPOS, 0, 0), 70);
    EXPECT_EQ(dialogState.record.dayBrightness, -30);
}

// The spin control works in the field's units, -100 to 100, while the slider beside it keeps its
// shifted range with 200 at the top.
TEST_F(TestDialogFixture, SpinRangesFollowTheKindOfField)
{
    int lower = 0, upper = 0;
    // UDM_GETRANGE32 hands back both limits through the two pointers.
    SendDlgItemMessageA(dialog, IDC_ADJUST_SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                        reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, -100);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_ADJUST_SLIDER, TBM_GETRANGEMAX, 0, 0), 200);
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_SMOOTH_SLIDER, TBM_GETRANGEMIN, 0, 0), 1);
}

// A dialog that cannot be made (no such template, no window to own it)
// gives the one failure value 0, never the system's -1.
TEST(RunModalDialog, ADialogThatCannotBeMadeGivesZero)
{
    // Closes the dialog as soon as it is made. If one of the calls did succeed, the test would get
    // IDOK and fail, rather than hang in a modal loop.
    DLGPROC endAtOnce = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            EndDialog(dialog, IDOK);
        return FALSE;
    };
    EXPECT_EQ(runModalDialog(GetModuleHandleA(nullptr), nullptr, 9999, endAtOnce, nullptr), 0);
    // Creates a window only to destroy it, which leaves a handle that no longer names a window.
    // The second call uses a template that does exist, so the owner is the only thing that can
    // make it fail.
    HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(runModalDialog(GetModuleHandleA(nullptr), gone, IDD_CONTROLS, endAtOnce, nullptr), 0);
}

}  // namespace
