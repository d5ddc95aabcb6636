#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include "platform/wine/namefold.h"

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

TEST(TextCodecTest, Utf16) {
    const std::string cp1250 = "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1 \x80";
    EXPECT_EQ(plat::Cp1250ToUtf16(cp1250), u"Zażółć gęślą jaźń €");
    EXPECT_EQ(plat::Utf16ToCp1250(u"Zażółć gęślą jaźń €"), cp1250);
    EXPECT_EQ(plat::Utf16ToCp1250(u"日本"), "??");
    EXPECT_EQ(plat::Utf16ToCp1250(u"\U0001F600"), "??");  // each unit of the pair
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(plat::Utf16ToCp1250(plat::Cp1250ToUtf16(all)), all);
    EXPECT_EQ(plat::Cp1250ToUtf16("\x81"), u"\u0081");
}

TEST(TextCodecTest, WhatTheCodePageCannotHold) {
    EXPECT_FALSE(plat::Utf8ToCp1250("日本"));
    EXPECT_FALSE(plat::Utf8ToCp1250("bad \xFF byte"));
    EXPECT_FALSE(plat::Utf8ToCp1250("cut \xC5"));
    EXPECT_EQ(plat::Utf8ToCp1250Lossy("a日本ż\xFF"), "a??\xBF?");
    EXPECT_EQ(plat::Utf8ToCp1250(""), "");
    // A language tag is a character like any other: dropping it would give two host
    // names one Windows name.
    EXPECT_FALSE(plat::Utf8ToCp1250("a\U000E0041b"));
    EXPECT_EQ(plat::Utf8ToCp1250Lossy("a\U000E0041b"), "a?b");
}

// Each malformed sequence is one "?": the lead byte with the continuation bytes it
// announces, as far as they go.
TEST(TextCodecTest, MalformedUtf8) {
    const struct {
        const char* utf8;
        const char* lossy;
    } cases[] = {
        {"\xC0\xAF", "?"},              // overlong "/"
        {"\xE0\x80\xAF", "?"},          // overlong, three bytes
        {"\xED\xA0\x80", "?"},          // a surrogate
        {"\xF4\x90\x80\x80", "?"},      // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", "??"},  // five bytes: four, then a stray one
        {"\xE2\x82x", "?x"},            // cut short by an ASCII byte
        {"\x80\x80", "??"},             // stray continuation bytes
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(plat::Utf8ToCp1250(c.utf8)) << c.utf8;
        EXPECT_EQ(plat::Utf8ToCp1250Lossy(c.utf8), c.lossy) << c.lossy;
        EXPECT_FALSE(plat::Utf8ToUtf32(c.utf8)) << c.lossy;
    }
    EXPECT_EQ(plat::Utf8ToUtf32("a\xC5\xBC\xF0\x9F\x98\x80"), U"a\u017C\U0001F600");
}

TEST(NameFoldTest, FoldsWithoutTheGlobalLocale) {
    EXPECT_EQ(plat::FoldName("zażółć gęślą jaźń"), plat::FoldName("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"));
    EXPECT_EQ(plat::FoldName("readme.TXT"), plat::FoldName("README.txt"));
    EXPECT_NE(plat::FoldName("a"), plat::FoldName("ą"));
    EXPECT_FALSE(plat::FoldName("bad \xFF"));
}

}  // namespace
