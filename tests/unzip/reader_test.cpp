// Input buffering, the bit reader, the window writer with its CRC-32, progress.
#include <zlib.h>

#include <cstring>
#include <numeric>

#include "engine_fixture.h"

namespace unzip_test {
namespace {

using namespace unzip;

std::uint32_t CrcOf(const Bytes& data, std::size_t split) {
    CrcRegister = 0xFFFFFFFF;
    UpdateCrc(data.data(), static_cast<std::uint32_t>(split));
    UpdateCrc(data.data() + split, static_cast<std::uint32_t>(data.size() - split));
    return ~CrcRegister;
}

TEST(Crc, TableEqualsZlibTable) {
    const z_crc_t* reference = get_crc_table();
    for (int i = 0; i < 256; ++i) EXPECT_EQ(CrcTable[i], reference[i]) << i;
}

TEST(Crc, MatchesZipCrcOverBlocks) {
    const Bytes check = testsupport::ToBytes("123456789");
    EXPECT_EQ(CrcOf(check, 4), 0xCBF43926u);
    EXPECT_EQ(CrcOf({}, 0), 0u);

    Bytes data(100000);
    std::uint32_t x = 12345;
    for (auto& b : data) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
    for (std::size_t split : {std::size_t(0), std::size_t(1), std::size_t(777), data.size()})
        EXPECT_EQ(CrcOf(data, split), testsupport::Crc32(data)) << split;
}

TEST(Crc, EmptyBlockLeavesRegister) {
    CrcRegister = 0x12345678;
    UpdateCrc(nullptr, 0);
    EXPECT_EQ(CrcRegister, 0x12345678u);
}

class ReaderTest : public EngineTest {
protected:
    // The archive C:\in.bin holds `bytes`; the reader starts empty at its beginning.
    void Input(const Bytes& bytes, std::int32_t compressedSize) {
        WriteRaw("in.bin", bytes);
        ASSERT_EQ(ArchiveFile.OpenRead("C:\\in.bin"), 0);
        CompressedSize = compressedSize;
        BytesConsumed = 0;
        InputExhausted = AbortFlag = false;
        NotifyWindow = 0;
        NotifyId = 0;
        LastPercent = 0;
        ResetInput();
    }
    void TearDown() override {
        ArchiveFile.Close();
        OutputFile.Close();
        EngineTest::TearDown();
    }
};

TEST_F(ReaderTest, FetchSixteenBitsTakesTwoBytesFirstByteLow) {
    Input({0x34, 0x12, 0x56}, 3);
    FetchBits(16);
    EXPECT_EQ(BitCount, 16);
    EXPECT_EQ(BitBuffer, 0x1234u);
    EXPECT_EQ(InputPos, 2);
    DropBits(4);
    EXPECT_EQ(BitBuffer, 0x123u);
    EXPECT_EQ(BitCount, 12);
}

TEST_F(ReaderTest, FetchTakesNoByteWhenEnoughBitsAreThere) {
    Input({0xFF, 0x01}, 2);
    FetchBits(8);
    DropBits(3);
    ASSERT_EQ(BitCount, 5);
    FetchBits(3);
    EXPECT_EQ(InputPos, 1);
    EXPECT_EQ(BitBuffer, 0x1Fu);
    FetchBits(6);  // now one more byte enters above the five bits
    EXPECT_EQ(BitCount, 13);
    EXPECT_EQ(BitBuffer, 0x1Fu | 0x01u << 5);
}

TEST_F(ReaderTest, RefillsReadWholeBlocksThenRunDryPastTheEntry) {
    Bytes bytes(5000);
    std::iota(bytes.begin(), bytes.end(), 0);
    Input(bytes, 100);
    int pumps = 0;
    plat::SetEventHooks({[&] { ++pumps; }, nullptr, nullptr});

    RefillInput();
    EXPECT_FALSE(InputExhausted);
    EXPECT_EQ(BytesConsumed, 2048);
    EXPECT_EQ(InputLast, 2047);
    EXPECT_EQ(pumps, 1);

    InputBuffer[5] = 0xEE;  // stale contents must stay as they are
    RefillInput();
    EXPECT_TRUE(InputExhausted);
    EXPECT_EQ(BytesConsumed, 2048);
    EXPECT_EQ(InputLast, 2047);
    EXPECT_EQ(InputPos, 0);
    EXPECT_EQ(InputBuffer[5], 0xEE);
    EXPECT_EQ(pumps, 1);  // nothing read, nothing pumped
}

TEST_F(ReaderTest, ShortLastBlockThenEndOfFileCountsAsStaleBlock) {
    Input(Bytes(10, 0xAB), 10);
    EXPECT_EQ(ReadInputByte(), 0xAB);
    EXPECT_EQ(InputLast, 9);
    EXPECT_EQ(BytesConsumed, 10);
    InputPos = 10;
    ReadInputByte();  // end of file: 0 bytes come
    EXPECT_TRUE(InputExhausted);
    EXPECT_EQ(BytesConsumed, 10 + 2048);
    EXPECT_EQ(InputLast, 2047);
}

TEST_F(ReaderTest, ReadErrorSetsExhaustedAndCountsABlock) {
    Input({1, 2, 3}, 3);
    ArchiveFile.Close();  // reading a closed file fails
    RefillInput();
    EXPECT_TRUE(InputExhausted);
    EXPECT_EQ(BytesConsumed, 2048);
}

struct ProgressCase {
    std::int32_t consumed, size;
    std::int16_t expected;
};

TEST_F(ReaderTest, ProgressPercentages) {
    const ProgressCase cases[] = {
        {1500000, 3000000, 50},   // above the integer range: floating point
        {2048, 1000, 100},        // capped
        {999999, 1000000, 99},
        {2048, 3, 100},
        {2000000000, 2, 100},
        {0, 10, 0},
    };
    for (const auto& c : cases) {
        Input({}, c.size);
        LastPercent = -1;
        BytesConsumed = c.consumed;
        ReportProgress();
        EXPECT_EQ(LastPercent, c.expected) << c.consumed << " of " << c.size;
        EXPECT_FALSE(AbortFlag);
    }
}

TEST_F(ReaderTest, ProgressOfEmptyEntryChangesNothing) {
    Input({}, 0);
    LastPercent = 7;
    BytesConsumed = 2048;
    ReportProgress();
    EXPECT_EQ(LastPercent, 7);
}

TEST_F(ReaderTest, ProgressMessageCanCancelAndAnswerIsNotLatched) {
    Input({}, 1000);
    std::vector<std::int16_t> seen;
    std::int16_t answer = -1;
    plat::SetEventHooks({nullptr, nullptr, [&](std::uint16_t window, std::int16_t id, std::int16_t* value) {
                             EXPECT_EQ(window, 9);
                             EXPECT_EQ(id, 77);
                             seen.push_back(*value);
                             *value = answer;
                         }});
    NotifyWindow = 9;
    NotifyId = 77;
    BytesConsumed = 500;
    ReportProgress();
    EXPECT_TRUE(AbortFlag);
    ReportProgress();  // same percentage: no message
    answer = 0;
    BytesConsumed = 600;
    ReportProgress();
    EXPECT_FALSE(AbortFlag);
    EXPECT_EQ(seen, (std::vector<std::int16_t>{50, 60}));
}

TEST_F(ReaderTest, HeldKeyCancelsWithoutWindow) {
    Input({}, 1000);
    int asked = 0;
    plat::SetEventHooks({nullptr, [&](int key) { asked = key; return true; }, nullptr});
    NotifyId = 0x1B;
    BytesConsumed = 10;
    ReportProgress();
    EXPECT_TRUE(AbortFlag);
    EXPECT_EQ(asked, 0x1B);
}

TEST_F(ReaderTest, FailedWriteStillAdvancesCrc) {
    WriteRaw("ro.bin", {});
    ASSERT_EQ(OutputFile.OpenRead("C:\\ro.bin"), 0);  // writes to it fail
    std::uint8_t window[WindowSize] = {'a', 'b', 'c'};
    OutputWindow = window;
    CrcRegister = 0xFFFFFFFF;
    EXPECT_FALSE(WriteWindow(3));
    EXPECT_EQ(~CrcRegister, testsupport::Crc32(testsupport::ToBytes("abc")));
    OutputWindow = nullptr;
}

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
