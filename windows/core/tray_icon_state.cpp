// The tray icon's frame and tooltip (windows/core/tray_icon_state.h).
// Platform-independent.
#include "windows/core/tray_icon_state.h"

#include "base/status_report.h"

TrayAction trayActionFor(int32_t code)
{
    if (code == -1)
        return trayAdd;
    if (code == -2)
        return trayRemove;
    return trayModify;
}

int32_t trayProgressFor(int32_t code)
{
    return code >= 0 && code <= 100 ? code : 100;
}

int32_t trayIconIdFor(int32_t progress)
{
    static const int32_t icons[13] = {202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 201};
    // The division rounds down: 50 gives 600 / 100 = 6, icon 208, and 99 gives 11, icon 213. Only
    // 100 reaches index 12, icon 201. The clamp in trayProgressFor keeps the index inside the
    // table.
    return icons[trayProgressFor(progress) * 12 / 100];
}

std::string trayTooltip(bool oldestShell, int32_t cloudDataMode, int32_t cloudType, int64_t clouds1LastDownload,
                        int64_t clouds2LastDownload)
{
    std::string clouds = "Random";
    if (cloudDataMode != 0)
        clouds = formatStatusTime(cloudType == 1 ? clouds2LastDownload : clouds1LastDownload);
    std::string tip = std::string("Lumaterra") + (oldestShell ? " - Clouds: " : "\nClouds: ") + clouds;
    // With the terminating null, 63 characters fill the 64-byte tip field of the oldest shells.
    if (tip.size() > 63)
        tip.resize(63);
    return tip;
}
