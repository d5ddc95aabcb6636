// Files and folders through the Win32 backend: Polish names reach the disk as the right
// Unicode (Wine's ANSI code page here is not 1250), results codes are Windows', and
// enumeration, attributes and times read back what was written.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/file.h"
#include "platform/fileinfo.h"
#include "platform/io_error.h"
#include <windows.h>
#include "platform/winpath.h"
#include "win32_env.h"

namespace {

using win32test::DriveT;

// "Zażółć" and "gęślą jaźń.txt" in Windows-1250 and in UTF-16.
const std::string kFolder = "Za\xBF\xF3\xB3\xE6";
const std::string kFile = "g\xEA\x9Cl\xB9 ja\x9F\xF1.txt";
const std::wstring kFolderWide = L"Za\u017C\u00F3\u0142\u0107";
const std::wstring kFileWide = L"g\u0119\u015Bl\u0105 ja\u017A\u0144.txt";

// The file is written and closed, then read back into a buffer 10 bytes longer than the text, so
// any extra bytes in the file would show. The result is cut to the count actually read.
std::string WriteAndRead(const std::string& winPath, const std::string& text) {
    plat::File out;
    EXPECT_EQ(out.Create(winPath), plat::IoOk);
    EXPECT_EQ(out.Write(text.data(), text.size()), plat::IoOk);
    EXPECT_EQ(out.Close(), plat::IoOk);
    plat::File in;
    EXPECT_EQ(in.OpenRead(winPath), plat::IoOk);
    std::string back(text.size() + 10, '\0');
    std::size_t got = 0;
    EXPECT_EQ(in.Read(back.data(), back.size(), got), plat::IoOk);
    back.resize(got);
    return back;
}

TEST_F(DriveT, PolishNamesReachTheDiskAsUnicode) {
    ASSERT_EQ(plat::MakeDir("T:\\" + kFolder), plat::IoOk);
    EXPECT_EQ(WriteAndRead("T:\\" + kFolder + "\\" + kFile, "tre\x9C\xE6"), "tre\x9C\xE6");
    // The narrow names must appear on disk under their UTF-16 spelling, checked through the wide
    // API.
    const DWORD attributes = ::GetFileAttributesW(Real(kFolderWide + L"\\" + kFileWide).c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_DIRECTORY);

    plat::FindFile find;
    plat::FoundFile found;
    // The upper-case "*.TXT" still matches the ".txt" file. Size 5 is the byte count of the text
    // written, and Next reports IoFileNotFound once nothing remains.
    ASSERT_EQ(find.First("T:\\" + kFolder + "\\*.TXT", plat::AttrArchive, found), plat::IoOk);
    EXPECT_EQ(found.Name, kFile);
    EXPECT_EQ(found.Size, 5);
    EXPECT_EQ(find.Next(found), plat::IoFileNotFound);
}

TEST_F(DriveT, EnumerationFiltersByWildcardAndAttributesInNameOrder) {
    for (const char* name : {"b.exe", "A.EXE", "c.txt", "readme"}) WriteAndRead(std::string("T:\\") + name, "x");
    ASSERT_EQ(plat::MakeDir("T:\\sub.exe"), plat::IoOk);
    // b.exe is hidden and sub.exe is a folder, so the masks below decide whether each is listed.
    ASSERT_TRUE(plat::WriteAttributes("T:\\b.exe", plat::AttrHidden));

    struct Case {
        const char* pattern;
        std::uint32_t mask;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"T:\\*.exe", 0, {"A.EXE"}},
        {"T:\\*.exe", plat::AttrHidden, {"A.EXE", "b.exe"}},
        {"T:\\*.exe", plat::AttrHidden | plat::AttrDirectory, {"A.EXE", "b.exe", "sub.exe"}},
        {"*.", 0, {"readme"}},
        {"T:\\readme.*", 0, {"readme"}},
        {"T:\\?.txt", 0, {"c.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::vector<std::string> names;
        plat::FindFile find;
        plat::FoundFile found;
        for (int r = find.First(c.pattern, c.mask, found); r == plat::IoOk; r = find.Next(found)) names.push_back(found.Name);
        EXPECT_EQ(names, c.names);
    }
    plat::FindFile find;
    plat::FoundFile found;
    // A missing folder in the pattern gives IoPathNotFound, not IoFileNotFound.
    EXPECT_EQ(find.First("T:\\missing\\*.*", 0, found), plat::IoPathNotFound);
}

TEST_F(DriveT, ResultCodesAreThoseOfWindows) {
    plat::File f;
    // The same missing file gives IoFileNotFound when its folder exists and IoPathNotFound when
    // the folder does not.
    EXPECT_EQ(f.OpenRead("T:\\none.txt"), plat::IoFileNotFound);
    EXPECT_EQ(f.OpenRead("T:\\nofolder\\none.txt"), plat::IoPathNotFound);
    EXPECT_EQ(f.Create("T:\\bad|name"), plat::IoPathNotFound);
    WriteAndRead("T:\\ro.txt", "x");
    ASSERT_TRUE(plat::WriteAttributes("T:\\ro.txt", plat::AttrReadOnly));
    // The read-only attribute refuses both opening for write and removal.
    EXPECT_EQ(f.OpenWrite("T:\\ro.txt"), plat::IoAccessDenied);
    EXPECT_EQ(plat::RemoveFile("T:\\ro.txt"), plat::IoAccessDenied);
    WriteAndRead("T:\\other.txt", "y");
    // Codes without a named constant come back as the raw Windows number.
    EXPECT_EQ(plat::MakeDir("T:\\other.txt"), 183);
    EXPECT_EQ(plat::IoErrorMessage(plat::IoPathNotFound), "Invalid filename");
    std::size_t got = 0;
    EXPECT_EQ(f.Read(nullptr, 0, got), 103);  // not open
}

TEST_F(DriveT, DosTimeAndAttributesReadBack) {
    plat::File f;
    ASSERT_EQ(f.Create("T:\\t.bin"), plat::IoOk);
    // The date is packed in the high half as years since 1980 (23) << 9 | month << 5 | day. The
    // time is hour << 11 | minute << 5 | seconds / 2, so 10 stands for 20 seconds.
    const std::uint32_t when = (std::uint32_t((2003 - 1980) << 9 | 7 << 5 | 14) << 16) | (13 << 11 | 45 << 5 | 10);
    EXPECT_EQ(f.SetDosTime(when), plat::IoOk);
    // An impossible date is refused, and the time read back below is the one set before it.
    EXPECT_EQ(f.SetDosTime((std::uint32_t((2003 - 1980) << 9 | 4 << 5 | 31) << 16)), 87);  // 31 April
    ASSERT_EQ(f.Close(), plat::IoOk);
    plat::FindFile find;
    plat::FoundFile found;
    ASSERT_EQ(find.First("T:\\t.bin", 0, found), plat::IoOk);
    EXPECT_EQ(found.DosTime, when);

    ASSERT_TRUE(plat::WriteAttributes("T:\\t.bin", plat::AttrHidden | plat::AttrSystem | plat::AttrReadOnly));
    // Only the three low bits are compared, so other attributes the system adds do not matter.
    EXPECT_EQ(plat::ReadAttributes("T:\\t.bin") & 0x07u, plat::AttrHidden | plat::AttrSystem | plat::AttrReadOnly);
    EXPECT_EQ(plat::ReadAttributes("T:\\none"), plat::InvalidFileAttributes);
}

TEST_F(DriveT, PathsOfTheDriveTableLeadToItsFolder) {
    // The drive table maps T: to the fixture's temporary folder, and FromHostPath maps it back.
    EXPECT_EQ(plat::ToHostPath("T:\\a\\b"), dir_.Path().string() + "\\a\\b");
    EXPECT_EQ(plat::FromHostPath(dir_.Path().string() + "\\a\\b"), "T:\\a\\b");
    EXPECT_EQ(plat::FromHostPath("C:/windows/x"), "C:\\windows\\x");  // no table entry: itself
    EXPECT_EQ(plat::GetCurrentDir(), "T:\\");
    EXPECT_EQ(plat::FullWindowsPath("x\\..\\y."), "T:\\y");
}

}  // namespace
