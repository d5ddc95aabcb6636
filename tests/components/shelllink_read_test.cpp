// Reading a link's target back: links of the writer, layouts that other writers use
// (checked against lnkinfo), damaged files, and links on a drive.
#include "components/shelllink.h"
#include "components/shelllink_file.h"
#include "components/shelllink_read.h"
#include "platform/host.h"
#include "platform/textcodec.h"
#include "platform/winpath.h"
#include "support/host_files.h"
#include "support/little_endian_writer.h"
#include "support/lnkinfo.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using components::DecodeShellLinkTarget;
using components::EncodeShellLink;
using components::ReadShortcutTarget;
using testsupport::Bytes;
using testsupport::PutLe16;
using testsupport::PutLe32;

// Length of the fixed header that Link pads to, so in a link without an ID list the LinkInfo
// starts here; LinkInfoEnd and the field offsets further down all count from it.
constexpr std::size_t InfoAt = 0x4C;  // the writer puts no ID list before the LinkInfo
constexpr std::string_view PlainTarget = "C:\\Kodrix.exe";
// Holds bytes above 0x7F in Windows-1250, so the code-page strings and the UTF-16 strings that the
// writer makes from them both get exercised.
constexpr std::string_view PolishTarget = "D:\\Zaj\xEA\xE6 \xBF\xF3\xB3w\\K.exe";

