// The registry text format: values, escapes and a lossless load and save of small files.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/wine/registry/format.h"
#include "platform/wine/registry/hive.h"
#include "platform/wine/registry/text.h"

using namespace plat;
using namespace plat::reg;

namespace {

// The cases below compare against these bytes; the read-back cases expect an empty string's data
// as two zero bytes, the UTF-16 terminator.
std::string Utf16Data(std::u16string_view s) { return StringData(s); }

// Each int is cut to a char, so 0xff becomes the byte 255.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

struct DataCase {
    const char* text;
    std::uint32_t type;
    std::string data;
};

TEST(RegistryFormat, ParsesEveryDataForm) {
    // An escape like \x00f3 is one character, and "\x20ac1" reads as U+20AC followed by "1", so an
    // escape takes at most four hex digits. The number in str(n) and hex(n) is the type, in hex,
    // so hex(b) gives type 11 and hex(100) gives type 0x100.
    const DataCase cases[] = {
        {"\"plain\"", ValueType::String, Utf16Data(u"plain")},
        {"\"\"", ValueType::String, Utf16Data(u"")},
        {"\"C:\\\\Program Files\\\\x\"", ValueType::String, Utf16Data(u"C:\\Program Files\\x")},
        {"\"say \\\"hi\\\"\"", ValueType::String, Utf16Data(u"say \"hi\"")},
        {"\"Zaż\\x00f3\\x0142\\x0107 g\\x0119\\x015bl\\x0105 ja\\x017a\\x0144\"", ValueType::String,
         Utf16Data(u"Zażółć gęślą jaźń")},
        {"\"\\x20ac1\"", ValueType::String, Utf16Data(u"\u20ac1")},
        {"\"tab\\tnl\\ncr\\r\\0end\"", ValueType::String, Utf16Data(std::u16string(u"tab\tnl\ncr\r") + u'\0' + u"end")},
        {"\"raw UTF-8 żółw\"", ValueType::String, Utf16Data(u"raw UTF-8 żółw")},
        {"str(2):\"%SystemRoot%\\\\system32\"", ValueType::ExpandableString, Utf16Data(u"%SystemRoot%\\system32")},
        {"str(7):\"a\\0b\\0\"", ValueType::StringList, Utf16Data(std::u16string(u"a") + u'\0' + u"b" + u'\0')},
        {"dword:0000002a", ValueType::Number32, Bytes({0x2a, 0, 0, 0})},
        {"dword:ffffffff", ValueType::Number32, Bytes({0xff, 0xff, 0xff, 0xff})},
        {"hex:", ValueType::Binary, ""},
        {"hex:01,ab,FF", ValueType::Binary, Bytes({1, 0xab, 0xff})},
        {"hex(0):", ValueType::None, ""},
        {"hex(2):41,00,00,00", ValueType::ExpandableString, Bytes({0x41, 0, 0, 0})},
        {"hex(b):01,02,03,04,05,06,07,08", 11, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
        {"hex(100):ff", 0x100, Bytes({0xff})},
    };
    for (const auto& c : cases) {
        // 0xdead matches no expected type, so a parse that leaves type unset cannot pass by
        // chance, not even for type 0.
        std::uint32_t type = 0xdead;
        std::string data;
        ASSERT_TRUE(ParseData(c.text, type, data)) << c.text;
        EXPECT_EQ(type, c.type) << c.text;
        EXPECT_EQ(data, c.data) << c.text;
    }
}

TEST(RegistryFormat, RejectsMalformedData) {
    // Among these, "dword:123456789" has nine hex digits, one more than 32 bits hold; "hex(2)00"
    // lacks its colon; and "str(2):noquote" has no quoted text.
    for (const char* text : {"dword:", "dword:123456789", "dword:xyz", "\"unterminated", "\"a\" trailing",
                             "hex:0g", "hex(zz):00", "hex(2)00", "bogus", "str(2):noquote"}) {
        std::uint32_t type;
        std::string data;
        EXPECT_FALSE(ParseData(text, type, data)) << text;
    }
}

struct FormatCase {
    std::u16string name;
    std::uint32_t type;
    std::string data;
    std::string line;
};

TEST(RegistryFormat, WritesValuesAsWineDoes) {
    // An empty name is written as "@". Non-ASCII characters are written as \x with as few digits
    // as possible, but with four when the next character is a hex digit, as in \x00f3 before "d".
    // Number32 data that is not four bytes, and string data of odd length or without a closing
    // zero, fall back to hex(n).
    const FormatCase cases[] = {
        {u"", ValueType::String, Utf16Data(u"x"), "@=\"x\"\n"},
        {u"Name", ValueType::String, Utf16Data(u"a\\b\"c"), "\"Name\"=\"a\\\\b\\\"c\"\n"},
        {u"Ą\"", ValueType::String, Utf16Data(u"łódź"), "\"\\x104\\\"\"=\"\\x142\\x00f3d\\x17a\"\n"},
        // A hex digit after an escaped character: four digits, so it is not read as part of it.
        {u"n", ValueType::String, Utf16Data(u"ó1a"), "\"n\"=\"\\x00f31a\"\n"},
        {u"n", ValueType::String, Utf16Data(std::u16string(u"a") + u'\x01' + u"7" + u'\x1b'), "\"n\"=\"a\\0017\\e\"\n"},
        {u"n", ValueType::ExpandableString, Utf16Data(u"%x%"), "\"n\"=str(2):\"%x%\"\n"},
        {u"n", ValueType::StringList, Utf16Data(std::u16string(u"a") + u'\0' + u"b" + u'\0'), "\"n\"=str(7):\"a\\0b\\0\"\n"},
        {u"n", ValueType::Number32, Bytes({0x2a, 0, 0, 0x80}), "\"n\"=dword:8000002a\n"},
        {u"n", ValueType::Number32, Bytes({1, 2}), "\"n\"=hex(4):01,02\n"},           // not four bytes
        {u"n", ValueType::String, Bytes({0x41, 0, 0, 0}), "\"n\"=\"A\"\n"},
        {u"n", ValueType::String, Bytes({0x41, 0, 0x42}), "\"n\"=hex(1):41,00,42\n"},  // odd length
        {u"n", ValueType::String, Bytes({0x41, 0}) + Bytes({0x42, 0}), "\"n\"=hex(1):41,00,42,00\n"},  // no zero
        {u"n", ValueType::Binary, "", "\"n\"=hex:\n"},
        {u"n", ValueType::None, Bytes({0}), "\"n\"=hex(0):00\n"},
    };
    // Each value is formatted as one line that ends in a newline.
    for (const auto& c : cases) EXPECT_EQ(FormatValue(c.name, c.type, c.data), c.line) << c.line;
}

// The first line holds 17 characters of prefix plus 20 bytes of three characters each, 77 columns,
// so a line breaks once it passes column 76; the next line, indented two spaces, holds 25 bytes,
// also 77 columns.
TEST(RegistryFormat, WrapsLongHexDataAfterColumn76) {
    std::string data;
    for (int i = 0; i < 60; ++i) data += static_cast<char>(i);
    const std::string text = FormatValue(u"FilterData", ValueType::Binary, data);
    EXPECT_EQ(text,
              "\"FilterData\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,\\\n"
              "  14,15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,\\\n"
              "  2d,2e,2f,30,31,32,33,34,35,36,37,38,39,3a,3b\n");
    // And it reads back, continuation lines and all.
    auto hive = Hive::Parse("WINE REGISTRY Version 2\n\n[K] 1\n" + text);
    // The lowercase lookup shows that value names match without regard to case.
    const Value* v = hive->Find({u"K"})->FindValue(u"filterdata");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->data, data);
}

TEST(RegistryFormat, EscapesRoundTripThroughTheParser) {
    std::u16string all;
    // Covers every code unit from 1 to 399, a digit right after an escaped character, and a
    // character outside the BMP stored as a surrogate pair.
    for (char16_t c = 1; c < 400; ++c) all += c;
    all += u"\u20ac0\U0001F600";
    const std::string escaped = EscapeText(all, "\"\"");
    // Escaped output must be printable ASCII only.
    for (char c : escaped) EXPECT_TRUE(c >= 32 && c <= 127) << int(c);
    std::u16string back;
    std::size_t pos = 0;
    // Reading starts at pos and stops at the closing quote appended here.
    ASSERT_TRUE(UnescapeText(escaped + "\"", pos, '"', back));
    EXPECT_EQ(back, all);
}

// The sample holds a comment line, #class and #link metadata, wrapped hex, two blank lines in a
// row, a space after "=", a section with no blank line before it, and escaped key names.
const char kSample[] =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "\n"
    "#arch=win64\n"
    "\n"
    "[Software\\\\Classes\\\\.txt] 1700000000\n"
    "#time=1da1a5b2c3d4e5f\n"
    "@=\"txtfile\"\n"
    "\"Content Type\"=\"text/plain\"\n"
    "\n"
    "[Software\\\\Classes\\\\.txt\\\\ShellNew] 1700000001\n"
    "#time=1da1a5b2c3d4e60\n"
    "#class=\"some class\"\n"
    "\"NullFile\"=\"\"\n"
    "; a comment kept where it is\n"
    "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
    "  16,17,18\n"
    "\n"
    "\n"
    "[Software\\\\Zo\\x0142w\\\\Sub\\x00e9] 1700000002\n"
    "#time=1da1a5b2c3d4e61\n"
    "#link\n"
    "\"SymbolicLinkValue\"=hex(6):5c,00,52,00\n"
    "\"Multi\"=str(7):\"one\\0two\\0\"\n"
    "\"Expand\"=str(2):\"%SystemRoot%\"\n"
    "\"Odd\"= dword:00000001\n"
    "[System\\\\Empty] 1700000003\n"
    "#time=1da1a5b2c3d4e62\n";

TEST(RegistryFormat, LoadAndSaveWithoutChangeIsByteIdentical) {
    // The three texts are the sample, the sample without a final newline, and a file with CRLF
    // line ends; each must save back to the same bytes.
    for (std::string text : {std::string(kSample), std::string(kSample) + "\"NoNewlineAtEnd\"=\"x\"",
                             std::string("WINE REGISTRY Version 2\r\n\r\n[A] 1\r\n\"v\"=\"1\"\r\n")}) {
        auto hive = Hive::Parse(text);
        EXPECT_EQ(hive->Serialize(), text);
    }
}

TEST(RegistryFormat, FindsKeysAndValuesWithoutRegardToCase) {
    auto hive = Hive::Parse(kSample);
    Key* key = hive->Find({u"SOFTWARE", u"classes", u".TXT", u"shellnew"});
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->name, u"ShellNew");
    ASSERT_NE(key->FindValue(u"nullfile"), nullptr);
    // The wrapped Blob holds 22 bytes (00 to 15) on its first line and 3 on its second, 25 in all.
    EXPECT_EQ(key->FindValue(u"BLOB")->data.size(), 25u);

