// Input buffering, the bit reader, the window writer with its CRC-32, progress.
#include <zlib.h>

#include <cstring>
#include <numeric>

#include "engine_fixture.h"
#include "unzip/crc_table.h"

namespace unzip_test {
namespace {

using namespace unzip;

// Each call feeds one block into the shared CrcRegister, which starts at all ones and is inverted
// at the end. So the result matches a one-pass CRC-32 only if UpdateCrc carries its state entirely
// in the register. A split of 0 or of data.size() makes one of the two blocks empty.
std::uint32_t CrcOf(const Bytes& data, std::size_t split) {
    DecoderState s;
    s.CrcRegister = 0xFFFFFFFF;
    s.UpdateCrc(data.data(), static_cast<std::uint32_t>(split));
    s.UpdateCrc(data.data() + split, static_cast<std::uint32_t>(data.size() - split));
    return ~s.CrcRegister;
}

// The table is compared entry by entry with zlib's, and the failing index is streamed into the
// message.
TEST(Crc, TableEqualsZlibTable) {
    const z_crc_t* reference = get_crc_table();
    for (int i = 0; i < 256; ++i) EXPECT_EQ(CrcTable[i], reference[i]) << i;
}

TEST(Crc, MatchesZipCrcOverBlocks) {
    const Bytes check = testsupport::ToBytes("123456789");
    // 0xCBF43926 is the standard CRC-32 check value of "123456789", here fed as "1234" then
    // "56789". An empty input leaves the register at 0xFFFFFFFF, and its inverse is 0.
    EXPECT_EQ(CrcOf(check, 4), 0xCBF43926u);
    EXPECT_EQ(CrcOf({}, 0), 0u);

    Bytes data(100000);
    std::uint32_t x = 12345;
    // A linear congruential generator supplies each byte from bits 16 to 23 of its state.
    for (auto& b : data) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
    // The splits test an empty first block, a single byte, an odd place inside the data and an
    // empty second block.
    for (std::size_t split : {std::size_t(0), std::size_t(1), std::size_t(777), data.size()})
        EXPECT_EQ(CrcOf(data, split), testsupport::Crc32(data)) << split;
}

TEST(Crc, EmptyBlockLeavesRegister) {
    DecoderState s;
    s.CrcRegister = 0x12345678;
    // A zero-length block must not touch the pointer or the register.
    s.UpdateCrc(nullptr, 0);
    EXPECT_EQ(s.CrcRegister, 0x12345678u);
}

// Input opens C:\in.bin and resets every field the reader and the progress report look at.
// ResetInput comes last, so the first FetchBits, ReadInputByte or RefillInput starts with a
// refill.
class ReaderTest : public EngineTest {
protected:
    // The archive C:\in.bin holds `bytes`; the reader starts empty at its beginning.
    void Input(const Bytes& bytes, std::int32_t compressedSize) {
        WriteRaw("in.bin", bytes);
        ASSERT_EQ(s.ArchiveFile.OpenRead("C:\\in.bin"), 0);
        s.CompressedSize = compressedSize;
        s.BytesConsumed = 0;
        s.InputExhausted = s.AbortFlag = false;
        s.NotifyWindow = 0;
        s.NotifyId = 0;
        s.LastPercent = 0;
        s.ResetInput();
    }
    // Both files the tests may have opened are closed before the base fixture's tear-down runs.
    void TearDown() override {
        s.ArchiveFile.Close();
        s.OutputFile.Close();
        EngineTest::TearDown();
    }

