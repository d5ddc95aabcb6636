// Inflate: the deflate format of RFC 1951, decoded into the 32 KB output window.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "unzip/huffman.h"
#include "unzip/inflate_codes.h"
#include "unzip/match_copy.h"
#include "unzip/codecs.h"
#include "unzip/results.h"

namespace unzip {

namespace {

// Order in which a dynamic header lists the code-length code's lengths.
constexpr std::uint8_t CodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr unsigned LiteralSymbols = 288;
constexpr unsigned SimpleLiteralSymbols = 257;  // literals and end of block
constexpr unsigned FixedDistanceSymbols = 30;
constexpr unsigned CodeLengthSymbols = 19;
constexpr std::int32_t FixedLiteralLookupBits = 7;
constexpr std::int32_t FixedDistanceLookupBits = 5;
constexpr std::int32_t CodeLengthLookupBits = 7;
constexpr std::int32_t LiteralLookupBits = 9;
constexpr std::int32_t DistanceLookupBits = 6;
constexpr unsigned MaxLiteralCodes = 288;
constexpr unsigned MaxDistanceCodes = 32;

enum BlockType : unsigned { BlockStored = 0, BlockFixed = 1, BlockDynamic = 2 };

// Frees a decoding table when the block ends, on every path.
class TableOwner {
public:
    TableOwner() = default;
    ~TableOwner() { FreeHuffTable(table); }
    TableOwner(const TableOwner&) = delete;
    TableOwner& operator=(const TableOwner&) = delete;
    HuffEntry* table = nullptr;
    std::int32_t bits = 0;
};

// Distance tables may be incomplete; only a table that could not be built is refused.
bool DistanceTableBuilt(HuffBuildResult built) {
    return built == HuffBuildResult::Complete || built == HuffBuildResult::Incomplete;
}

unsigned TakeBits(CodecState& s, unsigned n) {
    s.FetchBits(n);
    const unsigned value = s.BitBuffer & LowBitMask[n];
    s.DropBits(n);
    return value;
}

// Puts one byte into the window, writing the window out when it is full.
bool PutByte(CodecState& s, std::uint8_t byte) {
    s.OutputWindow[s.WindowFill++] = byte;
    if (s.WindowFill < WindowSize) return true;
    s.WindowFill = 0;
    return WriteFullWindow(s);
}

int StoredBytes(CodecState& s) {
    s.DropBits(s.BitCount % 8);
    const unsigned length = TakeBits(s, 16);
    s.FetchBits(16);
    if (length != (~s.BitBuffer & 0xFFFF)) return ExtractBadData;
    s.DropBits(16);

    unsigned left = length;
    while (left != 0 && !s.AbortFlag && !s.InputExhausted) {
        if (s.BitCount == 0 && s.InputPos <= s.InputLast) {
            // Whole bytes straight from the input buffer; refills happen where the
            // byte-wise reader would make them.
            const unsigned chunk = std::min({left, unsigned(s.InputLast - s.InputPos + 1),
                                             unsigned(WindowSize - s.WindowFill)});
            std::memcpy(s.OutputWindow + s.WindowFill, s.InputBuffer + s.InputPos, chunk);
            s.InputPos = static_cast<std::int16_t>(s.InputPos + chunk);
            left -= chunk;
            s.WindowFill = static_cast<std::uint16_t>(s.WindowFill + chunk);
            if (s.WindowFill == WindowSize) {
                s.WindowFill = 0;
                if (!WriteFullWindow(s)) return ExtractWriteFailed;
            }
            continue;
        }
        --left;
        s.FetchBits(8);
        if (!PutByte(s, static_cast<std::uint8_t>(s.BitBuffer))) return ExtractWriteFailed;
        s.DropBits(8);
    }
    if (s.AbortFlag) return ExtractAborted;
    if (s.InputExhausted) return ExtractReadFailed;
    return ExtractOk;
}

}  // namespace

// The fixed code's decoding tables, the lengths they were built from and the fast loop's
// tables of them.
struct FixedInflateCode {
    std::uint16_t lengths[LiteralSymbols];
    std::uint16_t distanceLengths[FixedDistanceSymbols];
    TableOwner literals;
    TableOwner distances;
    PackedCode packed;

