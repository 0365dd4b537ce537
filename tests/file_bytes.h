// Whole-file helpers for tests: a file's bytes, and a file written from bytes.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Moves whole files in binary mode so that tests can compare exact bytes; a file that cannot be
// opened reads as empty.
inline std::vector<uint8_t> readBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    // An int keeps byte 255 apart from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return bytes;
}

inline void writeBytes(const std::string& path, const void* data, size_t count)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed check leaves only this function; the calling test goes on.
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(data, 1, count, f), count);
    std::fclose(f);
}