    Key* polish = hive->Find({u"software", u"ZOŁW", u"SUBÉ"});
    ASSERT_NE(polish, nullptr);
    EXPECT_EQ(polish->name, u"Subé");
    EXPECT_EQ(polish->FindValue(u"multi")->type, ValueType::StringList);
    // The space after "=" does not stop the value being read as a dword.
    EXPECT_EQ(polish->FindValue(u"Odd")->type, ValueType::Number32);
    // Keys without a section of their own still exist.
    EXPECT_NE(hive->Find({u"Software", u"Classes"}), nullptr);
    EXPECT_EQ(hive->Find({u"Software", u"Missing"}), nullptr);
}

TEST(RegistryFormat, ChangesRewriteOnlyTheirOwnLines) {
    auto hive = Hive::Parse(kSample);
    Key* txt = hive->Find({u"Software", u"Classes", u".txt"});
    hive->SetValue(*txt, u"", ValueType::String, StringData(u"KodrixFile"));
    hive->SetValue(*txt, u"Nowa", ValueType::Number32, Bytes({1, 0, 0, 0}));
    hive->DeleteValue(*hive->Find({u"Software", u"Classes", u".txt", u"ShellNew"}), u"NULLFILE");
    const std::string out = hive->Serialize();

    // The changed section: new time, changed value in place, new value after the others.
    const auto start = out.find("[Software\\\\Classes\\\\.txt] ");
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(out.find("[Software\\\\Classes\\\\.txt] 1700000000"), std::string::npos);
    // The section runs up to the next blank line.
    const auto section = out.substr(start, out.find("\n\n", start) - start);
    EXPECT_NE(section.find("\n#time="), std::string::npos);
    EXPECT_EQ(section.find("#time=1da1a5b2c3d4e5f"), std::string::npos);
    // The changed default value keeps its place, and the new value comes after the existing ones.
    EXPECT_NE(section.find("\n@=\"KodrixFile\"\n\"Content Type\"=\"text/plain\"\n\"Nowa\"=dword:00000001"),
              std::string::npos);
    // The other lines as they were, comment, metadata and wrapped hex included.
    EXPECT_EQ(out.find("\"NullFile\""), std::string::npos);
    EXPECT_NE(out.find("#class=\"some class\"\n; a comment kept where it is\n\"Blob\"=hex:00,01,02,03,04,05,06,07,08,"
                       "09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n  16,17,18\n"),
              std::string::npos);
    EXPECT_NE(out.find("[Software\\\\Zo\\x0142w\\\\Sub\\x00e9] 1700000002\n#time=1da1a5b2c3d4e61\n#link\n"),
              std::string::npos);
    // No blank line is inserted before the section that had none.
    EXPECT_NE(out.find("\"Odd\"= dword:00000001\n[System\\\\Empty] 1700000003\n"), std::string::npos);
}

