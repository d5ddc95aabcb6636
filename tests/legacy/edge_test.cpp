// Hand-made streams for the corners of the legacy formats, and damaged entries: each
// ends with a result code and leaves no output file behind.
#include <random>
#include <string>
#include <vector>

#include <filesystem>

#include "archive/extractall.h"
#include "legacy_env.h"
#include "platform/events.h"
#include "support/bit_writer.h"
#include "support/legacy/implode_encoder.h"
#include "support/legacy/reduce_encoder.h"
#include "support/legacy/shrink_encoder.h"
#include "unzip/results.h"

namespace legacytest {
namespace {

using testsupport::BitWriter;

Bytes NineBitCodes(const std::vector<unsigned>& codes, const std::vector<unsigned>& widths = {}) {
    BitWriter bits;
    for (std::size_t i = 0; i < codes.size(); ++i) bits.Put(codes[i], i < widths.size() ? widths[i] : 9);
    return bits.Finish();
}

Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

// --- Unshrink ---------------------------------------------------------------------------

struct ShrunkCase {
    std::string name;
    Bytes packed;
    Bytes data;  // what the entry claims to hold
    int result;
};

struct Stream {
    Bytes packed;
    Bytes data;
};
Stream LongAgo() {
    std::vector<unsigned> codes = {65, 66};
    Bytes data = Str("AB");
    for (unsigned i = 0; i < 400000; ++i) {
        codes.push_back((i * 7) & 0xFF);
        data.push_back(static_cast<std::uint8_t>(codes.back()));
    }
    codes.push_back(257);
    data.push_back('A');
    data.push_back('B');
    return {NineBitCodes(codes), data};
}

std::vector<ShrunkCase> ShrunkCases() {
    return {
        // The first code is output by its low 8 bits even above 255.
        {"FirstCodeAbove255", NineBitCodes({0x141}), Str("A"), unzip::ExtractOk},
        // A partial clear frees oldcode (257) and the next code defined is 257 itself,
        // with itself as prefix: reading it would loop.
        {"ChainLoopingOntoItself", NineBitCodes({65, 66, 257, 256, 2, 67, 257}), Str("ABABC"), unzip::ExtractBadData},
        {"EscapeWithUnknownValue", NineBitCodes({65, 256, 3, 66}), Str("AB"), unzip::ExtractBadData},
        {"FourWideningsThenData",
         NineBitCodes({65, 256, 1, 256, 1, 256, 1, 256, 1, 66}, {9, 9, 9, 10, 10, 11, 11, 12, 12, 13}),
         Str("AB"), unzip::ExtractOk},
        {"FifthWidening",
         NineBitCodes({65, 256, 1, 256, 1, 256, 1, 256, 1, 256, 1}, {9, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13}),
         Str("A"), unzip::ExtractBadData},
        // A code can be read while it is still free: previous string plus its first byte.
        {"CodeReadWhileFree", NineBitCodes({65, 257, 258}), Str("AAAAAA"), unzip::ExtractOk},
        {"EmptyEntry", {}, {}, unzip::ExtractOk},
        // 257 is defined first and read again only after far more output than is kept
        // to copy strings from: it is found along its chain.
        {"CodeReadLongAfterItsStringWasOutput", LongAgo().packed, LongAgo().data, unzip::ExtractOk},
    };
}

class Shrunk : public LegacyTest, public ::testing::WithParamInterface<ShrunkCase> {};

// Both with strings copied from earlier output and with every string walked along its chain.
TEST_P(Shrunk, DecodesOrRefuses) {
    const ShrunkCase& c = GetParam();
    for (const bool copies : {true, false}) {
        SCOPED_TRACE(copies ? "copies" : "chains");
        decoder_.SetFastUnshrink(copies);
        const Extracted e = ExtractItem(PackedItem(1, c.data, c.packed));
        EXPECT_EQ(e.result, c.result);
        EXPECT_EQ(e.exists, c.result == unzip::ExtractOk);
        if (e.exists) {
            EXPECT_TRUE(e.content == c.data);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Legacy, Shrunk, ::testing::ValuesIn(ShrunkCases()),
                         [](const auto& info) { return info.param.name; });

// A declared size below the real output is found exceeded at the end of the 767-byte
// block that passes it, as when the output was written in such blocks: the output
// written by then shows where.
TEST_F(LegacyTest, ShrunkOutputBeyondTheDeclaredSizeIsFoundAtTheSameByte) {
    std::mt19937 rng(7);
    Bytes data;
    while (data.size() < 6000) {
        const std::string word = std::to_string(rng() % 500) + (rng() % 3 ? " " : "\n");
        data.insert(data.end(), word.begin(), word.end());
    }
    const Bytes packed = testsupport::ShrinkEncode(data);
    for (const std::size_t declared : {0u, 766u, 767u, 1533u, 4000u}) {
        SCOPED_TRACE(declared);
        testsupport::ZipBuilder zip;
        zip.Add(PackedItem(1, Bytes(data.begin(), data.begin() + std::ptrdiff_t(declared)), packed));
        zip.WriteTo(Host("over.zip"));
        std::vector<ziparchive::ZipEntry> list;
        ASSERT_EQ(ziparchive::ListEntries(Win("over.zip"), list), ziparchive::ListResult::Complete);
        EXPECT_EQ(decoder_.ExtractEntry(Win("over.zip").c_str(), Win("out.bin").c_str(), 0,
                                        list.at(0)),
                  (unzip::ExtractOutcome{unzip::ExtractBadData, unzip::FailureReason::OutputOverrun}));
        EXPECT_EQ(decoder_.Output().Written(), std::int64_t(declared / 767 + 1) * 767);
        EXPECT_FALSE(std::filesystem::exists(Host("out.bin")));
    }
}

TEST_F(LegacyTest, ShrunkEntryWithSizesBehindItsDataIsUnsupported) {
    const Bytes data = Str("some text some text");
    testsupport::ZipItem item = PackedItem(1, data, testsupport::ShrinkEncode(data));
    item.dataDescriptor = true;
    EXPECT_EQ(ExtractItem(item).result, unzip::ExtractUnsupported);
}

// --- Explode ----------------------------------------------------------------------------

// Stored tree of count symbols all of one length (a complete code when 2^length = count).
void FlatTree(Bytes& out, unsigned count, unsigned length) {
    out.push_back(static_cast<std::uint8_t>(count / 16 - 1));
    for (unsigned i = 0; i < count / 16; ++i) out.push_back(static_cast<std::uint8_t>(0xF0 | (length - 1)));
}

// Imploded stream without a literal tree, 4 KB: flat 6-bit length and distance trees
// (code of symbol s is s itself, sent inverted and least significant bit first).
class FlatImplode {
public:
    FlatImplode() {
        FlatTree(trees_, 64, 6);
        FlatTree(trees_, 64, 6);
    }
    void Literal(std::uint8_t b) {
        bits_.Put(1, 1);
        bits_.Put(b, 8);
    }
    void Match(unsigned distance, unsigned length) {
        bits_.Put(0, 1);
        bits_.Put((distance - 1) & 63, 6);
        Code((distance - 1) >> 6);
        Code(length - 2);
    }
    Bytes Finish() {
        Bytes out = trees_;
        const Bytes body = bits_.Finish();
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

private:
    void Code(unsigned symbol) {
        unsigned reversed = 0;
        for (unsigned i = 0; i < 6; ++i) reversed |= ((symbol >> i) & 1) << (5 - i);
        bits_.Put(~reversed, 6);
    }
    Bytes trees_;
    BitWriter bits_;
};

TEST_F(LegacyTest, ExplodeReadsBytesBeforeTheEntryAsZeros) {
    FlatImplode s;
    s.Literal('x');
    s.Match(3, 6);  // two bytes from before the entry, then an overlapping copy
    const Bytes expected = {'x', 0, 0, 'x', 0, 0, 'x'};
    const Extracted e = ExtractItem(PackedItem(6, expected, s.Finish()));
    EXPECT_EQ(e.result, unzip::ExtractOk);
    EXPECT_TRUE(e.content == expected);
}

TEST_F(LegacyTest, ExplodeCopiesALastMatchInFullAndTheCrcCheckFails) {
    FlatImplode s;
    s.Literal('x');
    s.Match(1, 6);
    const Extracted e = ExtractItem(PackedItem(6, Str("xxxx"), s.Finish()));
    EXPECT_EQ(e.result, unzip::ExtractCrcMismatch);
    EXPECT_FALSE(e.exists);
}

struct TreeCase {
    std::string name;
    Bytes trees;
};

class BadTrees : public LegacyTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(BadTrees, AreBadData) {
    Bytes packed = GetParam().trees;
    packed.resize(packed.size() + 64, 0);
    const Extracted e = ExtractItem(PackedItem(6, Str("abcdef"), packed));
    EXPECT_EQ(e.result, unzip::ExtractBadData);
    EXPECT_FALSE(e.exists);
}

std::vector<TreeCase> TreeCases() {
    Bytes ok;
    FlatTree(ok, 64, 6);
    Bytes over = ok;  // runs for 65 symbols
    over[0] += 1;
    over.push_back(0x05);
    Bytes under = {3, 0xF5, 0xF5, 0xF5, 0xE5};  // 63 symbols
    Bytes oversubscribed, incomplete;
    FlatTree(oversubscribed, 64, 5);
    FlatTree(incomplete, 64, 7);
    auto pair = [&](const Bytes& first) {
        Bytes t = first;
        t.insert(t.end(), ok.begin(), ok.end());
        return t;
    };
    return {{"RunsFor65Symbols", pair(over)},
            {"RunsFor63Symbols", pair(under)},
            {"OversubscribedLengths", pair(oversubscribed)},
            {"IncompleteLengths", pair(incomplete)},
            {"BadDistanceTree", [&] {
                 Bytes t = ok;
                 t.insert(t.end(), incomplete.begin(), incomplete.end());
                 return t;
             }()}};
}

INSTANTIATE_TEST_SUITE_P(Legacy, BadTrees, ::testing::ValuesIn(TreeCases()),
                         [](const auto& info) { return info.param.name; });

// --- Unreduce ---------------------------------------------------------------------------

TEST_F(LegacyTest, UnreduceReadsBytesBeforeTheEntryAsZeros) {
    BitWriter bits;
    for (int x = 0; x < 256; ++x) bits.Put(0, 6);  // no follower sets: plain bytes
    for (unsigned b : {unsigned('x'), 144u, 3u, 2u}) bits.Put(b, 8);  // factor 4: length 6, distance 3
    const Bytes expected = {'x', 0, 0, 'x', 0, 0, 'x'};
    const Extracted e = ExtractItem(PackedItem(5, expected, bits.Finish()));
    EXPECT_EQ(e.result, unzip::ExtractOk);
    EXPECT_TRUE(e.content == expected);
}

// --- Every method: truncated input, and a cancel key held down ---------------------------

struct MethodCase {
    std::string name;
    std::uint16_t method;
    std::uint16_t flags;
    Bytes (*encode)(const Bytes&);
};

const MethodCase Methods[] = {
    {"Shrink", 1, 0, [](const Bytes& d) { return testsupport::ShrinkEncode(d); }},
    {"Reduce2", 3, 0, [](const Bytes& d) { return testsupport::ReduceEncode(d, 2); }},
    {"ImplodeLit8", 6, 6, [](const Bytes& d) { return testsupport::ImplodeEncode(d); }},
};

Bytes LargeInput() {
    std::mt19937 rng(7);
    Bytes d(120000);
    for (auto& b : d) b = static_cast<std::uint8_t>(rng() % 16);
    return d;
}

class EveryMethod : public LegacyTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(EveryMethod, TruncatedInputIsAReadFailure) {
    const MethodCase& m = GetParam();
    const Bytes data = LargeInput();
    testsupport::ZipItem item = PackedItem(m.method, data, m.encode(data), m.flags);
    testsupport::ZipBuilder zip;
    zip.Add(item);
    Bytes archive = zip.Build();
    archive.resize(zip.HeaderOffsets()[0] + 30 + item.name.size() + 3000);  // the data breaks off
    testsupport::WriteFileBytes(Host("cut.zip"), archive);
    const Extracted e = ExtractAt(Win("cut.zip"), zip.HeaderOffsets()[0]);
    EXPECT_EQ(e.result, unzip::ExtractReadFailed);
    EXPECT_FALSE(e.exists);
}

TEST_P(EveryMethod, HeldCancelKeyAborts) {
    const MethodCase& m = GetParam();
    plat::EventHooks hooks;
    hooks.keyDown = [](int key) { return key == 0x1B; };
    const plat::EventHooks old = plat::SetEventHooks(hooks);
    const Bytes data = LargeInput();
    const Extracted e = ExtractItem(PackedItem(m.method, data, m.encode(data), m.flags), 0x1B);
    plat::SetEventHooks(old);
    EXPECT_EQ(e.result, unzip::ExtractAborted);
    EXPECT_FALSE(e.exists);
}

INSTANTIATE_TEST_SUITE_P(Legacy, EveryMethod, ::testing::ValuesIn(Methods),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace legacytest
