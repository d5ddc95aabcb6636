// Unshrink: method 1, a dynamic LZW code of 9 to 13 bits. Code 256 escapes: 256,1 widens
// the code by a bit, 256,2 frees the leaf codes (partial clear). Codes 257 to 8191 are
// defined by the data, always the lowest free code first. The tables live in one block
// of their own; the decoder's output window gathers the output.
#include <cstdint>
#include <cstring>
#include <memory>

#include "unzip/legacy_fast.h"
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

// Layout of the tables' block. The output was once gathered in front of the tables in the
// output window, in blocks of OutputBytes: a limit on the output is still found exceeded
// where such a block would have been written.
constexpr unsigned OutputBytes = 767;
constexpr unsigned TableCells = 7936;  // codes 257 to 8192; code 8192 is never defined
constexpr unsigned PrefixOffset = 2 * FirstFreeCode;  // the cells of codes 257 and up
constexpr unsigned SuffixOffset = PrefixOffset + 2 * TableCells;
constexpr unsigned StackOffset = SuffixOffset + TableCells;
constexpr unsigned StackSlots = 8193;
constexpr unsigned TableBytes = StackOffset + StackSlots;
static_assert(StackSlots >= CodeLimit);

// The code tables over the tables' block.
struct CodeTable {
    explicit CodeTable(std::uint8_t* block)
        : prefix(block + PrefixOffset - 2 * FirstFreeCode), suffix(block + SuffixOffset - FirstFreeCode) {}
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

// Decoded bytes gather in the output window, written out when it is full, and at the
// first block boundary (a multiple of OutputBytes) past the entry's output limit, so that
// the limit is found exceeded at the same byte as when the blocks were that small.
class ShrunkOutput {
public:
    explicit ShrunkOutput(DecoderState& s)
        : s_(s), window_(s.OutputWindow),
          stopAt_(s.OutputLimit < 0 ? INT64_MAX : (s.OutputLimit / OutputBytes + 1) * OutputBytes) {
        SetRoom();
    }
    ShrunkOutput(const ShrunkOutput&) = delete;
    ShrunkOutput& operator=(const ShrunkOutput&) = delete;

    bool Put(std::uint8_t b) {
        window_[count_++] = b;
        return count_ != room_ || Flush();
    }
    bool PutBlock(const std::uint8_t* p, unsigned n) {
        while (n > 0) {
            unsigned chunk = room_ - count_;
            if (chunk > n) chunk = n;
            std::memcpy(window_ + count_, p, chunk);
            count_ += chunk;
            p += chunk;
            n -= chunk;
            if (count_ == room_ && !Flush()) return false;
        }
        return true;
    }
    // Room for n bytes (n >= 2) without a write in between, or null.
    std::uint8_t* Reserve(unsigned n) { return n >= 2 && count_ + n <= room_ ? window_ + count_ : nullptr; }
    // The n bytes written at Reserve(n) are output.
    bool Commit(unsigned n) {
        count_ += n;
        return count_ != room_ || Flush();
    }
    bool Flush() {
        unsigned n = count_;
        count_ = 0;
        const bool written = s_.WriteWindow(static_cast<std::uint16_t>(n));
        SetRoom();
        return written;
    }

private:
    // Up to the window's end or the block boundary past the limit, whichever is first.
    void SetRoom() {
        const std::int64_t toStop = stopAt_ - s_.OutputWritten;
        room_ = toStop > 0 && toStop < std::int64_t(WindowSize) ? unsigned(toStop) : WindowSize;
    }

