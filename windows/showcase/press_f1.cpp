// Presses F1 in a running Lumaterra's main dialog, as a user would, for the
// setup test: finds the program by its hidden single-instance window, then
// the main dialog among that process's windows, and sends it WM_HELP.
// Exits 0 when the message was delivered, 1 when no running program or
// dialog was found.
#include <windows.h>

namespace {

struct Search {
    DWORD process;
    HWND dialog;
};

BOOL CALLBACK findMainDialog(HWND window, LPARAM parameter)
{
    Search* search = reinterpret_cast<Search*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[16] = {}, title[32] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    if (process == search->process && lstrcmpA(className, "#32770") == 0 && lstrcmpA(title, "Lumaterra") == 0) {
        search->dialog = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int main()
{
    HWND instance = FindWindowExA(nullptr, nullptr, "NVCWindow", "Lumaterra");
    if (!instance)
        return 1;
    Search search = {0, nullptr};
    GetWindowThreadProcessId(instance, &search.process);
    EnumWindows(findMainDialog, reinterpret_cast<LPARAM>(&search));
    if (!search.dialog)
        return 1;
    HELPINFO help = {};
    help.cbSize = sizeof help;
    help.iContextType = HELPINFO_WINDOW;
    help.hItemHandle = search.dialog;
    GetCursorPos(&help.MousePos);
    SendMessageA(search.dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    return 0;
}
