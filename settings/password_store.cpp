// The protected password store over the platform's secret protection.
// Platform-independent; see settings/password_store.h.
#include "settings/password_store.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/data_files.h"
#include "platform/secret_store.h"
#include "settings/preferences.h"

namespace {

constexpr const char* storeName = "SecurePrefs";
constexpr size_t passwordWidth = sizeof(Preferences::cloudPassword);
// restoreField clears and fills either password field by this one width, so the two arrays must
// stay equally long.
static_assert(sizeof(Preferences::proxyPassword) == passwordWidth);

// Far more than two protected 64-byte texts ever take.
constexpr uint32_t largestStore = 64 * 1024;

// Zeroes the elements before clear() sets the size to 0, since clear() alone leaves the old bytes
// in the buffer.
void wipe(std::vector<uint8_t>& bytes)
{
    // The volatile writes must really be made; plain ones could be dropped as stores that nothing
    // reads afterwards.
    volatile uint8_t* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
    bytes.clear();
}

void appendCount(std::vector<uint8_t>& out, uint32_t count)
{
    // Lowest byte first whatever the machine's own order: 300 is written as 44, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(count >> shift));
}

// An empty password, or one that cannot be protected, is stored as count 0.
void appendProtected(std::vector<uint8_t>& out, const char* password)
{
    // Stops at the field's width, so a password that fills all 64 bytes without a terminator is
    // still measured correctly.
    size_t length = strnlen(password, passwordWidth);
    std::vector<uint8_t> protectedForm;
    if (length == 0 || !protectSecret(password, length, protectedForm))
        protectedForm.clear();
    appendCount(out, static_cast<uint32_t>(protectedForm.size()));
    out.insert(out.end(), protectedForm.begin(), protectedForm.end());
}

// Reads the next entry; false when the file ends inside it (the entries
// after a damaged one cannot be found).
bool takeEntry(const std::vector<uint8_t>& store, size_t& position, const uint8_t*& entry, uint32_t& count)
{
    // Position never passes the store's size, so the subtraction cannot wrap.
    if (store.size() - position < 4)
        return false;
    count = 0;
    for (int i = 0; i < 4; ++i)
        count |= static_cast<uint32_t>(store[position + i]) << (8 * i);
    position += 4;
    // Comparing with what is left, not adding count to position, keeps a huge count from
    // overflowing. In a 234-byte store, a first count of 230 just fits and moves position to 234.
    if (store.size() - position < count)
        return false;
    // Points into the store itself, so the store must not be resized while the entry is in use.
    entry = store.data() + position;
    position += count;
    return true;
}

void restoreField(const uint8_t* entry, uint32_t count, char* field)
{
    // A field that already holds text wins over the stored password.
    if (field[0] != 0 || count == 0)
        return;
    std::vector<uint8_t> password;
    if (unprotectSecret(entry, count, password) && password.size() <= passwordWidth &&
        std::memchr(password.data(), 0, password.size()) == nullptr) {
        // Clearing the whole field first terminates a shorter password and removes leftovers
        // behind it.
        std::memset(field, 0, passwordWidth);
        std::memcpy(field, password.data(), password.size());
    }
    wipe(password);
}

}  // namespace

void storePasswords()
{
    if (!secretStoreAvailable())
        return;
    std::vector<uint8_t> store;
    // The entries carry no names, so this order must match the one in restorePasswords.
    appendProtected(store, preferences.cloudPassword);
    appendProtected(store, preferences.proxyPassword);
    writeSettingsFile(store.data(), storeName, static_cast<uint32_t>(store.size()));
}

void restorePasswords()
{
    if (!secretStoreAvailable())
        return;
    uint32_t size = readSettingsFile(nullptr, storeName, 0);
    if (size == 0 || size > largestStore)
        return;
    std::vector<uint8_t> store(size);
    // Shrinks the store to what the second read delivered, so takeEntry never parses bytes that
    // were not read.
    store.resize(readSettingsFile(store.data(), storeName, size));
    size_t position = 0;
    const uint8_t* entry = nullptr;
    uint32_t count = 0;
    if (!takeEntry(store, position, entry, count))
        return;
    restoreField(entry, count, preferences.cloudPassword);
    // A first password that fails to decrypt does not stop the second, because position has
    // already moved past its entry.
    if (takeEntry(store, position, entry, count))
        restoreField(entry, count, preferences.proxyPassword);
}
