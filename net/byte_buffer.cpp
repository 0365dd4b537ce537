// The growable byte buffer (net/byte_buffer.h). Platform-independent.
#include "net/byte_buffer.h"

#include <cstdlib>
#include <cstring>

// Append and resize grow through reserve, which moves the kept bytes to a new block, so pointers
// taken from data earlier go stale. Size never exceeds capacity.
bool ByteBuffer::reserve(int32_t n)
{
    if (n == size)
        return true;
    if (n < 0)
        return false;
    // malloc(0) may return null, which would look like a failure, so zero asks for one byte.
    uint8_t* storage = static_cast<uint8_t*>(std::malloc(n > 0 ? static_cast<size_t>(n) : 1));
    if (!storage)
        return false;
    if (size > n)
        size = n;
    if (size > 0)
        std::memcpy(storage, data, static_cast<size_t>(size));
    std::free(data);
    data = storage;
    capacity = n;
    return true;
}

int32_t ByteBuffer::append(const void* bytes, int32_t n)
{
    if (n <= 0 || !bytes)
        return -1;
    int64_t needed = static_cast<int64_t>(size) + n;
    if (needed > INT32_MAX)
        return -1;
    // With capacity 16 and 40 bytes needed, this goes 16, 32, 64; 64-bit arithmetic lets the
    // doubling pass INT32_MAX before the clamp.
    int64_t grown = capacity > 0 ? capacity : 16;
    while (grown < needed)
        grown *= 2;
    if (grown > INT32_MAX)
        grown = INT32_MAX;
    if (grown != capacity && !reserve(static_cast<int32_t>(grown)))
        return -1;
    std::memcpy(data + size, bytes, static_cast<size_t>(n));
    int32_t position = size;
    size += n;
    return position;
}

bool ByteBuffer::resize(int32_t n)
{
    if (n < 0)
        return false;
    if (capacity < n) {
        int64_t doubled = static_cast<int64_t>(n) * 2;
        if (!reserve(doubled > INT32_MAX ? n : static_cast<int32_t>(doubled)))
            return false;
    }
    // Also clears stale bytes left behind by clear or an earlier shrink.
    if (n > size)
        std::memset(data + size, 0, static_cast<size_t>(n - size));
    size = n;
    return true;
}

void ByteBuffer::release()
{
    std::free(data);
    // Resetting the fields makes a second release harmless and the buffer reusable.
    data = nullptr;
    size = 0;
    capacity = 0;
}
