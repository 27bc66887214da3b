/*
 * Memory-backed CLAP streams for state tests: each class's C interface carries the object itself
 * as ctx, so the static callback reaches its own bytes through it. InStream serves its bytes in
 * capped pieces and can end with an error; OutStream collects written bytes in capped pieces or
 * refuses every write.
 */
#pragma once

#include <clap/stream.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Memory streams for state save and load. A host may hand over any number of bytes per call, down
// to one, and a stream may fail; the plug-in must loop and must check.
namespace ClapTest
{
using Bytes = std::vector<unsigned char>;

class InStream
{
public:
    explicit InStream (Bytes bytesToRead, uint64_t maxPerRead = UINT64_MAX, bool failAtEnd = false) :
        bytes (std::move (bytesToRead)), maxPerCall (maxPerRead), fail (failAtEnd)
    {
    }
    const clap_istream_t* stream() const { return &interface; }

private:
    // Returns the smallest of the request, the bytes left and the cap: 10 bytes with a cap of 3
    // read as 3, 3, 3, 1, then 0 at the end, or -1 when failAtEnd is set.
    static int64_t read (const clap_istream_t* s, void* buffer, uint64_t size)
    {
        auto& self = *static_cast<InStream*> (s->ctx);
        const auto left = (uint64_t)(self.bytes.size() - self.position);
        if (left == 0)
            return self.fail ? -1 : 0;
        const auto n = std::min ({ size, left, self.maxPerCall });
        std::memcpy (buffer, self.bytes.data() + self.position, (size_t)n);
        self.position += (size_t)n;
        return (int64_t)n;
    }

    Bytes bytes;
    size_t position = 0;
    uint64_t maxPerCall;
    bool fail;
    clap_istream_t interface {
        this, read
    };
};

class OutStream
{
public:
    explicit OutStream (uint64_t maxPerWrite = UINT64_MAX, bool refuseAll = false) : maxPerCall (maxPerWrite), refuse (refuseAll) { }
    const clap_ostream_t* stream() const { return &interface; }
    const Bytes& written() const { return bytes; }

private:
    // A refused write stores nothing and returns -1; otherwise at most maxPerCall bytes are
    // appended and their count returned, so writing 10 bytes with a cap of 4 takes three calls.
    static int64_t write (const clap_ostream_t* s, const void* buffer, uint64_t size)
    {
        auto& self = *static_cast<OutStream*> (s->ctx);
        if (self.refuse)
            return -1;
        const auto n = std::min (size, self.maxPerCall);
        const auto* data = static_cast<const unsigned char*> (buffer);
        self.bytes.insert (self.bytes.end(), data, data + n);
        return (int64_t)n;
    }

    Bytes bytes;
    uint64_t maxPerCall;
    bool refuse;
    clap_ostream_t interface {
        this, write
    };
};
} // namespace ClapTest
