// A test fixture whose program folder and data folder are fresh temporary
// folders, put back as they were afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/data_folder.h"
#include "base/folders.h"
#include "tests/test_folder.h"

// Points the globals programFolder and dataFolder at two temporary folders for the length of one
// test, then copies the earlier paths back. A derived fixture that overrides SetUp or TearDown
// must call the ones here too.
class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both arrays are saved whole before the setters overwrite them.
        std::memcpy(savedProgram_, programFolder, sizeof savedProgram_);
        std::memcpy(savedData_, dataFolder, sizeof savedData_);
        ASSERT_TRUE(setProgramFolder(program.root().c_str()));
        ASSERT_TRUE(setDataFolder(data.root().c_str()));
    }
    void TearDown() override
    {
        std::memcpy(programFolder, savedProgram_, sizeof savedProgram_);
        std::memcpy(dataFolder, savedData_, sizeof savedData_);
    }

    std::string programFile(const std::string& name) const { return program.path(name); }
    std::string dataFile(const std::string& name) const { return data.path(name); }

    // Built with the fixture object, so both roots are known before SetUp uses them.
    TestFolder program;
    TestFolder data;

private:
    char savedProgram_[maxPathLength];
    char savedData_[maxPathLength];
};
