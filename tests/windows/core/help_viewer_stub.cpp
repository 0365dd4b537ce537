// A help viewer for the tests of opening the help: writes the command line
// it was started with, whole, into "viewer-arguments.txt" beside itself and
// ends. The tests register it for the help file's type.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    char* slash = std::strrchr(path, '\\');
    if (!slash)
        return 1;
    std::snprintf(slash + 1, sizeof path - (slash + 1 - path), "%s", "viewer-arguments.txt");
    // Written under another name first and renamed, so that a reader never
    // finds half a line.
    char partial[MAX_PATH + 8];
    std::snprintf(partial, sizeof partial, "%s.part", path);
    FILE* file = std::fopen(partial, "wb");
    if (!file)
        return 1;
    std::fputs(GetCommandLineA(), file);
    std::fclose(file);
    return MoveFileExA(partial, path, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