    DecoderState s;
};

// Bytes enter least significant first: 0x34 fills bits 0 to 7 and 0x12 bits 8 to 15. InputPos 2
// shows the third byte is still unread. Dropping 4 bits shifts right: 0x1234 >> 4 = 0x123, and the
// count falls from 16 to 12.
TEST_F(ReaderTest, FetchSixteenBitsTakesTwoBytesFirstByteLow) {
    Input({0x34, 0x12, 0x56}, 3);
    s.FetchBits(16);
    EXPECT_EQ(s.BitCount, 16);
    EXPECT_EQ(s.BitBuffer, 0x1234u);
    EXPECT_EQ(s.InputPos, 2);
    s.DropBits(4);
    EXPECT_EQ(s.BitBuffer, 0x123u);
    EXPECT_EQ(s.BitCount, 12);
}

// After 0xFF is fetched and 3 bits are dropped, 0x1F remains as 5 bits. A request for 3 needs no
// byte, but a request for 6 pulls in 0x01 at bit 5, giving 0x3F in 13 bits.
TEST_F(ReaderTest, FetchTakesNoByteWhenEnoughBitsAreThere) {
    Input({0xFF, 0x01}, 2);
    s.FetchBits(8);
    s.DropBits(3);
    ASSERT_EQ(s.BitCount, 5);
    s.FetchBits(3);
    EXPECT_EQ(s.InputPos, 1);
    EXPECT_EQ(s.BitBuffer, 0x1Fu);
    s.FetchBits(6);  // now one more byte enters above the five bits
    EXPECT_EQ(s.BitCount, 13);
    EXPECT_EQ(s.BitBuffer, 0x1Fu | 0x01u << 5);
}

// The file holds 5000 bytes while the entry claims 100.
TEST_F(ReaderTest, RefillsReadWholeBlocksThenRunDryPastTheEntry) {
    Bytes bytes(5000);
    std::iota(bytes.begin(), bytes.end(), 0);
    Input(bytes, 100);
    int pumps = 0;
    plat::SetEventHooks({[&] { ++pumps; }, nullptr, nullptr});

    // The first refill still reads a whole 2048-byte block. InputLast is the index of its last
    // valid byte, and the event hook is pumped once.
    s.RefillInput();
    EXPECT_FALSE(s.InputExhausted);
    EXPECT_EQ(s.BytesConsumed, 2048);
    EXPECT_EQ(s.InputLast, 2047);
    EXPECT_EQ(pumps, 1);

    s.InputBuffer[5] = 0xEE;  // stale contents must stay as they are
    // With 2048 already counted against an entry of 100, this refill reads nothing. It only marks
    // the input exhausted and rewinds InputPos.
    s.RefillInput();
    EXPECT_TRUE(s.InputExhausted);
    EXPECT_EQ(s.BytesConsumed, 2048);
    EXPECT_EQ(s.InputLast, 2047);
    EXPECT_EQ(s.InputPos, 0);
    EXPECT_EQ(s.InputBuffer[5], 0xEE);
    EXPECT_EQ(pumps, 1);  // nothing read, nothing pumped
}

// Ten bytes with an entry size of 10: the first read refills with all ten, so InputLast is 9.
TEST_F(ReaderTest, ShortLastBlockThenEndOfFileCountsAsStaleBlock) {
    Input(Bytes(10, 0xAB), 10);
    EXPECT_EQ(s.ReadInputByte(), 0xAB);
    EXPECT_EQ(s.InputLast, 9);
    EXPECT_EQ(s.BytesConsumed, 10);
    s.InputPos = 10;
    // Moving InputPos past InputLast forces a refill. At end of file no bytes arrive, yet the
    // refill sets InputExhausted and counts a full stale block of 2048.
    s.ReadInputByte();  // end of file: 0 bytes come
    EXPECT_TRUE(s.InputExhausted);
    EXPECT_EQ(s.BytesConsumed, 10 + 2048);
    EXPECT_EQ(s.InputLast, 2047);
}

TEST_F(ReaderTest, ReadErrorSetsExhaustedAndCountsABlock) {
    Input({1, 2, 3}, 3);
    // A failing read is handled like end of file: the input is exhausted and a block is counted.
    s.ArchiveFile.Close();  // reading a closed file fails
    s.RefillInput();
    EXPECT_TRUE(s.InputExhausted);
    EXPECT_EQ(s.BytesConsumed, 2048);
}

// One row: BytesConsumed, CompressedSize and the LastPercent expected afterwards.
struct ProgressCase {
    std::int32_t consumed, size;
    std::int16_t expected;
};

TEST_F(ReaderTest, ProgressPercentages) {
    // 999999 of 1000000 gives 99, so the percentage is truncated, not rounded. 2048 of 1000 would
    // be 204 and 2000000000 of 2 far more, so both are capped at 100.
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
        // -1 differs from every result, so each computed percentage, 0 included, is stored.
        s.LastPercent = -1;
        s.BytesConsumed = c.consumed;
        s.ReportProgress();
        EXPECT_EQ(s.LastPercent, c.expected) << c.consumed << " of " << c.size;
        EXPECT_FALSE(s.AbortFlag);
    }
}

// With CompressedSize 0 no percentage is derived, and LastPercent keeps its previous 7.
TEST_F(ReaderTest, ProgressOfEmptyEntryChangesNothing) {
    Input({}, 0);
    s.LastPercent = 7;
    s.BytesConsumed = 2048;
    s.ReportProgress();
    EXPECT_EQ(s.LastPercent, 7);
}

// The message hook gets the window, the id and a pointer to the percentage, and it writes its
// answer back through that pointer.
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
    s.NotifyWindow = 9;
    s.NotifyId = 77;
    s.BytesConsumed = 500;
    // 500 of 1000 sends 50. The answer -1 is nonzero, so AbortFlag is set.
    s.ReportProgress();
    EXPECT_TRUE(s.AbortFlag);
    s.ReportProgress();  // same percentage: no message
    answer = 0;
    // At 60% a new message goes out, and the answer 0 clears AbortFlag again. The flag follows the
    // latest answer.
    s.BytesConsumed = 600;
    s.ReportProgress();
    EXPECT_FALSE(s.AbortFlag);
    EXPECT_EQ(seen, (std::vector<std::int16_t>{50, 60}));
}