// New keys are placed among their siblings in case-folded order, subkeys after their parent and
// before the parent's next sibling, and a new top-level key goes last.
TEST(RegistryFormat, NewKeysGoWhereWineWouldSaveThem) {
    auto hive = Hive::Parse(kSample);
    Key* a = hive->Create({u"Software", u"Classes", u".abc"});
    hive->SetValue(*a, u"", ValueType::String, StringData(u"Ąbc"));
    hive->Create({u"Software", u"Classes", u".txt", u"ShellNew", u"Deeper"});
    hive->Create({u"Software", u"Zołw", u"Zeta"});
    hive->Create({u"Zzz", u"Nowy klucz"});
    const std::string out = hive->Serialize();

    const auto posAbc = out.find("[Software\\\\Classes\\\\.abc] ");
    const auto posTxt = out.find("[Software\\\\Classes\\\\.txt] ");
    const auto posShellNew = out.find("[Software\\\\Classes\\\\.txt\\\\ShellNew] ");
    const auto posDeeper = out.find("[Software\\\\Classes\\\\.txt\\\\ShellNew\\\\Deeper] ");
    const auto posSub = out.find("[Software\\\\Zo\\x0142w\\\\Sub\\x00e9] ");
    // The new key's name uses the short escape \x142, since "w" is not a hex digit, while the
    // existing section keeps its own \x0142.
    const auto posZeta = out.find("[Software\\\\Zo\\x142w\\\\Zeta] ");
    const auto posEmpty = out.find("[System\\\\Empty] ");
    const auto posZzz = out.find("[Zzz\\\\Nowy klucz] ");
    for (auto pos : {posAbc, posTxt, posShellNew, posDeeper, posSub, posZeta, posEmpty, posZzz})
        ASSERT_NE(pos, std::string::npos) << out;
    EXPECT_LT(posAbc, posTxt);
    EXPECT_LT(posShellNew, posDeeper);
    EXPECT_LT(posDeeper, posSub);
    EXPECT_LT(posSub, posZeta);
    EXPECT_LT(posZeta, posEmpty);
    EXPECT_LT(posEmpty, posZzz);
    // A new section is preceded by a blank line.
    EXPECT_NE(out.find("\n\n[Software\\\\Classes\\\\.abc] "), std::string::npos);
    EXPECT_NE(out.find("#time=", posAbc), std::string::npos);
    // "Ą" needs four digits here because the next character, "b", is a hex digit.
    EXPECT_NE(out.find("@=\"\\x0104bc\"", posAbc), std::string::npos);

    // What was written reads back the same.
    auto again = Hive::Parse(out);
    EXPECT_EQ(again->Serialize(), out);
    EXPECT_EQ(DataString(again->Find({u"software", u"classes", u".ABC"})->FindValue(u"")->data), u"Ąbc");
}

