// Tests of the protected password store "SecurePrefs": the round trip
// through the platform's per-user protection where there is one, and no
// password on the disk where there is none.
#include "settings/password_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "platform/secret_store.h"
#include "tests/data_folder_fixture.h"

namespace {

using PasswordStoreTest = DataFolderTest;

#ifdef _WIN32
// Searches raw bytes, because protected data may contain zeros at which a string search would
// stop.
bool contains(const std::vector<uint8_t>& bytes, const std::string& text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST_F(PasswordStoreTest, RoundTripThroughTheUsersProtection)
{
    ASSERT_TRUE(secretStoreAvailable());
    std::strcpy(preferences.cloudPassword, "cloud-secret");
    // Filling the whole field leaves no terminating zero, so neither storing nor restoring may
    // rely on one.
    std::memset(preferences.proxyPassword, 'p', sizeof preferences.proxyPassword);  // the full width
    storePasswords();
    auto store = readBytes(file("SecurePrefs.dcf"));
    // The two counts of 4 bytes each make up 8 bytes, so a longer file holds at least some
    // protected data.
    ASSERT_GT(store.size(), 8u);
    EXPECT_FALSE(contains(store, "cloud-secret"));
    EXPECT_FALSE(contains(store, std::string(64, 'p')));

    // Clears both passwords, so that what is found afterwards can only come from the store.
    preferences = preferenceDefaults();
    restorePasswords();
    EXPECT_STREQ(preferences.cloudPassword, "cloud-secret");
    // Compared by length, since EXPECT_STREQ would read past the end of a field without a
    // terminator.
    EXPECT_EQ(std::string(preferences.proxyPassword, 64), std::string(64, 'p'));
}

TEST_F(PasswordStoreTest, EmptyPasswordIsACountOfZero)
{
    std::strcpy(preferences.proxyPassword, "proxy-secret");
    storePasswords();
    auto store = readBytes(file("SecurePrefs.dcf"));
    ASSERT_GE(store.size(), 8u);
    // The cloud password is the first entry. Its count of zero must still be written, or the proxy
    // entry would move into its place when the file is read.
    EXPECT_EQ(std::vector<uint8_t>(store.begin(), store.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    preferences = preferenceDefaults();
    restorePasswords();
    EXPECT_STREQ(preferences.cloudPassword, "");
    EXPECT_STREQ(preferences.proxyPassword, "proxy-secret");
}

// restorePasswords fills only empty fields, each on its own: the typed cloud password wins over
// the stored one, while the empty proxy field is still filled.
TEST_F(PasswordStoreTest, PasswordAlreadyInTheRecordIsKept)
{
    std::strcpy(preferences.cloudPassword, "stored");
    std::strcpy(preferences.proxyPassword, "stored too");
    storePasswords();
    preferences = preferenceDefaults();
    std::strcpy(preferences.cloudPassword, "typed");
    restorePasswords();
    EXPECT_STREQ(preferences.cloudPassword, "typed");
    EXPECT_STREQ(preferences.proxyPassword, "stored too");
}

TEST_F(PasswordStoreTest, DamagedStoreLeavesPasswordsEmpty)
{
    std::strcpy(preferences.cloudPassword, "cloud-secret");
    std::strcpy(preferences.proxyPassword, "proxy-secret");
    storePasswords();
    auto store = readBytes(file("SecurePrefs.dcf"));
    ASSERT_GT(store.size(), 20u);

    // A changed byte inside the first protected form: that one is lost.
    auto damaged = store;
    // Bytes 0 to 3 are the first count, so byte 12 lies in the data behind it. The count stays
    // intact, and the reader can still step over the lost entry to the second.
    damaged[12] ^= 0x5a;
    writeBytes(file("SecurePrefs.dcf"), damaged.data(), damaged.size());
    preferences = preferenceDefaults();
    restorePasswords();
    EXPECT_STREQ(preferences.cloudPassword, "");
    EXPECT_STREQ(preferences.proxyPassword, "proxy-secret");

    // A count pointing past the end of the file: nothing is read.
    auto cut = store;
    // The count is stored with its low byte first, so these two bytes make it at least 65535.
    // Without a valid first count the start of the second entry is unknown, and both passwords
    // stay empty.
    cut[0] = 0xff, cut[1] = 0xff;
    writeBytes(file("SecurePrefs.dcf"), cut.data(), cut.size());
    preferences = preferenceDefaults();
    restorePasswords();
    EXPECT_STREQ(preferences.cloudPassword, "");
    EXPECT_STREQ(preferences.proxyPassword, "");

    // A file cut in the second entry keeps the first.
    writeBytes(file("SecurePrefs.dcf"), store.data(), store.size() - 1);
    preferences = preferenceDefaults();
    restorePasswords();
    EXPECT_STREQ(preferences.cloudPassword, "cloud-secret");
    EXPECT_STREQ(preferences.proxyPassword, "");
}
// An empty field after a failed restore does not mean that the user removed the password. The next
// save must carry the old entry over byte for byte, and only a newly typed password replaces it.
TEST_F(PasswordStoreTest, AStoredPasswordThatCannotBeReadIsKeptUntilOneIsTyped)
{
    std::strcpy(preferences.cloudPassword, "cloud-secret");
    std::strcpy(preferences.proxyPassword, "proxy-secret");
    storePasswords();
    auto store = readBytes(file("SecurePrefs.dcf"));
    ASSERT_GT(store.size(), 20u);
    auto damaged = store;
    damaged[12] ^= 0x5a;  // inside the first protected form
    writeBytes(file("SecurePrefs.dcf"), damaged.data(), damaged.size());

    preferences = preferenceDefaults();
    restorePasswords();
    ASSERT_STREQ(preferences.cloudPassword, "");
    storePasswords();  // a save that was not asked to change the password
    // Keeping an unreadable entry unchanged still counts as a complete save.
    EXPECT_TRUE(passwordsStoredWhole());
    auto again = readBytes(file("SecurePrefs.dcf"));
    // Rebuilds the count from its low byte upwards. The last byte is widened to unsigned before
    // the shift, since a value of 128 or more shifted by 24 would not fit a signed int.
    uint32_t firstCount = again[0] | again[1] << 8 | again[2] << 16 | static_cast<uint32_t>(again[3]) << 24;
    // Must hold before the comparison below, which forms iterators up to 4 + firstCount.
    ASSERT_GE(again.size(), 4 + firstCount);
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + 4 + firstCount),
              std::vector<uint8_t>(damaged.begin(), damaged.begin() + 4 + firstCount));
    preferences = preferenceDefaults();
    restorePasswords();
    EXPECT_STREQ(preferences.proxyPassword, "proxy-secret");

    // With text in the field again, the save replaces the kept entry, and the restore reads back
    // the new password.
    std::strcpy(preferences.cloudPassword, "typed again");
    storePasswords();
    preferences = preferenceDefaults();
    restorePasswords();
    EXPECT_STREQ(preferences.cloudPassword, "typed again");
}
#else
// Without a protection service, saving must leave no file at all, not even one with two counts of
// zero.
TEST_F(PasswordStoreTest, NothingIsWrittenWithoutAProtectionService)
{
    EXPECT_FALSE(secretStoreAvailable());
    std::strcpy(preferences.cloudPassword, "cloud-secret");
    std::strcpy(preferences.proxyPassword, "proxy-secret");
    storePasswords();
    EXPECT_FALSE(fileExists(file("SecurePrefs.dcf").c_str()));

    // A store brought from elsewhere is not trusted to hold readable text.
    const uint8_t plain[] = {4, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0};
    // The bytes follow the store's layout, a count of 4 with "abcd" and then a count of 0. A
    // reader that only split the entries would return "abcd" as the cloud password.
    writeBytes(file("SecurePrefs.dcf"), plain, sizeof plain);
    preferences = preferenceDefaults();
    restorePasswords();
    EXPECT_STREQ(preferences.cloudPassword, "");
    EXPECT_STREQ(preferences.proxyPassword, "");
}
#endif

}  // namespace
