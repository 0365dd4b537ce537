// The entry point of Lumaterra.exe. Win32 only.
#include <windows.h>

#include "windows/core/program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLineText, int showCommand)
{
    return runProgram(instance, commandLineText, showCommand);
}