// Input leaves NotifyWindow at 0. In that case NotifyId goes to the key hook as a key code, and a
// true answer aborts.
TEST_F(ReaderTest, HeldKeyCancelsWithoutWindow) {
    Input({}, 1000);
    int asked = 0;
    plat::SetEventHooks({nullptr, [&](int key) { asked = key; return true; }, nullptr});
    s.NotifyId = 0x1B;
    s.BytesConsumed = 10;
    s.ReportProgress();
    EXPECT_TRUE(s.AbortFlag);
    EXPECT_EQ(asked, 0x1B);
}

TEST_F(ReaderTest, FailedWriteStillAdvancesCrc) {
    WriteRaw("ro.bin", {});
    // The output is opened for reading only, so the write fails.
    ASSERT_EQ(s.OutputFile.OpenRead("C:\\ro.bin"), 0);  // writes to it fail
    std::uint8_t window[WindowSize] = {'a', 'b', 'c'};
    s.OutputWindow = window;
    s.CrcRegister = 0xFFFFFFFF;
    EXPECT_FALSE(s.WriteWindow(3));
    // The CRC still covers "abc", so the window is hashed whether or not it reaches the file.
    EXPECT_EQ(~s.CrcRegister, testsupport::Crc32(testsupport::ToBytes("abc")));
    // The window is a local array, so the state must not keep pointing at it after the test.
    s.OutputWindow = nullptr;
}

// Seeks land on the right byte whether the read-ahead buffer holds the target or not.
TEST_F(EngineTest, ArchiveReaderSeeksWithinAndBeyondItsBuffer) {
    Bytes data(200000);
    // Mixing in i >> 8 makes the pattern differ between 256-byte stretches, so a read from the
    // wrong offset shows up.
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
    // The file offset the next read should start from, carried over for steps with seek -1.
    std::int64_t at = 0;
    for (const Step& step : steps) {
        if (step.seek >= 0) {
            ASSERT_EQ(reader.Seek(step.seek), 0) << step.seek;
            at = step.seek;
        }
        Bytes got(step.length);
        std::size_t n = 0;
        ASSERT_EQ(reader.Read(got.data(), got.size(), n), 0) << step.seek;
        // The expected count is clipped at the end of the file: at 199990 only 200000 - 199990 =
        // 10 of the 100 bytes exist.
        const std::size_t expected = std::min<std::size_t>(step.length, data.size() - static_cast<std::size_t>(at));
        ASSERT_EQ(n, expected) << step.seek;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n), data.begin() + at)) << step.seek;
        at += static_cast<std::int64_t>(n);
    }
    EXPECT_EQ(reader.Close(), 0);
}

}  // namespace
}  // namespace unzip_test
