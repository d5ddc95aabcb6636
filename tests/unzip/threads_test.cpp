// Decoders on two threads at once: each thread extracts its own archive, and the files
// hold the bytes of the same extractions made one at a time.
#include <atomic>
#include <functional>
#include <optional>

#include "engine_fixture.h"
#include "platform/parallel.h"
#include "support/legacy/implode_encoder.h"
#include "support/legacy/reduce_encoder.h"
#include "support/legacy/shrink_encoder.h"
#include "test_data.h"

namespace unzip_test {
namespace {

using unzip::Decoder;
using unzip::ExtractOk;
using testsupport::ZipBuilder;
using testsupport::ZipItem;

ZipItem Entry(const std::string& name, std::uint16_t method, const Bytes& data, std::optional<Bytes> packed = {},
              std::uint16_t flags = 0) {
    ZipItem item;
    item.name = name;
    item.method = method;
    item.data = data;
    item.packed = std::move(packed);
    item.flags = flags;
    return item;
}

struct Archive {
    std::string name;  // C:\<name>
    std::vector<ZipItem> items;
    std::vector<std::uint32_t> offsets;
};

// Every entry of the archive into C:\<folder>\<index> by the decoder, or by
// unzip::ExtractEntry when there is none; answers the results.
std::vector<int> ExtractEvery(const Archive& archive, const std::string& folder, Decoder* decoder) {
    std::vector<int> results;
    const std::string path = "C:\\" + archive.name;
    for (std::size_t k = 0; k < archive.offsets.size(); ++k) {
        const std::string output = "C:\\" + folder + "\\" + std::to_string(k);
        const auto offset = std::int32_t(archive.offsets[k]);
        results.push_back(decoder ? decoder->ExtractEntry(path.c_str(), output.c_str(), 0, offset, 0, 0)
                                  : unzip::ExtractEntry(path.c_str(), output.c_str(), 0, offset, 0, 0));
    }
    return results;
}

using DecoderThreadsTest = EngineTest;

TEST_F(DecoderThreadsTest, TwoThreadsGiveTheBytesOfOneAtATime) {
    const Bytes text = MakeContent(Content::Text, 400000, 5);
    const Bytes binary = MakeContent(Content::Binary, 150000, 6);
    const Bytes runs = MakeContent(Content::Runs, 300000, 7);
    const testsupport::ImplodeOptions implode;
    // Every method, each archive with its own mix, so that the threads run different
    // decoders side by side.
    Archive archives[2] = {
        {"first.zip",
         {Entry("deflated", 8, text), Entry("shrunk", 1, binary, testsupport::ShrinkEncode(binary)),
          Entry("stored", 0, runs), Entry("reduced", 2, text, testsupport::ReduceEncode(text, 1))},
         {}},
        {"second.zip",
         {Entry("imploded", 6, text, testsupport::ImplodeEncode(text, implode), testsupport::ImplodeFlags(implode)),
          Entry("reduced", 5, binary, testsupport::ReduceEncode(binary, 4)), Entry("deflated", 8, runs),
          Entry("stored", 0, binary)},
         {}},
    };
    for (Archive& archive : archives) {
        ZipBuilder zip;
        for (const ZipItem& item : archive.items) zip.Add(item);
        archive.offsets = WriteArchive(zip, archive.name);
    }

    // One at a time, on this thread.
    for (const Archive& archive : archives) {
        const auto results = ExtractEvery(archive, "alone\\" + archive.name, &decoder_);
        ASSERT_EQ(results, std::vector<int>(archive.items.size(), ExtractOk)) << archive.name;
    }

    // Side by side, a few times over: one thread with a decoder object of its own, the
    // other through unzip::ExtractEntry with the thread's decoder.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string folder = "together" + std::to_string(round) + "\\";
        std::vector<int> results[2];
        const std::function<void()> jobs[2] = {
            [&] {
                Decoder decoder;
                results[0] = ExtractEvery(archives[0], folder + archives[0].name, &decoder);
            },
            [&] { results[1] = ExtractEvery(archives[1], folder + archives[1].name, nullptr); },
        };
        std::atomic<int> next{0};
        plat::RunInParallel(2, [&] {
            for (int job = next++; job < 2; job = next++) jobs[job]();
        });
        for (int a = 0; a < 2; ++a) {
            const Archive& archive = archives[a];
            SCOPED_TRACE(archive.name);
            EXPECT_EQ(results[a], std::vector<int>(archive.items.size(), ExtractOk));
            for (std::size_t k = 0; k < archive.items.size(); ++k) {
                SCOPED_TRACE(archive.items[k].name);
                const std::string file = archive.name + "/" + std::to_string(k);
                const Bytes alone = Output("alone/" + file);
                EXPECT_TRUE(alone == archive.items[k].data);
                EXPECT_TRUE(Output("together" + std::to_string(round) + "/" + file) == alone);
            }
        }
    }
}

}  // namespace
}  // namespace unzip_test