TEST(RegistryFormat, DeletedKeysTakeTheirSubkeysAlong) {
    auto hive = Hive::Parse(kSample);
    // Delete reports true when the key existed and false once it is gone.
    EXPECT_TRUE(hive->Delete({u"software", u"classes", u".txt"}));
    EXPECT_FALSE(hive->Delete({u"software", u"classes", u".txt"}));
    const std::string out = hive->Serialize();
    // No ".txt" remains anywhere, so the ShellNew subkey went with its parent.
    EXPECT_EQ(out.find(".txt"), std::string::npos);
    EXPECT_NE(out.find("[Software\\\\Zo\\x0142w\\\\Sub\\x00e9]"), std::string::npos);
    EXPECT_EQ(Hive::Parse(out)->Serialize(), out);
}

TEST(RegistryFormat, RejectsOtherFiles) {
    // A regedit-format file and an empty text are both rejected with the registry's error.
    EXPECT_THROW(Hive::Parse("REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n"), ERegistryException);
    EXPECT_THROW(Hive::Parse(""), ERegistryException);
}

TEST(RegistryText, UnicodeAndCase) {
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("żółw \xF0\x9F\x98\x80")), "żółw \xF0\x9F\x98\x80");
    EXPECT_TRUE(EqualNoCase(u"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", u"zażółć gęślą jaźń"));
    EXPECT_FALSE(EqualNoCase(u"a", u"b"));
    // '_' is 0x5F, below 'a' (0x61) but above 'A' (0x41), so it sorts first only when names are
    // folded to lower case.
    EXPECT_LT(CompareNoCase(u"_x", u"a"), 0);  // folded to lower case, as Wine sorts
    EXPECT_LT(CompareNoCase(u"ab", u"ABC"), 0);
}

}  // namespace

