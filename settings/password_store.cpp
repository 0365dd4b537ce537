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

// What restorePasswords found for each slot: whether its stored entry could
// not be read back.
struct SlotRecord {
    bool unreadable = false;
};
SlotRecord slots[2];
bool lastStoreWhole = true;

char* passwordField(int slot)
{
    return slot == 0 ? preferences.cloudPassword : preferences.proxyPassword;
}

// The stored entries of "SecurePrefs", at most two.
std::vector<std::vector<uint8_t>> readEntries()
{
    std::vector<std::vector<uint8_t>> entries;
    uint32_t size = readSettingsFile(nullptr, storeName, 0);
    if (size == 0 || size > largestStore)
        return entries;
    std::vector<uint8_t> store(size);
    store.resize(readSettingsFile(store.data(), storeName, size));
    size_t position = 0;
    const uint8_t* entry = nullptr;
    uint32_t count = 0;
    while (entries.size() < 2 && takeEntry(store, position, entry, count))
        entries.emplace_back(entry, entry + count);
    return entries;
}

// The entry a slot is stored as now. A password that cannot be protected,
// or that could not be read back and was not typed again, keeps the entry it
// had: nothing stored is dropped because a keyring was not there this time.
std::vector<uint8_t> entryFor(int slot, const std::vector<uint8_t>& previous, bool& kept)
{
    const char* password = passwordField(slot);
    size_t length = strnlen(password, passwordWidth);
    std::vector<uint8_t> protectedForm;
    kept = false;
    if (length == 0 && !slots[slot].unreadable)
        return protectedForm;
    if (length > 0 && protectSecret(password, length, protectedForm))
        return protectedForm;
    if (length > 0)
        lastStoreWhole = false;
    kept = true;
    return previous;
}

}  // namespace

bool passwordsStoredWhole()
{
    return lastStoreWhole;
}

void storePasswords()
{
    lastStoreWhole = true;
    bool anyPassword = preferences.cloudPassword[0] != 0 || preferences.proxyPassword[0] != 0;
    if (!secretStoreAvailable()) {
        lastStoreWhole = !anyPassword;
        return;
    }
    std::vector<std::vector<uint8_t>> previous = readEntries();
    previous.resize(2);
    std::vector<uint8_t> store;
    bool kept[2];
    for (int slot = 0; slot < 2; slot++) {
        std::vector<uint8_t> entry = entryFor(slot, previous[slot], kept[slot]);
        appendCount(store, static_cast<uint32_t>(entry.size()));
        store.insert(store.end(), entry.begin(), entry.end());
    }
    if (writeSettingsFile(store.data(), storeName, static_cast<uint32_t>(store.size())) == 0) {
        lastStoreWhole = false;
        return;
    }
    // The replaced entries' secrets are dropped where they are kept.
    for (int slot = 0; slot < 2; slot++)
        if (!kept[slot] && !previous[slot].empty())
            forgetSecret(previous[slot].data(), previous[slot].size());
}

void restorePasswords()
{
    for (SlotRecord& slot : slots)
        slot = SlotRecord{};
    if (!secretStoreAvailable())
        return;
    std::vector<std::vector<uint8_t>> entries = readEntries();
    for (size_t slot = 0; slot < entries.size(); slot++) {
        char* field = passwordField(static_cast<int>(slot));
        const std::vector<uint8_t>& entry = entries[slot];
        if (field[0] != 0 || entry.empty())
            continue;
        restoreField(entry.data(), static_cast<uint32_t>(entry.size()), field);
        slots[slot].unreadable = field[0] == 0;
    }
}
