// CRC-32 by folding: the message is taken 16 bytes at a time as a 128-bit polynomial in
// bit-reflected order, and a block that lies D bits before another is replaced by a
// smaller polynomial congruent to it times x^D modulo the CRC polynomial, which is then
// added to that other block. Four blocks are folded side by side 512 bits ahead, then
// into one, 128 bits at a time; where the processor multiplies whole 512-bit registers,
// each of the four blocks is four such side by side. The last folded block and the bytes after it go through
// the tables, starting from a zero register: the folding has already carried the
// register given at the start into it.
#include "unzip/crc32.h"
#include "unzip/x86_dispatch.h"

#if KX_X86_DISPATCH
#include <immintrin.h>
#endif

namespace unzip {

#if KX_X86_DISPATCH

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

// The last folded block and the bytes after it: whole 16-byte blocks folded in, the rest
// through the tables.
__attribute__((target("pclmul,sse2"))) std::uint32_t FinishCrc(__m128i x, const std::uint8_t* data,
                                                                  std::size_t n) {
    const __m128i ahead128 = Constants(Ahead128);
    for (; n >= 16; n -= 16, data += 16) x = _mm_xor_si128(Fold(x, ahead128), Load(data));

    alignas(16) std::uint8_t last[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), x);
    return Crc32Tables(Crc32Tables(0, last, sizeof last), data, n);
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
    return FinishCrc(x, data, n);
}

// The same four blocks side by side, each of four 128-bit lanes folded 2048 bits ahead at
// once where the processor multiplies whole 512-bit registers: a quarter of the steps.
constexpr FoldDistance Ahead2048 = {FoldConstant(2048 + 32), FoldConstant(2048 - 32)};
constexpr std::size_t WideBlock = 256;
// Below this the 128-bit folding is as fast: the wide set-up and reduction cost more.
constexpr std::size_t WideThreshold = 1024;

#define KX_WIDE_TARGET __attribute__((target("pclmul,sse2,avx512f,vpclmulqdq")))

KX_WIDE_TARGET inline __m512i Load512(const std::uint8_t* p) { return _mm512_loadu_si512(p); }

KX_WIDE_TARGET inline __m512i WideConstants(FoldDistance d) {
    const auto low = static_cast<long long>(d.Low), high = static_cast<long long>(d.High);
    return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

// Each lane folded and the next block added, in one three-way exclusive or.
KX_WIDE_TARGET inline __m512i FoldAdd(__m512i block, __m512i distance, __m512i next) {
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(block, distance, 0x00),
                                     _mm512_clmulepi64_epi128(block, distance, 0x11), next, 0x96);
}

KX_WIDE_TARGET std::uint32_t WideFoldingCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t n) {
    if (n < WideThreshold) return FoldingCrc(crc, data, n);
    __m512i x0 = _mm512_xor_si512(Load512(data), _mm512_set_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<int>(crc)));
    __m512i x1 = Load512(data + 64), x2 = Load512(data + 128), x3 = Load512(data + 192);
    data += WideBlock;
    n -= WideBlock;

    const __m512i ahead2048 = WideConstants(Ahead2048);
    for (; n >= WideBlock; n -= WideBlock, data += WideBlock) {
        x0 = FoldAdd(x0, ahead2048, Load512(data));
        x1 = FoldAdd(x1, ahead2048, Load512(data + 64));
        x2 = FoldAdd(x2, ahead2048, Load512(data + 128));
        x3 = FoldAdd(x3, ahead2048, Load512(data + 192));
    }

    const __m512i ahead512 = WideConstants(Ahead512);
    __m512i x = FoldAdd(x0, ahead512, x1);
    x = FoldAdd(x, ahead512, x2);
    x = FoldAdd(x, ahead512, x3);

    alignas(64) std::uint8_t lanes[64];
    _mm512_store_si512(lanes, x);
    const __m128i ahead128 = Constants(Ahead128);
    __m128i y = _mm_xor_si128(Fold(Load(lanes), ahead128), Load(lanes + 16));
    y = _mm_xor_si128(Fold(y, ahead128), Load(lanes + 32));
    y = _mm_xor_si128(Fold(y, ahead128), Load(lanes + 48));
    return FinishCrc(y, data, n);
}

}  // namespace

Crc32Function Crc32Folding() {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("pclmul") || !__builtin_cpu_supports("sse2")) return nullptr;
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq") ? WideFoldingCrc : FoldingCrc;
}

#else

Crc32Function Crc32Folding() { return nullptr; }

#endif

}  // namespace unzip
