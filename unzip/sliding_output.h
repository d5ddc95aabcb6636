// The output side shared by explode and unreduce: a power-of-two window at the start of
// the decoder's output window, written out whenever it fills, with matches copied in
// chunks that never cross the window's end, or by words while they stay well inside it.
// Until the window has been written once, a match source at or past the write position
// lies before the entry's first byte and reads as zeros.
#pragma once
#include <cstdint>
#include <cstring>

#include "unzip/decoder_state.h"

namespace unzip {

template <unsigned Size>
class SlidingOutput {
    static_assert((Size & (Size - 1)) == 0 && Size <= WindowSize);

public:
    explicit SlidingOutput(DecoderState& s) : s_(s), window_(s.OutputWindow) {}
    SlidingOutput(const SlidingOutput&) = delete;
    SlidingOutput& operator=(const SlidingOutput&) = delete;

    // Whether n bytes (plus a word of slack) fit before the window's end.
    bool HasRoom(unsigned n) const { return pos_ + n + 8 <= Size; }

    // Only with HasRoom(1).
    void PutNear(std::uint8_t byte) { window_[pos_++] = byte; }
    // Only with HasRoom(length); distance is 1 to Size - 1.
    void CopyNear(unsigned distance, unsigned length) {
        if (distance > pos_) {
            Copy(distance, length);  // reaches back across the window's start
            return;
        }
        std::uint8_t* dst = window_ + pos_;
        const std::uint8_t* src = dst - distance;
        pos_ += length;
        if (distance >= 8) {
            // Words; the last may write up to 7 bytes beyond, inside the window.
            std::uint8_t* const end = dst + length;
            do {
                std::uint64_t w;
                std::memcpy(&w, src, 8);
                std::memcpy(dst, &w, 8);
                src += 8;
                dst += 8;
            } while (dst < end);
        } else {
            for (unsigned i = 0; i < length; ++i) dst[i] = src[i];
        }
    }

    // False when the window had to be written and the write failed.
    bool Put(std::uint8_t byte) {
        window_[pos_++] = byte;
        return pos_ != Size || WrapAround();
    }

    // distance is 1 to Size - 1.
    bool Copy(unsigned distance, unsigned length) {
        std::uint8_t* const window = window_;
        unsigned source = (pos_ - distance) & (Size - 1);
        while (length > 0) {
            unsigned chunk = Size - (source > pos_ ? source : pos_);
            if (chunk > length) chunk = length;
            if (firstPass_ && pos_ <= source) {
                std::memset(window + pos_, 0, chunk);
            } else if (int(pos_) - int(source) >= int(chunk)) {
                std::memcpy(window + pos_, window + source, chunk);
            } else {
                for (unsigned i = 0; i < chunk; ++i) window[pos_ + i] = window[source + i];
            }
            source = (source + chunk) & (Size - 1);
            pos_ += chunk;
            length -= chunk;
            if (pos_ == Size && !WrapAround()) return false;
        }
        return true;
    }

    // Writes what the window holds since its last write.
    bool Finish() { return s_.WriteWindow(static_cast<std::uint16_t>(pos_)); }

private:
    bool WrapAround() {
        pos_ = 0;
        firstPass_ = false;
        return s_.WriteWindow(static_cast<std::uint16_t>(Size));
    }

    DecoderState& s_;
    std::uint8_t* const window_;
    unsigned pos_ = 0;
    bool firstPass_ = true;
};

}  // namespace unzip
