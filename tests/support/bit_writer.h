// Least-significant-bit-first bit packing, the order in which the ZIP methods read bits,
// for the test encoders and for hand-made streams.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {

class BitWriter {
public:
    // value's low n bits (n <= 32), lowest first: header fields, extra bits, codes
    // already reversed.
    BitWriter& Put(std::uint32_t value, unsigned n) {
        acc_ |= (std::uint64_t(value) & ((std::uint64_t(1) << n) - 1)) << count_;
        count_ += n;
        while (count_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(acc_));
            acc_ >>= 8;
            count_ -= 8;
        }
        return *this;
    }
    // A prefix code of n bits, most significant bit first (deflate's Huffman codes).
    BitWriter& Code(std::uint32_t code, unsigned n) {
        for (unsigned k = n; k-- > 0;) Put((code >> k) & 1, 1);
        return *this;
    }
    // Zero bits up to the next byte boundary.
    BitWriter& AlignToByte() { return Put(0, (8 - count_) % 8); }
    // Pads the last byte with zero bits.
    std::vector<std::uint8_t> Finish() {
        AlignToByte();
        acc_ = 0;
        return std::move(out_);
    }

private:
    std::vector<std::uint8_t> out_;
    std::uint64_t acc_ = 0;
    unsigned count_ = 0;  // bits in acc_, always below 8 between calls
};

}  // namespace testsupport
