/*
 * Tests the mapping between Windows paths and host paths on drives over temporary folders.
 * FullWindowsPath completes a path against the current directory, and ToHostPath matches existing
 * names ignoring case while keeping the rest as written. FromHostPath picks the drive with the
 * longest matching root, and SetCurrentDir keeps the caller's spelling. Each test starts from
 * DriveT's fresh T: with current directory T:\. The checks rely on state kept across plat calls:
 * the drive table, the current directory and remembered folders.
 */
#include "platform/winpath.h"

#include <unistd.h>

#include "platform/io_error.h"
#include "platform_env.h"

namespace {

using platformtest::DriveT;

// One completion: the current directory to set first, the input, and its expected full form.
struct FullCase {
    const char* current;
    const char* input;
    const char* expected;  // nullptr: malformed
};

// Combines DriveT's fresh drive with one FullCase per run.
class FullPathTest : public DriveT, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullPathTest, CompletesAgainstCurrentDir) {
    const FullCase& c = GetParam();
    // C: is mapped over the same folder, and its own current directory is its root, as the C:y row
    // giving C:\y shows.
    plat::MapDrive('C', Host());
    MakeHostDir("a/b");
    ASSERT_EQ(plat::SetCurrentDir(c.current), 0);
    const auto full = plat::FullWindowsPath(c.input);
    if (c.expected == nullptr) {
        // The message is built only when the expectation fails, that is, only when full holds a
        // value.
        EXPECT_FALSE(full) << *full;
    } else {
        ASSERT_TRUE(full);
        EXPECT_EQ(*full, c.expected);
    }
}

// Examples: from T:\a, ..\..\..\y stops at the root and gives T:\y. In "name. .\dir..\x ",
// trailing dots and spaces are cut from each name. "..." behaves as "." would. Empty input, UNC, a
// colon or pipe inside a name, a control byte, or a digit drive give nothing.
INSTANTIATE_TEST_SUITE_P(Forms, FullPathTest, ::testing::Values(
    FullCase{"T:\\a", "T:\\x\\y.txt", "T:\\x\\y.txt"},
    FullCase{"T:\\a", "t:\\x", "T:\\x"},
    FullCase{"T:\\a", "y.txt", "T:\\a\\y.txt"},
    FullCase{"T:\\a\\b", "..\\y.txt", "T:\\a\\y.txt"},
    FullCase{"T:\\a", "..\\..\\..\\y", "T:\\y"},
    FullCase{"T:\\a", ".\\b\\.\\c", "T:\\a\\b\\c"},
    FullCase{"T:\\a", "\\y", "T:\\y"},
    FullCase{"T:\\a", "T:y", "T:\\a\\y"},
    FullCase{"T:\\a", "C:y", "C:\\y"},
    FullCase{"T:\\a", "T:", "T:\\a"},
    FullCase{"T:\\a", "T:/x//y/", "T:\\x\\y\\"},
    FullCase{"T:\\a", "C:\\dir\\", "C:\\dir\\"},
    FullCase{"T:\\a", "C:\\", "C:\\"},
    FullCase{"T:\\a", "*.*", "T:\\a\\*.*"},
    FullCase{"T:\\a", "name. .\\dir..\\x ", "T:\\a\\name\\dir\\x"},
    FullCase{"T:\\a", "...\\y", "T:\\a\\y"},
    FullCase{"T:\\a", "", nullptr},
    FullCase{"T:\\a", "\\\\server\\share", nullptr},
    FullCase{"T:\\a", "T:\\a:b", nullptr},
    FullCase{"T:\\a", "T:\\a|b", nullptr},
    FullCase{"T:\\a", "T:\\a\x01" "b", nullptr},
    FullCase{"T:\\a", "1:\\x", nullptr}));

TEST_F(DriveT, ExistingComponentsMatchIgnoringCase) {
    MakeHostDir("Data/Sub");
    WriteHost("Data/Sub/File.TXT");
    EXPECT_EQ(plat::ToHostPath("T:\\data\\SUB\\file.txt"), Host("Data/Sub/File.TXT"));
    // Components after the first missing one are taken as written.
    EXPECT_EQ(plat::ToHostPath("T:\\DATA\\New\\Sub\\x.Txt"), Host("Data/New/Sub/x.Txt"));
    // A trailing backslash survives as a trailing "/" on the resolved host folder.
    EXPECT_EQ(plat::ToHostPath("T:\\DATA\\sub\\"), Host("Data/Sub") + "/");
    // The drive root maps to the host folder with no trailing slash.
    EXPECT_EQ(plat::ToHostPath("T:\\"), Host());
}

