// A growable array of bytes that frees its own storage: the buffer responses
// are read into. Grows by doubling from 16 bytes unless the owner reserves
// the exact size first. Platform-independent.
#pragma once
#include <cstdint>

struct ByteBuffer {
    int32_t size = 0;         // bytes in use
    uint8_t* data = nullptr;  // storage, or none
    int32_t capacity = 0;     // bytes allocated

    ByteBuffer() = default;
    ~ByteBuffer() { release(); }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Allocates exactly n bytes and keeps the first min(size, n) of them;
    // true at once when n equals size, false when n is negative or the
    // allocation fails (the buffer is then unchanged).
    bool reserve(int32_t n);
    // Copies n bytes to the end; the position they start at, or -1 when n is
    // not positive, bytes is none, or the buffer cannot grow.
    int32_t append(const void* bytes, int32_t n);
    // Sets size to n, zero-filling new bytes; false when n is negative or
    // the storage cannot grow (the buffer is then unchanged).
    bool resize(int32_t n);
    void clear() { size = 0; }
    void release();
};
