// Least-significant-bit-first bit packing, the order in which the ZIP methods read bits.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {

class BitWriter {
public:
    void Put(std::uint32_t value, unsigned bits) {
        acc_ |= std::uint64_t(value & ((1u << bits) - 1u)) << count_;
        count_ += bits;
        while (count_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(acc_));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    // Pads the last byte with zero bits.
    std::vector<std::uint8_t> Finish() {
        if (count_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_));
        acc_ = 0;
        count_ = 0;
        return std::move(out_);
    }

private:
    std::vector<std::uint8_t> out_;
    std::uint64_t acc_ = 0;
    unsigned count_ = 0;
};

}  // namespace testsupport
