// Windows-1250 <-> UTF-16 by our own table, whatever the system's code page.
#include <gtest/gtest.h>

#include "platform/textcodec.h"
#include "platform/win32/text.h"

namespace {

using namespace plat::win32;

TEST(Cp1250Text, EveryByteRoundTrips) {
    std::string all;
    // All 256 byte values in order; 256 UTF-16 units back means one unit per byte.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::wstring wide = WideFromCp1250(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(Cp1250FromWide(wide), all);
    // Also round-trips through UTF-8, so the two conversion paths agree on every byte, undefined
    // ones included.
    EXPECT_EQ(plat::Utf8ToCp1250(plat::Cp1250ToUtf8(all)), all);
}

TEST(Cp1250Text, PolishLettersAndPunctuationMapToTheirCodePoints) {
    struct Case {
        unsigned char byte;
        wchar_t code;
    };
    const Case cases[] = {{0xA5, 0x0104}, {0xB9, 0x0105}, {0xC6, 0x0106}, {0xE6, 0x0107}, {0xCA, 0x0118},
                          {0xEA, 0x0119}, {0xA3, 0x0141}, {0xB3, 0x0142}, {0xD1, 0x0143}, {0xF1, 0x0144},
                          {0xD3, 0x00D3}, {0xF3, 0x00F3}, {0x8C, 0x015A}, {0x9C, 0x015B}, {0x8F, 0x0179},
                          {0x9F, 0x017A}, {0xAF, 0x017B}, {0xBF, 0x017C}, {0x80, 0x20AC}, {0x84, 0x201E},
                          {0x81, 0x0081}};  // undefined: the C1 control of the same value
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        // Each byte must give exactly one code unit, equal to the expected one.
        EXPECT_EQ(WideFromCp1250(std::string(1, static_cast<char>(c.byte))), std::wstring(1, c.code));
    }
}

TEST(Cp1250Text, CharactersOutsideTheCodePageAreRefusedOrReplaced) {
    // One character inside the Basic Multilingual Plane and one beyond it (a surrogate pair),
    // neither in the code page.
    const std::wstring text = L"a\u4E2Db\U0001F600c";
    // The strict conversion gives no result at all if any character is unmappable.
    EXPECT_FALSE(Cp1250FromWide(text));
    EXPECT_EQ(Cp1250FromWideLossy(text), "a?b?c");  // a surrogate pair is one character
    // 0xFF never occurs in UTF-8.
    EXPECT_FALSE(plat::Utf8ToCp1250("\xFF"));       // malformed UTF-8
    EXPECT_EQ(plat::Utf8ToCp1250Lossy("x\xFFy"), "x?y");
}

TEST(Cp1250Text, Utf8AndUtf16AgreeOnEveryPlane) {
    const std::wstring wide = L"za\u017C\u00F3\u0142\u0107 \u20AC \U0001F600";
    // The character beyond the Basic Multilingual Plane must become one four-byte sequence, not
    // two encoded surrogates.
    EXPECT_EQ(Utf8FromWide(wide), "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(WideFromUtf8(Utf8FromWide(wide)), wide);
}

TEST(Cp1250Text, FoldingIgnoresCaseOfPolishLetters) {
    // Folding maps the upper and lower forms of the Polish letters to the same result.
    EXPECT_EQ(FoldWide(L"za\u017C\u00F3\u0142\u0107"), FoldWide(L"ZA\u017B\u00D3\u0141\u0106"));
}

}  // namespace
