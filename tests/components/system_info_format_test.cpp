// Text forms and the tick arithmetic of the system-information component.
#include "components/clock_rate.h"
#include "components/system_info_format.h"

#include <gtest/gtest.h>

namespace {

using namespace components;

TEST(GroupedKilobytes, GroupsRoundsAndDropsZero) {
    struct Case {
        double bytes;
        const char* separator;
        const char* text;
    };
    for (const Case& c : {Case{0, " ", " KB"}, Case{511, " ", " KB"}, Case{512, " ", "1 KB"},
                          Case{1024.0 * 999, ",", "999 KB"}, Case{1024.0 * 1000, ",", "1,000 KB"},
                          Case{1024.0 * 1024, "\xA0", "1\xA0" "024 KB"}, Case{2147483648.0, " ", "2 097 152 KB"},
                          Case{1024.0 * 123456789 + 1535, ".", "123.456.790 KB"}, Case{1024.0 * 1234567, "", "1234567 KB"}})
        EXPECT_EQ(GroupedKilobytes(c.bytes, c.separator), c.text) << c.bytes;
}

TEST(PlainKilobytes, TruncatesWithoutSeparators) {
    EXPECT_EQ(PlainKilobytes(0), "0 KB");
    EXPECT_EQ(PlainKilobytes(1023), "0 KB");
    EXPECT_EQ(PlainKilobytes(2147483648ull), "2097152 KB");
    EXPECT_EQ(PlainKilobytes(1024ull * 5000000000ull + 1023), "5000000000 KB");
}

TEST(FolderText, UpperCaseWithOneClosingBackslash) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {Case{"C:\\Windows", "C:\\WINDOWS\\"}, Case{"C:\\", "C:\\"}, Case{"", "\\"},
                          Case{"c:\\windows\\system32", "C:\\WINDOWS\\SYSTEM32\\"},
                          Case{"c:\\zak\xB3" "ad", "C:\\ZAK\xB3" "AD\\"}})  // only ASCII letters change
        EXPECT_EQ(FolderText(c.in), c.out) << c.in;

    const std::string full(255, 'a');
    EXPECT_EQ(FolderText(full), std::string(255, 'A'));  // no room for the backslash
    EXPECT_EQ(FolderText(std::string(254, 'a')), std::string(254, 'A') + "\\");
    EXPECT_EQ(FolderText(std::string(300, 'a')), std::string(255, 'A'));
}

TEST(DriveNumberOf, LettersOfEitherCase) {
    EXPECT_EQ(DriveNumberOf('A'), 1);
    EXPECT_EQ(DriveNumberOf('C'), 3);
    EXPECT_EQ(DriveNumberOf('c'), 3);
    EXPECT_EQ(DriveNumberOf('z'), 26);
    for (char c : {'1', '@', '[', '`', '{', '\0', ':'}) EXPECT_EQ(DriveNumberOf(c), -1) << int(c);
}

TEST(ClockRateFromTicks, DividesTheLow32BitsOfTheCountByTheMeasuredInterval) {
    struct Case {
        std::uint64_t start, end;
        double seconds, mhz;
    };
    const Case cases[] = {
        {1000, 1000 + 500000ull * 2400, 0.5, 2400.0},
        // A sleep that overshot: the same ticks over a longer interval are a slower clock.
        {0, 600000ull * 2000, 0.6, 2000.0},
        // More than 2^32 ticks in the interval wraps.
        {0, (1ull << 32) + 500000, 0.5, 1.0},
        {5, 5 + 0xFFFFFFFFull, 0.5, 4294967295.0 / 500000.0},
        // The counter itself wrapping between the readings.
        {~0ull - 99, 500000 - 100, 0.5, 1.0},
        // No interval measured: nothing to divide by.
        {0, 1000, 0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ClockRateFromTicks(c.start, c.end, c.seconds), c.mhz) << c.start << " " << c.end << " " << c.seconds;
}

}  // namespace
