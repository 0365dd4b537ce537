// The Night view dialog (503): night lights, the night side's adjustments,
// the Earth's shadow, the colorization and the widths of the day/night
// transition line, with a live preview and "Defaults". Win32 only; part of
// windows/ui/view_dialogs.h.
#include "windows/ui/view_dialogs.h"

#include <commctrl.h>

#include "windows/resources/view_dialog_ids.h"
#include "windows/ui/color_swatch.h"
#include "windows/ui/program_messages.h"
#include "windows/ui/view_dialog_frame.h"

namespace {

const BoundField nightViewFields[] = {
    BOUND_FIELD(IDC_LIGHTS_BRIGHTNESS_SLIDER, IDC_LIGHTS_BRIGHTNESS_EDIT, IDC_LIGHTS_BRIGHTNESS_SPIN,
                nightLightsBrightness),
    BOUND_FIELD(IDC_LIGHTS_DENSITY_SLIDER, IDC_LIGHTS_DENSITY_EDIT, IDC_LIGHTS_DENSITY_SPIN, nightLightsDensity),
    BOUND_FIELD(IDC_NIGHT_BRIGHTNESS_SLIDER, IDC_NIGHT_BRIGHTNESS_EDIT, IDC_NIGHT_BRIGHTNESS_SPIN, nightBrightness),
    BOUND_FIELD(IDC_NIGHT_CONTRAST_SLIDER, IDC_NIGHT_CONTRAST_EDIT, IDC_NIGHT_CONTRAST_SPIN, nightContrast),
    BOUND_FIELD(IDC_NIGHT_COLOR_SLIDER, IDC_NIGHT_COLOR_EDIT, IDC_NIGHT_COLOR_SPIN, nightColor),
    BOUND_FIELD(IDC_SHADOW_DARKNESS_SLIDER, IDC_SHADOW_DARKNESS_EDIT, IDC_SHADOW_DARKNESS_SPIN, earthShadowDarkness),
    BOUND_FIELD(IDC_SHADOW_SIZE_SLIDER, IDC_SHADOW_SIZE_EDIT, IDC_SHADOW_SIZE_SPIN, earthShadowSize),
    BOUND_FIELD(IDC_COLORIZATION_INTENSITY_SLIDER, IDC_COLORIZATION_INTENSITY_EDIT, IDC_COLORIZATION_INTENSITY_SPIN,
                colorizationIntensity),
};

constexpr int colorizationColor = 0;  // the holder of ViewDialogState::colors

void initNightView(HWND dialog, ViewDialogState& state)
{
    int32_t transitionMaximum = viewFieldLimits("transitionMinutesEquator").maximum;  // minutes of a day
    for (int spin : {IDC_TRANSITION_EQUATOR_SPIN, IDC_TRANSITION_POLAR_SPIN})
        SendDlgItemMessageA(dialog, spin, UDM_SETRANGE, 0, MAKELPARAM(transitionMaximum, 0));
    state.colors[colorizationColor] = state.hooks.record->colorizationColor;
    attachColorSwatch(dialog, IDC_COLORIZATION_COLOR, &state.colors[colorizationColor]);
}

void loadNightView(HWND dialog, ViewDialogState& state)
{
    setItemInt(dialog, IDC_TRANSITION_EQUATOR_EDIT, state.hooks.record->transitionMinutesEquator);
    setItemInt(dialog, IDC_TRANSITION_POLAR_EDIT, state.hooks.record->transitionMinutesPolar);
}

void storeNightView(HWND dialog, ViewDialogState& state)
{
    ViewSettings& record = *state.hooks.record;
    record.colorizationColor = state.colors[colorizationColor];
    BoundRange equator = viewFieldLimits("transitionMinutesEquator"), polar = viewFieldLimits("transitionMinutesPolar");
    record.transitionMinutesEquator = getItemInt(dialog, IDC_TRANSITION_EQUATOR_EDIT, equator.minimum, equator.maximum);
    record.transitionMinutesPolar = getItemInt(dialog, IDC_TRANSITION_POLAR_EDIT, polar.minimum, polar.maximum);
}

void restoreNightViewDefaults(HWND dialog, ViewDialogState& state)
{
    ViewSettings& record = *state.hooks.record;
    const ViewSettings& defaults = *state.hooks.defaults;
    restoreDefaultBoundFields(state);
    state.colors[colorizationColor] = defaults.colorizationColor;
    record.colorizationColor = defaults.colorizationColor;
    record.transitionMinutesEquator = defaults.transitionMinutesEquator;
    record.transitionMinutesPolar = defaults.transitionMinutesPolar;
    InvalidateRect(GetDlgItem(dialog, IDC_COLORIZATION_COLOR), nullptr, TRUE);
    PostMessageA(dialog, UM_LOAD, 0, 0);
    state.changed = 1;
}

// A transition width is taken as it is typed; while a spin arrow is held
// down the dialog waits for its release (nightViewScroll), so that holding
// it does not render a preview for every minute it passes.
void onTransitionEditChange(HWND dialog, int editId)
{
    bool leftButtonDown = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
    if (GetFocus() == GetDlgItem(dialog, editId) && !leftButtonDown)
        PostMessageA(dialog, UM_STORE, 0, 0);
}

bool nightViewCommand(HWND dialog, ViewDialogState& state, int id, int code, HWND)
{
    switch (id) {
    case IDC_COLORIZATION_COLOR:
        state.hooks.record->colorizationColor = state.colors[colorizationColor];
        state.changed = 1;
        return true;
    case IDC_VIEW_DEFAULTS:
        restoreNightViewDefaults(dialog, state);
        return true;
    case IDC_TRANSITION_EQUATOR_EDIT:
    case IDC_TRANSITION_POLAR_EDIT:
        if (code == EN_CHANGE)
            onTransitionEditChange(dialog, id);
        return true;
    default:
        return false;
    }
}

// A spin arrow of a transition width was let go: its value is taken now.
void nightViewScroll(HWND dialog, ViewDialogState&, int code, HWND control)
{
    bool transitionSpin = control == GetDlgItem(dialog, IDC_TRANSITION_EQUATOR_SPIN) ||
                          control == GetDlgItem(dialog, IDC_TRANSITION_POLAR_SPIN);
    if (transitionSpin && code == SB_ENDSCROLL)
        PostMessageA(dialog, UM_STORE, 0, 0);
}

const ViewDialogKind nightViewDialog = {
    IDD_NIGHT_VIEW,  true,          nightViewFields, std::size(nightViewFields),
    initNightView,   loadNightView, storeNightView,  nightViewCommand,
    nightViewScroll,
};

}  // namespace

int32_t showNightViewDialog(HWND owner, const ViewDialogHooks& hooks)
{
    return runViewDialog(owner, nightViewDialog, hooks);
}
