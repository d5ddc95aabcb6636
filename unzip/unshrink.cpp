// Unshrink: method 1, a dynamic LZW code of 9 to 13 bits. Code 256 escapes: 256,1 widens
// the code by a bit, 256,2 frees the leaf codes (partial clear). Codes 257 to 8191 are
// defined by the data, always the lowest free code first. All tables live inside the
// decoder's output window, so nothing is allocated.
#include <cstdint>
#include <cstring>

#include "unzip/local_bits.h"
#include "unzip/methods.h"
#include "unzip/results.h"

namespace unzip {
namespace {

constexpr unsigned FirstCodeBits = 9;
constexpr unsigned MaxCodeBits = 13;
constexpr int Escape = 256;
constexpr int EscapeWiden = 1;
constexpr int EscapePartialClear = 2;
constexpr int FirstFreeCode = 257;
constexpr int CodeLimit = 8192;  // codes end at 8191; FreeHead == CodeLimit: none free

// Layout of the output window; the four areas fill it exactly. The output buffer comes first
// because WriteWindow writes from the window's first byte.
constexpr unsigned OutputBytes = 767;
constexpr unsigned TableCells = 7936;  // codes 257 to 8192; code 8192 is never defined
constexpr unsigned PrefixOffset = OutputBytes;
constexpr unsigned SuffixOffset = PrefixOffset + 2 * TableCells;
constexpr unsigned StackOffset = SuffixOffset + TableCells;
constexpr unsigned StackSlots = 8193;
static_assert(StackOffset + StackSlots == WindowSize);
static_assert(StackSlots >= CodeLimit);

// The code tables over the window. Prefix cells sit at an odd offset, hence memcpy.
struct CodeTable {
    explicit CodeTable(std::uint8_t* window)
        : prefix(window + PrefixOffset - 2 * FirstFreeCode), suffix(window + SuffixOffset - FirstFreeCode) {}
    std::uint8_t* const prefix;
    std::uint8_t* const suffix;

    // For a code in use its prefix code; for a free code the negated next free code.
    int Prefix(int code) const {
        std::int16_t v;
        std::memcpy(&v, prefix + 2 * code, 2);
        return v;
    }
    void SetPrefix(int code, int value) const {
        std::int16_t v = static_cast<std::int16_t>(value);
        std::memcpy(prefix + 2 * code, &v, 2);
    }
    std::uint8_t Suffix(int code) const { return suffix[code]; }
    void SetSuffix(int code, std::uint8_t b) const { suffix[code] = b; }
};

// Decoded bytes gather in the first OutputBytes bytes of the window.
class ShrunkOutput {
public:
    explicit ShrunkOutput(DecoderState& s) : s_(s), window_(s.OutputWindow) {}
    ShrunkOutput(const ShrunkOutput&) = delete;
    ShrunkOutput& operator=(const ShrunkOutput&) = delete;

