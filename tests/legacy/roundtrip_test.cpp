// Every legacy decoder against its test encoder, over the table of inputs, through the
// real driver (local header, CRC check, output file).
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "legacy_env.h"
#include "support/legacy/implode_encoder.h"
#include "support/legacy/reduce_encoder.h"
#include "support/legacy/shrink_encoder.h"
#include "unzip/results.h"

namespace legacytest {
namespace {

using testsupport::ImplodeOptions;

// method is the method number written into the entry; flags are the general-purpose flags that the
// decoder reads for it (for implode, ImplodeFlags of the same options that encode uses).
struct Codec {
    std::string name;
    std::uint16_t method;
    std::uint16_t flags;
    std::function<Bytes(const Bytes&)> encode;
};

// Ten codecs: two shrink variants as method 1, reduce factors 1 to 4 as methods 2 to 5, and four
// implode kinds as method 6.
std::vector<Codec> Codecs() {
    std::vector<Codec> codecs;
    codecs.push_back({"Shrink", 1, 0, [](const Bytes& d) { return testsupport::ShrinkEncode(d); }});
    codecs.push_back({"ShrinkEarlyClears", 1, 0, [](const Bytes& d) {
                          testsupport::ShrinkOptions o;
                          o.clearEvery = 700;
                          return testsupport::ShrinkEncode(d, o);
                      }});
    // Factor f is written as method f + 1: factor 1 is method 2 and factor 4 is method 5.
    for (int factor = 1; factor <= 4; ++factor)
        codecs.push_back({"Reduce" + std::to_string(factor), static_cast<std::uint16_t>(factor + 1), 0,
                          [factor](const Bytes& d) { return testsupport::ReduceEncode(d, factor); }});
    // Bit 0 of kind turns on the literal tree and bit 1 the 8K dictionary: kind 3 gives
    // "ImplodeLit8K" and kind 0 gives "ImplodeNoLit4K".
    for (int kind = 0; kind < 4; ++kind) {
        ImplodeOptions o;
        o.literalTree = (kind & 1) != 0;
        o.bigDictionary = (kind & 2) != 0;
        const std::string name = std::string("Implode") + (o.literalTree ? "Lit" : "NoLit") +
                                 (o.bigDictionary ? "8K" : "4K");
        codecs.push_back({name, 6, testsupport::ImplodeFlags(o),
                          [o](const Bytes& d) { return testsupport::ImplodeEncode(d, o); }});
    }
    return codecs;
}

class RoundTrip : public LegacyTest,
                  public ::testing::WithParamInterface<std::tuple<Codec, NamedInput>> {};

TEST_P(RoundTrip, DecodesWhatTheEncoderMade) {
    const auto& [codec, input] = GetParam();
    // Encoding happens inside the test, so a throwing encoder fails only this case.
    const Extracted e = ExtractItem(PackedItem(codec.method, input.data, codec.encode(input.data), codec.flags));
    // ASSERTs stop the case before the bytes are compared when there is no output or its size
    // differs.
    ASSERT_EQ(e.result, unzip::ExtractOk);
    ASSERT_TRUE(e.exists);
    ASSERT_EQ(e.content.size(), input.data.size());
    EXPECT_TRUE(e.content == input.data);
}

// 10 codecs times 9 inputs give 90 cases, named like "Reduce3_LongRuns".
INSTANTIATE_TEST_SUITE_P(
    Legacy, RoundTrip, ::testing::Combine(::testing::ValuesIn(Codecs()), ::testing::ValuesIn(RoundTripInputs())),
    [](const ::testing::TestParamInfo<RoundTrip::ParamType>& info) {
        return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
    });

// Explode's and unreduce's fast loops against their byte-wise paths, on what the encoders
// made and on damaged forms of it: the same result and output, and the same writes, each
// made with as much of the archive read.
struct Damage {
    std::string name;
    // Changes the data the entry claims to hold and its packed bytes.
    std::function<void(Bytes& data, Bytes& packed)> apply;
};

// The encoder's output is used as made, cut to two thirds (300 bytes become 200), xored with 0x5A
// at every 61st byte from one eighth on, or paired with data made 5000 zero bytes longer or half
// as long, so the entry misstates its size.
const Damage Damages[] = {
    {"AsMade", [](Bytes&, Bytes&) {}},
    {"CutShort", [](Bytes&, Bytes& packed) { packed.resize(packed.size() * 2 / 3); }},
    {"BytesFlipped",
     [](Bytes&, Bytes& packed) {
         // A packed size of 1000 flips bytes 125, 186, 247 and so on; an empty packed block is
         // left alone.
         for (std::size_t i = packed.size() / 8; i < packed.size(); i += 61) packed[i] ^= 0x5A;
     }},
    {"SizeOverstated", [](Bytes& data, Bytes&) { data.resize(data.size() + 5000, 0); }},
    {"SizeUnderstated", [](Bytes& data, Bytes&) { data.resize(data.size() / 2); }},
};

class FastAndPlain : public LegacyTest, public ::testing::WithParamInterface<std::tuple<Codec, NamedInput>> {};

TEST_P(FastAndPlain, AgreeOnEveryWrite) {
    const auto& [codec, input] = GetParam();
    const Bytes packed = codec.encode(input.data);
    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.name);
        // Fresh copies for each damage, so every case starts from the undamaged input and encoder
        // output.
        Bytes data = input.data;
        Bytes damaged = packed;
        damage.apply(data, damaged);
        Extracted e[2];
        // The bool fast indexes these pairs: 0 holds the byte-wise run and 1 the fast run.
        std::vector<unzip::WriteRecord> writes[2];
        std::int32_t consumed[2];
        for (const bool fast : {false, true}) {
            // Both switches change together; only the one matching the codec's method is expected
            // to matter.
            decoder_.SetFastExplode(fast);
            decoder_.SetFastUnreduce(fast);
            // The write log is attached just for this extraction and detached before writes can go
            // out of scope; BytesConsumed is read after ExtractItem returns, so it holds that
            // extraction's count.
            decoder_.Output().SetWriteLog(&writes[fast]);
            e[fast] = ExtractItem(PackedItem(codec.method, data, damaged, codec.flags));
            decoder_.Output().SetWriteLog(nullptr);
            consumed[fast] = decoder_.State().BytesConsumed;
        }
        decoder_.SetFastExplode(true);
        decoder_.SetFastUnreduce(true);
        EXPECT_EQ(e[1].result, e[0].result);
        EXPECT_EQ(e[1].exists, e[0].exists);
        EXPECT_TRUE(e[1].content == e[0].content);
        EXPECT_TRUE(writes[1] == writes[0]) << writes[1].size() << " writes against " << writes[0].size();
        EXPECT_EQ(consumed[1], consumed[0]);
        // Damaged entries may fail in any way as long as both paths fail alike; only the undamaged
        // one must succeed.
        if (damage.name == "AsMade") {
            EXPECT_EQ(e[1].result, unzip::ExtractOk);
        }
    }
}