std::uint32_t U32At(const Bytes& b, std::size_t at) {
    // The last byte is widened before its shift because a byte promoted to int and shifted left by
    // 24 would overflow once it is 0x80 or more; bytes 4C 00 00 00 read as 0x4C. There is no
    // bounds check, so `at + 3` must lie inside `b`.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
void Set(Bytes& b, std::size_t at, std::uint32_t v) {
    // Overwrites four existing bytes, least significant first, and never grows the vector, so `at
    // + 3` must already be inside it.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Goes through the real writer, so these bytes have the exact layout the program saves; the volume
// label is fixed and the other fields are left at their defaults.
Bytes Encoded(std::string_view target, const std::string& workingDir = "", const std::string& arguments = "") {
    components::ShellLinkFile link;
    link.TargetPath = std::string(target);
    link.WorkingDirectory = workingDir;
    link.Arguments = arguments;
    link.VolumeLabel = "KODRIX";
    return EncodeShellLink(link);
}

// In Windows-1250, "?" for what the code page cannot hold, as the reader answers.
std::string LnkinfoLocalPath(const Bytes& bytes) {
    // lnkinfo reads a path, so the bytes go through a file; its UTF-8 answer is converted to
    // Windows-1250 so that it compares byte for byte with the targets here and with
    // DecodeShellLinkTarget.
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.Host("x.lnk"), bytes);
    const auto info = testsupport::RunLnkinfo(dir.Host("x.lnk"));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_EQ(info.exitCode, 0) << info.output;
    return plat::Utf8ToCp1250Lossy(info.Get("Local path"));
}

// --- The writer's links -----------------------------------------------------------------

TEST(ShellLinkRead, WriterLinksReadBackToTheirTarget) {
    struct Case {
        std::string target, workingDir, arguments;
    };
    // Covers a working directory, quoted arguments, Windows-1250 letters in the target, the
    // directory and the arguments, and a 200-character folder name; the decoder and lnkinfo must
    // both give back exactly the path that was written.
    for (const Case& c : {Case{"C:\\Kodrixv2.5\\Kodrix.exe", "C:\\Kodrixv2.5\\", ""},
                          Case{"C:\\Program Files\\Kx\\a.exe", "", "-n \"x y\""},
                          Case{std::string(PolishTarget), "D:\\Zaj\xEA\xE6 \xBF\xF3\xB3w\\", "\xB3\xB9ka"},
                          Case{"C:\\" + std::string(200, 'x') + "\\\x8A\x9A.exe", "", ""}}) {
        const Bytes bytes = Encoded(c.target, c.workingDir, c.arguments);
        EXPECT_EQ(DecodeShellLinkTarget(bytes), c.target);
        EXPECT_EQ(LnkinfoLocalPath(bytes), c.target);
    }
}

// --- Other layouts ------------------------------------------------------------------------

// A LinkInfo block: the header (0x1C, or 0x24 when Unicode strings are given), an empty
// VolumeID, then the strings. Flags 1: VolumeIDAndLocalBasePath.
Bytes LinkInfo(const std::string& base, const std::string& suffix, const std::optional<std::u16string>& unicodeBase = {},
               const std::optional<std::u16string>& unicodeSuffix = {}, std::uint32_t flags = 1) {
    // Giving either UTF-16 string switches to the longer header, which adds the two UTF-16 offsets
    // at 0x1C and 0x20.
    const bool unicode = unicodeBase || unicodeSuffix;
    const std::uint32_t headerSize = unicode ? 0x24 : 0x1C;
    Bytes volume;
    // The first field, 0x11, is the VolumeID's own size: four 32-bit fields plus the single zero
    // byte of the empty label at offset 0x10.
    PutLe32(volume, 0x11), PutLe32(volume, 3), PutLe32(volume, 0), PutLe32(volume, 0x10), volume.push_back(0);
    Bytes strings;
    // Offsets count from the LinkInfo's start. With the short header the base path lands at 0x1C +
    // 0x11 = 0x2D; for base "C:\" (3 bytes and a NUL) the suffix then lands at 0x31.
    const auto next = [&] { return static_cast<std::uint32_t>(headerSize + volume.size() + strings.size()); };
    const auto ansi = [&](const std::string& text) {
        const std::uint32_t at = next();
        strings.insert(strings.end(), text.begin(), text.end());
        strings.push_back(0);
        return at;
    };
    const auto utf16 = [&](const std::optional<std::u16string>& text) -> std::uint32_t {
        // An absent string gets offset 0 and no bytes; an empty u"" still gets an offset and a
        // lone 16-bit terminator, and the cases below tell these two apart.
        if (!text) return 0;
        const std::uint32_t at = next();
        for (char16_t c : *text) PutLe16(strings, c);
        PutLe16(strings, 0);
        return at;
    };
    // The order of these calls fixes the offsets: both code-page strings, even empty ones, come
    // first, and then the UTF-16 ones.
    const std::uint32_t baseAt = ansi(base), suffixAt = ansi(suffix);
    const std::uint32_t unicodeBaseAt = utf16(unicodeBase), unicodeSuffixAt = utf16(unicodeSuffix);

    Bytes info;
    // The fields are written in header order: total size, header size, flags, VolumeID offset,
    // base path offset, network offset, suffix offset, and then the two UTF-16 offsets only in the
    // 0x24 form.
    PutLe32(info, static_cast<std::uint32_t>(headerSize + volume.size() + strings.size()));
    PutLe32(info, headerSize);
    PutLe32(info, flags);
    // The VolumeID follows the header directly, so its offset equals the header size.
    PutLe32(info, headerSize);  // VolumeID
    PutLe32(info, baseAt);
    PutLe32(info, 0);           // no network link
    PutLe32(info, suffixAt);
    if (unicode) PutLe32(info, unicodeBaseAt), PutLe32(info, unicodeSuffixAt);
    info.insert(info.end(), volume.begin(), volume.end());
    info.insert(info.end(), strings.begin(), strings.end());
    return info;
}

// A whole link: header, an ID list when given, the LinkInfo, a terminal block.
Bytes Link(const Bytes& info, const Bytes& idList = {}, std::uint32_t moreFlags = 0) {
    Bytes b;
    PutLe32(b, 0x4C);
    // These 16 bytes at offsets 4..19 are the class identifier; the damage cases flip its first
    // and last byte.
    b.insert(b.end(), {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46});
    // The flags word sits at 0x14: 0x02 announces the LinkInfo and 0x01 an ID list, which
    // LinkInfoEnd and the damage cases test at byte 20; `moreFlags` adds bits such as the 0x100 of
    // LinkInfoIgnoredByFlag.
    PutLe32(b, 0x02 | 0x80 | (idList.empty() ? 0 : 0x01) | moreFlags);
    // Zeros out the rest of the fixed header, so the ID list or the LinkInfo begins at InfoAt.
    b.resize(0x4C, 0);
    if (!idList.empty()) {
        // The ID list is preceded by its 16-bit length; with SomeIdList the LinkInfo moves to 0x4C
        // + 2 + 6 = 0x54.
        PutLe16(b, static_cast<std::uint32_t>(idList.size()));
        b.insert(b.end(), idList.begin(), idList.end());
    }
    b.insert(b.end(), info.begin(), info.end());
    // A zero terminal block after the LinkInfo, so the file runs past the block;
    // EndingAtTheLinkInfo trims this off again.
    PutLe32(b, 0);
    return b;
}

// One item and the list's terminator.
const Bytes SomeIdList = {0x04, 0x00, 0xAA, 0xBB, 0x00, 0x00};

struct LayoutCase {
    const char* name;
    Bytes link;
    // nullopt means the decoder must find no target; lnkinfo is then not consulted.
    std::optional<std::string> target;  // Windows-1250
};

// Lets gtest name a failing case instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ShellLinkLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(ShellLinkLayouts, TargetAgreesWithLnkinfo) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(DecodeShellLinkTarget(c.link), c.target);
    if (c.target) {
        EXPECT_EQ(LnkinfoLocalPath(c.link), *c.target);
    }
}

