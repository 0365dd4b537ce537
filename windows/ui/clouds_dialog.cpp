// The Clouds dialog (513): opacity and density of the clouds, with a live
// preview; the cloud type and its downloads are global options of their own.
// Win32 only; part of windows/ui/view_dialogs.h.
#include "windows/ui/view_dialogs.h"

#include "windows/resources/view_dialog_ids.h"
#include "windows/ui/view_dialog_frame.h"

namespace {

const BoundField cloudsFields[] = {
    BOUND_FIELD(IDC_CLOUD_OPACITY_SLIDER, IDC_CLOUD_OPACITY_EDIT, IDC_CLOUD_OPACITY_SPIN, cloudOpacity),
    BOUND_FIELD(IDC_CLOUD_DENSITY_SLIDER, IDC_CLOUD_DENSITY_EDIT, IDC_CLOUD_DENSITY_SPIN, cloudDensity),
};

const ViewDialogKind cloudsDialog = {
    IDD_CLOUDS, true, cloudsFields, std::size(cloudsFields), nullptr, nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

int32_t showCloudsDialog(HWND owner, const ViewDialogHooks& hooks)
{
    return runViewDialog(owner, cloudsDialog, hooks);
}
