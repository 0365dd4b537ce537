// The process's own counters (windows/ui/usage_counters.h). Windows counts
// them itself; Wine answers 0 to GetProcessHandleCount and GetGuiResources
// (and gives no PrivateUsage), so a 0 there, which no running Windows process
// can have, is replaced by a count from the handle tables: the kernel handles
// that answer GetHandleInformation, the entries of the GDI handle table that
// the process environment block points to, and the process's own windows,
// menus and icons found by their handle numbers. Win32 only.
#include "windows/ui/usage_counters.h"

#include <psapi.h>
#include <winternl.h>

namespace {

// Kernel handles are multiples of 4; a process with more than this many is
// far beyond anything the program opens.
constexpr ULONG_PTR highestKernelHandle = 1 << 18;

LRESULT probeKernelHandles()
{
    LRESULT count = 0;
    for (ULONG_PTR value = 4; value < highestKernelHandle; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            count++;
    }
    return count;
}

// An entry of the GDI handle table: the kernel object, its owner, its
// generation and its type (0 for a free entry).
struct GdiHandleEntry {
    ULONGLONG object;
    ULONG owner;
    USHORT unique;
    UCHAR type;
    UCHAR extendedType;
    ULONGLONG userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr int gdiHandleCount = 0x10000;
constexpr size_t gdiTableOffsetInPeb = 0xf8;  // GdiSharedHandleTable

LRESULT countGdiTable()
{
    const BYTE* peb = reinterpret_cast<const BYTE*>(NtCurrentTeb()->ProcessEnvironmentBlock);
    const GdiHandleEntry* table = *reinterpret_cast<const GdiHandleEntry* const*>(peb + gdiTableOffsetInPeb);
    if (!table)
        return 0;
    LRESULT count = 0;
    for (int i = 0; i < gdiHandleCount; i++)
        count += table[i].type != 0;
    return count;
}

// USER handles: index i has the number (i << 1) + 0x20; with the high word 0
// the number stands for whatever generation the entry has.
constexpr ULONG_PTR firstUserHandle = 0x20, lastUserHandle = 0xffef;

using CursorFrameInfoCall = HCURSOR(WINAPI*)(HCURSOR, DWORD, DWORD, DWORD*, DWORD*);

LRESULT probeUserHandles()
{
    auto cursorFrameInfo = reinterpret_cast<CursorFrameInfoCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32"), "GetCursorFrameInfo")));
    DWORD process = GetCurrentProcessId();
    LRESULT count = 0;
    for (ULONG_PTR value = firstUserHandle; value <= lastUserHandle; value += 2) {
        HANDLE handle = reinterpret_cast<HANDLE>(value);
        if (IsMenu(static_cast<HMENU>(handle))) {
            count++;
            continue;
        }
        DWORD rate = 0, steps = 0;
        if (cursorFrameInfo && cursorFrameInfo(static_cast<HCURSOR>(handle), 0, 0, &rate, &steps)) {
            count++;
            continue;
        }
        DWORD owner = 0;
        if (IsWindow(static_cast<HWND>(handle)) && GetWindowThreadProcessId(static_cast<HWND>(handle), &owner) &&
            owner == process)
            count++;
    }
    return count;
}

}  // namespace

LRESULT countUsage(UsageCounter counter)
{
    HANDLE process = GetCurrentProcess();
    switch (counter) {
    case usageHandles: {
        DWORD count = 0;
        if (GetProcessHandleCount(process, &count) && count > 0)
            return count;
        return probeKernelHandles();
    }
    case usageGdiObjects:
        if (DWORD count = GetGuiResources(process, GR_GDIOBJECTS))
            return count;
        return countGdiTable();
    case usageUserObjects:
        if (DWORD count = GetGuiResources(process, GR_USEROBJECTS))
            return count;
        return probeUserHandles();
    case usagePrivateBytes: {
        PROCESS_MEMORY_COUNTERS_EX memory = {};
        memory.cb = sizeof memory;
        if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
            return 0;
        // Windows gives both and they agree; Wine only the commit charge.
        return static_cast<LRESULT>(memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage);
    }
    default:
        return 0;
    }
}
