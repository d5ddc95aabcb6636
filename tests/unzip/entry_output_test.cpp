// An entry's output: the limit the directory sets, the CRC-32, the file, the write log.
#include "engine_fixture.h"
#include "unzip/entry_output.h"

namespace unzip_test {
namespace {

// Checks the per-entry output sink: its CRC-32 still covers bytes whose file write failed, the
// write that takes the running total past Begin's limit is refused and left out of the CRC, and
// each write is logged with the value `consumed` has at that moment. The output is built on
// `consumed`, so tests set it before writing, and TearDown closes the output's file before the
// base fixture's own teardown.
class EntryOutputTest : public EngineTest {
protected:
    void TearDown() override {
        output.File().Close();
        EngineTest::TearDown();
    }
    std::int32_t consumed = 0;
    unzip::EntryOutput output{consumed};
};

TEST_F(EntryOutputTest, FailedWriteStillAdvancesCrc) {
    WriteRaw("ro.bin", {});
    ASSERT_EQ(output.File().OpenRead("C:\\ro.bin"), 0);  // writes to it fail
    output.Begin(-1, false);
    const Bytes abc = testsupport::ToBytes("abc");
    EXPECT_FALSE(output.Write(abc.data(), 3));
    EXPECT_EQ(output.Crc(), testsupport::Crc32(abc));
}

TEST_F(EntryOutputTest, LimitRefusesTheWriteThatCrossesItAndLogsEveryWrite) {
    std::vector<unzip::WriteRecord> log;
    output.SetWriteLog(&log);
    output.Begin(5, true);
    const Bytes data = testsupport::ToBytes("abcdef");
    consumed = 10;
    EXPECT_TRUE(output.Write(data.data(), 3));
    consumed = 20;
    // 3 + 3 = 6 passes the limit of 5, so this write is refused, yet Written still counts all 6
    // bytes.
    EXPECT_FALSE(output.Write(data.data() + 3, 3));
    EXPECT_TRUE(output.Overrun());
    EXPECT_EQ(output.Written(), 6);
    EXPECT_EQ(output.Crc(), testsupport::Crc32(testsupport::ToBytes("abc")));
    EXPECT_EQ(log, (std::vector<unzip::WriteRecord>{{3, 10}, {3, 20}}));

    output.Begin(-1, true);  // the next entry starts afresh
    EXPECT_FALSE(output.Overrun());
    EXPECT_EQ(output.Written(), 0);
    EXPECT_EQ(output.Crc(), 0u);
}

}  // namespace
}  // namespace unzip_test
