// The screen-saver module Lumaterra.scr: shows the picture that the main
// program renders into "LMScrsvr.bmp" over every monitor, reloads it when its
// time stamp changes (looked at every 500 ms), and keeps "ScreenSaverActive"
// at 1 while it shows and 0 afterwards. Supplies ScreenSaverProc,
// ScreenSaverConfigureDialog and RegisterDialogClasses to the screen-saver
// library. Win32 only (ANSI calls).
#include <windows.h>

#include <scrnsave.h>

#include <cstdint>
#include <memory>
#include <new>

#include "base/data_files.h"
#include "base/data_folder.h"
#include "windows/resources/screensaver_ids.h"
#include "windows/screensaver/saver_image.h"
#include "windows/screensaver/saver_layout.h"
#include "windows/ui/usage_counters.h"

namespace {

constexpr const char* imageFileName = "LMScrsvr.bmp";
constexpr const char* activeFlagName = "ScreenSaverActive";
constexpr UINT_PTR reloadTimerId = 1;
constexpr UINT reloadMilliseconds = 500;
constexpr WPARAM querySuspend = 0;  // PBT_APMQUERYSUSPEND

struct SaverState {
    std::unique_ptr<uint8_t[]> image;  // the whole bitmap file, or none
    size_t imageSize;
    SaverImageInfo imageInfo;
    uint32_t imageTime;  // low 32 bits of the loaded file's last-write time; 0 when none
    MonitorList monitors;
    bool activeWritten;       // "ScreenSaverActive" holds 1 and must be set back to 0
    uint32_t picturesLoaded;  // since the start, for UM_REPORT_USAGE
};
SaverState saver;

void writeActiveFlag(uint32_t value)
{
    writeSettingsFile(&value, activeFlagName, sizeof value);  // the result does not matter
}

BOOL CALLBACK storeMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list)
{
    return addMonitor(reinterpret_cast<MonitorList*>(list), {rect->left, rect->top, rect->right, rect->bottom});
}

// EnumDisplayMonitors is looked up by name: systems without it keep the
// desktop window's rectangle as the only monitor.
void enumerateMonitors()
{
    beginMonitorList(&saver.monitors);
    using EnumMonitorsFunction = BOOL(WINAPI*)(HDC, LPCRECT, MONITORENUMPROC, LPARAM);
    HMODULE user32 = LoadLibraryA("user32.dll");
    if (user32) {
        auto enumMonitors = reinterpret_cast<EnumMonitorsFunction>(
            reinterpret_cast<void*>(GetProcAddress(user32, "EnumDisplayMonitors")));
        if (enumMonitors)
            enumMonitors(nullptr, nullptr, storeMonitor, reinterpret_cast<LPARAM>(&saver.monitors));
        FreeLibrary(user32);
    }
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    finishMonitorList(&saver.monitors, {desktop.left, desktop.top, desktop.right, desktop.bottom});
}

// The whole file into a new buffer; none when it cannot be read completely.
std::unique_ptr<uint8_t[]> readWholeFile(HANDLE file, size_t* sizeOut)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0 || size.QuadPart > 0x7fffffff)
        return nullptr;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(size.QuadPart)]);
    if (!bytes)
        return nullptr;
    DWORD got = 0;
    if (!ReadFile(file, bytes.get(), static_cast<DWORD>(size.QuadPart), &got, nullptr) || got != size.QuadPart)
        return nullptr;
    *sizeOut = got;
    return bytes;
}

// Loads the picture when its time stamp differs from the loaded one. A
// missing file forgets the time stamp but keeps the picture on the screen;
// a file that cannot be read, or is not a complete bitmap, keeps it too.
void reloadChangedImage(HWND window)
{
    char path[maxPathLength];
    if (!dataFilePath(imageFileName, path))
        return;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        saver.imageTime = 0;
        return;
    }
    FILETIME written;
    if (!GetFileTime(file, nullptr, nullptr, &written) || written.dwLowDateTime == saver.imageTime) {
        CloseHandle(file);
        return;
    }
    saver.imageTime = written.dwLowDateTime;
    size_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = readWholeFile(file, &size);
    CloseHandle(file);
    SaverImageInfo info;
    if (!bytes || !readSaverImageInfo(bytes.get(), size, &info))
        return;
    saver.image = std::move(bytes);
    saver.imageSize = size;
    saver.imageInfo = info;
    saver.picturesLoaded++;
    InvalidateRect(window, nullptr, FALSE);
}