    DecoderState& s_;
    std::uint8_t* const window_;
    const std::int64_t stopAt_;
    unsigned count_ = 0;
    unsigned room_ = WindowSize;
};

// Frees every code in use that is no other code's prefix (a leaf) and links all free
// codes into one list in increasing order. The decode stack, empty between codes, holds
// a flag per code meanwhile: set for a code that some code in use names as its prefix.
void PartialClear(const CodeTable& codes, std::uint8_t* isPrefix, int& freeHead) {
    std::memset(isPrefix, 0, CodeLimit);
    for (int c = FirstFreeCode; c < CodeLimit; ++c) {
        const int p = codes.Prefix(c);  // negative for a free code
        // Without a branch, the prefixes following no pattern: a free code's mark goes
        // to slot 0, a literal prefix's to its own slot below 257; no code reads those.
        isPrefix[p & ~(p >> 31)] = 1;
    }
    // A free code named by damaged data stays free: its own cell is negative. The codes
    // to free are gathered first and linked after, both without branches: which codes
    // stay follows no pattern.
    std::uint16_t freed[CodeLimit];
    int count = 0;
    for (int c = FirstFreeCode; c < CodeLimit; ++c) {
        const unsigned inUse = unsigned(~codes.Prefix(c)) >> 31;
        const unsigned keep = isPrefix[c] & inUse;
        freed[count] = static_cast<std::uint16_t>(c);
        count += static_cast<int>(1 - keep);
    }
    for (int i = 0; i + 1 < count; ++i) codes.SetPrefix(freed[i], -int(freed[i + 1]));
    if (count > 0) codes.SetPrefix(freed[count - 1], -CodeLimit);
    codes.SetPrefix(CodeLimit, 0);
    freeHead = count > 0 ? freed[0] : CodeLimit;
}

// Writes the string of code (above 256) backwards into the output when its recorded
// length fits before the next write and its chain ends exactly there; false, with
// nothing output, otherwise. A free code is the previous string and its first byte.
enum class Direct { NotDone, Done, WriteFailed };
inline Direct DecodeDirect(const CodeTable& codes, ShrunkOutput& out, int code, int previousCode,
                         const std::uint16_t* lengthOf, std::uint8_t& firstByte) {
    const bool isFree = codes.Prefix(code) < 0;
    const unsigned length = isFree ? lengthOf[previousCode] + 1u : lengthOf[code];
    std::uint8_t* const start = out.Reserve(length);
    if (!start) return Direct::NotDone;
    std::uint8_t* p = start + length;
    if (isFree) {
        *--p = firstByte;
        code = previousCode;
    }
    while (code > Escape && p > start + 1) {
        *--p = codes.Suffix(code);
        code = codes.Prefix(code);
    }
    if (code > Escape || p != start + 1) return Direct::NotDone;
    *start = firstByte = static_cast<std::uint8_t>(code);
    return out.Commit(length) ? Direct::Done : Direct::WriteFailed;
}

}  // namespace

int Unshrink(DecoderState& s) {
    if (s.CompressedSize == UnknownSizeMarker) return ExtractUnsupported;
    s.InputPos = 0;
    s.InputLast = -1;
    s.WindowFill = 0;
    s.BitCount = 0;
    s.BitBuffer = 0;

    const auto block = std::make_unique<std::uint8_t[]>(TableBytes);  // zero-filled
    const CodeTable codes(block.get());
    for (int c = FirstFreeCode; c < CodeLimit; ++c) codes.SetPrefix(c, -(c + 1));
    int freeHead = FirstFreeCode;
    std::uint8_t* const stack = block.get() + StackOffset;
    ShrunkOutput out(s);
    WideBits bits(s);
    // The length of each code's string, kept beside the tables, so that a string can be
    // written backwards straight into the output. Damaged data can make it wrong (a chain
    // that loops or that a partial clear cut short): a walk that does not end exactly
    // there falls back to the stack.
    std::uint16_t lengthOf[CodeLimit];
    for (unsigned c = 0; c < CodeLimit; ++c) lengthOf[c] = 1;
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
        } else if (const Direct d = DecodeDirect(codes, out, code, previousCode, lengthOf, firstByte);
                   d != Direct::Done) {
            if (d == Direct::WriteFailed) return ExtractWriteFailed;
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
            lengthOf[c] = static_cast<std::uint16_t>(lengthOf[previousCode] + 1);
        }
        previousCode = thisCode;
    }

    if (s.AbortFlag) return ExtractAborted;
    if (!out.Flush()) return ExtractWriteFailed;
    return s.InputExhausted ? ExtractReadFailed : ExtractOk;
}

}  // namespace unzip