TEST_F(DriveT, ExactMatchWinsOverOtherCase) {
    WriteHost("readme", "1");
    WriteHost("README", "2");
    WriteHost("ReadMe", "3");
    EXPECT_EQ(plat::ToHostPath("T:\\ReadMe"), Host("ReadMe"));
    EXPECT_EQ(plat::ToHostPath("T:\\README"), Host("README"));
    // No exact match: the least name in byte order, so that the choice is stable.
    EXPECT_EQ(plat::ToHostPath("T:\\rEADME"), Host("README"));
}

// Folders resolved once are remembered; whatever happens to them on disk afterwards,
// a path resolves as a fresh walk would.
TEST_F(DriveT, ResolvedFoldersFollowChangesOnDisk) {
    namespace fs = std::filesystem;
    MakeHostDir("Data/Sub");
    EXPECT_EQ(plat::ToHostPath("T:\\Data\\Sub\\a.txt"), Host("Data/Sub/a.txt"));
    // A wildcard in the last name does not resolve, even inside a known folder.
    EXPECT_FALSE(plat::ToHostPath("T:\\Data\\Sub\\a*"));
    EXPECT_EQ(plat::ToHostPath("T:\\Data\\x"), Host("Data/x"));
    EXPECT_EQ(plat::ToHostPath("T:\\Data\\sub\\"), Host("Data/Sub") + "/");

    // Sub is replaced by SUB, so a remembered Sub must not be reused.
    fs::remove(Host("Data/Sub"));
    MakeHostDir("Data/SUB");
    EXPECT_EQ(plat::ToHostPath("T:\\Data\\Sub\\a.txt"), Host("Data/SUB/a.txt"));

    fs::remove_all(Host("Data"));
    // With Data gone, every name is taken as written.
    EXPECT_EQ(plat::ToHostPath("T:\\Data\\Sub\\a.txt"), Host("Data/Sub/a.txt"));
    MakeHostDir("data/sub");
    EXPECT_EQ(plat::ToHostPath("T:\\Data\\Sub\\a.txt"), Host("data/sub/a.txt"));
    // Matched ignoring case, so a later exact match takes over.
    MakeHostDir("Data/Sub");
    EXPECT_EQ(plat::ToHostPath("T:\\Data\\Sub\\a.txt"), Host("Data/Sub/a.txt"));

    // Remapping T: to another folder must not reuse folders remembered under the old root.
    testsupport::TempDir other;
    fs::create_directories(other.Host("Data/Sub"));
    plat::MapDrive('T', other.Path().string());
    EXPECT_EQ(plat::ToHostPath("T:\\Data\\Sub\\a.txt"), other.Host("Data/Sub/a.txt"));
}

TEST_F(DriveT, PolishLettersFoldAndConvert) {
    // Host names are UTF-8, while the Windows path below is given in Windows-1250 bytes. These are
    // converted and case-folded before they are matched.
    MakeHostDir("Zażółć");
    WriteHost("Zażółć/Gęślą Jaźń.txt");
    // Windows-1250: "ZA\xAF\xD3\xA3\xC6" is "ZAŻÓŁĆ", "G\xCA\x8CL\xA5 ja\x9F\xF1" "GĘŚLĄ jaźń".
    EXPECT_EQ(plat::ToHostPath("T:\\ZA\xAF\xD3\xA3\xC6\\G\xCA\x8CL\xA5 ja\x9F\xF1.TXT"),
              Host("Zażółć/Gęślą Jaźń.txt"));
    // "nowy" does not exist, so it and the name after it are converted but keep their case.
    EXPECT_EQ(plat::ToHostPath("T:\\za\xBF\xF3\xB3\xE6\\nowy \xB9"), Host("Zażółć/nowy ą"));
}

TEST_F(DriveT, UnmappedDriveAndWildcardsDoNotResolve) {
    // An unmapped drive, a * or ? in a name, or empty input all give no host path.
    EXPECT_FALSE(plat::ToHostPath("Q:\\x"));
    EXPECT_FALSE(plat::ToHostPath("T:\\a*b"));
    EXPECT_FALSE(plat::ToHostPath("T:\\a?"));
    EXPECT_FALSE(plat::ToHostPath(""));
}