namespace {

// Every key below key with its values, one line each, in the order they are listed.
std::string Listing(const Key& key, const std::string& path = "") {
    // The format is a path line, then one "  name type:bytes," line per value, then each subkey in
    // turn; the root's path is "", so the listing starts with "\n", and the default value's empty
    // name leaves three spaces.
    std::string out = path + "\n";
    for (const auto& v : key.Values()) {
        out += "  " + Utf16ToUtf8(v->name) + " " + std::to_string(v->type) + ":";
        for (unsigned char c : v->data) out += std::to_string(c) + ",";
        out += "\n";
    }
    for (const auto& sub : key.subkeys) out += Listing(*sub, path + "\\" + Utf16ToUtf8(sub->name));
    return out;
}

struct ReadCase {
    const char* what;
    std::string text;
    std::string listing;
};

}  // namespace

TEST(RegistryFormat, ReadsOddFilesTheWayTheyAreMeant) {
    const std::string head = "WINE REGISTRY Version 2\n";
    const ReadCase cases[] = {
        {"a key's second section adds to the first; a repeated value name: the last one wins",
         head + "[A] 1\n\"x\"=dword:00000001\n\n[B] 1\n\n[a] 2\n\"y\"=dword:00000002\n\"X\"=dword:00000003\n",
         "\n\\A\n  x 4:3,0,0,0,\n  y 4:2,0,0,0,\n\\B\n"},
        {"hex data goes on over the next line even when it looks like a key line",
         head + "[A] 1\n\"h\"=hex:01,\\\n  02\n\"i\"=hex:03,\\\n[B] 1\n", "\n\\A\n  h 3:1,2,\n"},
        {"hex data cut off by the end of the file, written with a section after it",
         head + "[A] 1\n\"x\"=dword:00000001\n\n[B] 1\n\n[A] 2\n\"h\"=hex:01,\\", "\n\\A\n  x 4:1,0,0,0,\n\\B\n"},
        {"a line that is no value is kept, not read", head + "[A] 1\n\"bad\"=dword:xyz\n\"ok\"=\"\"\n",
         "\n\\A\n  ok 1:0,0,\n"},
        {"line ends of either kind, and no line end at the very end",
         head + "\r\n[A\\\\B] 1\r\n@=dword:00000005\r\n\r\n[A\\\\C] 1\r\n\"v\"=dword:00000006",
         "\n\\A\n\\A\\B\n   4:5,0,0,0,\n\\A\\C\n  v 4:6,0,0,0,\n"},
        {"a key line without its closing bracket is no key line", head + "[A] 1\n[B\n\"v\"=dword:00000001\n",
         "\n\\A\n  v 4:1,0,0,0,\n"},
    };
    // Each file is checked as read, then saved and read again.
    for (const ReadCase& c : cases) {
        auto hive = Hive::Parse(c.text);
        EXPECT_EQ(Listing(hive->Root()), c.listing) << c.what;
        // What is saved reads back the same, and saves the same again.
        const std::string saved = hive->Serialize();
        auto again = Hive::Parse(saved);
        EXPECT_EQ(Listing(again->Root()), c.listing) << c.what;
        EXPECT_EQ(again->Serialize(), saved) << c.what;
    }
}
