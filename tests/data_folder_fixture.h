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

#include "core/data_folder.h"
#include "core/folders.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "tests/test_folder.h"

inline std::vector<uint8_t> readBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return bytes;
}

inline void writeBytes(const std::string& path, const void* data, size_t count)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(data, 1, count, f), count);
    std::fclose(f);
}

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
