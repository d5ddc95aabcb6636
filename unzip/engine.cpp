/*
 * Holds the state of the one running extraction and the machinery that every method shares.
 * ReadInputByte refills InputBuffer from the archive on demand, FetchBits stacks those bytes least
 * significant first into BitBuffer, and DropBits consumes them. Each refill pumps messages and
 * reports progress, which can set AbortFlag for the method to notice. WriteWindow writes the
 * window and folds the same bytes into CrcRegister.
 */
#include "unzip/engine.h"

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"
#include "platform/events.h"
#include "unzip/crc32.h"

namespace unzip {

std::uint8_t* OutputWindow = nullptr;
std::uint16_t WindowFill = 0;
std::uint8_t InputBuffer[InputBufferSize];
std::int16_t InputPos = 0;
std::int32_t InputLast = -1;
std::uint32_t BitBuffer = 0;
std::uint8_t BitCount = 0;
std::int32_t CompressedSize = 0;
std::int32_t UncompressedSize = 0;
std::int32_t BytesConsumed = 0;
std::uint16_t EntryFlags = 0;
std::uint32_t CrcRegister = 0xFFFFFFFFu;
bool AbortFlag = false;
bool InputExhausted = false;
std::uint16_t NotifyWindow = 0;
std::int16_t NotifyId = 0;
std::int16_t LastPercent = 0;
std::uint32_t LastPumpTick = 0;
bool InUse = false;
ArchiveReader ArchiveFile;
plat::File OutputFile;

// Entry k has the k low bits set, for k from 0 to 16, so a field of that width can be masked out
// of BitBuffer.
const std::uint16_t LowBitMask[17] = {0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F,
                                      0x003F, 0x007F, 0x00FF, 0x01FF, 0x03FF, 0x07FF,
                                      0x0FFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF};

namespace {

// Percentages are computed exactly in integers up to this many consumed bytes.
constexpr std::int32_t IntegerPercentLimit = 1000000;
// The answer a notify window gives back to cancel; as an int16 it is -1.
constexpr std::int16_t CancelAnswer = static_cast<std::int16_t>(0xFFFF);

}  // namespace

void ResetInput() {
    InputPos = 0;
    InputLast = -1;
    BitBuffer = 0;
    BitCount = 0;
    WindowFill = 0;
}

void RefillInput() {
    // Everything of the entry and more than two bytes beyond it is already read.
    if (std::int64_t(CompressedSize) + 2 < std::int64_t(BytesConsumed)) {
        InputExhausted = true;
        InputLast = InputBufferSize - 1;  // the stale contents are served again
        InputPos = 0;
        return;
    }
    PumpMessages();
    ReportProgress();
    std::size_t got = 0;
    // A failed or empty read marks the input exhausted and serves the whole stale buffer, so
    // readers keep getting bytes and must check InputExhausted.
    if (ArchiveFile.Read(InputBuffer, InputBufferSize, got) != plat::IoOk || got == 0) {
        InputExhausted = true;
        got = InputBufferSize;
    }
    const std::int64_t consumed = std::int64_t(BytesConsumed) + std::int64_t(got);
    BytesConsumed = static_cast<std::int32_t>(std::min<std::int64_t>(consumed, INT32_MAX));
    InputLast = static_cast<std::int32_t>(got) - 1;
    InputPos = 0;
}

std::uint8_t ReadInputByte() {
    if (InputPos > InputLast) RefillInput();
    return InputBuffer[InputPos++];
}

void FetchBits(unsigned n) {
    while (BitCount < n) {
        // New bytes go above the bits already held, so bit 0 stays the oldest; for example, with 3
        // bits held, FetchBits(16) reads two bytes and leaves 19.
        BitBuffer |= std::uint32_t(ReadInputByte()) << BitCount;
        BitCount = static_cast<std::uint8_t>(BitCount + 8);
    }
}

// Precondition: n is at most BitCount, as after FetchBits(n).
void DropBits(unsigned n) {
    BitBuffer >>= n;
    BitCount = static_cast<std::uint8_t>(BitCount - n);
}

void UpdateCrc(const std::uint8_t* block, std::uint32_t n) { CrcRegister = Crc32Update(CrcRegister, block, n); }

bool WriteWindow(std::uint16_t n) {
    const bool written = OutputFile.Write(OutputWindow, n) == plat::IoOk;
    // The CRC covers the n bytes whether or not the write succeeded; the return value reports the
    // write alone.
    UpdateCrc(OutputWindow, n);
    return written;
}

void PumpMessages() {
    LastPumpTick = plat::GetTickCount();
    plat::PumpEvents();
}

void ReportProgress() {
    if (CompressedSize == 0) return;
    std::int64_t percent;
    if (BytesConsumed <= IntegerPercentLimit) {
        percent = std::int64_t(BytesConsumed) * 100 / CompressedSize;
    } else {
        const double share = double(BytesConsumed) * 100.0 / double(CompressedSize);
        percent = share >= 100.0 ? 100 : static_cast<std::int64_t>(share);
    }
    // Reads come in whole blocks and may run past the entry.
    percent = std::clamp<std::int64_t>(percent, 0, 100);
    // An unchanged percentage sends nothing, so AbortFlag keeps the answer to the last one sent.
    if (percent == LastPercent) return;
    LastPercent = static_cast<std::int16_t>(percent);
    if (NotifyWindow != 0) {
        std::int16_t answer = LastPercent;
        plat::SendCommand(NotifyWindow, NotifyId, &answer);
        AbortFlag = answer == CancelAnswer;
    } else if (NotifyId != 0) {
        AbortFlag = plat::IsKeyDown(NotifyId);
    }
}

}  // namespace unzip
