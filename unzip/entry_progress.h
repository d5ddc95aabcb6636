// Keeping the user interface alive while an entry is decoded: the message pump between
// two blocks of input, and the percentage sent to the notify window, whose answer (or,
// without a window, a held-down key) cancels.
#pragma once
#include <cstdint>

#include "unzip/codec_io.h"

namespace unzip {

class EntryProgress final : public InputListener {
public:
    // notifyWindow receives the percentages (0 = none); without a window, notifyId is a
    // virtual key that cancels while held down.
    void Begin(std::uint16_t notifyWindow, std::int16_t notifyId);
    bool BetweenBlocks(std::int32_t consumed, std::int32_t compressedSize) override;

    void Pump();
    // Sends a percentage whatever the last one was (0 at the start, 100 at the end).
    void SendPercent(std::int16_t percent);
    // The percentage for this much input, sent when it changed; answers whether the user
    // has cancelled (the last answer while the percentage stays).
    bool Report(std::int32_t consumed, std::int32_t compressedSize);
    // Forgets a cancel: a call turned away by the in-use guard clears it.
    void ClearCancel() { cancelled_ = false; }

    // The tick of the last pump; 0 until the first. The guard's takeover reads it.
    std::uint32_t LastPumpTick() const { return lastPumpTick_; }
    void SetLastPumpTick(std::uint32_t tick) { lastPumpTick_ = tick; }
    std::int16_t LastPercent() const { return lastPercent_; }
    void SetLastPercent(std::int16_t percent) { lastPercent_ = percent; }

private:
    std::uint16_t notifyWindow_ = 0;
    std::int16_t notifyId_ = 0;
    std::int16_t lastPercent_ = 0;
    std::uint32_t lastPumpTick_ = 0;
    bool cancelled_ = false;
};

}  // namespace unzip
