// The render command stopped by SIGTERM or SIGINT while it paints: it exits
// with 128 + the signal's number, keeps the old picture and leaves no
// temporary file, and does not show "Rendering 100%" before it says so. Runs the real program beside the test program.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/file_bytes.h"
#include "tests/test_folder.h"

namespace {

std::string programBeside()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lumaterra").string();
}

// The picture's temporary file: its name followed by 8 hexadecimal digits and ".tmp".
bool temporaryPictureIn(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("old.bmp", 0) == 0 && entry.path().extension() == ".tmp")
            return true;
    }
    return false;
}

TEST(RenderInterrupt, SignalLeavesTheOldPictureAndNoTemporaryFile)
{
    std::string program = programBeside();
    if (!std::filesystem::exists(program))
        GTEST_SKIP() << "no " << program;
    for (int signalNumber : {SIGTERM, SIGINT}) {
        TestFolder folder;
        std::string map(36 * 18 * 3, static_cast<char>(128));
        const int32_t trailer[3] = {1, 36, 18};
        map.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
        writeBytes(folder.path("Grey.map"), map.data(), map.size());
        std::string output = folder.path("old.bmp");
        writeBytes(output, "old picture", 11);

        std::string messages = folder.path("stderr.txt");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FILE* errors = std::fopen(messages.c_str(), "w");
            if (errors)
                dup2(fileno(errors), 2);
            std::vector<std::string> args = {
                program,        "render", "--program-folder", folder.root(), "--data-folder", folder.root(), "--set",
                "mapName=Grey", "--set",  "projection=1",     "--size",      "16384x16384",   "--output",    output};
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        // The temporary file appears once the render has begun (its handler is set by then).
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!temporaryPictureIn(folder.root()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(child, signalNumber);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signalNumber);
        EXPECT_EQ(readBytes(output).size(), 11u);
        EXPECT_FALSE(temporaryPictureIn(folder.root()));
        std::vector<uint8_t> bytes = readBytes(messages);
        std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text.find("interrupted; the old picture is kept"), std::string::npos) << text;
        EXPECT_EQ(text.find("100%"), std::string::npos) << "an interrupted render shows no end: " << text;
    }
}

}  // namespace