    // Builds them. The fixed lengths always make a complete code, so only running out of
    // memory fails here: the literal builder's code is then the block's result, number for
    // number, and a distance table not built is bad data.
    int Build() {
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        std::fill(distanceLengths, distanceLengths + FixedDistanceSymbols, 5);
        literals.bits = FixedLiteralLookupBits;
        const HuffBuildResult built = BuildHuffTable(lengths, LiteralSymbols, SimpleLiteralSymbols, LengthBase,
                                                     LengthExtra, literals.table, literals.bits);
        if (built != HuffBuildResult::Complete) return static_cast<int>(built);
        distances.bits = FixedDistanceLookupBits;
        if (!DistanceTableBuilt(BuildHuffTable(distanceLengths, FixedDistanceSymbols, 0, DistanceBase, DistanceExtra,
                                               distances.table, distances.bits)))
            return ExtractBadData;
        PackCode(packed, LiteralCode(), DistanceCode());
        return ExtractOk;
    }
    BlockCode LiteralCode() const { return {literals.table, unsigned(literals.bits), lengths, LiteralSymbols}; }
    BlockCode DistanceCode() const {
        return {distances.table, unsigned(distances.bits), distanceLengths, FixedDistanceSymbols};
    }
};

void FixedInflateCodeDeleter::operator()(FixedInflateCode* code) const { delete code; }

namespace {

int InflateFixed(CodecState& s) {
    if (!s.FixedCode) {
        std::unique_ptr<FixedInflateCode, FixedInflateCodeDeleter> code(new (std::nothrow) FixedInflateCode);
        if (!code) return static_cast<int>(HuffBuildResult::OutOfMemory);
        // Not kept unless built: the next fixed block tries again.
        if (const int result = code->Build(); result != ExtractOk) return result;
        s.FixedCode = std::move(code);
    }
    const FixedInflateCode& fixed = *s.FixedCode;
    return InflateCodes(s, fixed.LiteralCode(), fixed.DistanceCode(), &fixed.packed);
}

// Reads the literal/length and distance code lengths of a dynamic block into lengths.
int ReadCodeLengths(CodecState& s, std::uint16_t* lengths, unsigned total) {
    const unsigned codeLengthCount = 4 + TakeBits(s, 4);
    std::uint16_t codeLengths[CodeLengthSymbols] = {};
    for (unsigned k = 0; k < codeLengthCount; ++k)
        codeLengths[CodeLengthOrder[k]] = static_cast<std::uint16_t>(TakeBits(s, 3));

    TableOwner code;
    code.bits = CodeLengthLookupBits;
    if (BuildHuffTable(codeLengths, CodeLengthSymbols, CodeLengthSymbols, nullptr, nullptr, code.table,
                       code.bits) != HuffBuildResult::Complete)
        return ExtractBadData;
    if (!code.table) return ExtractBadData;

    unsigned filled = 0;
    std::uint16_t previous = 0;
    while (filled < total) {
        s.FetchBits(unsigned(code.bits));
        const HuffEntry& entry = code.table[s.BitBuffer & LowBitMask[code.bits]];
        if (entry.Op == OpInvalid) return ExtractBadData;
        s.DropBits(entry.Bits);
        const unsigned symbol = entry.Value;
        if (symbol < 16) {
            lengths[filled++] = previous = static_cast<std::uint16_t>(symbol);
            continue;
        }
        unsigned repeat;
        std::uint16_t value = 0;
        if (symbol == 16) {
            repeat = 3 + TakeBits(s, 2);
            if (filled + repeat > total) return ExtractCrcMismatch;  // malformed header: the CRC code on purpose
            value = previous;
        } else if (symbol == 17) {
            repeat = 3 + TakeBits(s, 3);
            if (filled + repeat > total) return ExtractCrcMismatch;  // malformed header: the CRC code on purpose
            previous = 0;
        } else {
            repeat = 11 + TakeBits(s, 7);
            if (filled + repeat > total) return ExtractBadData;
            previous = 0;
        }
        std::fill(lengths + filled, lengths + filled + repeat, value);
        filled += repeat;
    }
    return ExtractOk;
}

int InflateDynamic(CodecState& s) {
    const unsigned literalCount = 257 + TakeBits(s, 5);
    const unsigned distanceCount = 1 + TakeBits(s, 5);
    // A malformed header; it answers with the CRC-mismatch code on purpose.
    if (literalCount > MaxLiteralCodes || distanceCount > MaxDistanceCodes) return ExtractCrcMismatch;

    std::uint16_t lengths[MaxLiteralCodes + MaxDistanceCodes] = {};
    if (const int read = ReadCodeLengths(s, lengths, literalCount + distanceCount); read != ExtractOk) return read;

    TableOwner literals;
    literals.bits = LiteralLookupBits;
    if (BuildHuffTable(lengths, literalCount, SimpleLiteralSymbols, LengthBase, LengthExtra, literals.table,
                       literals.bits) != HuffBuildResult::Complete)
        return ExtractBadData;
    TableOwner distances;
    distances.bits = DistanceLookupBits;
    if (!DistanceTableBuilt(BuildHuffTable(lengths + literalCount, distanceCount, 0, DistanceBase, DistanceExtra,
                                           distances.table, distances.bits)))
        return ExtractBadData;
    return InflateCodes(s, {literals.table, unsigned(literals.bits), lengths, literalCount},
                        {distances.table, unsigned(distances.bits), lengths + literalCount, distanceCount});
}

// Decodes one block; last receives its final-block bit.
int InflateBlock(CodecState& s, bool& last) {
    last = TakeBits(s, 1) != 0;
    switch (TakeBits(s, 2)) {
        case BlockStored: return StoredBytes(s);
        case BlockFixed: return InflateFixed(s);
        case BlockDynamic: return InflateDynamic(s);
        default: return ExtractBadData;
    }
}

// For the fast loop: the window moved into the linear buffer (LinearBufferSize), behind
// the history of its previous contents. Both start as the window; on leaving, the window
// gets what the byte-wise path would have left in it.
class LinearWindow {
public:
    explicit LinearWindow(CodecState& s) : s_(s), window_(s.OutputWindow) {
        if (!s.FastInflate || !window_) return;
        buffer_ = static_cast<std::uint8_t*>(std::malloc(LinearBufferSize));
        if (!buffer_) return;  // the byte-wise path then does it all
        std::memcpy(buffer_, window_, WindowSize);
        std::memcpy(buffer_ + WindowSize, window_, WindowSize);
        s.WindowHistory = buffer_;
        s.OutputWindow = buffer_ + WindowSize;
    }
    ~LinearWindow() {
        if (!buffer_) return;
        const std::uint8_t* const history = s_.OutputWindow - WindowSize;
        std::memcpy(window_, s_.OutputWindow, s_.WindowFill);
        std::memcpy(window_ + s_.WindowFill, history + s_.WindowFill, WindowSize - s_.WindowFill);
        s_.OutputWindow = window_;
        s_.WindowHistory = nullptr;
        std::free(buffer_);
    }
    LinearWindow(const LinearWindow&) = delete;
    LinearWindow& operator=(const LinearWindow&) = delete;

private:
    static_assert(LinearSlack >= MatchCopyOverrun);
    CodecState& s_;
    std::uint8_t* const window_;
    std::uint8_t* buffer_ = nullptr;
};

}  // namespace

int Inflate(CodecState& s) {
    s.ResetInput();
    LinearWindow linear(s);
    bool last = false;
    do {
        if (const int result = InflateBlock(s, last); result != ExtractOk) return result;
    } while (!last);
    return s.WriteWindow(s.WindowFill) ? ExtractOk : ExtractWriteFailed;
}

}  // namespace unzip
