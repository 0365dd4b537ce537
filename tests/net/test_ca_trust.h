// Trust for the test CA that tests/net/loopback_servers.sh makes, given the
// way each platform takes one: on Linux the CA file named by SSL_CERT_FILE,
// which OpenSSL reads instead of the system's store; on Windows (Wine) the
// CA added to the current user's root store. Certificates are still checked
// in full: only the list of trusted roots changes.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <wincrypt.h>
#else
#include <cstdlib>
#endif

// The test CA file in the build folder (the tests' working folder).
inline std::string testCaPath()
{
    return (std::filesystem::current_path() / "loopback-servers" / "ca.pem").string();
}

// True when the test CA is trusted from now on.
inline bool trustTestCa()
{
    std::string path = testCaPath();
    if (!std::filesystem::exists(path))
        return false;
#ifdef _WIN32
    std::ifstream file(path, std::ios::binary);
    std::string pem((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    DWORD size = 0;
    if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr))
        return false;
    std::string der(size, '\0');
    if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, reinterpret_cast<BYTE*>(der.data()), &size,
                              nullptr, nullptr))
        return false;
    HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, "ROOT");
    if (!root)
        return false;
    BOOL added = CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                                  size, CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(root, 0);
    return added != FALSE;
#else
    return setenv("SSL_CERT_FILE", path.c_str(), 1) == 0;
#endif
}
