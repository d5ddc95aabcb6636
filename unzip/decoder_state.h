// The state of one decoder and the machinery that every method stands on: input
// buffering, the bit reader, the output window with its running CRC-32, and keeping the
// user interface alive. A Decoder (unzip/decoder.h) owns one and sets it up for each
// entry; the methods read and write it directly, their hot loops through local copies.
// The values stay from one entry to the next; each entry sets what it needs.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/file.h"
#include "unzip/archive_reader.h"

namespace unzip {

inline constexpr unsigned WindowSize = 32768;
inline constexpr unsigned InputBufferSize = 2048;
// Compressed and uncompressed size of an entry whose sizes follow its data.
inline constexpr std::int32_t UnknownSizeMarker = 0x7FFFFF9B;

inline constexpr std::uint16_t LowBitMask[17] = {0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F,
                                                 0x003F, 0x007F, 0x00FF, 0x01FF, 0x03FF, 0x07FF,
                                                 0x0FFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF};

// One write to the output, for tests that compare two ways of decoding: its size and the
// input read from the archive by then.
struct WriteRecord {
    std::uint16_t Size = 0;
    std::int32_t Consumed = 0;
    bool operator==(const WriteRecord&) const = default;
};

// Inflate's tables of the fixed code (unzip/inflate.cpp).
struct FixedInflateCode;
struct FixedInflateCodeDeleter {
    void operator()(FixedInflateCode* code) const;
};

struct DecoderState {
    // --- Input ---------------------------------------------------------------------------
    ArchiveReader ArchiveFile;  // the archive, positioned at the entry's data
    std::uint8_t InputBuffer[InputBufferSize] = {};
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
    plat::File OutputFile;
    std::uint8_t* OutputWindow = nullptr;  // WindowSize bytes, zero-filled per entry
    std::uint16_t WindowFill = 0;
    // Inflate's fast loop only: the start of its linear buffer, along which the window
    // moves with what it held before its last write always right before it, so that
    // matches read without wrapping (unzip/inflate_codes.h).
    std::uint8_t* WindowHistory = nullptr;
    std::uint32_t CrcRegister = 0xFFFFFFFFu;
    // Output the entry may produce; beyond it WriteWindow fails and sets OutputOverrun.
    // Negative: no limit (the entry was reached by its local header alone).
    std::int64_t OutputLimit = -1;
    std::int64_t OutputWritten = 0;
    bool OutputOverrun = false;
    std::vector<WriteRecord>* WriteLog = nullptr;  // tests: every write is added (kept across entries)
    // A test of the entry: its output is counted and summed, and written nowhere.
    bool DiscardOutput = false;

    // --- Progress and the user interface -------------------------------------------------
    bool AbortFlag = false;
    std::uint16_t NotifyWindow = 0;
    std::int16_t NotifyId = 0;
    std::int16_t LastPercent = 0;
    std::uint32_t LastPumpTick = 0;  // 0 until the first pump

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
    bool WriteWindow(std::uint16_t n);  // n up to WindowSize
    bool WriteOutput(const std::uint8_t* block, std::uint16_t n);  // the same from elsewhere
    void UpdateCrc(const std::uint8_t* block, std::uint32_t n);
    void PumpMessages();
    void ReportProgress();
    // Input state as every method starts it: empty buffer, empty accumulator, empty window.
    void ResetInput();
};

}  // namespace unzip
