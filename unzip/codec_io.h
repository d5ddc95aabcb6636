// What a codec reads from, writes to and tells its caller between two blocks of input.
// The codecs know nothing else of the world: the caller makes these an archive file, an
// output file (or only a checksum), a window kept alive and a progress bar.
#pragma once
#include <cstddef>
#include <cstdint>

namespace unzip {

class ByteSource {
public:
    // Reads up to n bytes; got receives the count (fewer only at the end of the data).
    // False when the read failed.
    virtual bool Read(std::uint8_t* buffer, std::size_t n, std::size_t& got) = 0;

protected:
    ~ByteSource() = default;
};

class ByteSink {
public:
    // One block of output, at most 32 KB. False when it could not be taken; the codec stops.
    virtual bool Write(const std::uint8_t* block, std::uint16_t n) = 0;

protected:
    ~ByteSink() = default;
};

class InputListener {
public:
    // Before every 2048-byte refill of the input and after every stored block, with the
    // input read so far (it may run past the entry) and the entry's compressed size.
    // True when the user has cancelled.
    virtual bool BetweenBlocks(std::int32_t consumed, std::int32_t compressedSize) = 0;

protected:
    ~InputListener() = default;
};

}  // namespace unzip
