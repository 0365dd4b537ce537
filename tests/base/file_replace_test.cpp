// Tests of copying a finished file over one that may be busy.
#include "base/file_replace.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/file_ops.h"
#include "tests/test_folder.h"

namespace {

TEST(CopyOverWithRetries, ReplacesTheTargetOrGivesUpAfterTheAttempts)
{
    TestFolder folder;
    std::string from = folder.path("new.tmp"), to = folder.path("picture.bmp");
    FILE* f = std::fopen(from.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("picture", f);
    std::fclose(f);
    EXPECT_TRUE(copyOverWithRetries(from.c_str(), to.c_str(), CopyRetries{2, 1}));
    EXPECT_EQ(fileSize(to.c_str()), 7);

    // A source that never appears: three attempts with two waits, then false.
    std::string missing = folder.path("missing.tmp");
    EXPECT_FALSE(copyOverWithRetries(missing.c_str(), to.c_str(), CopyRetries{2, 1}));
    EXPECT_EQ(fileSize(to.c_str()), 7);  // the old file stays
}

}  // namespace
