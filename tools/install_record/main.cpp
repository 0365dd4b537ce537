// Writes the installer's 544-byte install record for a program folder, the
// file "Lumaterra.rec" that the Linux program reads beside its executable.
//   install_record --program-folder DIR [--folder-mode N] --out FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/data_folder.h"

int main(int argc, char** argv)
{
    const char* folder = nullptr;
    const char* out = nullptr;
    int mode = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--program-folder") == 0)
            folder = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0)
            out = argv[i + 1];
        else if (std::strcmp(argv[i], "--folder-mode") == 0)
            mode = std::atoi(argv[i + 1]);
    }
    if (!folder || !out || std::strlen(folder) >= maxPathLength) {
        std::fprintf(stderr, "usage: install_record --program-folder DIR [--folder-mode N] --out FILE\n");
        return 2;
    }
    InstallRecord record;
    std::memset(&record, 0, sizeof record);
    record.folderMode = static_cast<uint16_t>(mode);
    std::strcpy(record.programFolder, folder);
    FILE* file = std::fopen(out, "wb");
    if (!file || std::fwrite(&record, 1, sizeof record, file) != sizeof record || std::fclose(file) != 0) {
        std::fprintf(stderr, "install_record: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
