// POSIX implementation of platform/secret_store.h over libsecret: each
// secret is an item of the default collection of the session's Secret
// Service, found by a random name that is all the protected form holds.
// The library is loaded when a secret is first needed, not at every start
// of the program: with GLib and GIO it is a dozen libraries that every
// command would otherwise load and relocate for nothing.
#include "platform/secret_store.h"

#include <dlfcn.h>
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

// The calls of libsecret (and of GLib beneath it) that this file makes.
struct SecretLibrary {
    decltype(&secret_service_get_sync) serviceGet;
    decltype(&secret_password_store_sync) store;
    decltype(&secret_password_lookup_sync) lookup;
    decltype(&secret_password_clear_sync) clear;
    decltype(&secret_password_free) passwordFree;
    decltype(&g_object_unref) objectUnref;
    decltype(&g_error_free) errorFree;
};

template <typename Function>
bool bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loaded once, on first use, for the life of the process; null with the
// problem set when the library or one of its calls is missing.
const SecretLibrary* secretLibrary()
{
    static const SecretLibrary* loaded = []() -> const SecretLibrary* {
        static SecretLibrary calls;
        void* library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library && bind(library, "secret_service_get_sync", calls.serviceGet) &&
            bind(library, "secret_password_store_sync", calls.store) &&
            bind(library, "secret_password_lookup_sync", calls.lookup) &&
            bind(library, "secret_password_clear_sync", calls.clear) &&
            bind(library, "secret_password_free", calls.passwordFree) &&
            bind(library, "g_object_unref", calls.objectUnref) && bind(library, "g_error_free", calls.errorFree))
            return &calls;
        return nullptr;
    }();
    if (!loaded)
        setProblem("the keyring library libsecret-1.so.0 cannot be loaded");
    return loaded;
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

void takeError(const SecretLibrary& secrets, GError* error, const char* what)
{
    setProblem(std::string(what) + (error && error->message ? std::string(" (") + error->message + ")" : ""));
    if (error)
        secrets.errorFree(error);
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
    const SecretLibrary* secrets = secretLibrary();
    if (!secrets)
        return false;
    GError* error = nullptr;
    SecretService* service = secrets->serviceGet(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        takeError(*secrets, error, "no keyring answers on the session bus");
        return false;
    }
    secrets->objectUnref(service);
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
    const SecretLibrary& secrets = *secretLibrary();  // there: the store is available
    GError* error = nullptr;
    gboolean stored = secrets.store(passwordSchema(), SECRET_COLLECTION_DEFAULT, "Lumaterra password", secret.c_str(),
                                    nullptr, &error, "item", name.c_str(), nullptr);
    std::memset(secret.data(), 0, secret.size());
    if (!stored) {
        takeError(secrets, error, "the keyring did not take the password");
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
    const SecretLibrary* secrets = secretLibrary();
    if (!secrets)
        return false;
    GError* error = nullptr;
    gchar* secret = secrets->lookup(passwordSchema(), nullptr, &error, "item", name.c_str(), nullptr);
    if (!secret) {
        takeError(*secrets, error, "the keyring has no such password");
        return false;
    }
    data.assign(secret, secret + std::strlen(secret));
    secrets->passwordFree(secret);
    return true;
}

void forgetSecret(const void* protectedForm, size_t count)
{
    std::string name = itemNameOf(protectedForm, count);
    if (name.empty() || !sessionBusPresent())
        return;
    const SecretLibrary* secrets = secretLibrary();
    if (!secrets)
        return;
    GError* error = nullptr;
    if (!secrets->clear(passwordSchema(), nullptr, &error, "item", name.c_str(), nullptr) && error)
        secrets->errorFree(error);
}
