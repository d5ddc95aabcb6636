/*
 * Implements CodecState's input: a 2048-byte buffer refilled from the source, a bit accumulator
 * fed from it, and the reset each codec performs before it starts.
 */
#include "unzip/codec_state.h"

#include <algorithm>
#include <cstdint>

namespace unzip {

void CodecState::ResetInput() {
    InputPos = 0;
    InputLast = -1;
    BitBuffer = 0;
    BitCount = 0;
    WindowFill = 0;
}

void CodecState::RefillInput() {
    // Everything of the entry and more than two bytes beyond it is already read.
    if (std::int64_t(CompressedSize) + 2 < std::int64_t(BytesConsumed)) {
        InputExhausted = true;
        InputLast = InputBufferSize - 1;  // the stale contents are served again
        InputPos = 0;
        return;
    }
    BetweenBlocks();
    std::size_t got = 0;
    // A failed or empty read still counts as a full buffer of its old bytes, so ReadInputByte
    // always has a byte to return; InputExhausted marks the case.
    if (!Source->Read(InputBuffer, InputBufferSize, got) || got == 0) {
        InputExhausted = true;
        got = InputBufferSize;
    }
    const std::int64_t consumed = std::int64_t(BytesConsumed) + std::int64_t(got);
    // Clamped so that reading past a large entry cannot overflow the 32-bit count.
    BytesConsumed = static_cast<std::int32_t>(std::min<std::int64_t>(consumed, INT32_MAX));
    InputLast = static_cast<std::int32_t>(got) - 1;
    InputPos = 0;
}

std::uint8_t CodecState::ReadInputByte() {
    if (InputPos > InputLast) RefillInput();
    return InputBuffer[InputPos++];
}

void CodecState::FetchBits(unsigned n) {
    while (BitCount < n) {
        // New bytes are placed above the bits already held, which keeps the oldest bit at bit 0.
        BitBuffer |= std::uint32_t(ReadInputByte()) << BitCount;
        BitCount = static_cast<std::uint8_t>(BitCount + 8);
    }
}

void CodecState::DropBits(unsigned n) {
    BitBuffer >>= n;
    BitCount = static_cast<std::uint8_t>(BitCount - n);
}

}  // namespace unzip
