// Helpers of the user-interface tests: a fixture with the test dialog open,
// mouse messages, pictures of a control drawn into memory, small bitmap files,
// and finding the modal dialogs a control opens. Win32 only.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/bitmap_bytes.h"
#include "tests/windows/ui/test_dialog.h"
#include "tests/windows/ui/test_dialog_ids.h"
#include "windows/ui/program_messages.h"

class TestDialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogState = TestDialogState{};
        dialogState.record = wallpaperDefaults();
        dialog = openTestDialog();
        ASSERT_NE(dialog, nullptr);
        dialogState.notifications.clear();
    }
    void TearDown() override
    {
        if (dialog)
            closeTestDialog(dialog);
    }
    HWND item(int id) const { return GetDlgItem(dialog, id); }
    std::string text(int id) const
    {
        char buffer[260] = {};
        GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    void load()
    {
        SendMessageA(dialog, UM_LOAD, 0, 0);
        pumpMessages();
    }
    void store()
    {
        SendMessageA(dialog, UM_STORE, 0, 0);
        pumpMessages();
    }

    HWND dialog = nullptr;
};

inline LPARAM pointParam(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y)));
}
inline void mouse(HWND window, UINT message, int x, int y, WPARAM keys = 0)
{
    SendMessageA(window, message, keys, pointParam(x, y));
}

// Gives a view a known size: the area at (10, 10) of width x height, and a
// picture of that size.
inline void giveViewSize(ImageView& view, int width, int height)
{
    view.area = {10, 10, 10 + width - 1, 10 + height - 1};
    placeImageView(view, width, height);
}

// What a control paints, drawn through WM_PRINTCLIENT into a 32-bit bitmap.
struct ControlPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // top-down, 0x00RRGGBB
    COLORREF at(int x, int y) const
    {
        uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
    }
};

inline ControlPicture pictureOf(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    ControlPicture picture;
    picture.width = client.right;
    picture.height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    const uint32_t* source = static_cast<const uint32_t*>(bits);
    picture.pixels.assign(source, source + static_cast<size_t>(picture.width) * picture.height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return picture;
}

// A 24-bit bitmap file: the left half red, the right half blue, the top row
// green, so that flips and swapped channels show.
inline bool writeTestBitmap(const std::string& path, int width, int height)
{
    uint32_t stride = bitmapRowBytes(width);
    std::vector<uint8_t> file = blankBitmapFile(width, height);
    putLittle32(file, 34, stride * height);  // the image size, which some readers want
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &file[54 + static_cast<size_t>(height - 1 - y) * stride];
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + x * 3;  // blue, green, red
            if (y == 0)
                p[1] = 255;
            else if (x < width / 2)
                p[2] = 255;
            else
                p[0] = 255;
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && written;
}

// The visible dialog of class "#32770" of this thread that the given window
// owns (a colour picker, a message box); null when there is none.
inline HWND findOwnedDialog(HWND owner)
{
    struct Search {
        HWND owner;
        HWND found;
    } search = {owner, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            Search* s = reinterpret_cast<Search*>(param);
            char className[32] = {};
            GetClassNameA(window, className, sizeof className);
            if (std::string(className) == "#32770" && window != s->owner && GetWindow(window, GW_OWNER) == s->owner &&
                IsWindowVisible(window)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
