// Tests of the desktop coverage test with real windows under Wine. The test
// runs on a desktop of its own, so that windows of programs running beside it
// on the display never count; each case puts its windows up front to back.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <ostream>
#include <vector>

#include "windows/desktop/desktop_integration.h"

namespace {

enum class Shown { normal, maximised, minimised, hidden };

// A window of a case: its class, its rectangle from the desktop's size
// (width w, height h) and how it is shown.
struct CaseWindow {
    const char* className;
    RECT (*place)(LONG w, LONG h);
    Shown shown;
};

struct CoverageCase {
    const char* name;
    std::vector<CaseWindow> frontToBack;
    bool desktopVisible;
};

void PrintTo(const CoverageCase& c, std::ostream* out)
{
    *out << c.name;
}

const char* const plainClass = "LumaterraCoverageWindow";

RECT leftHalf(LONG, LONG h)
{
    return {0, 0, 640, h};
}
RECT leftBeyondEdges(LONG, LONG h)
{
    return {-20, -20, 640, h + 20};
}
RECT rightBeyondEdges(LONG w, LONG h)
{
    return {600, -20, w + 20, h + 20};
}
RECT rightRemainder(LONG w, LONG h)
{
    return {640, 0, w, h};
}
RECT wholeDesktop(LONG w, LONG h)
{
    return {0, 0, w, h};
}
RECT beyondDesktop(LONG w, LONG h)
{
    return {-5, -5, w + 5, h + 5};
}
RECT anywhere(LONG, LONG)
{
    return {100, 100, 500, 400};
}
RECT leftHalfBeyondEdges(LONG, LONG h)
{
    return {-5, -5, 645, h + 5};
}

const CoverageCase coverageCases[] = {
    {"NoWindows", {}, true},
    {"HalfScreen", {{plainClass, leftHalf, Shown::normal}}, true},
    {"SideBySideBeyondEveryEdge",
     {{plainClass, leftBeyondEdges, Shown::normal}, {plainClass, rightBeyondEdges, Shown::normal}},
     false},
    // The second window is exactly what the first leaves visible: passed over.
    {"SecondIsExactlyTheRemainder",
     {{plainClass, leftBeyondEdges, Shown::normal}, {plainClass, rightRemainder, Shown::normal}},
     true},
    {"MaximisedBeyondTheScreen", {{plainClass, anywhere, Shown::maximised}}, false},
    {"ExactlyDesktopSized", {{plainClass, wholeDesktop, Shown::normal}}, true},
    {"BeyondTheDesktop", {{plainClass, beyondDesktop, Shown::normal}}, false},
    {"MinimisedAndHidden",
     {{plainClass, beyondDesktop, Shown::minimised}, {plainClass, beyondDesktop, Shown::hidden}},
     true},
    // The window behind the desktop icons is part of the desktop, whatever
    // follows the first seven letters of its class and their case.
    {"WorkerWIsPartOfTheDesktop",
     {{"WorkerW", beyondDesktop, Shown::normal}, {"workerwIcons", beyondDesktop, Shown::normal}},
     true},
    {"WorkerLookalikeCovers", {{"WorkerX", beyondDesktop, Shown::normal}}, false},
    // A program-manager window is the desktop: its own rectangle is what must
    // stay visible, and it never covers itself.
    {"ProgmanGivesTheDesktopRectangle",
     {{"Progman", leftHalf, Shown::normal}, {plainClass, leftHalfBeyondEdges, Shown::normal}},
     false},
};

class DesktopCoverage : public testing::TestWithParam<CoverageCase> {
protected:
    // Windows of this process are only seen by the coverage walk of this
    // thread's desktop: a fresh one per test program.
    static void SetUpTestSuite()
    {
        char name[64];
        std::snprintf(name, sizeof name, "LumaterraCoverage%lu", GetCurrentProcessId());
        HDESK desktop = CreateDesktopA(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        ASSERT_NE(desktop, nullptr);
        ASSERT_TRUE(SetThreadDesktop(desktop));
        for (const char* className : {plainClass, "WorkerW", "workerwIcons", "WorkerX", "Progman"}) {
            WNDCLASSA windowClass = {};
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.hInstance = GetModuleHandleA(nullptr);
            windowClass.lpszClassName = className;
            windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
            RegisterClassA(&windowClass);
        }
    }

    void TearDown() override
    {
        for (HWND window : windows_)
            DestroyWindow(window);
    }

    // Back to front, each new window going on top of the others.
    void putUp(const std::vector<CaseWindow>& frontToBack)
    {
        RECT desktop;
        GetWindowRect(GetDesktopWindow(), &desktop);
        for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it)
            windows_.push_back(putUp(*it, desktop.right - desktop.left, desktop.bottom - desktop.top));
    }

    std::vector<HWND> windows_;

private:
    static HWND putUp(const CaseWindow& layout, LONG width, LONG height)
    {
        RECT rect = layout.place(width, height);
        DWORD style = layout.shown == Shown::normal ? WS_POPUP : WS_OVERLAPPEDWINDOW;
        HWND window = CreateWindowExA(0, layout.className, "Lumaterra coverage test", style, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(window, nullptr);
        switch (layout.shown) {
        case Shown::normal:
            ShowWindow(window, SW_SHOWNOACTIVATE);
            break;
        case Shown::maximised:
            ShowWindow(window, SW_SHOWMAXIMIZED);
            break;
        case Shown::minimised:
            ShowWindow(window, SW_SHOWMINNOACTIVE);
            break;
        case Shown::hidden:
            break;
        }
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return window;
    }
};

TEST_P(DesktopCoverage, VisibleUnlessWindowsCoverIt)
{
    putUp(GetParam().frontToBack);
    if (std::string(GetParam().name) == "MaximisedBeyondTheScreen") {
        RECT rect;
        GetWindowRect(windows_[0], &rect);
        ASSERT_TRUE(IsZoomed(windows_[0]));
        ASSERT_LT(rect.left, 0);
        ASSERT_LT(rect.top, 0);
        ASSERT_GT(rect.right, GetSystemMetrics(SM_CXSCREEN));
        ASSERT_GT(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    }
    EXPECT_EQ(isDesktopVisible(), GetParam().desktopVisible);
}

INSTANTIATE_TEST_SUITE_P(Windows, DesktopCoverage, testing::ValuesIn(coverageCases),
                         [](const testing::TestParamInfo<CoverageCase>& info) { return info.param.name; });

}  // namespace
