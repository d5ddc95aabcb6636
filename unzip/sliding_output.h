// The output side shared by explode and unreduce: a power-of-two window at the start of
// the decoder's output window, written out whenever it fills, with matches copied in
// chunks that never cross the window's end, or by words while they stay well inside it.
// Until the window has been written once, a match source at or past the write position
// lies before the entry's first byte and reads as zeros.
//
// LinearOutput is the same window for the fast loops: written out at the same points and
// in the same sizes, but kept in a straight buffer behind the last History bytes of the
// output (zeros before the entry's first byte), so that no match source ever wraps.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

#include "unzip/codec_state.h"
#include "unzip/match_copy.h"

namespace unzip {

template <unsigned Size>
class SlidingOutput {
    static_assert((Size & (Size - 1)) == 0 && Size <= WindowSize);

public:
    explicit SlidingOutput(CodecState& s) : s_(s), window_(s.OutputWindow) {}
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

    CodecState& s_;
    std::uint8_t* const window_;
    unsigned pos_ = 0;
    bool firstPass_ = true;
};

template <unsigned Size, unsigned History>
class LinearOutput {
    static_assert(History <= Size);

public:
    // Behind the window's end, for the overrun of a match copied in whole pieces.
    static constexpr unsigned Slack = 64;
    static_assert(Slack >= MatchCopyOverrun);

    explicit LinearOutput(CodecState& s)
        : s_(s), buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(History + Size + Slack)),
          start_(buffer_.get() + History) {
        std::memset(buffer_.get(), 0, History);
    }
    LinearOutput(const LinearOutput&) = delete;
    LinearOutput& operator=(const LinearOutput&) = delete;

    // The window's first byte and the write position, for a loop that keeps it in a local.
    std::uint8_t* Start() const { return start_; }
    std::uint8_t* Cursor() const { return start_ + pos_; }
    // Only inside the window, never at its end.
    void SetCursor(std::uint8_t* at) { pos_ = static_cast<unsigned>(at - start_); }

    bool HasRoom(unsigned n) const { return pos_ + n + 8 <= Size; }
    // Only with HasRoom(1).
    void PutNear(std::uint8_t byte) { start_[pos_++] = byte; }
    // Only with HasRoom(length); distance is 1 to History.
    void CopyNear(unsigned distance, unsigned length) {
        std::uint8_t* const dst = start_ + pos_;
        pos_ += length;
        CopyBytes(dst, dst - distance, length);
    }

    // False when the window had to be written and the write failed.
    bool Put(std::uint8_t byte) {
        start_[pos_++] = byte;
        return pos_ != Size || WrapAround();
    }
    // distance is 1 to History.
    bool Copy(unsigned distance, unsigned length) {
        while (length > 0) {
            unsigned chunk = Size - pos_;
            if (chunk > length) chunk = length;
            std::uint8_t* const dst = start_ + pos_;
            CopyBytes(dst, dst - distance, chunk);
            pos_ += chunk;
            length -= chunk;
            if (pos_ == Size && !WrapAround()) return false;
        }
        return true;
    }

    bool Finish() { return s_.WriteOutput(start_, static_cast<std::uint16_t>(pos_)); }

private:
    // Exactly length bytes, for the copies that may reach the window's end.
    static void CopyBytes(std::uint8_t* dst, const std::uint8_t* src, unsigned length) {
        if (static_cast<std::size_t>(dst - src) >= length) {
            std::memcpy(dst, src, length);
            return;
        }
        for (unsigned i = 0; i < length; ++i) dst[i] = src[i];
    }
    // Writes the window and keeps its last History bytes in front of it.
    bool WrapAround() {
        pos_ = 0;
        const bool written = s_.WriteOutput(start_, static_cast<std::uint16_t>(Size));
        std::memcpy(buffer_.get(), start_ + Size - History, History);
        return written;
    }

    CodecState& s_;
    const std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint8_t* const start_;
    unsigned pos_ = 0;
};

}  // namespace unzip
