// Unshrink: method 1, a dynamic LZW code of 9 to 13 bits. Code 256 escapes: 256,1 widens
// the code by a bit, 256,2 frees the leaf codes (partial clear). Codes 257 to 8191 are
// defined by the data, always the lowest free code first. The tables live in one block
// of their own; the decoder's output window gathers the output.
#include <cstdint>
#include <cstring>
#include <memory>

#include "unzip/legacy_fast.h"
#include "unzip/codecs.h"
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

// The output was once written in blocks of OutputBytes: a limit on the output is still
// found exceeded where such a block would have been written.
constexpr unsigned OutputBytes = 767;
constexpr unsigned CopyOverrun = 16;  // a string copy writes whole 16-byte pieces

// Layout of the tables' block.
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

// The output, gathered in a history buffer that keeps the latest output, so that the
// string of a code can be copied from where it was last written instead of walking its
// chain. It is written out in blocks as large as the output window, and at the first block
// boundary (a multiple of OutputBytes) past the entry's output limit, so that the limit is
// found exceeded at the same byte as when the blocks were that small.
class ShrunkOutput {
public:
    // Room behind the end for the longest string (the decode stack and its first byte) and
    // for a copy's overrun.
    static constexpr unsigned TailRoom = StackSlots + 1 + CopyOverrun;

    explicit ShrunkOutput(CodecState& s)
        : s_(s), buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(Capacity)),
          stopAt_(s.OutputLimit < 0 ? INT64_MAX : (s.OutputLimit / OutputBytes + 1) * OutputBytes) {
        SetRoom();
    }
    ShrunkOutput(const ShrunkOutput&) = delete;
    ShrunkOutput& operator=(const ShrunkOutput&) = delete;

    // Where the next string goes, with TailRoom bytes free; earlier output may move.
    std::uint8_t* Tail() {
        if (end_ + TailRoom > Capacity) Slide();
        return buffer_.get() + end_;
    }
    // The n bytes written at Tail() are output; false when writing them out failed.
    bool Advance(unsigned n) {
        end_ += n;
        while (end_ - sent_ >= room_)
            if (!Send(room_)) return false;
        return true;
    }
    bool Flush() { return Send(end_ - sent_); }

    // Bytes output so far, and where the output from that count on still is (or null).
    std::int64_t Position() const { return base_ + end_; }
    const std::uint8_t* Find(std::int64_t position) const {
        return position >= base_ ? buffer_.get() + (position - base_) : nullptr;
    }

private:
    static constexpr unsigned Keep = WindowSize;  // at least the unsent output
    static constexpr unsigned Capacity = 8 * WindowSize;

    bool Send(unsigned n) {
        const bool written = s_.WriteOutput(buffer_.get() + sent_, static_cast<std::uint16_t>(n));
        sent_ += n;
        SetRoom();
        return written;
    }
    // Keeps the latest Keep bytes at the front.
    void Slide() {
        const unsigned drop = end_ - Keep;
        std::memmove(buffer_.get(), buffer_.get() + drop, Keep);
        base_ += drop;
        end_ -= drop;
        sent_ -= drop;
    }
    // Up to a full window or the block boundary past the limit, whichever is first.
    void SetRoom() {
        const std::int64_t toStop = stopAt_ - (base_ + sent_);
        room_ = toStop > 0 && toStop < std::int64_t(WindowSize) ? unsigned(toStop) : WindowSize;
    }

    CodecState& s_;
    const std::unique_ptr<std::uint8_t[]> buffer_;
    const std::int64_t stopAt_;
    std::int64_t base_ = 0;  // output bytes before the buffer's first
    unsigned end_ = 0;
    unsigned sent_ = 0;
    unsigned room_ = WindowSize;
};

// Where the string of each code was last output, for the codes whose string is known to
// stay as it was while they are in use: a code defined on a literal, or on a code that is
// known itself (a partial clear never frees a code that another code in use names, so such
// a chain holds). Damaged data can define a code on a free one, whose string then changes
// as that code is defined again: such a code and those defined on it are never copied.
struct KnownStrings {
    std::int64_t where[CodeLimit];
    std::uint16_t length[CodeLimit];  // of every code's string, a hint where not known
    std::uint8_t known[CodeLimit];
};

// Frees every code in use that is no other code's prefix (a leaf) and links all free
// codes into one list in increasing order. The decode stack, empty between codes, holds
// a flag per code meanwhile: set for a code that some code in use names as its prefix.
void PartialClear(const CodeTable& codes, KnownStrings& strings, std::uint8_t* isPrefix, int& freeHead) {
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
        strings.known[c] &= static_cast<std::uint8_t>(keep);
        freed[count] = static_cast<std::uint16_t>(c);
        count += static_cast<int>(1 - keep);
    }
    for (int i = 0; i + 1 < count; ++i) codes.SetPrefix(freed[i], -int(freed[i + 1]));
    if (count > 0) codes.SetPrefix(freed[count - 1], -CodeLimit);
    codes.SetPrefix(CodeLimit, 0);
    freeHead = count > 0 ? freed[0] : CodeLimit;
}

// Copies n bytes that end at or before out, 16 at a time: the bytes written past n are
// overwritten by the next string.
inline void CopyString(std::uint8_t* out, const std::uint8_t* from, unsigned n) {
    for (unsigned i = 0; i < n; i += CopyOverrun) std::memmove(out + i, from + i, CopyOverrun);
}

