// The state of one codec run and the machinery that every method stands on: input
// buffering over a byte source, the bit reader and the output window written to a byte
// sink. A Decoder (unzip/decoder.h) owns one and sets it up for each entry; the codecs
// read and write it directly, their hot loops through local copies. The values stay from
// one entry to the next; each entry sets what it needs.
#pragma once
#include <cstdint>
#include <memory>

#include "unzip/codec_io.h"

namespace unzip {

inline constexpr unsigned WindowSize = 32768;
inline constexpr unsigned InputBufferSize = 2048;
// Compressed and uncompressed size of an entry whose sizes follow its data.
inline constexpr std::int32_t UnknownSizeMarker = 0x7FFFFF9B;

inline constexpr std::uint16_t LowBitMask[17] = {0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F,
                                                 0x003F, 0x007F, 0x00FF, 0x01FF, 0x03FF, 0x07FF,
                                                 0x0FFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF};

// Inflate's tables of the fixed code (unzip/inflate.cpp).
struct FixedInflateCode;
struct FixedInflateCodeDeleter {
    void operator()(FixedInflateCode* code) const;
};

struct CodecState {
    ByteSource* Source = nullptr;  // the entry's data, from its first byte
    ByteSink* Sink = nullptr;
    InputListener* Listener = nullptr;

    // --- Input ---------------------------------------------------------------------------
    // Behind the buffer, room that inflate's fast loop may load near the buffer's end
    // (bytes it then does not use).
    static constexpr unsigned InputPadding = 16;
    std::uint8_t InputBuffer[InputBufferSize + InputPadding] = {};
    std::int16_t InputPos = 0;
    std::int32_t InputLast = -1;  // -1: empty, the next read refills
    std::uint32_t BitBuffer = 0;  // oldest unread bit is bit 0
    std::uint8_t BitCount = 0;
    bool InputExhausted = false;

    // --- The entry -----------------------------------------------------------------------
    std::int32_t CompressedSize = 0;
    std::int32_t UncompressedSize = 0;
    std::int32_t BytesConsumed = 0;
    std::uint16_t EntryFlags = 0;

    // --- Output --------------------------------------------------------------------------
    std::uint8_t* OutputWindow = nullptr;  // WindowSize bytes, zero-filled per entry
    std::uint16_t WindowFill = 0;
    // Inflate's fast loop only: the start of its linear buffer, along which the window
    // moves with what it held before its last write always right before it, so that
    // matches read without wrapping (unzip/inflate_codes.h).
    std::uint8_t* WindowHistory = nullptr;
    // Output the entry may produce, where the sink refuses more (negative: no limit).
    // Unshrink writes its blocks so that the refusal comes at the same byte as always.
    std::int64_t OutputLimit = -1;

    bool AbortFlag = false;  // the listener's last answer

    // Inflate's fast loop; off, every symbol goes through the byte-wise reader.
    bool FastInflate = true;
    // Unshrink copies a string from where it was last output; off, every string is
    // walked along its chain of codes.
    bool FastUnshrink = true;
    // Explode's and unreduce's fast loops; off, every item goes through the byte-wise
    // reader and the wrapping window.
    bool FastExplode = true;
    bool FastUnreduce = true;
    // The fixed code's tables, built at the first fixed block and kept: a stream may hold
    // a fixed block every few bits.
    std::unique_ptr<FixedInflateCode, FixedInflateCodeDeleter> FixedCode;

    void RefillInput();
    std::uint8_t ReadInputByte();
    void FetchBits(unsigned n);  // n <= 25
    void DropBits(unsigned n);
    bool WriteWindow(std::uint16_t n) { return Sink->Write(OutputWindow, n); }  // n up to WindowSize
    bool WriteOutput(const std::uint8_t* block, std::uint16_t n) { return Sink->Write(block, n); }
    // Tells the listener that a block of input is done or due; keeps its answer.
    void BetweenBlocks() { AbortFlag = Listener->BetweenBlocks(BytesConsumed, CompressedSize); }
    // Input state as every codec starts it: nothing read, an empty buffer and
    // accumulator, an empty window.
    void ResetInput();
};

}  // namespace unzip