// A base without a trailing backslash gets one before the suffix, while a root base "C:\" gets
// none. A present UTF-16 string replaces its code-page counterpart, and a missing one falls back
// to the code-page string. UTF-16 letters outside Windows-1250 become "?". A network-only link,
// zero flags, the 0x100 header flag, an empty path and a link without LinkInfo all give no target.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellLinkLayouts,
    testing::Values(
        LayoutCase{"IdListIsSkipped", Link(LinkInfo("C:\\Kodrixv2.5\\Kodrix.exe", ""), SomeIdList),
                   "C:\\Kodrixv2.5\\Kodrix.exe"},
        LayoutCase{"SuffixJoinsTheBase", Link(LinkInfo("C:\\Kodrixv2.5", "Kodrix.exe")), "C:\\Kodrixv2.5\\Kodrix.exe"},
        LayoutCase{"SuffixAfterARoot", Link(LinkInfo("C:\\", "Kodrix.exe")), "C:\\Kodrix.exe"},
        // The UTF-16 strings win over the code-page ones (here damaged, as another code page shows them).
        LayoutCase{"UnicodeFormsWin",
                   Link(LinkInfo("D:\\Zaj??", "K?.exe", u"D:\\Zaj\u0119\u0107", u"K\u0142.exe"), SomeIdList),
                   "D:\\Zaj\xEA\xE6\\K\xB3.exe"},
        LayoutCase{"UnicodeBaseWithCodePageSuffix", Link(LinkInfo("D:\\x", "K.exe", u"D:\\\u017C", std::nullopt)),
                   "D:\\\xBF\\K.exe"},
        LayoutCase{"CodePageBaseWhenNoUnicodeBase", Link(LinkInfo("C:\\K.exe", "", std::nullopt, u"")), "C:\\K.exe"},
        LayoutCase{"LettersOutsideTheCodePageAsQuestionMarks", Link(LinkInfo("C:\\x.exe", "", u"C:\\\u4E2D.exe", u"")),
                   "C:\\?.exe"},
        LayoutCase{"NetworkOnly", Link(LinkInfo("C:\\K.exe", "", std::nullopt, std::nullopt, 0x2)), std::nullopt},
        LayoutCase{"NoVolumeFlags", Link(LinkInfo("C:\\K.exe", "", std::nullopt, std::nullopt, 0)), std::nullopt},
        LayoutCase{"LinkInfoIgnoredByFlag", Link(LinkInfo("C:\\K.exe", ""), {}, 0x100), std::nullopt},
        LayoutCase{"EmptyPath", Link(LinkInfo("", "")), std::nullopt},
        LayoutCase{"NoLinkInfo", EncodeShellLink({}), std::nullopt}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// --- Damaged files ----------------------------------------------------------------------

// Where the LinkInfo ends, as the file declares it: the decoder needs nothing past it.
std::optional<std::size_t> LinkInfoEnd(const Bytes& link) {
    // Starts at the end of the fixed header and steps over an ID list when flag 0x01 is set: 0x4C
    // + 2 + 6 = 0x54 for SomeIdList. It returns nullopt only when a length field cannot be read;
    // the end it returns may still lie past the buffer.
    std::size_t at = InfoAt;
    // Checked before the flag test, so the ID list length at `at` and `at + 1` is readable
    // whenever it is used.
    if (link.size() < at + 2) return std::nullopt;
    if (link[0x14] & 0x01) at += 2 + (link[at] | link[at + 1] << 8);
    if (link.size() < at + 4) return std::nullopt;
    // The LinkInfo's first field is its own total size, so start plus that size is where the block
    // ends.
    return at + U32At(link, at);
}

// Drops what follows the LinkInfo, so that a read past the block is one past the buffer
// too (a new vector: nothing is allocated past its end), which the AddressSanitizer build
// turns into a failure.
Bytes EndingAtTheLinkInfo(const Bytes& link) {
    const auto end = LinkInfoEnd(link);
    // When the end cannot be found or lies past the buffer, the link is returned untouched, so
    // damage that inflates a size still reaches the decoder.
    if (!end || *end > link.size()) return link;
    return Bytes(link.begin(), link.begin() + static_cast<std::ptrdiff_t>(*end));
}

TEST(ShellLinkRead, TruncatedLinksAreRefusedUntilTheLinkInfoIsWhole) {
    for (const Bytes& whole : {Encoded(PolishTarget, "D:\\", "-x"), Link(LinkInfo("C:\\K", "x.exe"), SomeIdList)}) {
        const auto target = DecodeShellLinkTarget(whole);
        ASSERT_TRUE(target);
        // Measured on the whole link; every shorter prefix must be refused, and every prefix at
        // least this long, even one cut inside the terminal block, must give the same target.
        const std::size_t needed = *LinkInfoEnd(whole);
        for (std::size_t n = 0; n < whole.size(); ++n) {
            // Copied to its exact size, so that the AddressSanitizer build sees any overread.
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_EQ(DecodeShellLinkTarget(cut), n >= needed ? target : std::nullopt) << "cut at " << n;
        }
    }
}

// `link` must decode before `apply` corrupts it in place, so a refusal can only come from the
// damage.
struct Damage {
    const char* name;
    Bytes link;
    std::function<void(Bytes&)> apply;
};

// The writer's links (a LinkInfo header of 0x1C; 0x24 with UTF-16 strings), and links
// whose last string, the suffix, is not empty.
Bytes Plain() { return Encoded(PlainTarget, "C:\\"); }
Bytes Polish() { return Encoded(PolishTarget, "D:\\"); }
// The code-page suffix is the last string in the block, so shortening the block by one byte
// removes exactly its terminator.
Bytes SplitCodePage() { return Link(LinkInfo("C:\\Kodrixv2.5", "Kodrix.exe")); }
// Here the UTF-16 suffix is the last string, so shortening by two drops its whole terminator and
// by one leaves half of it.
Bytes SplitUnicode() { return Link(LinkInfo("C:\\x", "y", u"C:\\Kodrixv2.5", u"Kodrix.exe")); }

// LinkInfo fields, from its start.
constexpr std::size_t InfoSize = InfoAt, InfoHeaderSize = InfoAt + 4, InfoFlags = InfoAt + 8,
                      BasePath = InfoAt + 16, Suffix = InfoAt + 24, UnicodeBase = InfoAt + 28,
                      UnicodeSuffix = InfoAt + 32;

// Makes the block end `length` bytes into the string that a field points at.
void EndBlockInString(Bytes& b, std::size_t field, std::size_t length) {
    // The string offset and the block size both count from the LinkInfo's start, so no InfoAt is
    // added. Length PlainTarget.size() on BasePath ends the block just before that string's NUL.
    Set(b, InfoSize, static_cast<std::uint32_t>(U32At(b, field) + length));
}
// Reduces the declared size in place; the bytes stay in the vector until EndingAtTheLinkInfo cuts
// them off.
void ShortenBlock(Bytes& b, std::uint32_t by) { Set(b, InfoSize, U32At(b, InfoSize) - by); }

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class ShellLinkDamage : public testing::TestWithParam<Damage> {};

TEST_P(ShellLinkDamage, IsRefused) {
    const Damage& d = GetParam();
    Bytes link = d.link;
    // Makes sure the undamaged link decodes, so that the refusal below is caused by the damage
    // alone.
    ASSERT_TRUE(DecodeShellLinkTarget(link));
    d.apply(link);
    // Trimmed to the declared block, so reading past it is a read past the buffer as well.
    EXPECT_EQ(DecodeShellLinkTarget(EndingAtTheLinkInfo(link)), std::nullopt);
}

// Offsets 4 and 19 are the first and last bytes of the class identifier, and byte 20 holds the
// header flags. The remaining cases push sizes and offsets past the block, into its header or
// around 32-bit overflow with values such as 0xFFFFFFFF and 0xFFFFFFFC. A header size of 0x20 lies
// between the 0x1C and 0x24 forms.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellLinkDamage,
    testing::Values(
        Damage{"HeaderSizeTooLarge", Plain(), [](Bytes& b) { Set(b, 0, 0x4D); }},
        Damage{"HeaderSizeZero", Plain(), [](Bytes& b) { Set(b, 0, 0); }},
        Damage{"ClsidFirstByte", Plain(), [](Bytes& b) { b[4] ^= 1; }},
        Damage{"ClsidLastByte", Plain(), [](Bytes& b) { b[19] ^= 0x80; }},
        Damage{"NoLinkInfoFlag", Plain(), [](Bytes& b) { b[20] &= ~0x02; }},
        Damage{"IdListPastTheEnd", Plain(),
               [](Bytes& b) {
                   // Announcing an ID list makes its length be read from InfoAt, where 0xFFFF now
                   // claims a list far past the file's end.
                   b[20] |= 0x01;
                   b.insert(b.begin() + InfoAt, {0xFF, 0xFF});
               }},
        Damage{"IdListFlagWithoutRoomForItsSize", Plain(),
               [](Bytes& b) {
                   // Leaves a single byte after the header, one short of the 16-bit ID list
                   // length.
                   b[20] |= 0x01;
                   b.resize(InfoAt + 1);
               }},
        Damage{"LinkInfoOneBytePastTheEnd", Plain(),
               [](Bytes& b) { Set(b, InfoSize, static_cast<std::uint32_t>(b.size() - InfoAt + 1)); }},
        Damage{"LinkInfoSizeWraps", Polish(), [](Bytes& b) { Set(b, InfoSize, 0xFFFFFFFF); }},
        Damage{"LinkInfoSmallerThanItsHeader", Plain(), [](Bytes& b) { Set(b, InfoSize, 0x10); }},
        Damage{"LinkInfoHeaderBetweenTheTwoForms", Polish(), [](Bytes& b) { Set(b, InfoHeaderSize, 0x20); }},
        Damage{"LinkInfoHeaderPastTheBlock", Plain(), [](Bytes& b) { Set(b, InfoHeaderSize, U32At(b, InfoSize) + 4); }},
        Damage{"LinkInfoHeaderSizeWraps", Polish(), [](Bytes& b) { Set(b, InfoHeaderSize, 0xFFFFFFFC); }},
        Damage{"NetworkOnly", Plain(), [](Bytes& b) { Set(b, InfoFlags, 0x2); }},
        Damage{"BasePathAtTheBlockEnd", Plain(), [](Bytes& b) { Set(b, BasePath, U32At(b, InfoSize)); }},
        Damage{"BasePathOffsetWraps", Plain(), [](Bytes& b) { Set(b, BasePath, 0xFFFFFFFF); }},
        Damage{"BasePathInsideTheHeader", Plain(), [](Bytes& b) { Set(b, BasePath, 4); }},
        Damage{"BasePathAbsent", Plain(), [](Bytes& b) { Set(b, BasePath, 0); }},
        Damage{"SuffixPastTheBlock", Plain(), [](Bytes& b) { Set(b, Suffix, 0x10000); }},
        // The block ends just before a string's terminator.
        Damage{"BasePathWithoutTerminator", Plain(), [](Bytes& b) { EndBlockInString(b, BasePath, PlainTarget.size()); }},
        Damage{"UnicodeBaseWithoutTerminator", Polish(),
               [](Bytes& b) { EndBlockInString(b, UnicodeBase, 2 * PolishTarget.size()); }},
        Damage{"UnicodeBaseHalfATerminator", Polish(),
               [](Bytes& b) { EndBlockInString(b, UnicodeBase, 2 * PolishTarget.size() + 1); }},
        Damage{"CodePageSuffixWithoutTerminator", SplitCodePage(), [](Bytes& b) { ShortenBlock(b, 1); }},
        Damage{"UnicodeSuffixWithoutTerminator", SplitUnicode(), [](Bytes& b) { ShortenBlock(b, 2); }},
        Damage{"UnicodeSuffixHalfATerminator", SplitUnicode(), [](Bytes& b) { ShortenBlock(b, 1); }},
        Damage{"UnicodeBaseOffsetWraps", Polish(), [](Bytes& b) { Set(b, UnicodeBase, 0xFFFFFFFF); }},
        Damage{"UnicodeSuffixAtTheLastByte", Polish(),
               [](Bytes& b) { Set(b, UnicodeSuffix, U32At(b, InfoSize) - 1); }},
        Damage{"Empty", Plain(), [](Bytes& b) { b.clear(); }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Any single damaged byte gives either some answer or none; the AddressSanitizer build
// is what turns a read outside the buffer into a failure here.
TEST(ShellLinkRead, SingleByteDamageStaysInsideTheBuffer) {
    // Both links are trimmed to their LinkInfo: the writer's with UTF-16 strings, and a hand-built
    // one with an ID list and all four strings.
    for (const Bytes& whole : {EndingAtTheLinkInfo(Encoded(PolishTarget)),
                               EndingAtTheLinkInfo(Link(LinkInfo("C:\\K", "x.exe", u"C:\\K", u"x.exe"), SomeIdList))})
        for (std::size_t at = 0; at < whole.size(); ++at)
            for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
                Bytes damaged = whole;
                damaged[at] = value;
                // Comparing an optional with "" passes for nullopt or any non-empty string, so
                // this also checks that the decoder never returns an empty target.
                EXPECT_NE(DecodeShellLinkTarget(damaged), std::string()) << at;
            }
}

// --- Links on a drive -------------------------------------------------------------------

class ShortcutTargetTest : public testing::Test {
protected:
    void SetUp() override {
        // Drive C: is the temporary folder, and Desktop is created under it so that links can be
        // saved there.
        plat::MapDrive('C', dir_.Host());
        ASSERT_EQ(plat::SetCurrentDir("C:\\"), 0);
        fs::create_directories(dir_.Host("Desktop"));
    }
    std::string Host(const std::string& relative) const { return dir_.Host(relative); }

    testsupport::TempDir dir_;
    const plat::Host host_;
};

TEST_F(ShortcutTargetTest, SavedLinksReadBackToTheirProgram) {
    // Folder names on the host are UTF-8; the link holds the Windows-1250 path.
    for (auto [hostFolder, winTarget] :
         {std::pair{"Kodrixv2.5", "C:\\Kodrixv2.5\\Kodrix.exe"},
          {"Zaj\xC4\x99\xC4\x87 \xC5\xBC\xC3\xB3\xC5\x82w", "C:\\Zaj\xEA\xE6 \xBF\xF3\xB3w\\Kodrix.exe"}}) {
        fs::create_directories(Host(hostFolder));
        // Host paths use '/' and the UTF-8 folder name, while the link is given the Windows-1250
        // path of the same file.
        testsupport::WriteFileText(Host(std::string(hostFolder) + "/Kodrix.exe"), "MZ");
        components::ShellLink link;
        link.SetPath(winTarget);
        link.SetWorkingDirectory("C:\\");
        ASSERT_TRUE(link.Save("C:\\Desktop\\Kodrix.lnk"));
        EXPECT_EQ(ReadShortcutTarget("C:\\Desktop\\Kodrix.lnk"), winTarget);
        EXPECT_EQ(ReadShortcutTarget("c:\\DESKTOP\\kodrix.LNK"), winTarget);  // names match as on Windows
    }
}

TEST_F(ShortcutTargetTest, WhatIsNotALinkReadsAsNone) {
    Bytes padded = Encoded("C:\\K.exe");
    // Exactly 2^20 bytes is still read, so this 1 MiB size is allowed.
    padded.resize(std::size_t{1} << 20, 0);  // trailing bytes are no harm up to the limit
    testsupport::WriteFileBytes(Host("Desktop/limit.lnk"), padded);
    EXPECT_EQ(ReadShortcutTarget("C:\\Desktop\\limit.lnk"), "C:\\K.exe");

    // One byte over the limit, so big.lnk must be refused even though its link part is valid.
    padded.push_back(0);
    testsupport::WriteFileBytes(Host("Desktop/big.lnk"), padded);
    testsupport::WriteFileText(Host("Desktop/text.lnk"), "[InternetShortcut]\r\nURL=http://kodrix/\r\n");
    const Bytes link = Encoded("C:\\K.exe");
    // The first 0x40 bytes end before the 0x4C header is complete.
    testsupport::WriteFileBytes(Host("Desktop/short.lnk"), Bytes(link.begin(), link.begin() + 0x40));
    testsupport::WriteFileBytes(Host("Desktop/empty.lnk"), {});
    fs::create_directories(Host("Desktop/folder.lnk"));
    // Covers oversize, text, truncated and empty files, a folder, a missing file, a missing folder
    // and a drive that was never mapped, and none of them may give a target.
    for (const char* path : {"C:\\Desktop\\big.lnk", "C:\\Desktop\\text.lnk", "C:\\Desktop\\short.lnk",
                             "C:\\Desktop\\empty.lnk", "C:\\Desktop\\folder.lnk", "C:\\Desktop\\missing.lnk",
                             "C:\\Missing\\Kodrix.lnk", "Q:\\Kodrix.lnk"})
        EXPECT_EQ(ReadShortcutTarget(path), std::nullopt) << path;
}

}  // namespace