    bool Put(std::uint8_t b) {
        window_[count_++] = b;
        return count_ != OutputBytes || Flush();
    }
    bool PutBlock(const std::uint8_t* p, unsigned n) {
        while (n > 0) {
            unsigned chunk = OutputBytes - count_;
            if (chunk > n) chunk = n;
            std::memcpy(window_ + count_, p, chunk);
            count_ += chunk;
            p += chunk;
            n -= chunk;
            if (count_ == OutputBytes && !Flush()) return false;
        }
        return true;
    }
    bool Flush() {
        unsigned n = count_;
        count_ = 0;
        return s_.WriteWindow(static_cast<std::uint16_t>(n));
    }

private:
    DecoderState& s_;
    std::uint8_t* const window_;
    unsigned count_ = 0;
};

// Frees every code in use that is no other code's prefix (a leaf) and links all free
// codes into one list in increasing order. The decode stack, empty between codes, holds
// a flag per code meanwhile: set for a code that some code in use names as its prefix.
// Both loops are branch-free: writes that must not land go to a sink (flag slot 0, and
// the prefix cell of code 8192, which no code can name).
void PartialClear(const CodeTable& codes, std::uint8_t* isPrefix, int& freeHead) {
    std::memset(isPrefix, 0, CodeLimit);
    for (int c = FirstFreeCode; c < CodeLimit; ++c) {
        const int p = codes.Prefix(c);  // negative for a free code
        isPrefix[p >= FirstFreeCode ? p : 0] = 1;
    }
    // A free code named by damaged data stays free: its own cell is negative.
    constexpr int Sink = CodeLimit;
    int last = Sink;
    int head = Sink;
    for (int c = FirstFreeCode; c < CodeLimit; ++c) {
        const bool keep = isPrefix[c] && codes.Prefix(c) >= 0;
        codes.SetPrefix(keep ? Sink : last, -c);
        head = (!keep && head == Sink) ? c : head;
        last = keep ? last : c;
    }
    if (last != Sink) codes.SetPrefix(last, -CodeLimit);
    codes.SetPrefix(Sink, 0);
    freeHead = head;
}

}  // namespace

int Unshrink(DecoderState& s) {
    if (s.CompressedSize == UnknownSizeMarker) return ExtractUnsupported;
    s.InputPos = 0;
    s.InputLast = -1;
    s.WindowFill = 0;
    s.BitCount = 0;
    s.BitBuffer = 0;

    std::memset(s.OutputWindow, 0, WindowSize);
    const CodeTable codes(s.OutputWindow);
    for (int c = FirstFreeCode; c < CodeLimit; ++c) codes.SetPrefix(c, -(c + 1));
    int freeHead = FirstFreeCode;
    std::uint8_t* const stack = s.OutputWindow + StackOffset;
    ShrunkOutput out(s);
    LocalBits bits(s);
    unsigned codeBits = FirstCodeBits;
    std::int64_t bitsLeft = std::int64_t(s.CompressedSize) * 8;

    // An entry too short for one code holds nothing (an empty file).
    int previousCode = 0;
    std::uint8_t firstByte = 0;  // of the string decoded last
    if (bitsLeft >= FirstCodeBits) {
        previousCode = static_cast<int>(bits.Take(FirstCodeBits));
        bitsLeft -= FirstCodeBits;
        firstByte = static_cast<std::uint8_t>(previousCode);
        if (!out.Put(firstByte)) return ExtractWriteFailed;
    }

    while (!s.AbortFlag && !s.InputExhausted && codeBits <= bitsLeft) {
        int code = static_cast<int>(bits.Take(codeBits));
        bitsLeft -= codeBits;
        if (code == Escape) {
            const int what = static_cast<int>(bits.Take(codeBits));
            bitsLeft -= codeBits;
            if (what == EscapeWiden) {
                if (++codeBits > MaxCodeBits) return ExtractBadData;
            } else if (what == EscapePartialClear) {
                PartialClear(codes, stack, freeHead);
            } else {
                return ExtractBadData;
            }
            continue;
        }

        const int thisCode = code;
        if (code < Escape) {
            firstByte = static_cast<std::uint8_t>(code);
            if (!out.Put(firstByte)) return ExtractWriteFailed;
        } else {
            unsigned top = StackSlots;
            if (codes.Prefix(code) < 0) {  // the code being defined: previous string + its first byte
                stack[--top] = firstByte;
                code = previousCode;
            }
            while (code > Escape) {
                if (top == 0) return ExtractBadData;  // a looping chain
                stack[--top] = codes.Suffix(code);
                code = codes.Prefix(code);
            }
            firstByte = static_cast<std::uint8_t>(code);
            if (!out.Put(firstByte) || !out.PutBlock(stack + top, StackSlots - top)) return ExtractWriteFailed;
        }

        if (freeHead < CodeLimit) {
            const int c = freeHead;
            freeHead = -codes.Prefix(c);
            codes.SetPrefix(c, previousCode);
            codes.SetSuffix(c, firstByte);
        }
        previousCode = thisCode;
    }

    if (s.AbortFlag) return ExtractAborted;
    if (!out.Flush()) return ExtractWriteFailed;
    return s.InputExhausted ? ExtractReadFailed : ExtractOk;
}

}  // namespace unzip