TEST_F(DriveT, HostPathThroughLongestDriveRoot) {
    // Host("inner/deeper") lies under Z:'s "/", T:'s folder and I:'s folder. I: wins because its
    // root is the longest of the three.
    MakeHostDir("inner/deeper");
    plat::MapDrive('Z', "/");
    plat::MapDrive('I', Host("inner") + "/");
    EXPECT_EQ(plat::FromHostPath(Host("inner/deeper")), "I:\\deeper");
    EXPECT_EQ(plat::FromHostPath(Host("inner")), "I:\\");
    // A name that does not exist still maps through T:.
    EXPECT_EQ(plat::FromHostPath(Host("other")), "T:\\other");
    EXPECT_EQ(plat::FromHostPath("/usr/lib/"), "Z:\\usr\\lib");
    EXPECT_EQ(plat::FromHostPath("/"), "Z:\\");
    EXPECT_EQ(plat::FromHostPath(Host("Zażółć")), "T:\\Za\xBF\xF3\xB3\xE6");
    EXPECT_FALSE(plat::FromHostPath("relative/path"));
    // The drive letter is taken in either case, and the trailing "/" given to MapDrive is not
    // kept.
    EXPECT_EQ(plat::DriveHostRoot('i'), Host("inner"));
    plat::UnmapDrive('Z');
    EXPECT_FALSE(plat::DriveHostRoot('Z'));
    // Once Z: is unmapped, no drive covers /usr/lib.
    EXPECT_FALSE(plat::FromHostPath("/usr/lib"));
}

TEST_F(DriveT, CurrentDirKeepsWhatWasChosen) {
    MakeHostDir("Alpha/Beta");
    // The host folders are Alpha/Beta, but the current directory keeps the caller's lower case and
    // drops the trailing backslash.
    EXPECT_EQ(plat::SetCurrentDir("alpha\\beta\\"), plat::IoOk);
    EXPECT_EQ(plat::GetCurrentDir(), "T:\\alpha\\beta");
    EXPECT_EQ(plat::ToHostPath("x.txt"), Host("Alpha/Beta/x.txt"));
    EXPECT_EQ(plat::SetCurrentDir(".."), plat::IoOk);
    EXPECT_EQ(plat::GetCurrentDir(), "T:\\alpha");
    // A missing folder, an unmapped drive or a plain file is refused with IoPathNotFound, and the
    // current directory stays as it was.
    EXPECT_EQ(plat::SetCurrentDir("missing"), plat::IoPathNotFound);
    EXPECT_EQ(plat::SetCurrentDir("Q:\\"), plat::IoPathNotFound);
    WriteHost("Alpha/file");
    EXPECT_EQ(plat::SetCurrentDir("file"), plat::IoPathNotFound);
    EXPECT_EQ(plat::GetCurrentDir(), "T:\\alpha");
}

TEST_F(DriveT, CurrentDirStartsAtHostWorkingFolder) {
    // After the reset, the current directory follows the host working folder, which must be named
    // by whatever drives are mapped when it is read.
    plat::ResetCurrentDir();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // This removes T: as well, so no drive covers the working folder.
    plat::ClearDrives();
    EXPECT_EQ(plat::GetCurrentDir(), "C:\\");  // no drive covers it
    plat::MapDrive('Z', "/");
    EXPECT_EQ(plat::GetCurrentDir(), plat::FromHostPath(cwd));
    EXPECT_EQ(plat::ToHostPath("."), std::string(cwd));
}

TEST_F(DriveT, FoldersMadeAndTested) {
    EXPECT_EQ(plat::MakeDir("T:\\New"), plat::IoOk);
    // The check finds the folder under another case.
    EXPECT_TRUE(plat::FolderExists("T:\\NEW"));
    EXPECT_EQ(plat::MakeDir("T:\\new"), 183);  // already exists
    EXPECT_EQ(plat::MakeDir("T:\\missing\\new"), plat::IoPathNotFound);
    EXPECT_EQ(plat::MakeDir("Q:\\new"), plat::IoPathNotFound);
    WriteHost("New/f");
    // A file at the path does not count as a folder.
    EXPECT_FALSE(plat::FolderExists("T:\\New\\f"));
    EXPECT_FALSE(plat::FolderExists("T:\\gone"));
}

}  // namespace
