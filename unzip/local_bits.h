// A register copy of a decoder's bit reader for the hot loops of the legacy decoders.
// It takes bytes exactly as ReadInputByte does and only as far as asked, so the input
// position is the same as with FetchBits and DropBits; the accumulator goes back into
// BitBuffer and BitCount when the reader is destroyed.
#pragma once
#include <cstdint>

#include "unzip/codec_state.h"

namespace unzip {

class LocalBits {
public:
    explicit LocalBits(CodecState& s) : s_(s), buffer_(s.BitBuffer), count_(s.BitCount) {}
    ~LocalBits() { Store(); }
    LocalBits(const LocalBits&) = delete;
    LocalBits& operator=(const LocalBits&) = delete;

    // At least n bits (n <= 25) in the accumulator.
    void Fetch(unsigned n) {
        while (count_ < n) {
            buffer_ |= std::uint32_t(NextInputByte()) << count_;
            count_ += 8;
        }
    }
    std::uint32_t Peek(unsigned n) const { return buffer_ & LowBitMask[n]; }
    std::uint32_t PeekInverted(unsigned n) const { return ~buffer_ & LowBitMask[n]; }
    void Drop(unsigned n) {
        buffer_ >>= n;
        count_ -= n;
    }
    std::uint32_t Take(unsigned n) {
        Fetch(n);
        std::uint32_t v = Peek(n);
        Drop(n);
        return v;
    }
    void Store() {
        s_.BitBuffer = buffer_;
        s_.BitCount = static_cast<std::uint8_t>(count_);
    }

private:
    // ReadInputByte, inline.
    std::uint8_t NextInputByte() {
        if (s_.InputPos > s_.InputLast) s_.RefillInput();
        return s_.InputBuffer[s_.InputPos++];
    }

    CodecState& s_;
    std::uint32_t buffer_;
    unsigned count_;
};

}  // namespace unzip
