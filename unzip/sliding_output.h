// The output side shared by explode and unreduce: a power-of-two window at the start of
// the decoder's output window, written out whenever it fills, with matches copied in
// chunks that never cross the window's end. Until the window has been written once, a
// match source at or past the write position lies before the entry's first byte and
// reads as zeros.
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
