// "cmake --install" of the native build into a fresh prefix: the program
// runs from another folder without folder options, its install record naming
// the installed program folder, and renders from the installed maps.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "linux/desktop/spawn.h"
#include "tests/clouds/cloud_test_support.h"
#include "tests/test_folder.h"

namespace {

// Installs the build into an empty prefix, renders a picture with the installed program, then
// uninstalls it twice. The steps build on each other: the render needs the map that the install
// copied, and the uninstall must leave the data folder that the render made in the home folder.
// Three separate test folders hold the source data, the prefix and the home, so that a file found
// in one of them shows which step put it there.
TEST(Install, TheInstalledProgramRunsFromAnywhereWithItsInstalledData)
{
    TestFolder programData, prefix, home;
    std::vector<uint8_t> grey = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    writeBytes(programData.path("Grey.map"), grey.data(), grey.size());
    writeBytes(programData.path("Cities.txt"), "", 0);
    std::string log;
    // The variable is set through env for the install step alone and points it at the small data
    // folder made above.
    ASSERT_EQ(runProgram({"env", "LUMATERRA_PROGRAM_DATA=" + programData.root(), "cmake", "--install",
                          LUMATERRA_BUILD_DIR, "--prefix", prefix.root()},
                         &log),
              0)
        << log;

    std::vector<uint8_t> record = readBytes(prefix.path("share/lumaterra/Lumaterra.rec"));
    // The size must match before the bytes are copied into the record.
    ASSERT_EQ(record.size(), sizeof(InstallRecord));
    InstallRecord r;
    std::memcpy(&r, record.data(), sizeof r);
    EXPECT_EQ(std::string(r.programFolder), prefix.path("share/lumaterra"));
    EXPECT_EQ(readBytes(prefix.path("share/lumaterra/Grey.map")), grey);

    std::string output = home.path("earth.png"), printed;
    // The program starts in the root folder with HOME replaced and XDG_DATA_HOME empty, which puts
    // the user's data under .local/share of the test's home.
    int status = runProgram({"env", "-C", "/", "HOME=" + home.root(), "XDG_DATA_HOME=", prefix.path("bin/lumaterra"),
                             "render", "--set", "mapName=Grey", "--size", "64x32", "--output", output},
                            &printed);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed, output + "\n");
    EXPECT_GT(readBytes(output).size(), 100u);
    EXPECT_TRUE(std::filesystem::is_directory(home.path(".local/share/Novalith/Lumaterra")));  // the user's data folder

    // The matching uninstall removes the program and its folder, and leaves the user's data.
    std::string script = std::string(TEST_SOURCE_DIR) + "/../scripts/install";
    std::vector<std::string> uninstall = {
        "env",  "HOME=" + home.root(), "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "DBUS_SESSION_BUS_ADDRESS=",
        script, "--uninstall",         prefix.root()};
    printed.clear();
    ASSERT_EQ(runProgram(uninstall, &printed), 0) << printed;
    EXPECT_NE(printed.find("removed " + prefix.path("bin/lumaterra") + "\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("nothing to restore"), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists(prefix.path("bin/lumaterra")));
    EXPECT_FALSE(std::filesystem::exists(prefix.path("share/lumaterra")));
    EXPECT_TRUE(std::filesystem::is_directory(home.path(".local/share/Novalith/Lumaterra")));
    printed.clear();
    // A repeated uninstall counts as success, and its message says that nothing was there.
    EXPECT_EQ(runProgram(uninstall, &printed), 0);
    EXPECT_EQ(printed.rfind("scripts/install: nothing to remove in " + prefix.root(), 0), 0u) << printed;
}

}  // namespace