void releaseSaver(HWND window)
{
    KillTimer(window, reloadTimerId);
    if (saver.activeWritten) {
        writeActiveFlag(0);
        saver.activeWritten = false;
    }
    saver.image.reset();
    saver.imageSize = 0;
    saver.imageTime = 0;
}

LRESULT onCreate(HWND window)
{
    if (!resolveDataFolder())
        return -1;
    enumerateMonitors();
    writeActiveFlag(1);
    saver.activeWritten = true;
    SetTimer(window, reloadTimerId, reloadMilliseconds, nullptr);
    reloadChangedImage(window);
    if (!saver.image) {
        // The window will not exist; no WM_DESTROY is promised for it, so the
        // flag goes back to 0 here.
        releaseSaver(window);
        return -1;
    }
    return 0;
}

void fillBar(HDC dc, SaverRect bar)
{
    RECT r = {bar.left, bar.top, bar.right, bar.bottom};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void stretchInto(HDC dc, SaverRect target, HDC source, int imageWidth, int imageHeight)
{
    StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source, 0, 0,
               imageWidth, imageHeight, SRCCOPY);
}

void drawImage(HWND window, HDC dc)
{
    const uint8_t* file = saver.image.get();
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(file + bitmapFileHeaderSize);
    HBITMAP bitmap = CreateDIBitmap(dc, header, CBM_INIT, file + saver.imageInfo.pixelOffset,
                                    reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
    if (!bitmap)
        return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) {
        DeleteObject(bitmap);
        return;
    }
    HGDIOBJ previous = SelectObject(memory, bitmap);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);

    RECT client;
    GetClientRect(window, &client);
    int cw = client.right, ch = client.bottom;
    int iw = saver.imageInfo.width;
    int ih = saver.imageInfo.height < 0 ? -saver.imageInfo.height : saver.imageInfo.height;
    switch (chooseSaverPaintMode(cw, ch, iw, ih, saver.monitors.count)) {
    case SaverPaintMode::stretchWhole:
        stretchInto(dc, {0, 0, cw, ch}, memory, iw, ih);
        break;
    case SaverPaintMode::tileUnscaled:
        for (int y = 0; y < ch; y += ih)
            for (int x = 0; x < cw; x += iw)
                BitBlt(dc, x, y, iw, ih, memory, 0, 0, SRCCOPY);
        break;
    case SaverPaintMode::fitEachMonitor:
        for (int32_t i = 0; i < saver.monitors.count; ++i) {
            SaverFit fit = fitImageToMonitor(saver.monitors.monitors[i], iw, ih);
            for (int32_t b = 0; b < fit.barCount; ++b)
                fillBar(dc, fit.bars[b]);
            stretchInto(dc, fit.image, memory, iw, ih);
        }
        break;
    }

    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void onPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc && saver.image)
        drawImage(window, dc);
    EndPaint(window, &paint);
}

}  // namespace

LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return onCreate(window);
    case WM_TIMER:
        if (wParam == reloadTimerId)
            reloadChangedImage(window);
        return 0;
    case WM_PAINT:
        onPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return 0;
    case WM_POWERBROADCAST:
        if (wParam == querySuspend)
            return 0;
        break;
    case WM_DESTROY:
        releaseSaver(window);
        break;
    case UM_REPORT_USAGE:
        return wParam == usagePicturesLoaded ? saver.picturesLoaded : countUsage(static_cast<UsageCounter>(wParam));
    default:
        break;
    }
    return DefScreenSaverProc(window, message, wParam, lParam);
}

WINBOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    char caption[64] = "Lumaterra";
    char note[256] = "";
    LoadStringA(hMainInstance, IDS_SAVER_NAME, caption, sizeof caption);
    LoadStringA(hMainInstance, IDS_SAVER_CONFIGURE_NOTE, note, sizeof note);
    MessageBoxA(dialog, note, caption, MB_OK | MB_ICONWARNING);
    EndDialog(dialog, 2);
    return TRUE;
}

// The configuration dialog uses only standard controls.
WINBOOL WINAPI RegisterDialogClasses(HANDLE)
{
    return TRUE;
}