// The string of code (above 256) copied from where it was last output, or 0 when that is
// not known or no longer in the buffer. A free code is the previous string and its first
// byte.
inline unsigned CopyKnown(const CodeTable& codes, const KnownStrings& strings, const ShrunkOutput& out,
                          std::uint8_t* to, int code, int previousCode, std::uint8_t firstByte) {
    if (codes.Prefix(code) >= 0) {
        const std::uint8_t* from = strings.known[code] ? out.Find(strings.where[code]) : nullptr;
        if (!from) return 0;
        CopyString(to, from, strings.length[code]);
        return strings.length[code];
    }
    if (previousCode < Escape) {
        to[0] = static_cast<std::uint8_t>(previousCode);
        to[1] = firstByte;
        return 2;
    }
    const std::uint8_t* from = strings.known[previousCode] ? out.Find(strings.where[previousCode]) : nullptr;
    if (!from) return 0;
    const unsigned n = strings.length[previousCode];
    CopyString(to, from, n);
    to[n] = firstByte;
    return n + 1;
}

// The string of code (above 256) by its chain, written backwards when its recorded length
// is right, else through the stack; 0 for a chain that loops.
inline unsigned DecodeChain(const CodeTable& codes, const KnownStrings& strings, std::uint8_t* stack,
                            std::uint8_t* to, int code, int previousCode, std::uint8_t& firstByte) {
    const bool isFree = codes.Prefix(code) < 0;
    const unsigned length = isFree ? strings.length[previousCode] + 1u : strings.length[code];
    if (length >= 2 && length <= StackSlots) {
        std::uint8_t* p = to + length;
        int c = code;
        if (isFree) {
            *--p = firstByte;
            c = previousCode;
        }
        while (c > Escape && p > to + 1) {
            *--p = codes.Suffix(c);
            c = codes.Prefix(c);
        }
        if (c <= Escape && p == to + 1) {
            *to = firstByte = static_cast<std::uint8_t>(c);
            return length;
        }
    }
    unsigned top = StackSlots;
    if (isFree) {  // the code being defined: previous string + its first byte
        stack[--top] = firstByte;
        code = previousCode;
    }
    while (code > Escape) {
        if (top == 0) return 0;  // a looping chain
        stack[--top] = codes.Suffix(code);
        code = codes.Prefix(code);
    }
    firstByte = static_cast<std::uint8_t>(code);
    to[0] = firstByte;
    std::memcpy(to + 1, stack + top, StackSlots - top);
    return 1 + StackSlots - top;
}

}  // namespace

int Unshrink(CodecState& s) {
    if (s.CompressedSize == UnknownSizeMarker) return ExtractUnsupported;
    s.ResetInput();

    const auto block = std::make_unique<std::uint8_t[]>(TableBytes);  // zero-filled
    const CodeTable codes(block.get());
    for (int c = FirstFreeCode; c < CodeLimit; ++c) codes.SetPrefix(c, -(c + 1));
    int freeHead = FirstFreeCode;
    std::uint8_t* const stack = block.get() + StackOffset;
    const auto ownedStrings = std::make_unique<KnownStrings>();  // zero-filled: nothing known
    KnownStrings& strings = *ownedStrings;
    for (unsigned c = 0; c < CodeLimit; ++c) strings.length[c] = 1;
    ShrunkOutput out(s);
    WideBits bits(s);
    const bool copyKnown = s.FastUnshrink;
    unsigned codeBits = FirstCodeBits;
    std::int64_t bitsLeft = std::int64_t(s.CompressedSize) * 8;

    // An entry too short for one code holds nothing (an empty file).
    int previousCode = 0;
    std::int64_t previousStart = 0;  // where the string decoded last begins in the output
    std::uint8_t firstByte = 0;      // of the string decoded last
    if (bitsLeft >= FirstCodeBits) {
        previousCode = static_cast<int>(bits.Take(FirstCodeBits));
        bitsLeft -= FirstCodeBits;
        firstByte = static_cast<std::uint8_t>(previousCode);
        *out.Tail() = firstByte;
        if (!out.Advance(1)) return ExtractWriteFailed;
    }

    while (!s.AbortFlag && !s.InputExhausted && codeBits <= bitsLeft) {
        const int code = static_cast<int>(bits.Take(codeBits));
        bitsLeft -= codeBits;
        if (code == Escape) {
            const int what = static_cast<int>(bits.Take(codeBits));
            bitsLeft -= codeBits;
            if (what == EscapeWiden) {
                if (++codeBits > MaxCodeBits) return ExtractBadData;
            } else if (what == EscapePartialClear) {
                PartialClear(codes, strings, stack, freeHead);
            } else {
                return ExtractBadData;
            }
            continue;
        }

        const std::int64_t start = out.Position();
        std::uint8_t* const to = out.Tail();
        unsigned n;
        if (code < Escape) {
            *to = firstByte = static_cast<std::uint8_t>(code);
            n = 1;
        } else if (copyKnown && (n = CopyKnown(codes, strings, out, to, code, previousCode, firstByte)) != 0) {
        } else if ((n = DecodeChain(codes, strings, stack, to, code, previousCode, firstByte)) == 0) {
            return ExtractBadData;
        }
        firstByte = *to;
        if (!out.Advance(n)) return ExtractWriteFailed;

        if (freeHead < CodeLimit) {
            const int c = freeHead;
            freeHead = -codes.Prefix(c);
            codes.SetPrefix(c, previousCode);
            codes.SetSuffix(c, firstByte);
            // The previous string and this one's first byte: they lie side by side.
            strings.length[c] = static_cast<std::uint16_t>(strings.length[previousCode] + 1);
            strings.known[c] = previousCode < Escape || strings.known[previousCode];
            strings.where[c] = previousStart;
        }
        if (strings.known[code]) strings.where[code] = start;  // the latest copy is the likeliest kept
        previousCode = code;
        previousStart = start;
    }

    if (s.AbortFlag) return ExtractAborted;
    if (!out.Flush()) return ExtractWriteFailed;
    return s.InputExhausted ? ExtractReadFailed : ExtractOk;
}

}  // namespace unzip
