// The setup test's helper for the setup as a user goes through it:
//   lumaterra_setup_pages SETUP.EXE   starts the setup and presses its default
//                                     button page after page (Next, I Agree,
//                                     Install, Finish), leaving the finish page's
//                                     "Start Lumaterra now" as it is, until the
//                                     setup has ended; exit code 0, or 1 when the
//                                     setup did not start or stopped on a page.
//   lumaterra_setup_pages --dialog-shown
//                                     exit code 0 when a running Lumaterra shows
//                                     its main dialog, 1 when it does not.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

struct Search {
    DWORD process;
    const char* title;  // nullptr: any
    HWND found;
};

BOOL CALLBACK findDialogOfProcess(HWND window, LPARAM parameter)
{
    Search* search = reinterpret_cast<Search*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[16] = {}, title[64] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    if (process == search->process && std::strcmp(className, "#32770") == 0 && IsWindowVisible(window) &&
        (!search->title || std::strcmp(title, search->title) == 0)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND visibleDialogOf(DWORD process, const char* title)
{
    Search search = {process, title, nullptr};
    EnumWindows(findDialogOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The page shown inside the setup's window: its child dialog.
HWND currentPage(HWND setup)
{
    for (HWND child = GetWindow(setup, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = {};
        GetClassNameA(child, className, sizeof className);
        if (std::strcmp(className, "#32770") == 0 && IsWindowVisible(child))
            return child;
    }
    return nullptr;
}

int mainDialogShown()
{
    HWND instance = FindWindowExA(nullptr, nullptr, "NVCWindow", "Lumaterra");
    if (!instance)
        return 1;
    DWORD process = 0;
    GetWindowThreadProcessId(instance, &process);
    return visibleDialogOf(process, "Lumaterra") ? 0 : 1;
}

int goThroughSetup(const char* setupPath)
{
    char commandLine[MAX_PATH + 4];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\"", setupPath);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION setup = {};
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &setup)) {
        std::printf("the setup did not start\n");
        return 1;
    }
    int pages = 0;
    HWND lastPage = nullptr;
    // Each page waits at most 5 minutes (the files page copies the maps).
    for (DWORD waited = 0; WaitForSingleObject(setup.hProcess, 100) == WAIT_TIMEOUT; waited += 100) {
        HWND window = visibleDialogOf(setup.dwProcessId, nullptr);
        HWND page = window ? currentPage(window) : nullptr;
        HWND button = window ? GetDlgItem(window, IDOK) : nullptr;
        if (page && page != lastPage && button && IsWindowEnabled(button) && IsWindowVisible(button)) {
            lastPage = page;
            waited = 0;
            pages++;
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        }
        if (waited > 300000) {
            std::printf("the setup stopped on its page %d\n", pages);
            TerminateProcess(setup.hProcess, 1);
            break;
        }
    }
    DWORD code = 1;
    GetExitCodeProcess(setup.hProcess, &code);
    CloseHandle(setup.hProcess);
    CloseHandle(setup.hThread);
    std::printf("%d pages, the setup ended with %lu\n", pages, static_cast<unsigned long>(code));
    return code == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--dialog-shown") == 0)
        return mainDialogShown();
    if (argc == 2)
        return goThroughSetup(argv[1]);
    std::printf("usage: lumaterra_setup_pages SETUP.EXE | --dialog-shown\n");
    return 2;
}
