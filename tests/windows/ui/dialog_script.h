// Driving the program's modal dialogs in tests: a script of steps that a
// thread timer runs one after another while the dialog's own message loop
// runs, or one set of steps run once the dialog is open; hooks that record
// the dialogs' message boxes and help topics and answer them from a list,
// and finding the dialogs of this thread by title.
// A script that does not finish in time closes every dialog it can find, so
// that a test never waits for a person. Win32 only.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <dlgs.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "windows/ui/dialog_fields.h"
#include "windows/ui/dialog_hooks.h"
#include "windows/ui/ui_classes.h"

// The visible dialog ("#32770") of this thread with that title; null when
// there is none.
inline HWND findThreadDialog(const char* title)
{
    struct Search {
        const char* title;
        HWND found;
    } search = {title, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char className[32] = {}, text[128] = {};
            GetClassNameA(window, className, sizeof className);
            GetWindowTextA(window, text, sizeof text);
            if (std::string(className) == "#32770" && std::string(text) == s->title && IsWindowVisible(window)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Every visible dialog of this thread, newest (topmost) first.
inline std::vector<HWND> threadDialogs()
{
    std::vector<HWND> found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            char className[32] = {};
            GetClassNameA(window, className, sizeof className);
            if (std::string(className) == "#32770" && IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// One step: true when it is done and the next may run, false to be asked
// again at the next tick (waiting for a window).
using ScriptStep = std::function<bool()>;

struct DialogScript {
    std::vector<ScriptStep> steps;
    size_t next = 0;
    int ticks = 0;
    int maxTicks = 1000;  // 20 ms each
    bool running = false;
    bool timedOut = false;
};

inline DialogScript* currentScript = nullptr;

inline void CALLBACK runScriptTick(HWND, UINT, UINT_PTR, DWORD)
{
    DialogScript* script = currentScript;
    if (!script || script->running)
        return;
    if (++script->ticks > script->maxTicks) {
        script->timedOut = true;
        for (HWND dialog : threadDialogs())
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (script->next >= script->steps.size())
        return;
    script->running = true;
    if (script->steps[script->next]())
        script->next++;
    script->running = false;
}

// Opens a dialog with open() (which returns when it closes) while the steps
// run; the dialog's result. Every step must have run.
inline int32_t runDialogScript(const std::function<int32_t()>& open, std::vector<ScriptStep> steps)
{
    DialogScript script;
    script.steps = std::move(steps);
    currentScript = &script;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, runScriptTick);
    int32_t result = open();
    KillTimer(nullptr, timer);
    currentScript = nullptr;
    EXPECT_FALSE(script.timedOut) << "the script stopped at step " << script.next;
    EXPECT_EQ(script.next, script.steps.size());
    return result;
}

// One set of steps for a dialog once it is open: a thread timer looks for
// the dialog titled `title` and runs the steps on it once. A dialog the
// steps left open (a failed assertion) is cancelled; after 300 ticks without
// the dialog the timer stops, so that a test never waits for a person.
struct OpenDialogScript {
    const char* title = "";
    std::function<void(HWND)> steps;
    bool ran = false;
    int ticks = 0;
};

// One tick of that timer.
inline void runOpenDialogScript(OpenDialogScript& script, UINT_PTR timer)
{
    HWND dialog = findThreadDialog(script.title);
    if (!dialog) {
        if (++script.ticks > 300)
            KillTimer(nullptr, timer);
        return;
    }
    KillTimer(nullptr, timer);
    script.ran = true;
    script.steps(dialog);
    if (IsWindowVisible(dialog))
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// What the dialogs asked of the program, and the answers of their questions.
struct RecordedHooks {
    std::vector<unsigned int> messages;  // string ids of the message boxes
    std::vector<unsigned int> flags;
    std::vector<HWND> owners;  // the owner given for each box
    std::deque<int> answers;   // IDOK, IDCANCEL; IDOK when none is left
    std::vector<std::string> helpTopics;
    int mainDialogReloads = 0;
    int32_t (*renderCameraImage)(CameraPathMap& map) = nullptr;
};
inline RecordedHooks recorded;

inline DialogHooks recordingHooks()
{
    DialogHooks hooks;
    hooks.showMessage = [](HWND owner, unsigned int id, unsigned int flags) {
        recorded.messages.push_back(id);
        recorded.flags.push_back(flags);
        recorded.owners.push_back(owner);
        int answer = IDOK;
        if (!recorded.answers.empty()) {
            answer = recorded.answers.front();
            recorded.answers.pop_front();
        }
        return answer;
    };
    hooks.openHelp = [](const char* topic) { recorded.helpTopics.emplace_back(topic); };
    hooks.renderCameraImage = [](CameraPathMap& map) {
        return recorded.renderCameraImage ? recorded.renderCameraImage(map) : 0;
    };
    hooks.reloadMainDialog = [] { recorded.mainDialogReloads++; };
    return hooks;
}

// The window classes and the bold title font, as start-up makes them.
inline void prepareDialogClasses()
{
    if (dialogTitleFont)
        return;
    HFONT bold = CreateFontA(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg");
    registerUiClasses(bold);
}

// The owner of the dialogs under test, as the main dialog owns them in the
// program: a small window of its own, made once.
inline HWND testOwner()
{
    static HWND owner = CreateWindowExA(0, "STATIC", "Lumaterra test owner", WS_POPUP | WS_VISIBLE, 0, 0, 8, 8, nullptr,
                                        nullptr, GetModuleHandleA(nullptr), nullptr);
    return owner;
}

// Steps that are the same in every script.
inline ScriptStep waitForDialog(const char* title, HWND* dialogOut)
{
    return [title, dialogOut] {
        *dialogOut = findThreadDialog(title);
        return *dialogOut != nullptr;
    };
}
inline ScriptStep doStep(std::function<void()> action)
{
    return [action] {
        action();
        return true;
    };
}
// A command posted, so that a modal box it opens runs in the dialog's loop.
inline ScriptStep postCommand(const HWND* dialog, int id, int code = BN_CLICKED, HWND control = nullptr)
{
    return [dialog, id, code, control] {
        PostMessageA(*dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
        return true;
    };
}
// Selects a list box's item as a click does: the selection and the parent's
// notification.
inline void selectListItem(HWND dialog, int listId, int index)
{
    HWND list = GetDlgItem(dialog, listId);
    SendMessageA(list, LB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}
inline int findListItem(HWND dialog, int listId, const char* text)
{
    return static_cast<int>(SendDlgItemMessageA(dialog, listId, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(text)));
}
inline std::vector<std::string> listItems(HWND dialog, int listId)
{
    std::vector<std::string> items;
    int count = static_cast<int>(SendDlgItemMessageA(dialog, listId, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; i++) {
        char text[260] = {};
        SendDlgItemMessageA(dialog, listId, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

// The save box that the dialog opened: types the path and confirms. False
// while the box is not there yet.
inline ScriptStep confirmSaveBox(const HWND* owner, std::string path)
{
    return [owner, path] {
        HWND box = nullptr;
        for (HWND dialog : threadDialogs())
            if (GetWindow(dialog, GW_OWNER) == *owner)
                box = dialog;
        if (!box)
            return false;
        SetDlgItemTextA(box, cmb13, path.c_str());
        SetDlgItemTextA(box, edt1, path.c_str());
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return true;
    };
}
