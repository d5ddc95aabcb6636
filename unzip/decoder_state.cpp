/*
 * Input buffering, the bit reader, output writing and progress for a DecoderState. The codecs draw
 * bits through FetchBits and ReadInputByte, which call RefillInput whenever the buffer is used up;
 * each refill pumps messages and reports progress before it reads one block of at most
 * InputBufferSize bytes. Output goes through WriteOutput, which counts the bytes, enforces
 * OutputLimit, writes or discards them, and folds them into CrcRegister.
 */
#include "unzip/decoder_state.h"

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/io_error.h"
#include "unzip/crc32.h"

namespace unzip {

namespace {

// Percentages are computed exactly in integers up to this many consumed bytes.
constexpr std::int32_t IntegerPercentLimit = 1000000;
// The answer a notified window writes back to cancel; ReportProgress turns it into AbortFlag.
constexpr std::int16_t CancelAnswer = static_cast<std::int16_t>(0xFFFF);

}  // namespace

void DecoderState::ResetInput() {
    InputPos = 0;
    InputLast = -1;
    BitBuffer = 0;
    BitCount = 0;
    WindowFill = 0;
}

void DecoderState::RefillInput() {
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
    if (ArchiveFile.Read(InputBuffer, InputBufferSize, got) != plat::IoOk || got == 0) {
        InputExhausted = true;
        // A failed or empty read is counted as a full block, so BytesConsumed soon passes the
        // first test above.
        got = InputBufferSize;
    }
    const std::int64_t consumed = std::int64_t(BytesConsumed) + std::int64_t(got);
    // Clamped so that repeated reads past the entry cannot overflow the 32-bit count.
    BytesConsumed = static_cast<std::int32_t>(std::min<std::int64_t>(consumed, INT32_MAX));
    InputLast = static_cast<std::int32_t>(got) - 1;
    InputPos = 0;
}

std::uint8_t DecoderState::ReadInputByte() {
    if (InputPos > InputLast) RefillInput();
    return InputBuffer[InputPos++];
}

void DecoderState::FetchBits(unsigned n) {
    while (BitCount < n) {
        // With n <= 25, BitCount is at most 24 before a shift, so 8 more bits still fit in 32.
        BitBuffer |= std::uint32_t(ReadInputByte()) << BitCount;
        BitCount = static_cast<std::uint8_t>(BitCount + 8);
    }
}

void DecoderState::DropBits(unsigned n) {
    BitBuffer >>= n;
    BitCount = static_cast<std::uint8_t>(BitCount - n);
}

void DecoderState::UpdateCrc(const std::uint8_t* block, std::uint32_t n) {
    CrcRegister = Crc32Update(CrcRegister, block, n);
}

bool DecoderState::WriteWindow(std::uint16_t n) { return WriteOutput(OutputWindow, n); }

bool DecoderState::WriteOutput(const std::uint8_t* block, std::uint16_t n) {
    if (WriteLog) WriteLog->push_back({n, BytesConsumed});
    // Counted before the check: with a limit of 100 and 90 written, n = 20 gives 110, an overrun,
    // and the block is neither written nor summed.
    OutputWritten += n;
    if (OutputLimit >= 0 && OutputWritten > OutputLimit) {
        OutputOverrun = true;
        return false;
    }
    const bool written = DiscardOutput || OutputFile.Write(block, n) == plat::IoOk;
    UpdateCrc(block, n);
    return written;
}

void DecoderState::PumpMessages() {
    LastPumpTick = plat::GetTickCount();
    plat::PumpEvents();
}

void DecoderState::ReportProgress() {
    if (CompressedSize == 0) return;
    std::int64_t percent;
    if (BytesConsumed <= IntegerPercentLimit) {
        // For example, 512 of 2048 compressed bytes gives 25.
        percent = std::int64_t(BytesConsumed) * 100 / CompressedSize;
    } else {
        const double share = double(BytesConsumed) * 100.0 / double(CompressedSize);
        percent = share >= 100.0 ? 100 : static_cast<std::int64_t>(share);
    }
    // Reads come in whole blocks and may run past the entry.
    percent = std::clamp<std::int64_t>(percent, 0, 100);
    // An unchanged percentage sends nothing and leaves AbortFlag as it was.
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
