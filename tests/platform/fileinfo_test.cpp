/*
 * Checks how DOS attributes map onto host files the way Wine keeps them. Read-only is the Unix
 * write bits, while hidden and system are kept as hex text in the user.DOSATTRIB extended
 * attribute. Files and links read with the archive bit, dot names read as hidden, and links read
 * as reparse points. Tests that need user extended attributes probe the host first and skip when
 * it refuses them. Writes through an open File are checked against the same stored text and modes
 * as writes by path.
 */
#include "platform/fileinfo.h"

#include "platform/file.h"
#include "platform/io_error.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include "platform_env.h"

namespace {

using platformtest::DriveT;

// The stored attribute as Wine reads it, or "" when there is none.
std::string DosAttribOf(const std::string& hostPath) {
    // A value longer than 64 bytes makes getxattr fail, and that reads as "" just as a missing
    // attribute does.
    char value[64];
    const ssize_t n = getxattr(hostPath.c_str(), "user.DOSATTRIB", value, sizeof value);
    return n < 0 ? "" : std::string(value, static_cast<std::size_t>(n));
}

// Sets and then removes a probe attribute. A refusal means the host keeps no user extended
// attributes, and the tests that need them are skipped.
bool HostKeepsXattrs(const std::string& hostPath) {
    if (setxattr(hostPath.c_str(), "user.kxprobe", "1", 1, 0) != 0) return false;
    removexattr(hostPath.c_str(), "user.kxprobe");
    return true;
}

// Returns only the permission bits. A failing stat leaves st zeroed, so the result is then 0.
mode_t ModeOf(const std::string& hostPath) {
    struct stat st {};
    stat(hostPath.c_str(), &st);
    return st.st_mode & 0777;
}

TEST_F(DriveT, PlainEntriesHaveWineDefaults) {
    WriteHost("file");
    WriteHost(".profile");
    MakeHostDir("dir");
    EXPECT_EQ(plat::ReadAttributes("T:\\FILE"), plat::AttrArchive);
    // A leading dot makes a file hidden, as Wine shows Unix dot files.
    EXPECT_EQ(plat::ReadAttributes("T:\\.profile"), plat::AttrArchive | plat::AttrHidden);
    EXPECT_EQ(plat::ReadAttributes("T:\\dir"), plat::AttrDirectory);
    // The drive root itself reads as a plain directory.
    EXPECT_EQ(plat::ReadAttributes("T:\\"), plat::AttrDirectory);
    // A missing name, or a drive that is not mapped, yields InvalidFileAttributes, and writing
    // attributes to a missing file fails.
    EXPECT_EQ(plat::ReadAttributes("T:\\missing"), plat::InvalidFileAttributes);
    EXPECT_EQ(plat::ReadAttributes("Q:\\x"), plat::InvalidFileAttributes);
    EXPECT_FALSE(plat::WriteAttributes("T:\\missing", 0));
}

TEST_F(DriveT, ReadOnlyIsTheWritePermission) {
    WriteHost("f");
    ASSERT_EQ(chmod(Host("f").c_str(), 0664), 0);
    // Setting read-only clears every write bit, so 0664 becomes 0444.
    EXPECT_TRUE(plat::WriteAttributes("T:\\f", plat::AttrReadOnly));
    EXPECT_EQ(ModeOf(Host("f")), 0444u);
    EXPECT_EQ(plat::ReadAttributes("T:\\f"), plat::AttrReadOnly | plat::AttrArchive);
    // Clearing it restores only the owner's write bit, giving 0644 and not the group bit the file
    // had before.
    EXPECT_TRUE(plat::WriteAttributes("T:\\f", 0));
    EXPECT_EQ(ModeOf(Host("f")), 0644u);
    // Any write bit makes a file writable.
    ASSERT_EQ(chmod(Host("f").c_str(), 0464), 0);
    EXPECT_EQ(plat::ReadAttributes("T:\\f"), plat::AttrArchive);
    // A folder keeps its permissions whatever it is given.
    MakeHostDir("d");
    ASSERT_EQ(chmod(Host("d").c_str(), 0755), 0);
    // WriteAttributes still reports success on a folder although it leaves the mode as it was.
    EXPECT_TRUE(plat::WriteAttributes("T:\\d", plat::AttrReadOnly));
    EXPECT_EQ(ModeOf(Host("d")), 0755u);
}

TEST_F(DriveT, HiddenAndSystemStoredAsWineDoes) {
    WriteHost("f");
    MakeHostDir("d");
    if (!HostKeepsXattrs(Host("f"))) GTEST_SKIP() << "no user extended attributes here";
    // Each row gives the bits set, the text expected in user.DOSATTRIB and the bits read back.
    // Only hidden and system go into the text (0x2, 0x4, or 0x6 for both), read-only goes to the
    // mode and archive is left out. A set with neither hidden nor system removes the attribute,
    // which DosAttribOf reports as "".
    const struct {
        const char* path;
        std::uint32_t set;
        const char* stored;
        std::uint32_t read;
    } cases[] = {
        {"T:\\f", plat::AttrHidden, "0x2", plat::AttrHidden | plat::AttrArchive},
        {"T:\\f", plat::AttrHidden | plat::AttrSystem | plat::AttrArchive, "0x6",
         plat::AttrHidden | plat::AttrSystem | plat::AttrArchive},
        {"T:\\f", plat::AttrSystem | plat::AttrReadOnly, "0x4",
         plat::AttrSystem | plat::AttrReadOnly | plat::AttrArchive},
        {"T:\\f", plat::AttrArchive, "", plat::AttrArchive},
        {"T:\\d", plat::AttrHidden | plat::AttrDirectory, "0x2", plat::AttrHidden | plat::AttrDirectory},
        {"T:\\d", 0, "", plat::AttrDirectory},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(plat::WriteAttributes(c.path, c.set)) << c.path << " " << c.set;
        // c.path + 3 skips the "T:\" prefix and leaves the host-relative name.
        const std::string host = Host(c.path + 3);
        EXPECT_EQ(DosAttribOf(host), c.stored) << c.path << " " << c.set;
        EXPECT_EQ(plat::ReadAttributes(c.path), c.read) << c.path << " " << c.set;
    }
}

// Through an open file the attributes come out as by path: the write bits, and the
// stored bits set, replaced or removed.
TEST_F(DriveT, AnOpenFileTakesAttributesAsByPath) {
    WriteHost("f");
    if (!HostKeepsXattrs(Host("f"))) GTEST_SKIP() << "no user extended attributes here";
    ASSERT_EQ(chmod(Host("f").c_str(), 0664), 0);
    // The rows run in order on one open file, each starting from what the row before left. After
    // read-only with hidden the mode is 0444, and the next row, with no bits, brings it back to
    // 0644 and removes the stored text.
    const struct {
        std::uint32_t set;
        const char* stored;
        mode_t mode;
    } cases[] = {
        {plat::AttrHidden | plat::AttrSystem, "0x6", 0664},
        {plat::AttrReadOnly | plat::AttrHidden, "0x2", 0444},
        {0, "", 0644},
        {plat::AttrArchive | plat::AttrSystem, "0x4", 0644},
        {plat::AttrArchive, "", 0644},
    };
    plat::File file;
    ASSERT_EQ(file.OpenWrite("T:\\f"), plat::IoOk);
    for (const auto& c : cases) {
        EXPECT_EQ(file.WriteAttributes(c.set), plat::IoOk) << c.set;
        EXPECT_EQ(DosAttribOf(Host("f")), c.stored) << c.set;
        EXPECT_EQ(ModeOf(Host("f")), c.mode) << c.set;
    }
    EXPECT_EQ(file.Close(), plat::IoOk);
    // Once the File is closed, setting attributes through it fails.
    EXPECT_NE(file.WriteAttributes(0), plat::IoOk);
}

// Creating skips removing stored bits only when the file is new: one made over a hidden
// file keeps no stale bits, and a new one takes the bits it is given.
TEST_F(DriveT, ACreatedFileTakesOnlyTheBitsItIsGiven) {
    WriteHost("probe");
    if (!HostKeepsXattrs(Host("probe"))) GTEST_SKIP() << "no user extended attributes here";
    // A file made over one stored as hidden must lose that bit, so stored text appears only for
    // bits given afterwards, such as 0x4 for system alone.
    const struct {
        const char* name;
        bool existsHidden;
        std::uint32_t set;
        const char* stored;
    } cases[] = {
        {"over_hidden", true, 0, ""},
        {"over_hidden_archive", true, plat::AttrArchive, ""},
        {"over_hidden_system", true, plat::AttrSystem, "0x4"},
        {"new_plain", false, 0, ""},
        {"new_hidden", false, plat::AttrHidden, "0x2"},
    };
    for (const auto& c : cases) {
        if (c.existsHidden) {
            WriteHost(c.name);
            // Stores hidden directly, as Wine would, before Create opens the same name.
            ASSERT_EQ(setxattr(Host(c.name).c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
        }
        plat::File file;
        ASSERT_EQ(file.Create(std::string("T:\\") + c.name), plat::IoOk) << c.name;
        EXPECT_EQ(file.WriteAttributes(c.set), plat::IoOk) << c.name;
        EXPECT_EQ(file.Close(), plat::IoOk) << c.name;
        EXPECT_EQ(DosAttribOf(Host(c.name)), c.stored) << c.name;
    }
}

TEST_F(DriveT, ReadsWhatWineStored) {
    WriteHost("f");
    if (!HostKeepsXattrs(Host("f"))) GTEST_SKIP() << "no user extended attributes here";
    // The text 0x6 reads as hidden and system, plus the archive bit that every file gets.
    ASSERT_EQ(setxattr(Host("f").c_str(), "user.DOSATTRIB", "0x6", 3, 0), 0);
    EXPECT_EQ(plat::ReadAttributes("T:\\f"), plat::AttrHidden | plat::AttrSystem | plat::AttrArchive);
    // Anything else in the value, or a value of another form, is not taken for bits.
    ASSERT_EQ(setxattr(Host("f").c_str(), "user.DOSATTRIB", "0x17", 4, 0), 0);
    EXPECT_EQ(plat::ReadAttributes("T:\\f"), plat::AttrHidden | plat::AttrSystem | plat::AttrArchive);
    ASSERT_EQ(setxattr(Host("f").c_str(), "user.DOSATTRIB", "\x02\x00", 2, 0), 0);
    EXPECT_EQ(plat::ReadAttributes("T:\\f"), plat::AttrArchive);
}

TEST_F(DriveT, LinksAreReparsePointsNeverFollowed) {
    WriteHost("target");
    MakeHostDir("folder");
    std::filesystem::create_symlink(Host("target"), Host("to-file"));
    std::filesystem::create_directory_symlink(Host("folder"), Host("to-folder"));
    std::filesystem::create_symlink(Host("nowhere"), Host("dangling"));
    // The link itself is described rather than its target, which is why the dangling link still
    // reads. A link to a file or to nothing reads as reparse point and archive, and a link to a
    // folder reads as reparse point and directory.
    EXPECT_EQ(plat::ReadAttributes("T:\\to-file"), plat::AttrReparsePoint | plat::AttrArchive);
    EXPECT_EQ(plat::ReadAttributes("T:\\to-folder"), plat::AttrReparsePoint | plat::AttrDirectory);
    EXPECT_EQ(plat::ReadAttributes("T:\\dangling"), plat::AttrReparsePoint | plat::AttrArchive);
    // FolderExists does lead through the link to the folder.
    EXPECT_TRUE(plat::FolderExists("T:\\to-folder"));
}

}  // namespace

namespace {

TEST_F(DriveT, NoExtendedAttributesNoComplaint) {
    // User extended attributes are refused on a pipe: the bits are lost quietly.
    ASSERT_EQ(mkfifo(Host("pipe").c_str(), 0644), 0);
    // On a pipe, setting hidden and system reports success while nothing is kept, so reading gives
    // archive only.
    EXPECT_TRUE(plat::WriteAttributes("T:\\pipe", plat::AttrHidden | plat::AttrSystem));
    EXPECT_EQ(plat::ReadAttributes("T:\\pipe"), plat::AttrArchive);
    // Read-only still works on the pipe because it lives in the mode, not in an extended
    // attribute.
    EXPECT_TRUE(plat::WriteAttributes("T:\\pipe", plat::AttrReadOnly));
    EXPECT_EQ(plat::ReadAttributes("T:\\pipe"), plat::AttrReadOnly | plat::AttrArchive);
}

}  // namespace
