#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include "platform/namefold.h"

namespace {

TEST(TextCodecTest, PolishLetters) {
    const std::string cp = "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF \xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF";
    const std::string utf = "ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż";
    EXPECT_EQ(plat::Cp1250ToUtf8(cp), utf);
    EXPECT_EQ(plat::Utf8ToCp1250(utf), cp);
}

TEST(TextCodecTest, EveryByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf = plat::Cp1250ToUtf8(all);
    EXPECT_EQ(plat::Utf8ToCp1250(utf), all);
    // The undefined positions pass as C1 controls.
    EXPECT_EQ(plat::Cp1250ToUtf8("\x81\x98"), "\xC2\x81\xC2\x98");
    EXPECT_EQ(plat::Cp1250ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(plat::Cp1250ToUtf8("\x80"), "€");
}

TEST(TextCodecTest, WhatTheCodePageCannotHold) {
    EXPECT_FALSE(plat::Utf8ToCp1250("日本"));
    EXPECT_FALSE(plat::Utf8ToCp1250("bad \xFF byte"));
    EXPECT_FALSE(plat::Utf8ToCp1250("cut \xC5"));
    EXPECT_EQ(plat::Utf8ToCp1250Lossy("a日本ż\xFF"), "a??\xBF?");
    EXPECT_EQ(plat::Utf8ToCp1250(""), "");
}

TEST(NameFoldTest, FoldsWithoutTheGlobalLocale) {
    EXPECT_EQ(plat::FoldName("zażółć gęślą jaźń"), plat::FoldName("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"));
    EXPECT_EQ(plat::FoldName("readme.TXT"), plat::FoldName("README.txt"));
    EXPECT_NE(plat::FoldName("a"), plat::FoldName("ą"));
    EXPECT_FALSE(plat::FoldName("bad \xFF"));
}

}  // namespace
