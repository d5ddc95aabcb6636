// Every method fed its compressed bytes directly, with no archive or file around it: the
// output, the blocks the sink is given, and the three ways a run is stopped.
#include "codec_fixture.h"
#include "support/legacy/implode_encoder.h"
#include "support/legacy/reduce_encoder.h"
#include "support/legacy/shrink_encoder.h"
#include "unzip/results.h"

namespace unzip_test {
namespace {

using namespace unzip;

// Makes deterministic test data from a fixed-seed linear congruential generator. When the top four
// bits of the state are 0, 1 or 2 (about 3 bytes in 16), the byte comes from state bits 20 to 27.
// Otherwise it comes from a 14-character text repeated by position, so the data both repeats and
// varies.
Bytes Sample(std::size_t size) {
    Bytes data(size);
    std::uint32_t x = 99;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1103515245 + 12345;
        data[i] = (x >> 28) < 3 ? static_cast<std::uint8_t>(x >> 20) : static_cast<std::uint8_t>("<p>kodrix</p>\n"[i % 14]);
    }
    return data;
}

// One encoding of the sample: the method number passed to the decoder, its packed bytes, and the
// flags, which only the imploded variants set.
struct Packed {
    const char* name;
    int method;
    Bytes bytes;
    std::uint16_t flags = 0;
};

// Lists eleven encodings of the same data: stored, shrunk, deflated, reduced at factors 1 to 4 as
// methods 2 to 5, and imploded with each of the four combinations of literalTree and big, whose
// flags come from ImplodeFlags.
std::vector<Packed> EveryMethod(const Bytes& data) {
    std::vector<Packed> all = {
        {"stored", 0, data},
        {"shrunk", 1, testsupport::ShrinkEncode(data)},
        {"deflated", 8, testsupport::RawDeflate(data)},
    };
    for (int factor = 1; factor <= 4; ++factor)
        all.push_back({"reduced", 1 + factor, testsupport::ReduceEncode(data, factor)});
    for (const bool literalTree : {false, true})
        for (const bool big : {false, true}) {
            const testsupport::ImplodeOptions options{literalTree, big};
            all.push_back({"imploded", 6, testsupport::ImplodeEncode(data, options), testsupport::ImplodeFlags(options)});
        }
    return all;
}

TEST(Codecs, EveryMethodDecodesBytesIntoTheSinkAndTellsTheListener) {
    const Bytes data = Sample(100000);
    for (const Packed& p : EveryMethod(data)) {
        SCOPED_TRACE(testing::Message() << p.name << " " << p.method << " flags " << p.flags);
        CodecRun run;
        ASSERT_EQ(run.Decode(p.method, p.bytes, std::int32_t(data.size()), p.flags), ExtractOk);
        EXPECT_EQ(run.sink.bytes, data);
        // Every block the sink was given except the last must hold data; the last may be empty.
        for (std::size_t i = 0; i + 1 < run.sink.sizes.size(); ++i) EXPECT_GT(run.sink.sizes[i], 0) << i;
        EXPECT_FALSE(run.listener.seen.empty());
        // The listener's total is expected to be the packed size, not the unpacked size that
        // Decode is given.
        EXPECT_EQ(run.listener.total, std::int32_t(p.bytes.size()));
    }
}

TEST(Codecs, StoredDataGoesInWholeWindowsWithTheListenerAfterEach) {
    const Bytes data = Sample(70000);
    CodecRun run;
    ASSERT_EQ(run.Decode(0, data, std::int32_t(data.size())), ExtractOk);
    // 70000 bytes fill two 32768-byte windows and leave 70000 - 65536 = 4464 for the last; the
    // listener's positions follow each write.
    EXPECT_EQ(run.sink.sizes, (std::vector<std::uint16_t>{32768, 32768, 70000 - 65536}));
    EXPECT_EQ(run.listener.seen, (std::vector<std::int32_t>{32768, 65536, 70000}));
}

// A sink that refuses, a listener that cancels, a source that fails: each method stops
// with its own code.
TEST(Codecs, EveryMethodStopsWhenTheSinkRefusesTheListenerCancelsOrTheSourceFails) {
    const Bytes data = Sample(100000);
    for (const Packed& p : EveryMethod(data)) {
        SCOPED_TRACE(testing::Message() << p.name << " " << p.method << " flags " << p.flags);
        {
            CodecRun run;
            // Each run changes only one of the sink, listener or source, so the code returned
            // shows which stop the method took.
            run.sink.refuseAt = 1;
            EXPECT_EQ(run.Decode(p.method, p.bytes, std::int32_t(data.size()), p.flags), ExtractWriteFailed);
        }
        {
            CodecRun run;
            run.listener.cancelFrom = 1;
            EXPECT_EQ(run.Decode(p.method, p.bytes, std::int32_t(data.size()), p.flags), ExtractAborted);
        }
        {
            CodecRun run;
            run.source.failAt = 1;
            EXPECT_EQ(run.Decode(p.method, p.bytes, std::int32_t(data.size()), p.flags), ExtractReadFailed);
        }
    }
}

}  // namespace
}  // namespace unzip_test
