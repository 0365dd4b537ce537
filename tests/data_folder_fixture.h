// A test fixture whose data folder is a fresh temporary folder, with the
// live settings records at their built-in values; the previous data folder
// and records are put back afterwards. Also small whole-file helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "base/folders.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "tests/file_bytes.h"
#include "tests/test_folder.h"

inline bool bytesAreZero(const std::vector<uint8_t>& bytes, size_t from, size_t to)
{
    for (size_t i = from; i <= to && i < bytes.size(); ++i)
        if (bytes[i] != 0)
            return false;
    return to < bytes.size();
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(savedDataFolder_, dataFolder, sizeof savedDataFolder_);
        ASSERT_TRUE(setDataFolder(folder.root().c_str()));
        resetViewCopies();
        preferences = preferenceDefaults();
        dynamicState = dynamicStateDefaults();
    }
    void TearDown() override
    {
        std::memcpy(dataFolder, savedDataFolder_, sizeof savedDataFolder_);
        resetViewCopies();
        preferences = preferenceDefaults();
        dynamicState = dynamicStateDefaults();
    }

    // A file of the data folder, in the platform's own form.
    std::string file(const std::string& name) const { return folder.path(name); }

    TestFolder folder;

private:
    char savedDataFolder_[maxPathLength];
};
