// The codecs' input side: buffering over the byte source, the bit reader, and the
// listener told before every refill.
#include <numeric>

#include "codec_fixture.h"

namespace unzip_test {
namespace {

class CodecStateTest : public testing::Test {
protected:
    CodecRun run;
    unzip::CodecState& s = run.s;
};

TEST_F(CodecStateTest, FetchSixteenBitsTakesTwoBytesFirstByteLow) {
    run.Input({0x34, 0x12, 0x56}, 3);
    s.FetchBits(16);
    EXPECT_EQ(s.BitCount, 16);
    EXPECT_EQ(s.BitBuffer, 0x1234u);
    EXPECT_EQ(s.InputPos, 2);
    s.DropBits(4);
    EXPECT_EQ(s.BitBuffer, 0x123u);
    EXPECT_EQ(s.BitCount, 12);
}

TEST_F(CodecStateTest, FetchTakesNoByteWhenEnoughBitsAreThere) {
    run.Input({0xFF, 0x01}, 2);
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

TEST_F(CodecStateTest, RefillsReadWholeBlocksThenRunDryPastTheEntry) {
    Bytes bytes(5000);
    std::iota(bytes.begin(), bytes.end(), 0);
    run.Input(bytes, 100);

    s.RefillInput();
    EXPECT_FALSE(s.InputExhausted);
    EXPECT_EQ(s.BytesConsumed, 2048);
    EXPECT_EQ(s.InputLast, 2047);
    EXPECT_EQ(run.listener.seen, std::vector<std::int32_t>{0});  // told before the read
    EXPECT_EQ(run.listener.total, 100);

    s.InputBuffer[5] = 0xEE;  // stale contents must stay as they are
    s.RefillInput();
    EXPECT_TRUE(s.InputExhausted);
    EXPECT_EQ(s.BytesConsumed, 2048);
    EXPECT_EQ(s.InputLast, 2047);
    EXPECT_EQ(s.InputPos, 0);
    EXPECT_EQ(s.InputBuffer[5], 0xEE);
    EXPECT_EQ(run.listener.seen.size(), 1u);  // nothing read, nobody told
    EXPECT_EQ(run.source.reads, 1);
}

TEST_F(CodecStateTest, ShortLastBlockThenEndOfDataCountsAsStaleBlock) {
    run.Input(Bytes(10, 0xAB), 10);
    EXPECT_EQ(s.ReadInputByte(), 0xAB);
    EXPECT_EQ(s.InputLast, 9);
    EXPECT_EQ(s.BytesConsumed, 10);
    s.InputPos = 10;
    s.ReadInputByte();  // end of data: 0 bytes come
    EXPECT_TRUE(s.InputExhausted);
    EXPECT_EQ(s.BytesConsumed, 10 + 2048);
    EXPECT_EQ(s.InputLast, 2047);
}

TEST_F(CodecStateTest, ReadErrorSetsExhaustedAndCountsABlock) {
    run.Input({1, 2, 3}, 3);
    run.source.failAt = 0;
    s.RefillInput();
    EXPECT_TRUE(s.InputExhausted);
    EXPECT_EQ(s.BytesConsumed, 2048);
}

TEST_F(CodecStateTest, ListenersAnswerIsTheAbortFlagUntilItsNextAnswer) {
    run.Input(Bytes(5000, 1), 5000);
    run.listener.cancelFrom = 2048;
    s.RefillInput();
    EXPECT_FALSE(s.AbortFlag);
    s.RefillInput();
    EXPECT_TRUE(s.AbortFlag);
    run.listener.cancelFrom = -1;
    s.RefillInput();
    EXPECT_FALSE(s.AbortFlag);
}

}  // namespace
}  // namespace unzip_test
