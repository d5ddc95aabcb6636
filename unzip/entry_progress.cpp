/*
 * Tracks one entry's progress for the user interface: BetweenBlocks pumps events and then reports,
 * and Report sends a percentage only when it changes and reads a cancel from the window's answer
 * or from a held key. Begin clears the cancel for each entry, while the last percentage and pump
 * tick carry over.
 */
#include "unzip/entry_progress.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/events.h"

namespace unzip {

namespace {

// Percentages are computed exactly in integers up to this many consumed bytes.
constexpr std::int32_t IntegerPercentLimit = 1000000;
constexpr std::int16_t CancelAnswer = static_cast<std::int16_t>(0xFFFF);

// Precondition: compressedSize is nonzero. For example, 4096 of 10000 gives 40, and 3000000 of
// 2000000 is capped at 100.
std::int16_t PercentOf(std::int32_t consumed, std::int32_t compressedSize) {
    std::int64_t percent;
    if (consumed <= IntegerPercentLimit) {
        percent = std::int64_t(consumed) * 100 / compressedSize;
    } else {
        const double share = double(consumed) * 100.0 / double(compressedSize);
        percent = share >= 100.0 ? 100 : static_cast<std::int64_t>(share);
    }
    // Reads come in whole blocks and may run past the entry.
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(percent, 0, 100));
}

}  // namespace

void EntryProgress::Begin(std::uint16_t notifyWindow, std::int16_t notifyId) {
    notifyWindow_ = notifyWindow;
    notifyId_ = notifyId;
    cancelled_ = false;
}

bool EntryProgress::BetweenBlocks(std::int32_t consumed, std::int32_t compressedSize) {
    Pump();
    return Report(consumed, compressedSize);
}

void EntryProgress::Pump() {
    lastPumpTick_ = plat::GetTickCount();
    plat::PumpEvents();
}

// Sets lastPercent_ so that the next Report sends only on a change from it.
void EntryProgress::SendPercent(std::int16_t percent) {
    lastPercent_ = percent;
    if (notifyWindow_ != 0) plat::SendCommand(notifyWindow_, notifyId_, &lastPercent_);
}

bool EntryProgress::Report(std::int32_t consumed, std::int32_t compressedSize) {
    if (compressedSize == 0) return cancelled_;
    const std::int16_t percent = PercentOf(consumed, compressedSize);
    // An unchanged percentage sends nothing and returns the cancel from the last answer.
    if (percent == lastPercent_) return cancelled_;
    lastPercent_ = percent;
    if (notifyWindow_ != 0) {
        std::int16_t answer = lastPercent_;
        plat::SendCommand(notifyWindow_, notifyId_, &answer);
        cancelled_ = answer == CancelAnswer;
    } else if (notifyId_ != 0) {
        cancelled_ = plat::IsKeyDown(notifyId_);
    }
    return cancelled_;
}

}  // namespace unzip
