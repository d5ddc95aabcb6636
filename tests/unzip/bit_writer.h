// Writes deflate streams bit by bit (least significant bit first), for streams that
// no encoder makes on purpose.
#pragma once
#include <cstdint>
#include <vector>

namespace unzip_test {

class BitWriter {
public:
    // value's low n bits, lowest first (header fields, extra bits).
    BitWriter& Bits(std::uint32_t value, unsigned n) {
        for (unsigned k = 0; k < n; ++k) Bit((value >> k) & 1);
        return *this;
    }
    // A Huffman code of n bits, most significant bit first.
    BitWriter& Code(std::uint32_t code, unsigned n) {
        for (unsigned k = n; k-- > 0;) Bit((code >> k) & 1);
        return *this;
    }
    // Fixed-code symbols (RFC 1951, 3.2.6).
    BitWriter& FixedLiteral(unsigned symbol) {
        if (symbol < 144) return Code(0x30 + symbol, 8);
        if (symbol < 256) return Code(0x190 + symbol - 144, 9);
        if (symbol < 280) return Code(symbol - 256, 7);
        return Code(0xC0 + symbol - 280, 8);
    }
    BitWriter& FixedDistance(unsigned symbol) { return Code(symbol, 5); }
    BitWriter& AlignToByte() {
        while (count_ % 8) Bit(0);
        return *this;
    }
    BitWriter& Byte(std::uint8_t b) { return Bits(b, 8); }
    std::vector<std::uint8_t> Finish() {
        AlignToByte();
        return bytes_;
    }

private:
    void Bit(unsigned b) {
        if (count_ % 8 == 0) bytes_.push_back(0);
        bytes_.back() |= static_cast<std::uint8_t>(b << (count_ % 8));
        ++count_;
    }
    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
};

}  // namespace unzip_test
