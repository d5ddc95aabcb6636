// Drive letters from dosdevices, drive types from Wine\Drives, sizes from the host.
#include "platform/drives.h"
#include "platform/machine.h"

#include "fake_prefix.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

namespace {

using prefixtest::FakePrefix;

// A prefix with the usual c: and z:, and one drive of each kind that Wine knows.
class PrefixDrives : public ::testing::Test {
protected:
    // Each drive letter links to its own folder outside the prefix. d:: and com1 sit beside them
    // as entries that are not drive letters. Y: is made with an upper-case name, and k: points at
    // a folder that does not exist.
    void SetUp() override {
        p_.Folder("drive_c/windows");
        p_.Link("c:", "../drive_c");
        p_.Link("z:", "/");
        for (const char* d : {"floppy", "cdrom", "net", "ram", "odd", "disk", "folder-drive"})
            std::filesystem::create_directories(p_.Outside(d));
        p_.Link("a:", p_.Outside("floppy"));
        p_.Link("d:", p_.Outside("cdrom"));
        p_.Link("d::", "/dev/sr0");  // the raw device beside a CD drive: not a drive
        p_.Link("com1", "/dev/ttyS0");
        p_.Link("e:", p_.Outside("net"));
        p_.Link("f:", p_.Outside("ram"));
        p_.Link("g:", p_.Outside("odd"));
        p_.Link("h:", p_.Outside("disk"));
        p_.Link("k:", p_.Outside("missing"));  // a link whose target is gone
        std::filesystem::create_directory_symlink(p_.Outside("folder-drive"), p_.Host("dosdevices/Y:"));
        // Types are given for a, d, e, f, g and h. The m: entry has no link to go with it, and
        // jukebox is a type name that is not known.
        p_.SystemReg(
            "[Software\\\\Wine\\\\Drives] 1797001307\n"
            "#time=1dd89808b61f7fa\n"
            "\"a:\"=\"floppy\"\n"
            "\"d:\"=\"cdrom\"\n"
            "\"e:\"=\"network\"\n"
            "\"f:\"=\"ramdisk\"\n"
            "\"g:\"=\"jukebox\"\n"
            "\"h:\"=\"hd\"\n"
            "\"m:\"=\"cdrom\"\n");
        // Runs last so that it reads the finished links and registry.
        plat::MapPrefixDrives();
    }

