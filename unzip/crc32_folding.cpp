// CRC-32 by folding: the message is taken 16 bytes at a time as a 128-bit polynomial in
// bit-reflected order, and a block that lies D bits before another is replaced by a
// smaller polynomial congruent to it times x^D modulo the CRC polynomial, which is then
// added to that other block. Four blocks are folded side by side 512 bits ahead, then
// into one, 128 bits at a time. The last folded block and the bytes after it go through
// the tables, starting from a zero register: the folding has already carried the
// register given at the start into it.
#include "unzip/crc32.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define KX_CRC_FOLDING 1
#include <immintrin.h>
#endif

namespace unzip {

#if KX_CRC_FOLDING

namespace {

// The CRC polynomial with its x^32 term, in normal bit order.
constexpr std::uint64_t NormalPolynomial = 0x104C11DB7u;

constexpr std::uint32_t Reflect32(std::uint32_t v) {
    std::uint32_t r = 0;
    for (int i = 0; i < 32; ++i) r |= ((v >> i) & 1u) << (31 - i);
    return r;
}

// x^n mod P, bit-reflected and shifted left by one. A 64-bit half of a block times this
// constant, both reflected, lands in the 128-bit block as the half times x^(n + 32):
// carry-less multiplication of reflected operands loses one power of x, and the
// constant's place in its 64 bits supplies the rest.
constexpr std::uint64_t FoldConstant(unsigned n) {
    std::uint64_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r >> 32) r ^= NormalPolynomial;
    }
    return std::uint64_t(Reflect32(static_cast<std::uint32_t>(r))) << 1;
}

// A block's first (low) half stands 64 bits further from the end than its second.
struct FoldDistance {
    std::uint64_t Low, High;
};
constexpr FoldDistance Ahead512 = {FoldConstant(512 + 32), FoldConstant(512 - 32)};
constexpr FoldDistance Ahead128 = {FoldConstant(128 + 32), FoldConstant(128 - 32)};

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i block, __m128i distance) {
    return _mm_xor_si128(_mm_clmulepi64_si128(block, distance, 0x00),
                         _mm_clmulepi64_si128(block, distance, 0x11));
}

__attribute__((target("pclmul,sse2"))) inline __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__attribute__((target("pclmul,sse2"))) inline __m128i Constants(FoldDistance d) {
    return _mm_set_epi64x(static_cast<long long>(d.High), static_cast<long long>(d.Low));
}

__attribute__((target("pclmul,sse2"))) std::uint32_t FoldingCrc(std::uint32_t crc, const std::uint8_t* data,
                                                                   std::size_t n) {
    __m128i x0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x1 = Load(data + 16), x2 = Load(data + 32), x3 = Load(data + 48);
    data += 64;
    n -= 64;

    const __m128i ahead512 = Constants(Ahead512);
    for (; n >= 64; n -= 64, data += 64) {
        x0 = _mm_xor_si128(Fold(x0, ahead512), Load(data));
        x1 = _mm_xor_si128(Fold(x1, ahead512), Load(data + 16));
        x2 = _mm_xor_si128(Fold(x2, ahead512), Load(data + 32));
        x3 = _mm_xor_si128(Fold(x3, ahead512), Load(data + 48));
    }

    const __m128i ahead128 = Constants(Ahead128);
    __m128i x = _mm_xor_si128(Fold(x0, ahead128), x1);
    x = _mm_xor_si128(Fold(x, ahead128), x2);
    x = _mm_xor_si128(Fold(x, ahead128), x3);
    for (; n >= 16; n -= 16, data += 16) x = _mm_xor_si128(Fold(x, ahead128), Load(data));

    alignas(16) std::uint8_t last[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), x);
    return Crc32Tables(Crc32Tables(0, last, sizeof last), data, n);
}

}  // namespace

Crc32Function Crc32Folding() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2") ? FoldingCrc : nullptr;
}

#else

Crc32Function Crc32Folding() { return nullptr; }

#endif

}  // namespace unzip
