// Inflate through ExtractEntry: zlib's streams round-trip, and hand-made streams for
// the corners of the format and for damaged data.
#include <zlib.h>

#include <functional>
#include <random>

#include "engine_fixture.h"
#include "support/bit_writer.h"
#include "support/little_endian_writer.h"
#include "test_data.h"

namespace unzip_test {
namespace {

using testsupport::BitWriter;
using testsupport::RawDeflate;
using namespace unzip;

// --- Round trips of zlib's streams ---------------------------------------------------

struct RoundTrip {
    // Runs deflate streams through the engine's entry extraction: ExtractDeflated, from the
    // EngineTest fixture, takes packed bytes and the expected content and answers a result code,
    // and Output() gives what was written. zlib makes streams at every level and strategy, with
    // sizes around the 32 KiB window. BitWriter builds stored, fixed and dynamic blocks bit by bit
    // after RFC 1951, to reach corners zlib does not emit. Damaged and random inputs must end with
    // an error. Several tests run the fast inflate loop and the byte-wise reader on the same
    // stream and require equal results.
    Content content;
    std::size_t size;
    int level;
    int strategy;
};

std::string Name(const RoundTrip& c) {
    // Indexed by the Content value as an int, so this order must match Text, Binary, Runs.
    static const char* const kinds[] = {"text", "binary", "runs"};
    return std::string(kinds[int(c.content)]) + " size " + std::to_string(c.size) + " level " +
           std::to_string(c.level) + " strategy " + std::to_string(c.strategy);
}

std::vector<RoundTrip> RoundTrips() {
    std::vector<RoundTrip> cases;
    for (Content content : {Content::Text, Content::Binary, Content::Runs}) {
        // Sizes sit on either side of 32768, the deflate window size, to cover output that just
        // fills, just overruns and far overruns one window.
        for (std::size_t size : {0, 1, 32767, 32768, 32769, 65536, 150000}) {
            // Levels 0 to 9 use the default strategy, with level 0 giving stored blocks; each
            // other strategy runs at level 6, for 3 contents x 7 sizes x 14 = 294 cases.
            for (int level = 0; level <= 9; ++level) cases.push_back({content, size, level, Z_DEFAULT_STRATEGY});
            for (int strategy : {Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED})
                cases.push_back({content, size, 6, strategy});
        }
    }
    return cases;
}

using InflateTest = EngineTest;

TEST_F(InflateTest, ZlibStreamsRoundTrip) {
    int index = 0;
    for (const RoundTrip& c : RoundTrips()) {
        SCOPED_TRACE(Name(c));
        // The seed follows the size, so cases of different sizes get different data.
        const Bytes data = MakeContent(c.content, c.size, static_cast<std::uint32_t>(c.size + 7));
        // Every third case also reads its CRC-32 from a data descriptor.
        ASSERT_EQ(ExtractDeflated(RawDeflate(data, c.level, c.strategy), data, index++ % 3 == 0), ExtractOk);
        ASSERT_EQ(Output(), data);
    }
}

// Deflates data in pieces of `piece` bytes, starting with the given strategy; before each
// piece k, `step(zs, k)` may change the parameters and answers the flush that ends it (the
// last piece always finishes the stream).
Bytes DeflateInPieces(const Bytes& data, std::size_t piece, int level, int strategy,
                      const std::function<int(z_stream&, std::size_t)>& step) {
    z_stream zs{};
    // Window bits of -15 ask zlib for raw deflate with a 32 KiB window, with no zlib header or
    // trailer; a failed init answers an empty buffer.
    if (deflateInit2(&zs, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) return {};
    // All output goes into this one buffer: next_out is never refilled, and total_out sets the
    // final size.
    Bytes packed(2 * data.size() + 1024);
    zs.next_out = packed.data();
    zs.avail_out = static_cast<uInt>(packed.size());
    for (std::size_t at = 0, k = 0; at < data.size(); at += piece, ++k) {
        const int flush = step(zs, k);
        zs.next_in = const_cast<Bytef*>(data.data() + at);
        zs.avail_in = static_cast<uInt>(std::min(piece, data.size() - at));
        // The piece that reaches the end of the data gets Z_FINISH, whatever step answered.
        deflate(&zs, at + piece >= data.size() ? Z_FINISH : flush);
    }
    packed.resize(zs.total_out);
    deflateEnd(&zs);
    return packed;
}

TEST_F(InflateTest, ManyBlocksWithFlushesRoundTrip) {
    // Sync and full flushes put empty stored blocks and byte-aligned block starts mid-stream.
    const Bytes data = MakeContent(Content::Text, 200000, 3);
    // 200000 bytes in 7001-byte pieces give 29 pieces; even k ends with a full flush, odd k with a
    // sync flush.
    const Bytes packed = DeflateInPieces(data, 7001, 5, Z_DEFAULT_STRATEGY,
                                         [](z_stream&, std::size_t k) { return k % 2 ? Z_SYNC_FLUSH : Z_FULL_FLUSH; });
    for (bool descriptor : {false, true}) {
        ASSERT_EQ(ExtractDeflated(packed, data, descriptor), ExtractOk);
        EXPECT_EQ(Output(), data);
    }
}

TEST_F(InflateTest, FixedBlocksBetweenDynamicOnesRoundTrip) {
    // The fixed code's tables are built once and kept: dynamic blocks between fixed ones,
    // and entries after the first, must find them as they were. Changing the strategy ends
    // the block; a partial flush adds an empty fixed one.
    const Bytes data = MakeContent(Content::Text, 100000, 5);
    const Bytes packed = DeflateInPieces(data, 3001, 6, Z_FIXED, [](z_stream& zs, std::size_t k) {
        // Even pieces are deflated with Z_FIXED and odd ones with the default strategy, so fixed
        // and dynamic blocks alternate through the stream.
        deflateParams(&zs, 6, k % 2 ? Z_DEFAULT_STRATEGY : Z_FIXED);
        return Z_PARTIAL_FLUSH;
    });
    // Three extractions in a row on the same decoder_: fast, byte-wise, then fast again.
    for (bool fast : {true, false, true}) {
        decoder_.SetFastInflate(fast);
        ASSERT_EQ(ExtractDeflated(packed, data), ExtractOk);
        EXPECT_EQ(Output(), data) << (fast ? "fast" : "byte-wise");
    }
    decoder_.SetFastInflate(true);
}

TEST_F(InflateTest, FastLoopRefillsWhereTheByteWiseReaderDoes) {
    // Message pumps happen at refills; record the output position at each one.
    std::vector<std::pair<std::int32_t, std::uint16_t>> trace;
    // Each pump records bytes consumed and window fill, so the two traces match only if both paths
    // pump at the same points in the input.
    plat::SetEventHooks({[&] { trace.emplace_back(decoder_.State().BytesConsumed, decoder_.State().WindowFill); }, nullptr, nullptr});
    for (Content content : {Content::Text, Content::Binary, Content::Runs}) {
        const Bytes data = MakeContent(content, content == Content::Runs ? 2000000 : 120000, 4);
        for (int level : {1, 6, 9}) {
            const Bytes packed = RawDeflate(data, level);
            std::vector<std::pair<std::int32_t, std::uint16_t>> traces[2];
            for (bool fast : {false, true}) {
                decoder_.SetFastInflate(fast);
                trace.clear();
                ASSERT_EQ(ExtractDeflated(packed, data, true), ExtractOk);
                // traces is indexed by the bool: 0 for the byte-wise reader, 1 for the fast loop.
                traces[fast].assign(trace.begin() + 1, trace.end());  // the first pump precedes inflate
            }
            decoder_.SetFastInflate(true);
            EXPECT_EQ(traces[0], traces[1]) << "level " << level;
        }
    }
}

// --- Hand-made streams ------------------------------------------------------------------

// Canonical codes (RFC 1951, 3.2.2) of a set of code lengths.
struct Code {
    std::vector<std::uint16_t> lengths;
    std::vector<std::uint32_t> codes;
    // Counts the lengths, derives the first code of each length, then numbers the symbols in
    // order; codes stay most significant bit first, the form BitWriter::Code takes them in, as the
    // fixed codes below also show.
    explicit Code(std::vector<std::uint16_t> l) : lengths(std::move(l)), codes(lengths.size()) {
        unsigned count[17] = {}, next[17] = {};
        for (auto len : lengths) if (len) ++count[len];
        unsigned code = 0;
        for (int bits = 1; bits <= 16; ++bits) next[bits] = code = (code + count[bits - 1]) << 1;
        for (std::size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s]) codes[s] = next[lengths[s]]++;
    }
    void Put(BitWriter& w, unsigned symbol) const { w.Code(codes[symbol], lengths[symbol]); }
};

// Fixed-code symbols (RFC 1951, 3.2.6).
BitWriter& FixedLiteral(BitWriter& w, unsigned symbol) {
    // Example: 'A' (65) becomes 0x30 + 65 = 0x71 in 8 bits, and end of block (256) is 0000000 in 7
    // bits.
    if (symbol < 144) return w.Code(0x30 + symbol, 8);
    if (symbol < 256) return w.Code(0x190 + symbol - 144, 9);
    if (symbol < 280) return w.Code(symbol - 256, 7);
    return w.Code(0xC0 + symbol - 280, 8);
}
BitWriter& FixedDistance(BitWriter& w, unsigned symbol) { return w.Code(symbol, 5); }

// The order in which a dynamic header lists the 19 code-length code lengths, 3 bits each (RFC
// 1951, 3.2.7).
constexpr std::uint8_t CodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Code-length code: 0..15 and the repeats 16, 17, 18. Lengths 3..15 take 4 bits,
// 0, 1, 2 and 16, 17, 18 take 5 (a complete code).
Code CodeLengthCode() {
    std::vector<std::uint16_t> l(19, 4);
    // 13 codes of 4 bits and 6 of 5 bits use 13/16 + 6/32 = 1 of the code space.
    for (int s : {0, 1, 2, 16, 17, 18}) l[s] = 5;
    return Code(l);
}

// Header of a final dynamic block that lists every length explicitly.
void DynamicHeader(BitWriter& w, const std::vector<std::uint16_t>& lit, const std::vector<std::uint16_t>& dist) {
    const Code cl = CodeLengthCode();
    // BFINAL 1 and BTYPE 2, then HLIT, HDIST and HCLEN; HCLEN 15 means all 19 code-length lengths
    // follow. lit must hold 257 to 288 lengths and dist 1 to 32, or the counts do not fit their 5
    // bits.
    w.Put(1, 1).Put(2, 2).Put(unsigned(lit.size() - 257), 5).Put(unsigned(dist.size() - 1), 5).Put(15, 4);
    for (int k = 0; k < 19; ++k) w.Put(cl.lengths[CodeLengthOrder[k]], 3);
    // Each length goes out as its own code-length symbol; no repeat symbols are used.
    for (auto l : lit) cl.Put(w, l);
    for (auto l : dist) cl.Put(w, l);
}

// 288 literal/length codes (224 of 8 bits, 64 of 9) and 32 distance codes of 5 bits.
std::vector<std::uint16_t> FullLiteralLengths() {
    // 224/256 + 64/512 = 1, so the code is complete, yet it gives codes to symbols 286 and 287,
    // which carry no meaning in the format.
    std::vector<std::uint16_t> l(288, 8);
    for (int s = 224; s < 288; ++s) l[s] = 9;
    return l;
}

Bytes StoredFinal(const Bytes& content, std::uint16_t complement_xor = 0) {
    BitWriter w;
    w.Put(1, 1).Put(0, 2).AlignToByte();
    const auto len = static_cast<std::uint16_t>(content.size());
    // NLEN is the complement of LEN; complement_xor flips bits in it to make the pair disagree,
    // e.g. LEN 3 with 0x0100 gives NLEN 0xFEFC instead of 0xFFFC.
    w.Put(len, 16).Put(static_cast<std::uint16_t>(~len ^ complement_xor), 16);
    for (auto b : content) w.Put(b, 8);
    return w.Finish();
}

TEST_F(InflateTest, StoredBlocks) {
    EXPECT_EQ(ExtractDeflated(StoredFinal({}), {}), ExtractOk);
    EXPECT_TRUE(Output().empty());
    EXPECT_EQ(ExtractDeflated(StoredFinal({1, 2, 3}), {1, 2, 3}), ExtractOk);
    // LEN and NLEN disagree, so the stream is rejected before the content counts.
    EXPECT_EQ(ExtractDeflated(StoredFinal({1, 2, 3}, 0x0100), {1, 2, 3}), ExtractBadData);
    EXPECT_FALSE(HostExists("out.bin"));
}

TEST_F(InflateTest, StoredBlockStartingMidByteSkipsTheRestOfIt) {
    BitWriter w;
    w.Put(0, 1).Put(1, 2);
    FixedLiteral(w, 'A');
    FixedLiteral(w, 256);  // 3 + 8 + 7 bits
    // The first block ends at bit 18; the stored header takes 3 more bits, and the other 3 bits of
    // that byte are skipped. NLEN 0xFFFD is ~2.
    w.Put(1, 1).Put(0, 2).AlignToByte().Put(2, 16).Put(0xFFFD, 16).Put('B', 8).Put('C', 8);
    EXPECT_EQ(ExtractDeflated(w.Finish(), testsupport::ToBytes("ABC")), ExtractOk);
    EXPECT_EQ(Output(), testsupport::ToBytes("ABC"));
}

TEST_F(InflateTest, BlockTypeThreeIsBadData) {
    // BTYPE 3 is reserved in RFC 1951.
    EXPECT_EQ(ExtractDeflated(BitWriter().Put(1, 1).Put(3, 2).Finish(), {}), ExtractBadData);
}

TEST_F(InflateTest, FixedBlockMatchesReachBeforeTheStartAsZeros) {
    BitWriter w;
    w.Put(1, 1).Put(1, 2);
    FixedLiteral(w, 'x');
    FixedLiteral(w, 259);
    FixedDistance(w, 2);  // length 5, distance 3
    FixedLiteral(w, 256);
    // Only 'x' precedes the match, so the first two copied bytes come from before the start and
    // read as zeros; the copy then repeats x, 0, 0.
    const Bytes expected = {'x', 0, 0, 'x', 0, 0};
    EXPECT_EQ(ExtractDeflated(w.Finish(), expected), ExtractOk);
    EXPECT_EQ(Output(), expected);
}

TEST_F(InflateTest, DistanceOneRepeatsTheLastByte) {
    BitWriter w;
    w.Put(1, 1).Put(1, 2);
    FixedLiteral(w, 'a');
    FixedLiteral(w, 285);
    FixedDistance(w, 0);  // length 258, distance 1
    FixedLiteral(w, 256);
    EXPECT_EQ(ExtractDeflated(w.Finish(), Bytes(259, 'a')), ExtractOk);
    EXPECT_EQ(Output(), Bytes(259, 'a'));
}

TEST_F(InflateTest, MatchesCrossTheWindowEnd) {
    // 32760 literals through stored blocks, then matches that run across position 32768
    // and reach back across it.
    Bytes prefix = MakeContent(Content::Binary, 32760, 9);
    BitWriter w;
    // A non-final stored block (BFINAL 0, BTYPE 0) carries the 32760-byte prefix, so the fixed
    // block's matches start just short of 32768.
    w.Put(0, 1).Put(0, 2).AlignToByte().Put(32760, 16).Put(static_cast<std::uint16_t>(~32760), 16);
    for (auto b : prefix) w.Put(b, 8);
    w.Put(1, 1).Put(1, 2);
    for (int k = 0; k < 2; ++k) {  // length 227, distance 24577; the second source wraps to the end
        FixedLiteral(w, 284).Put(0, 5);
        FixedDistance(w, 29).Put(0, 13);
    }
    FixedLiteral(w, 285);
    FixedDistance(w, 0);  // length 258, distance 1
    FixedLiteral(w, 256);
    Bytes expected = prefix;
    // The expected bytes are built by the same copy rule, one byte at a time, so overlapping and
    // wrapping copies need no special case.
    for (int k = 0; k < 2 * 227; ++k) expected.push_back(expected[expected.size() - 24577]);
    for (int k = 0; k < 258; ++k) expected.push_back(expected.back());
    EXPECT_EQ(ExtractDeflated(w.Finish(), expected), ExtractOk);
    EXPECT_EQ(Output(), expected);
}

// Length and distance symbols with their extra bits (RFC 1951, 3.2.5), fixed codes.
void FixedMatch(BitWriter& w, unsigned length, unsigned distance) {
    static constexpr std::uint16_t lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr std::uint16_t distanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                       33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                       1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    // Searches down for the largest base not above the value, so lengths must be 3 to 258 and
    // distances 1 to 32768. Example: distance 100 picks symbol 13 (base 97), with 13/2 - 1 = 5
    // extra bits holding 3.
    unsigned l = 28;
    while (lengthBase[l] > length) --l;
    // Length 258 has its own symbol 285 with no extra bits; length 257 falls to symbol 284 with
    // extra value 30 in 5 bits.
    FixedLiteral(w, 257 + l).Put(length - lengthBase[l], lengthExtra[l]);
    unsigned d = 29;
    while (distanceBase[d] > distance) --d;
    FixedDistance(w, d).Put(distance - distanceBase[d], d < 4 ? 0 : d / 2 - 1);
}

TEST_F(InflateTest, MatchesOfEveryKindAgreeWithTheByteWiseReader) {
    // Random literals and matches over many window writes: short distances (repeated
    // patterns), far ones (into the window's previous contents, or before the start),
    // and stored blocks in between. Both paths must give the same output.
    struct MixCase {
        const char* name;
        unsigned seed;
        unsigned storedEvery;  // every n-th block is stored; 0: none
        unsigned farDistance;  // matches reach up to this far back
    };
    const MixCase cases[] = {{"short distances", 1, 0, 24},
                             {"far distances", 2, 0, 32768},
                             {"stored blocks between", 3, 3, 32768}};
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(c.seed);
        BitWriter w;
        Bytes expected;
        for (unsigned block = 0; block < 24; ++block) {
            // With storedEvery 3, blocks 2, 5, 8 and so on are stored.
            if (c.storedEvery && block % c.storedEvery == c.storedEvery - 1) {
                const unsigned n = 1 + rng() % 6000;
                // The NLEN is masked to 16 bits because n is an unsigned int.
                w.Put(0, 1).Put(0, 2).AlignToByte().Put(n, 16).Put(~n & 0xFFFF, 16);
                for (unsigned k = 0; k < n; ++k) {
                    expected.push_back(static_cast<std::uint8_t>(rng()));
                    w.Put(expected.back(), 8);
                }
                continue;
            }
            // Every block in the loop is non-final; the empty final fixed block after the loop
            // ends the stream.
            w.Put(0, 1).Put(1, 2);
            for (unsigned symbol = 0; symbol < 1500; ++symbol) {
                if (rng() % 2) {
                    expected.push_back(static_cast<std::uint8_t>('a' + rng() % 8));
                    FixedLiteral(w, expected.back());
                    continue;
                }
                const unsigned length = rng() % 4 ? 3 + rng() % 20 : 3 + rng() % 256;
                // Two thirds of matches reach back at most 24 bytes, the rest up to farDistance,
                // which in the first case is also 24.
                const unsigned distance = 1 + (rng() % 3 ? rng() % 24 : rng() % c.farDistance);
                FixedMatch(w, length, distance);
                for (unsigned k = 0; k < length; ++k)
                    expected.push_back(distance > expected.size() ? 0 : expected[expected.size() - distance]);
            }
            FixedLiteral(w, 256);
        }
        w.Put(1, 1).Put(1, 2);
        FixedLiteral(w, 256);
        const Bytes packed = w.Finish();
        for (bool fast : {false, true}) {
            decoder_.SetFastInflate(fast);
            EXPECT_EQ(ExtractDeflated(packed, expected), ExtractOk) << "fast " << fast;
            EXPECT_EQ(Output(), expected) << "fast " << fast;
        }
        decoder_.SetFastInflate(true);
    }
}

struct DynamicCase {
    const char* name;
    unsigned lastLiteral;   // a literal/length symbol decoded before end of block
    unsigned distance;      // distance symbol after it when it is a length
    int expected;
};

TEST_F(InflateTest, FullDynamicAlphabetsDecodeUntilAnInvalidSymbolOccurs) {
    // In the valid case, 'q' plus a length-3 match at distance symbol 0 (distance 1) gives qqqq.
    const DynamicCase cases[] = {
        {"valid", 257, 0, ExtractOk},
        {"length 286", 286, 0, ExtractBadData},
        {"length 287", 287, 0, ExtractBadData},
        {"distance 30", 257, 30, ExtractBadData},
        {"distance 31", 257, 31, ExtractBadData},
    };
    const Code lit(FullLiteralLengths());
    const Code dist(std::vector<std::uint16_t>(32, 5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitWriter w;
        DynamicHeader(w, lit.lengths, dist.lengths);
        lit.Put(w, 'q');
        lit.Put(w, c.lastLiteral);
        // Symbols 286 and 287 are not lengths, but a distance code still follows, so every case
        // has the same shape.
        if (c.lastLiteral < 286) dist.Put(w, c.distance);  // length 3, no extra bits
        else dist.Put(w, 0);
        lit.Put(w, 256);
        EXPECT_EQ(ExtractDeflated(w.Finish(), testsupport::ToBytes("qqqq")), c.expected);
    }
}

TEST_F(InflateTest, IncompleteDistanceCodeIsAcceptedIncompleteLiteralCodeIsNot) {
    std::vector<std::uint16_t> distLengths = {1, 2};  // code 11 unused
    {
        BitWriter w;
        const Code lit(FullLiteralLengths());
        const Code dist(distLengths);
        DynamicHeader(w, lit.lengths, distLengths);
        lit.Put(w, 'z');
        lit.Put(w, 257);
        dist.Put(w, 0);
        lit.Put(w, 256);
        EXPECT_EQ(ExtractDeflated(w.Finish(), testsupport::ToBytes("zzzz")), ExtractOk);
        EXPECT_EQ(Output(), testsupport::ToBytes("zzzz"));
    }
    {
        std::vector<std::uint16_t> litLengths = FullLiteralLengths();
        litLengths[5] = 0;  // one 8-bit code missing
        BitWriter w;
        DynamicHeader(w, litLengths, distLengths);
        // Padding bits, so input remains after the header.
        w.Put(0, 32);
        EXPECT_EQ(ExtractDeflated(w.Finish(), {}), ExtractBadData);
    }
}

TEST_F(InflateTest, CodeLengthRepeats) {
    const Code cl = CodeLengthCode();
    auto header = [&](BitWriter& w, unsigned nl, unsigned nd) {
        // 257 literal/length lengths and 1 distance length, 258 in all, sent as code-length
        // symbols.
        w.Put(1, 1).Put(2, 2).Put(nl - 257, 5).Put(nd - 1, 5).Put(15, 4);
        for (int k = 0; k < 19; ++k) w.Put(cl.lengths[CodeLengthOrder[k]], 3);
    };
    {
        // 16 first repeats length 0: symbols 0..5 unused, 'A' (65) ... all through repeats.
        BitWriter w;
        header(w, 257, 1);
        // Symbol 16 repeats 3 + its 2 extra bits times, 17 repeats 3 + 3 extra bits times and 18
        // repeats 11 + 7 extra bits times: here 3 + 3 = 6, 11 + 127 = 138 and 11 + 101 = 112, 256
        // lengths before symbol 256's.
        cl.Put(w, 16);
        w.Put(3, 2);  // six zeros: symbols 0..5
        cl.Put(w, 18);
        w.Put(127, 7);  // 138 zeros: 6..143
        cl.Put(w, 18);
        w.Put(101, 7);  // 112 zeros: 144..255
        cl.Put(w, 1);    // 256: 1 bit
        cl.Put(w, 1);    // distance 0: 1 bit
        // Literal/length code {256: 1 bit} alone: complete. End of block is code 0.
        w.Put(0, 1);
        EXPECT_EQ(ExtractDeflated(w.Finish(), {}), ExtractOk);
    }
    struct RepeatCase {
        unsigned symbol, extraBits, extra;
        int expected;
    } overruns[] = {{16, 2, 3, 1}, {17, 3, 7, 1}, {18, 7, 127, 4}};
    for (const auto& c : overruns) {
        SCOPED_TRACE(c.symbol);
        BitWriter w;
        header(w, 257, 1);
        // Only 3 lengths remain, and each repeat below asks for more: 3 + 3 = 6 for 16, 3 + 7 = 10
        // for 17, 11 + 127 = 138 for 18.
        for (int k = 0; k < 255; ++k) cl.Put(w, 8);  // 255 of 258 lengths given
        cl.Put(w, c.symbol);
        w.Put(c.extra, c.extraBits);
        // Trailing zero bits, so the input does not end right at the repeat.
        w.Put(0, 32);
        EXPECT_EQ(ExtractDeflated(w.Finish(), {}), c.expected);
    }
}

// --- Damaged data -----------------------------------------------------------------------

TEST_F(InflateTest, TruncatedAndCorruptedStreamsEndWithAnError) {
    const Bytes data = MakeContent(Content::Text, 40000, 5);
    const Bytes packed = RawDeflate(data, 9);
    std::mt19937 rng(11);
    for (int round = 0; round < 120; ++round) {
        Bytes damaged = packed;
        if (round % 2) {
            // Odd rounds cut the stream at a random length, possibly to nothing; even rounds flip
            // three random bits.
            damaged.resize(rng() % packed.size());
        } else {
            for (int k = 0; k < 3; ++k) damaged[rng() % damaged.size()] ^= static_cast<std::uint8_t>(1 << (rng() % 8));
        }
        const int result = ExtractDeflated(damaged, data);
        // A flip can leave a stream that decodes to other bytes, which only the CRC catches, while
        // a cut stream can run out of input.
        EXPECT_TRUE(result == ExtractCrcMismatch || result == ExtractReadFailed || result == ExtractBadData)
            << "round " << round << " result " << result;
        EXPECT_FALSE(HostExists("out.bin"));
    }
}

TEST_F(InflateTest, RandomBytesEndWithAnError) {
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        Bytes noise(1 + rng() % 3000);
        for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
        // Mostly dynamic blocks: those get furthest before failing.
        noise[0] = static_cast<std::uint8_t>((noise[0] & ~6) | (round % 4 ? 4 : 2));
        const int result = ExtractDeflated(noise, testsupport::ToBytes("never"));
        EXPECT_TRUE(result == ExtractCrcMismatch || result == ExtractReadFailed || result == ExtractBadData)
            << "round " << round << " result " << result;
    }
}

TEST_F(InflateTest, StreamRunningIntoEndOfFileIsReadFailure) {
    // No central directory behind the data: the reader runs dry.
    const Bytes packed = RawDeflate(MakeContent(Content::Text, 5000), 6);
    using testsupport::PutLe16;
    using testsupport::PutLe32;
    Bytes archive;
    // Local file header signature; the compressed size below covers the whole stream, but only
    // half of it is written and nothing follows.
    PutLe32(archive, 0x04034B50);
    PutLe16(archive, 20);  // version
    PutLe16(archive, 0);   // flags
    PutLe16(archive, 8);   // method
    PutLe32(archive, 0);   // time
    PutLe32(archive, 0);   // CRC-32
    PutLe32(archive, static_cast<std::uint32_t>(packed.size()));
    PutLe32(archive, 0);  // size
    PutLe32(archive, 0);  // name and extra lengths
    archive.insert(archive.end(), packed.begin(), packed.begin() + packed.size() / 2);
    WriteRaw("a.zip", archive);
    EXPECT_EQ(Extract(0), ExtractReadFailed);
    EXPECT_FALSE(HostExists("out.bin"));
}

TEST_F(InflateTest, AbortDuringLongEntry) {
    const Bytes data = MakeContent(Content::Binary, 300000, 2);
    const Bytes packed = RawDeflate(data, 6);
    testsupport::ZipItem item;
    item.name = "x";
    item.method = 8;
    item.data = data;
    testsupport::ZipBuilder zip;
    zip.Add(item);
    // WriteArchive answers the offset of each entry; the first and only one is extracted.
    const auto offset = static_cast<std::int32_t>(WriteArchive(zip)[0]);

    int messages = 0;
    plat::SetEventHooks({nullptr, nullptr, [&](std::uint16_t, std::int16_t, std::int16_t* value) {
                             // The fifth message gets the reply 0xFFFF, which is -1 as a 16-bit
                             // value, and the entry is cancelled.
                             if (++messages == 5) *value = static_cast<std::int16_t>(0xFFFF);
                         }});
    EXPECT_EQ(Extract(offset, "out.bin", 0, 3, 1), ExtractAborted);
    EXPECT_FALSE(HostExists("out.bin"));

    // The key counts as held only after 20000 bytes have been consumed, so the abort lands
    // mid-entry.
    plat::SetEventHooks({nullptr, [&](int key) { return key == 0x1B && decoder_.State().BytesConsumed > 20000; }, nullptr});
    EXPECT_EQ(Extract(offset, "out.bin", 0, 0, 0x1B), ExtractAborted);
    // The hook answers false for any key but 0x1B, so this extraction runs to the end.
    EXPECT_EQ(Extract(offset, "out.bin", 0, 0, 0x20), ExtractOk);  // another key is not cancel
}

}  // namespace
}  // namespace unzip_test