    FakePrefix p_;
};

TEST_F(PrefixDrives, LettersComeFromDosdevicesLinks) {
    EXPECT_EQ(plat::DriveHostRoot('C'), p_.Host("drive_c"));
    EXPECT_EQ(plat::DriveHostRoot('z'), "/");
    EXPECT_EQ(plat::DriveHostRoot('D'), p_.Outside("cdrom"));
    EXPECT_EQ(plat::DriveHostRoot('Y'), p_.Outside("folder-drive"));
    // A registry entry without a dosdevices link does not make a drive.
    EXPECT_FALSE(plat::DriveHostRoot('M'));  // named in the registry only
    EXPECT_FALSE(plat::DriveHostRoot('B'));

    std::uint32_t expected = 0;
    // Bit 0 is A:, so C: sets 1u << 2 = 4. The mask ORs one such bit per letter with a live link.
    for (char c : std::string("ACDEFGHYZ")) expected |= 1u << (c - 'A');
    EXPECT_EQ(plat::GetLogicalDrives(), expected);  // not K: (its folder is missing)
}

TEST_F(PrefixDrives, TypesFollowWineDrivesKey) {
    // c:, y: and z: have no registry entry and come out fixed. k: (missing target), m: (registry
    // only) and b: (nothing) have no root.
    struct Case { const char* root; std::uint32_t type; } cases[] = {
        {"a:\\", plat::DriveRemovable}, {"c:\\", plat::DriveFixed},   {"C:\\", plat::DriveFixed},
        {"d:\\", plat::DriveCdrom},     {"e:\\", plat::DriveRemote},  {"f:\\", plat::DriveRamdisk},
        {"g:\\", plat::DriveFixed},     // a type name Wine does not know
        {"h:\\", plat::DriveFixed},     {"z:\\", plat::DriveFixed},   {"y:\\", plat::DriveFixed},
        {"k:\\", plat::DriveNoRootDir}, {"m:\\", plat::DriveNoRootDir}, {"b:\\", plat::DriveNoRootDir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(plat::GetDriveTypeA(c.root), c.type);
    }
}

TEST_F(PrefixDrives, RootFolderForms) {
    ASSERT_EQ(plat::SetCurrentDir("D:\\"), 0);
    // A root may be written without the backslash or with "/", and an empty root means the drive
    // of the current directory, D:. A folder below the root, a digit or a bare letter is not a
    // root.
    struct Case { const char* root; std::uint32_t type; } cases[] = {
        {"d:", plat::DriveCdrom},
        {"d:/", plat::DriveCdrom},
        {"", plat::DriveCdrom},  // the current directory's drive
        {"c:\\windows", plat::DriveNoRootDir},
        {"c:\\windows\\", plat::DriveNoRootDir},
        {"1:\\", plat::DriveNoRootDir},
        {"c", plat::DriveNoRootDir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(plat::GetDriveTypeA(c.root), c.type);
    }
}

TEST(PrefixDrivesPlain, WithoutWineDrivesKeyEveryDriveIsFixed) {
    FakePrefix p;
    std::filesystem::create_directories(p.Outside("cdrom"));
    p.Link("d:", p.Outside("cdrom"));
    // The registry has a Wine key but no Drives key below it, so d: falls back to fixed although
    // its folder is named cdrom.
    p.SystemReg("[Software\\\\Wine] 1797001307\n\"Version\"=\"win7\"\n");
    plat::MapPrefixDrives();
    EXPECT_EQ(plat::GetDriveTypeA("d:\\"), plat::DriveFixed);
}

TEST_F(PrefixDrives, SizesComeFromTheLinkTarget) {
    plat::DiskSpace space;
    ASSERT_TRUE(plat::GetDiskFreeSpaceExA("C:\\", space));
    struct statvfs st{};
    ASSERT_EQ(statvfs(p_.Host("drive_c").c_str(), &st), 0);
    // The total is blocks times fragment size from statvfs of the link target; for example, 1000
    // blocks of 4096 give 4096000 bytes.
    EXPECT_EQ(space.TotalBytes, static_cast<std::uint64_t>(st.f_blocks) * st.f_frsize);
    EXPECT_GT(space.TotalBytes, 0u);
    EXPECT_LE(space.FreeBytesAvailable, space.TotalFreeBytes);
    EXPECT_LE(space.TotalFreeBytes, space.TotalBytes);

    plat::DiskSpace sameDrive;  // any path on the drive answers for the drive
    // A missing file below the root still answers, with the same totals as C:\.
    EXPECT_TRUE(plat::GetDiskFreeSpaceExA("c:\\windows\\no-such-file", sameDrive));
    EXPECT_EQ(sameDrive.TotalBytes, space.TotalBytes);

    // Drives with a missing target, a registry entry only or no entry at all report no sizes.
    for (const char* root : {"k:\\", "m:\\", "b:\\"}) {
        SCOPED_TRACE(root);
        EXPECT_FALSE(plat::GetDiskFreeSpaceExA(root, space));
    }
}

TEST_F(PrefixDrives, RemappingForgetsDrivesWhoseLinksAreGone) {
    std::filesystem::remove(p_.Host("dosdevices/a:"));
    // Mapping again drops A:, whose link is gone, and keeps C:.
    plat::MapPrefixDrives();
    EXPECT_EQ(plat::GetDriveTypeA("a:\\"), plat::DriveNoRootDir);
    EXPECT_EQ(plat::GetDriveTypeA("c:\\"), plat::DriveFixed);
}

}  // namespace
