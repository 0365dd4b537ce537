// POSIX implementation of platform/secret_store.h over libsecret: each
// secret is an item of the default collection of the session's Secret
// Service, found by a random name that is all the protected form holds.
#include "platform/secret_store.h"

#include <libsecret/secret.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace {

constexpr const char* formPrefix = "secret-service:";
constexpr size_t nameLength = 32;

std::mutex problemLock;
std::string lastProblem;

void setProblem(const std::string& text)
{
    std::lock_guard<std::mutex> hold(problemLock);
    lastProblem = text;
}

const SecretSchema* passwordSchema()
{
    static const SecretSchema schema = {
        "net.lumaterra.Password", SECRET_SCHEMA_NONE, {{"item", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}}};
    return &schema;
}

// The session bus's address is in the environment, or its socket in the
// user's runtime folder.
bool sessionBusPresent()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info;
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &info) == 0;
}

void takeError(GError* error, const char* what)
{
    setProblem(std::string(what) + (error && error->message ? std::string(" (") + error->message + ")" : ""));
    if (error)
        g_error_free(error);
}

// A fresh random item name in hexadecimal; empty when no randomness.
std::string newItemName()
{
    unsigned char bytes[nameLength / 2];
    FILE* source = std::fopen("/dev/urandom", "rb");
    bool read = source && std::fread(bytes, 1, sizeof bytes, source) == sizeof bytes;
    if (source)
        std::fclose(source);
    if (!read)
        return "";
    std::string name;
    char pair[3];
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        name += pair;
    }
    return name;
}

// The item name of a protected form; empty when it is not one of ours.
std::string itemNameOf(const void* protectedForm, size_t count)
{
    size_t prefix = std::strlen(formPrefix);
    const char* text = static_cast<const char*>(protectedForm);
    if (count != prefix + nameLength || std::memcmp(text, formPrefix, prefix) != 0)
        return "";
    std::string name(text + prefix, nameLength);
    return name.find_first_not_of("0123456789abcdef") == std::string::npos ? name : "";
}

}  // namespace

bool secretStoreAvailable()
{
    if (!sessionBusPresent()) {
        setProblem("there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
        return false;
    }
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        takeError(error, "no keyring answers on the session bus");
        return false;
    }
    g_object_unref(service);
    setProblem("");
    return true;
}

std::string secretStoreProblem()
{
    std::lock_guard<std::mutex> hold(problemLock);
    return lastProblem;
}

bool protectSecret(const void* data, size_t count, std::vector<uint8_t>& protectedForm)
{
    protectedForm.clear();
    std::string secret(static_cast<const char*>(data), count);
    std::string name = newItemName();
    if (name.empty() || secret.find('\0') != std::string::npos || !secretStoreAvailable()) {
        if (name.empty())
            setProblem("no random item name could be made");
        return false;
    }
    GError* error = nullptr;
    gboolean stored = secret_password_store_sync(passwordSchema(), SECRET_COLLECTION_DEFAULT, "Lumaterra password",
                                                 secret.c_str(), nullptr, &error, "item", name.c_str(), nullptr);
    std::memset(secret.data(), 0, secret.size());
    if (!stored) {
        takeError(error, "the keyring did not take the password");
        return false;
    }
    std::string form = formPrefix + name;
    protectedForm.assign(form.begin(), form.end());
    return true;
}

bool unprotectSecret(const void* protectedForm, size_t count, std::vector<uint8_t>& data)
{
    data.clear();
    std::string name = itemNameOf(protectedForm, count);
    if (name.empty() || !sessionBusPresent())
        return false;
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(passwordSchema(), nullptr, &error, "item", name.c_str(), nullptr);
    if (!secret) {
        takeError(error, "the keyring has no such password");
        return false;
    }
    data.assign(secret, secret + std::strlen(secret));
    secret_password_free(secret);
    return true;
}

void forgetSecret(const void* protectedForm, size_t count)
{
    std::string name = itemNameOf(protectedForm, count);
    if (name.empty() || !sessionBusPresent())
        return;
    GError* error = nullptr;
    if (!secret_password_clear_sync(passwordSchema(), nullptr, &error, "item", name.c_str(), nullptr) && error)
        g_error_free(error);
}
