// The ".lnk" writer, read back through lnkinfo and checked at the byte level where the
// reader would be lenient.
#include "components/shelllink_file.h"
#include "support/lnkinfo.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"

#include <gtest/gtest.h>

namespace {

using components::EncodeShellLink;
using components::ShellLinkFile;

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened before the shift by 24, since an int shifted that far could overflow
    // its sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

testsupport::LnkInfo WriteAndRead(const ShellLinkFile& link) {
    testsupport::TempDir dir;
    const std::string path = dir.Host("link.lnk");
    testsupport::WriteFileBytes(path, EncodeShellLink(link));
    // The encoded bytes are read back by the lnkinfo tool, and its printed fields are returned.
    return testsupport::RunLnkinfo(path);
}

struct LinkCase {
    const char* name;
    std::string target, workingDir, arguments;  // Windows-1250
    std::string shownTarget, shownWorkingDir, shownArguments;  // UTF-8, as lnkinfo prints
};

class ShellLinkRoundTrip : public testing::TestWithParam<LinkCase> {};

TEST_P(ShellLinkRoundTrip, LnkinfoReadsTargetWorkingFolderAndArguments) {
    const LinkCase& c = GetParam();
    ShellLinkFile link;
    link.TargetPath = c.target;
    link.WorkingDirectory = c.workingDir;
    link.Arguments = c.arguments;
    const auto info = WriteAndRead(link);
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_EQ(info.Get("Local path"), c.shownTarget) << info.output;
    // A field is printed only when its string is nonempty, so an empty working folder or argument
    // list must be missing, not printed empty.
    EXPECT_EQ(info.Has("Working directory"), !c.workingDir.empty()) << info.output;
    EXPECT_EQ(info.Get("Working directory"), c.shownWorkingDir);
    EXPECT_EQ(info.Has("Command line arguments"), !c.arguments.empty()) << info.output;
    EXPECT_EQ(info.Get("Command line arguments"), c.shownArguments);
    // With no drive type set, the link reports a fixed drive.
    EXPECT_EQ(info.Get("Drive type"), "Fixed (3)");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellLinkRoundTrip,
    testing::Values(
        LinkCase{"Installed", "C:\\Kodrixv2.5\\Kodrix.exe", "C:\\Kodrixv2.5\\", "",
                 "C:\\Kodrixv2.5\\Kodrix.exe", "C:\\Kodrixv2.5\\", ""},
        LinkCase{"WithArguments", "C:\\Program Files\\Kx\\a.exe", "C:\\Program Files\\Kx\\", "-n \"x y\"",
                 "C:\\Program Files\\Kx\\a.exe", "C:\\Program Files\\Kx\\", "-n \"x y\""},
        LinkCase{"NoWorkingFolder", "C:\\Kodrix.exe", "", "", "C:\\Kodrix.exe", "", ""},
        // Windows-1250 letters: stored as UTF-16 beside the code-page path.
        LinkCase{"PolishFolder", "D:\\Zaj\xEA\xE6 \xBF\xF3\xB3w\\K.exe", "D:\\Zaj\xEA\xE6 \xBF\xF3\xB3w\\",
                 "\xB3\xB9" "ka", "D:\\Zaj\xC4\x99\xC4\x87 \xC5\xBC\xC3\xB3\xC5\x82w\\K.exe",
                 "D:\\Zaj\xC4\x99\xC4\x87 \xC5\xBC\xC3\xB3\xC5\x82w\\", "\xC5\x82\xC4\x85ka"}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(ShellLinkFile, CarriesTheTargetFactsAndVolume) {
    ShellLinkFile link;
    link.TargetPath = "C:\\K.exe";
    link.TargetAttributes = 0x21;
    link.TargetSize = 4096;
    link.DriveType = 4;  // DRIVE_REMOTE
    link.DriveSerialNumber = 0x1234ABCD;
    link.VolumeLabel = "KODRIX";
    const auto info = WriteAndRead(link);
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_EQ(info.Get("File size"), "4096 bytes");
    EXPECT_EQ(info.Get("File attribute flags"), "0x00000021");
    EXPECT_EQ(info.Get("Drive type"), "Remote (4)");
    // The serial number is printed as lowercase hexadecimal.
    EXPECT_EQ(info.Get("Drive serial number"), "0x1234abcd");
    EXPECT_EQ(info.Get("Volume label"), "KODRIX");
}

TEST(ShellLinkFile, HeaderLayout) {
    ShellLinkFile link;
    link.TargetPath = "C:\\Kodrixv2.5\\Kodrix.exe";
    link.WorkingDirectory = "C:\\Kodrixv2.5\\";
    const auto b = EncodeShellLink(link);
    ASSERT_GT(b.size(), 0x4Cu + 4);
    // The header starts with its own size, 0x4C, followed by the class identifier at bytes 4 to
    // 19, the link flags at 20 and the show command at 60.
    EXPECT_EQ(U32At(b, 0), 0x4Cu);
    const std::vector<std::uint8_t> clsid = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 4, b.begin() + 20), clsid);
    EXPECT_EQ(U32At(b, 20), 0x02u | 0x10u | 0x80u);  // link info, working folder, Unicode
    EXPECT_EQ(U32At(b, 60), 1u);                      // SW_SHOWNORMAL

    // Link info, then the working folder (count, UTF-16), then the terminal block.
    const std::uint32_t infoSize = U32At(b, 0x4C);
    // The link info begins with its own size, so the first string starts right after it.
    const std::size_t strings = 0x4C + infoSize;
    ASSERT_LT(strings + 2, b.size());
    // Each string begins with a 16-bit count of UTF-16 units, not of bytes.
    const std::size_t chars = b[strings] | b[strings + 1] << 8;
    EXPECT_EQ(chars, link.WorkingDirectory.size());
    // Nothing may lie between the working folder and the four-byte terminal block. For the
    // 14-character folder this is strings + 2 + 28 + 4.
    EXPECT_EQ(b.size(), strings + 2 + 2 * chars + 4);
    EXPECT_EQ(U32At(b, b.size() - 4), 0u);
    // The first UTF-16 unit, 'C' followed by a zero byte.
    EXPECT_EQ(b[strings + 2], 'C');
    EXPECT_EQ(b[strings + 3], 0);
}

TEST(ShellLinkFile, NoTargetLeavesOutTheLinkInfo) {
    const auto b = EncodeShellLink(ShellLinkFile{});
    // With no target, only the Unicode flag is set, and the file is the 0x4C-byte header followed
    // by the terminal block.
    EXPECT_EQ(U32At(b, 20), 0x80u);
    EXPECT_EQ(b.size(), 0x4Cu + 4);
}

}  // namespace
