// Drives and system information as Windows (here Wine) reports them.
#include <gtest/gtest.h>

#include "platform/drives.h"
#include "platform/sysinfo.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"

namespace {

// Uppercases byte by byte; the cast to unsigned char passes bytes of 0x80 and above to
// std::toupper as 128 to 255 instead of negative values, which std::toupper does not accept.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(Win32Drives, RootsAreParsedAsOnWindowsAndTypesComeFromTheSystem) {
    // Bit n of the mask stands for the letter 'A' + n, so bit 2 is C:.
    const std::uint32_t drives = plat::GetLogicalDrives();
    EXPECT_TRUE(drives & (1u << 2)) << "C:";
    struct Case {
        const char* root;
        std::uint32_t type;
    };
    // A bare "c:" and a forward slash both count as the root, while a folder below the root and a
    // digit "drive" are both DriveNoRootDir.
    const Case cases[] = {{"C:\\", plat::DriveFixed}, {"c:", plat::DriveFixed}, {"c:/", plat::DriveFixed},
                          {"C:\\windows", plat::DriveNoRootDir}, {"1:\\", plat::DriveNoRootDir}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(plat::GetDriveTypeA(c.root), c.type);
    }
    plat::DiskSpace space;
    // Unlike GetDriveTypeA, this call takes any folder on the drive, not only its root.
    ASSERT_TRUE(plat::GetDiskFreeSpaceExA("C:\\windows", space));
    EXPECT_GT(space.TotalBytes, 0u);
    EXPECT_LE(space.FreeBytesAvailable, space.TotalBytes);
}

TEST(Win32Drives, AFolderOfTheTableIsAFixedDriveWhileItExists) {
    // Counts down from 25 ('Z') past letters in use and stops at 3 ('D'), so A: to C: are never
    // taken; with Z: and Y: in use, free ends at 23 and the letter is 'X'.
    int free = 25;  // the last letter that Windows does not use
    while (free > 3 && (plat::GetLogicalDrives() >> free & 1)) --free;
    const char letter = static_cast<char>('A' + free);
    const std::string root{letter, ':', '\\'};
    EXPECT_EQ(plat::GetDriveTypeA(root), plat::DriveNoRootDir);
    {
        // The folder lives only inside this block, so the mapped letter outlives its folder below.
        testsupport::TempDir dir;
        plat::MapDrive(letter, dir.Path().string());
        EXPECT_EQ(plat::GetDriveTypeA(root), plat::DriveFixed);
        EXPECT_TRUE(plat::GetLogicalDrives() >> free & 1);
    }
    // The mapping is still in the table here, so the type follows whether the mapped folder
    // exists.
    EXPECT_EQ(plat::GetDriveTypeA(root), plat::DriveNoRootDir);  // the folder is gone
    plat::UnmapDrive(letter);
    EXPECT_FALSE(plat::GetLogicalDrives() >> free & 1);
}

// As on the Linux host, an unmapped letter is no drive, even one that Windows has; clearing
// the table gives Windows' drives back.
TEST(Win32Drives, AnUnmappedLetterHidesTheDriveOfWindowsUntilTheTableIsCleared) {
    plat::UnmapDrive('C');
    EXPECT_FALSE(plat::GetLogicalDrives() & (1u << 2));
    EXPECT_EQ(plat::GetDriveTypeA("C:\\"), plat::DriveNoRootDir);
    // Every translation on the unmapped letter fails rather than falling back to Windows' own C:.
    EXPECT_EQ(plat::DriveHostRoot('C'), std::nullopt);
    EXPECT_EQ(plat::ToHostPath("C:\\windows"), std::nullopt);
    EXPECT_EQ(plat::FromHostPath("C:\\windows"), std::nullopt);
    EXPECT_FALSE(plat::FolderExists("C:\\windows"));
    plat::ClearDrives();
    EXPECT_TRUE(plat::GetLogicalDrives() & (1u << 2));
    // Once C: is Windows' again, a Windows path comes back from FromHostPath unchanged.
    EXPECT_EQ(plat::FromHostPath("C:\\windows"), "C:\\windows");
    EXPECT_TRUE(plat::FolderExists("C:\\windows"));
}

TEST(Win32SystemInfo, FoldersVersionAndMemory) {
    EXPECT_EQ(Upper(plat::GetWindowsDirectoryA()), "C:\\WINDOWS");
    EXPECT_EQ(Upper(plat::GetSystemDirectoryA()), "C:\\WINDOWS\\SYSTEM32");
    const std::string self = plat::GetModuleFileNameA();
    // rfind('\\') + 1 is the index just after the last backslash; with no backslash, npos + 1
    // wraps to 0 and the whole string is taken.
    EXPECT_EQ(Upper(self.substr(self.rfind('\\') + 1)), "TEST_WIN32.EXE");
    // The program folder has no trailing backslash.
    EXPECT_EQ(plat::ProgramFolder(), self.substr(0, self.rfind('\\')));
    const plat::OsVersionInfo version = plat::GetVersionExA();
    EXPECT_EQ(version.PlatformId, plat::PlatformWin32NT);
    EXPECT_GE(version.MajorVersion, 5u);
    const plat::MemoryStatus memory = plat::GlobalMemoryStatus();
    EXPECT_GT(memory.TotalPhys, 0u);
    EXPECT_LE(memory.AvailPhys, memory.TotalPhys);
    EXPECT_GT(memory.TotalVirtual, 0u);
}

}  // namespace
