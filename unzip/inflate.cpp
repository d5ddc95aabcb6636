// Inflate: the deflate format of RFC 1951, decoded into the 32 KB output window.
#include <algorithm>
#include <cstring>

#include "unzip/engine.h"
#include "unzip/huffman.h"
#include "unzip/inflate_codes.h"

namespace unzip {

namespace {

// Length symbols 257..287; 286 and 287 build as invalid codes.
constexpr std::uint16_t LengthBase[31] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,  15,
                                          17, 19, 23, 27, 31, 35, 43, 51,  59,  67,  83,
                                          99, 115, 131, 163, 195, 227, 258, 0, 0};
constexpr std::uint16_t LengthExtra[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2,  2,  2, 2,
                                           3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 99, 99};
// Distance symbols 0..31; 30 and 31 build as invalid codes.
constexpr std::uint16_t DistanceBase[32] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,    65,    97,    129, 193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 0,   0};
constexpr std::uint16_t DistanceExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                             7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 99, 99};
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

unsigned TakeBits(unsigned n) {
    FetchBits(n);
    const unsigned value = BitBuffer & LowBitMask[n];
    DropBits(n);
    return value;
}

// Puts one byte into the window, writing the window out when it is full.
bool PutByte(std::uint8_t byte) {
    OutputWindow[WindowFill++] = byte;
    if (WindowFill < WindowSize) return true;
    WindowFill = 0;
    return WriteWindow(WindowSize);
}

int InflateStored() {
    DropBits(BitCount % 8);
    const unsigned length = TakeBits(16);
    FetchBits(16);
    if (length != (~BitBuffer & 0xFFFF)) return ExtractBadData;
    DropBits(16);

    unsigned left = length;
    while (left != 0 && !AbortFlag && !InputExhausted) {
        if (BitCount == 0 && InputPos <= InputLast) {
            // Whole bytes straight from the input buffer; refills happen where the
            // byte-wise reader would make them.
            const unsigned chunk = std::min({left, unsigned(InputLast - InputPos + 1),
                                             unsigned(WindowSize - WindowFill)});
            std::memcpy(OutputWindow + WindowFill, InputBuffer + InputPos, chunk);
            InputPos = static_cast<std::int16_t>(InputPos + chunk);
            left -= chunk;
            WindowFill = static_cast<std::uint16_t>(WindowFill + chunk);
            if (WindowFill == WindowSize) {
                WindowFill = 0;
                if (!WriteWindow(WindowSize)) return ExtractWriteFailed;
            }
            continue;
        }
        --left;
        FetchBits(8);
        if (!PutByte(static_cast<std::uint8_t>(BitBuffer))) return ExtractWriteFailed;
        DropBits(8);
    }
    if (AbortFlag) return ExtractAborted;
    if (InputExhausted) return ExtractReadFailed;
    return ExtractOk;
}

int InflateFixed() {
    std::uint16_t lengths[LiteralSymbols];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    TableOwner literals;
    literals.bits = FixedLiteralLookupBits;
    const int built = BuildHuffTable(lengths, LiteralSymbols, SimpleLiteralSymbols, LengthBase,
                                     LengthExtra, literals.table, literals.bits);
    if (built != 0) return built;

    std::fill(lengths, lengths + FixedDistanceSymbols, 5);
    TableOwner distances;
    distances.bits = FixedDistanceLookupBits;
    if (BuildHuffTable(lengths, FixedDistanceSymbols, 0, DistanceBase, DistanceExtra,
                       distances.table, distances.bits) > 1)
        return ExtractBadData;
    return InflateCodes(literals.table, distances.table, unsigned(literals.bits),
                        unsigned(distances.bits));
}

// Reads the literal/length and distance code lengths of a dynamic block into lengths.
int ReadCodeLengths(std::uint16_t* lengths, unsigned total) {
    const unsigned codeLengthCount = 4 + TakeBits(4);
    std::uint16_t codeLengths[CodeLengthSymbols] = {};
    for (unsigned k = 0; k < codeLengthCount; ++k) codeLengths[CodeLengthOrder[k]] = static_cast<std::uint16_t>(TakeBits(3));

    TableOwner code;
    code.bits = CodeLengthLookupBits;
    if (BuildHuffTable(codeLengths, CodeLengthSymbols, CodeLengthSymbols, nullptr, nullptr,
                       code.table, code.bits) != 0)
        return ExtractBadData;
    if (!code.table) return ExtractBadData;

    unsigned filled = 0;
    std::uint16_t previous = 0;
    while (filled < total) {
        FetchBits(unsigned(code.bits));
        const HuffEntry& entry = code.table[BitBuffer & LowBitMask[code.bits]];
        if (entry.Op == OpInvalid) return ExtractBadData;
        DropBits(entry.Bits);
        const unsigned symbol = entry.Value;
        if (symbol < 16) {
            lengths[filled++] = previous = static_cast<std::uint16_t>(symbol);
            continue;
        }
        unsigned repeat;
        std::uint16_t value = 0;
        if (symbol == 16) {
            repeat = 3 + TakeBits(2);
            if (filled + repeat > total) return ExtractCrcMismatch;
            value = previous;
        } else if (symbol == 17) {
            repeat = 3 + TakeBits(3);
            if (filled + repeat > total) return ExtractCrcMismatch;
            previous = 0;
        } else {
            repeat = 11 + TakeBits(7);
            if (filled + repeat > total) return ExtractBadData;
            previous = 0;
        }
        std::fill(lengths + filled, lengths + filled + repeat, value);
        filled += repeat;
    }
    return ExtractOk;
}

int InflateDynamic() {
    const unsigned literalCount = 257 + TakeBits(5);
    const unsigned distanceCount = 1 + TakeBits(5);
    if (literalCount > MaxLiteralCodes || distanceCount > MaxDistanceCodes) return ExtractCrcMismatch;

    std::uint16_t lengths[MaxLiteralCodes + MaxDistanceCodes] = {};
    if (const int read = ReadCodeLengths(lengths, literalCount + distanceCount); read != 0) return read;

    TableOwner literals;
    literals.bits = LiteralLookupBits;
    if (BuildHuffTable(lengths, literalCount, SimpleLiteralSymbols, LengthBase, LengthExtra,
                       literals.table, literals.bits) != 0)
        return ExtractBadData;
    TableOwner distances;
    distances.bits = DistanceLookupBits;
    if (BuildHuffTable(lengths + literalCount, distanceCount, 0, DistanceBase, DistanceExtra,
                       distances.table, distances.bits) > 1)
        return ExtractBadData;  // an incomplete distance code is allowed
    return InflateCodes(literals.table, distances.table, unsigned(literals.bits),
                        unsigned(distances.bits));
}

int InflateBlock(int& last) {
    last = static_cast<int>(TakeBits(1));
    switch (TakeBits(2)) {
        case BlockStored: return InflateStored();
        case BlockFixed: return InflateFixed();
        case BlockDynamic: return InflateDynamic();
        default: return ExtractBadData;
    }
}

}  // namespace

int Inflate() {
    ResetInput();
    int last = 0;
    do {
        if (const int result = InflateBlock(last); result != 0) return result;
    } while (!last);
    return WriteWindow(WindowFill) ? ExtractOk : ExtractWriteFailed;
}

}  // namespace unzip
