// The fast bit reader of the legacy methods: 64 bits that load whole words while the
// input buffer holds enough bytes.
//
// The reader never takes a byte past the end of the input buffer by the word path: near
// the end it falls back to taking bytes one at a time and only as far as asked, so the
// buffer is refilled (and the user interface serviced) exactly where the byte-wise reader
// would do it. When it is put back, the whole bytes it holds beyond need are returned to
// the input buffer, so the next reader sees the same stream.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "unzip/codec_state.h"

namespace unzip {

static_assert(std::endian::native == std::endian::little, "word loads assume little-endian");

// One top-up of an accumulator from a word at in + pos: at least 56 bits afterwards, and
// pos moved past the whole bytes taken. For WideBits and the loops that keep it in locals.
inline void LoadWordAt(const std::uint8_t* in, int& pos, std::uint64_t& buffer, unsigned& count) {
    std::uint64_t w;
    std::memcpy(&w, in + pos, 8);
    buffer |= w << count;
    pos += static_cast<int>((63 - count) >> 3);
    count |= 56;
}

class WideBits {
public:
    explicit WideBits(CodecState& s)
        : s_(s), in_(s.InputBuffer), pos_(s.InputPos), last_(s.InputLast), buffer_(s.BitBuffer), count_(s.BitCount) {}
    ~WideBits() { Store(); }
    WideBits(const WideBits&) = delete;
    WideBits& operator=(const WideBits&) = delete;

    // Whether a word can be loaded: at least 8 bytes left in the input buffer.
    bool CanLoadWord() const { return last_ - pos_ >= 7; }
    // At least 56 bits in the accumulator; only when CanLoadWord().
    void LoadWord() { LoadWordAt(in_, pos_, buffer_, count_); }

    // At least n bits (n <= 56): by a word while the input buffer holds one, else a byte
    // at a time, refilling the input as the byte-wise reader does.
    void Fetch(unsigned n) {
        if (count_ >= n) return;
        if (CanLoadWord()) {
            LoadWord();
            return;
        }
        while (count_ < n) {
            if (pos_ > last_) Refill();
            buffer_ |= std::uint64_t(in_[pos_++]) << count_;
            count_ += 8;
        }
    }
    std::uint64_t Bits() const { return buffer_; }
    std::uint32_t Peek(unsigned n) const { return static_cast<std::uint32_t>(buffer_ & Mask(n)); }
    std::uint32_t PeekInverted(unsigned n) const { return static_cast<std::uint32_t>(~buffer_ & Mask(n)); }
    void Drop(unsigned n) {
        buffer_ >>= n;
        count_ -= n;
    }
    std::uint32_t Take(unsigned n) {
        Fetch(n);
        const std::uint32_t v = Peek(n);
        Drop(n);
        return v;
    }

    // For a loop that keeps the reader in locals: the input, the last position a word
    // loads from, and the state taken out and put back.
    const std::uint8_t* Input() const { return in_; }
    int LastWordPos() const { return last_ - 7; }
    void Get(int& pos, std::uint64_t& buffer, unsigned& count) const {
        pos = pos_;
        buffer = buffer_;
        count = count_;
    }
    void Set(int pos, std::uint64_t buffer, unsigned count) {
        pos_ = pos;
        buffer_ = buffer;
        count_ = count;
    }

    // Hands the reader back to the decoder state, whole surplus bytes returned to the
    // input buffer as far as they came from it.
    void Store() {
        unsigned back = count_ >> 3;
        if (back > static_cast<unsigned>(pos_)) back = static_cast<unsigned>(pos_);
        pos_ -= static_cast<int>(back);
        count_ -= back * 8;
        s_.InputPos = static_cast<std::int16_t>(pos_);
        s_.BitBuffer = static_cast<std::uint32_t>(buffer_ & Mask(count_));
        s_.BitCount = static_cast<std::uint8_t>(count_);
    }

private:
    static std::uint64_t Mask(unsigned n) { return n >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1; }
    void Refill() {
        // Bits above count_ belong to bytes of the old buffer; clear them before new bytes go in.
        buffer_ &= Mask(count_);
        s_.InputPos = static_cast<std::int16_t>(pos_);
        s_.RefillInput();
        pos_ = s_.InputPos;
        last_ = s_.InputLast;
    }

    CodecState& s_;
    const std::uint8_t* const in_;
    int pos_;
    int last_;
    std::uint64_t buffer_;
    unsigned count_;
};


}  // namespace unzip
