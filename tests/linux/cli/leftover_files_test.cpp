// The temporary cloud maps of an interrupted generation do not stay behind:
// the signal that ends the program removes them, and a later command that
// makes cloud maps removes one that a crash left; a full disk is named as
// the cause of a picture that cannot be written.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "linux/cli/arguments.h"
#include "linux/cli/view_options.h"
#include "platform/file_ops.h"
#include "settings/view_settings.h"
#include "tests/file_bytes.h"
#include "tests/folders_fixture.h"
#include "tests/linux/cli/command_run.h"
#include "tests/test_folder.h"

namespace {

using LeftoverFiles = FoldersTest;

TEST_F(LeftoverFiles, ASignalInTheMiddleRemovesTheTemporaryCloudMaps)
{
    for (int signalNumber : {SIGINT, SIGTERM}) {
        std::string temporary = dataFile("Clouds1-2160.tmp"), kept = dataFile("Clouds1-2160.map");
        writeBytes(kept, "map", 3);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool set = setUpFolders(program.root().c_str(), data.root().c_str(), "clouds", stderr);
            FILE* f = std::fopen(temporary.c_str(), "wb");  // the generation at work
            if (!set || !f)
                _exit(3);
            std::fclose(f);
            raise(signalNumber);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signalNumber);
        EXPECT_FALSE(fileExists(temporary.c_str()));
        EXPECT_TRUE(fileExists(kept.c_str()));
    }
}

TEST_F(LeftoverFiles, TheNextCloudGenerationRemovesWhatACrashLeft)
{
    writeBytes(dataFile("Clouds2-36.tmp"), "half", 4);
    writeBytes(dataFile("Other.tmp"), "not ours", 8);
    // Reading the settings makes no cloud maps: it leaves the file alone.
    runCommand(runSettingsCommand, {"--program-folder", program.root(), "--data-folder", data.root()});
    EXPECT_TRUE(fileExists(dataFile("Clouds2-36.tmp").c_str()));
    runCommand(runCloudsCommand, {"generate", "--program-folder", program.root(), "--data-folder", data.root()});
    EXPECT_FALSE(fileExists(dataFile("Clouds2-36.tmp").c_str()));
    EXPECT_TRUE(fileExists(dataFile("Other.tmp").c_str()));
    resetViewCopies();
}

// A small filesystem of its own (root only) that the picture does not fit on.
TEST_F(LeftoverFiles, AFullDiskIsNamedAsTheCause)
{
    TestFolder small;
    if (geteuid() != 0 || mount("tmpfs", small.root().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    std::vector<uint8_t> grey(36 * 18 * 3, 128);
    const int32_t trailer[3] = {1, 36, 18};
    grey.insert(grey.end(), reinterpret_cast<const uint8_t*>(trailer), reinterpret_cast<const uint8_t*>(trailer + 3));
    writeBytes(programFile("Grey.map"), grey.data(), grey.size());
    CommandRun r =
        runCommand(runRenderCommand, {"--set", "mapName=Grey", "--size", "400x200", "--output", small.path("out.bmp"),
                                      "--program-folder", program.root(), "--data-folder", data.root()});
    umount(small.root().c_str());
    resetViewCopies();
    EXPECT_EQ(r.status, exitFailure);
    EXPECT_NE(r.err.find(": no space left on the disk of " + small.root() + " ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("kB free, 235 kB needed)"), std::string::npos) << r.err;
}

}  // namespace
