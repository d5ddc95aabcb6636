// The archive as the engine reads it: seeks and reads through the read-ahead buffer.
#include "engine_fixture.h"
#include "unzip/archive_reader.h"

namespace unzip_test {
namespace {

// Seeks land on the right byte whether the read-ahead buffer holds the target or not.
TEST_F(EngineTest, ArchiveReaderSeeksWithinAndBeyondItsBuffer) {
    Bytes data(200000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    WriteRaw("r.bin", data);
    unzip::ArchiveReader reader;
    ASSERT_EQ(reader.OpenRead("C:\\r.bin"), 0);
    struct Step {
        std::int64_t seek;  // -1: read on from where the last read ended
        std::size_t length;
    };
    const Step steps[] = {
        {0, 30},         // fills the buffer
        {46, 100},       // forward inside it
        {10, 5},         // backward inside it
        {-1, 70000},     // on, past its end
        {65536, 10},     // back to the start of the second buffer
        {65536 + 65536, 4},  // exactly where the buffer ends
        {199990, 100},   // the end of the file: fewer bytes
        {5, 1},
    };
    std::int64_t at = 0;
    for (const Step& step : steps) {
        if (step.seek >= 0) {
            ASSERT_EQ(reader.Seek(step.seek), 0) << step.seek;
            at = step.seek;
        }
        Bytes got(step.length);
        std::size_t n = 0;
        ASSERT_EQ(reader.Read(got.data(), got.size(), n), 0) << step.seek;
        const std::size_t expected = std::min<std::size_t>(step.length, data.size() - static_cast<std::size_t>(at));
        ASSERT_EQ(n, expected) << step.seek;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n), data.begin() + at)) << step.seek;
        at += static_cast<std::int64_t>(n);
    }
    EXPECT_EQ(reader.Close(), 0);
}

}  // namespace
}  // namespace unzip_test