std::vector<Codec> FastCodecs() {
    std::vector<Codec> codecs = Codecs();
    // Keeps methods 2 to 6, the reduce and implode codecs, since only unreduce and explode have
    // fast loops; both shrink codecs go.
    std::erase_if(codecs, [](const Codec& c) { return c.method < 2 || c.method > 6; });
    return codecs;
}

INSTANTIATE_TEST_SUITE_P(
    Legacy, FastAndPlain, ::testing::Combine(::testing::ValuesIn(FastCodecs()), ::testing::ValuesIn(RoundTripInputs())),
    [](const ::testing::TestParamInfo<FastAndPlain::ParamType>& info) {
        return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
    });

const Bytes& Input(const std::string& name) {
    for (const NamedInput& i : RoundTripInputs())
        if (i.name == name) return i.data;
    // A name missing from the table throws, so a renamed input fails the coverage test instead of
    // checking an empty one.
    throw std::out_of_range(name);
}

// The inputs reach the paths that matter: without these the round trips above would
// prove less than they seem to.
TEST(RoundTripCoverage, InputsReachTheFormatsCorners) {
    const Bytes& random = Input("RandomBinary");
    testsupport::ShrinkStats shrink;
    testsupport::ShrinkEncode(random, {}, &shrink);
    EXPECT_TRUE(shrink.tableFilled);  // code 8191 defined, then partial clears
    EXPECT_GT(shrink.partialClears, 0u);
    // Four widenings take the shrink code width from 9 bits to its largest width of 13.
    EXPECT_EQ(shrink.widenings, 4u);
    testsupport::ShrinkStats runs;
    testsupport::ShrinkEncode(Input("LongRuns"), {}, &runs);
    EXPECT_GT(runs.selfReferences, 0u);  // codes read while still free

    for (int factor = 1; factor <= 4; ++factor) {
        testsupport::ReduceStats far, longRuns, intro;
        testsupport::ReduceEncode(Input("FarRepeats"), factor, &far);
        // 256 << factor is 512 for factor 1 and 4096 for factor 4; FarRepeats holds copies from
        // exactly each of these distances back.
        EXPECT_EQ(far.maxDistance, 256u << factor) << factor;  // the factor's farthest distance
        testsupport::ReduceEncode(Input("LongRuns"), factor, &longRuns);
        // Factor 1 gives 127 + 255 + 3 = 385 and factor 4 gives 15 + 255 + 3 = 273; the runs of
        // LongRuns are long enough to reach both.
        EXPECT_EQ(longRuns.maxLength, (255u >> factor) + 255 + 3) << factor;
        testsupport::ReduceEncode(Input("ManyIntroBytes"), factor, &intro);
        EXPECT_GT(intro.escapedIntros, 0u);
    }
    for (int kind = 0; kind < 4; ++kind) {
        ImplodeOptions o;
        o.literalTree = (kind & 1) != 0;
        o.bigDictionary = (kind & 2) != 0;
        testsupport::ImplodeStats far, runs2;
        testsupport::ImplodeEncode(Input("FarRepeats"), o, &far);
        EXPECT_EQ(far.maxDistance, o.bigDictionary ? 8192u : 4096u) << kind;
        testsupport::ImplodeEncode(Input("LongRuns"), o, &runs2);
        // LongRuns must reach the longest match of each kind: 321 with the literal tree and 320
        // without it.
        EXPECT_EQ(runs2.maxLength, o.literalTree ? 321u : 320u) << kind;
        EXPECT_GT(runs2.longMatches, 0u);
        EXPECT_GT(testsupport::ImplodeEncode(Input("Packs200KPlus"), o).size(), 200000u);
    }
}

}  // namespace
}  // namespace legacytest
