// Links planted in a target folder: nothing below the target is written through them.
#include "platform/no_follow.h"

#include <filesystem>
#include <map>

#include "platform/file.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform_env.h"

namespace {

namespace fs = std::filesystem;
using platformtest::DriveT;

// The target T:\target beside an outside folder that must never change.
class Planted : public DriveT {
protected:
    // The snapshot is taken only after the outside tree is built, so every later
    // ExpectOutsideUnchanged compares against the victim with text "keep" and the empty folder.
    void SetUp() override {
        DriveT::SetUp();
        MakeHostDir("target");
        MakeHostDir("outside/folder");
        WriteHost("outside/victim", "keep");
        before_ = Outside();
    }
    // Both ends are absolute host paths under the temporary folder, and the target need not exist,
    // which is how the dangling rows get planted.
    void Link(const std::string& at, const std::string& to) { fs::create_symlink(Host(to), Host(at)); }
    // Maps every entry below outside to its file text, or to "/" for anything that is not a
    // regular file. A new file, a changed text or a new folder each change the map.
    std::map<std::string, std::string> Outside() const {
        std::map<std::string, std::string> tree;
        for (const auto& e : fs::recursive_directory_iterator(Host("outside")))
            tree[e.path().string()] = e.is_regular_file() ? testsupport::ReadFileText(e.path().string()) : "/";
        return tree;
    }
    void ExpectOutsideUnchanged() const { EXPECT_EQ(Outside(), before_); }
    // symlink_status looks at the link itself rather than its target, so a dangling link still
    // counts as a link.
    bool IsLink(const std::string& relative) const { return fs::is_symlink(fs::symlink_status(Host(relative))); }

private:
    std::map<std::string, std::string> before_;
};

// One attempt to make folders, with a link and a plain file planted first. An empty linkAt or file
// plants nothing, which the loop checks with *c.linkAt and *c.file.
struct FolderCase {
    const char* what;
    const char* linkAt;  // below T:\ ; empty: none
    const char* linkTo;
    const char* file;    // a plain file planted below T:\ ; empty: none
    const char* path;    // the folder to make below T:\target
    int result;
    const char* failedPath;  // what the failure note names
};

// Link rows expect IoLinkRefused, and the failure names the path only as far as the link, in the
// caller's spelling (DATA, not the host's data). Rows without links expect IoPathNotFound. The
// last row reports T:\outside\new, so dots are resolved before the path is checked against the
// root.
const FolderCase kFolderCases[] = {
    {"link to an outside folder", "target/Data", "outside/folder", "", "T:\\target\\Data\\Sub", plat::IoLinkRefused,
     "T:\\target\\Data"},
    {"link met in another case", "target/data", "outside/folder", "", "T:\\target\\DATA\\Sub", plat::IoLinkRefused,
     "T:\\target\\DATA"},
    {"dangling link", "target/Data", "outside/new", "", "T:\\target\\Data", plat::IoLinkRefused, "T:\\target\\Data"},
    {"link one level down", "target/A/B", "outside/folder", "", "T:\\target\\A\\B\\C\\", plat::IoLinkRefused,
     "T:\\target\\A\\B"},
    {"link to a file", "target/Data", "outside/victim", "", "T:\\target\\Data\\x", plat::IoLinkRefused,
     "T:\\target\\Data"},
    {"file in place of a folder", "", "", "target/Data", "T:\\target\\Data\\x", plat::IoPathNotFound,
     "T:\\target\\Data"},
    {"path outside the root", "", "", "", "T:\\outside\\new", plat::IoPathNotFound, "T:\\outside\\new"},
    {"root's name as a prefix only", "", "", "", "T:\\targetX\\new", plat::IoPathNotFound, "T:\\targetX\\new"},
    {"climbing out by dots", "", "", "", "T:\\target\\..\\outside\\new", plat::IoPathNotFound,
     "T:\\outside\\new"},
};

TEST_F(Planted, FoldersAreNotMadeThroughLinks) {
    for (const FolderCase& c : kFolderCases) {
        SCOPED_TRACE(c.what);
        // The target is rebuilt on each pass so that links and files from the previous row are
        // gone. target/A is the parent that the one-level-down row plants its link inside.
        fs::remove_all(Host("target"));
        MakeHostDir("target/A");
        if (*c.linkAt) Link(c.linkAt, c.linkTo);
        if (*c.file) WriteHost(c.file, "plain");
        // Cleared so that the Path check reads this call's failure and not one left by an earlier
        // row.
        plat::ClearHostFailure();
        // The link must be seen and refused before anything is written, which
        // ExpectOutsideUnchanged then confirms for every row.
        EXPECT_EQ(plat::MakeFoldersBelow("T:\\target", c.path), c.result);
        EXPECT_EQ(plat::LastHostFailure().Path, c.failedPath);
        if (*c.linkAt) {
            EXPECT_TRUE(IsLink(c.linkAt)) << "the link is left as it was";
        }
        ExpectOutsideUnchanged();
    }
}

// Only links below the root are refused; a root that is itself a link is followed.
TEST_F(Planted, FoldersAreMadeBelowARootThatIsALink) {
    MakeHostDir("chosen");
    Link("target2", "chosen");
    // The root has a trailing backslash and the path spells it TARGET2, yet the two still match
    // and the folders land in chosen.
    EXPECT_EQ(plat::MakeFoldersBelow("T:\\target2\\", "T:\\TARGET2\\New\\Sub\\"), plat::IoOk);
    EXPECT_TRUE(fs::is_directory(Host("chosen/New/Sub")));
    MakeHostDir("chosen/Data");
    // DATA resolves to the existing host Data folder instead of making a second folder beside it.
    EXPECT_EQ(plat::MakeFoldersBelow("T:\\target2", "T:\\target2\\DATA\\x"), plat::IoOk);  // case matched
    EXPECT_TRUE(fs::is_directory(Host("chosen/Data/x")));
    // A path equal to the root leaves nothing to make and still answers IoOk.
    EXPECT_EQ(plat::MakeFoldersBelow("T:\\target2", "T:\\target2"), plat::IoOk);
    ExpectOutsideUnchanged();
}

struct FileCase {
    const char* what;
    const char* linkAt;
    const char* linkTo;
    const char* path;
    bool exclusive;
};

// Exclusive rows only have to fail. The other rows must fail with IoLinkRefused in particular, as
// the loop below checks.
const FileCase kFileCases[] = {
    {"link to an outside file", "target/f.txt", "outside/victim", "T:\\target\\f.txt", false},
    {"link in another case", "target/readme.txt", "outside/victim", "T:\\target\\README.TXT", false},
    {"dangling link", "target/f.txt", "outside/created", "T:\\target\\f.txt", false},
    {"link to a folder", "target/f.txt", "outside/folder", "T:\\target\\f.txt", false},
    {"exclusive, link to a file", "target/f.txt", "outside/victim", "T:\\target\\f.txt", true},
    {"exclusive, dangling link", "target/f.txt", "outside/created", "T:\\target\\f.txt", true},
};

TEST_F(Planted, FilesAreNotCreatedThroughALinkAtTheirName) {
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Host("target"));
        MakeHostDir("target");
        Link(c.linkAt, c.linkTo);
        plat::File f;
        plat::ClearHostFailure();
        // CreateNew is the exclusive form, which must fail if the name already exists; Create is
        // used otherwise.
        const int result = c.exclusive ? f.CreateNew(c.path) : f.Create(c.path);
        EXPECT_NE(result, plat::IoOk);
        if (!c.exclusive) {
            EXPECT_EQ(result, plat::IoLinkRefused);
        }
        EXPECT_FALSE(f.IsOpen());
        // Whatever the code, the host failure must carry a reason text.
        EXPECT_FALSE(plat::LastHostFailure().Reason.empty());
        EXPECT_TRUE(IsLink(c.linkAt));
        ExpectOutsideUnchanged();
    }
}

// A hard link shares its data with outside/victim, so writing "new" through it would change the
// victim. Create must put a fresh file at the name, and the check after Close shows both sides.
TEST_F(Planted, AHardLinkedFileIsReplacedNotWrittenThrough) {
    fs::create_hard_link(Host("outside/victim"), Host("target/f.txt"));
    plat::File f;
    ASSERT_EQ(f.Create("T:\\target\\f.txt"), plat::IoOk);
    EXPECT_EQ(f.Write("new", 3), plat::IoOk);
    EXPECT_EQ(f.Close(), plat::IoOk);
    EXPECT_EQ(testsupport::ReadFileText(Host("target/f.txt")), "new");
    ExpectOutsideUnchanged();
}

TEST_F(Planted, ExclusiveCreationLeavesAnExistingFile) {
    WriteHost("target/f.txt", "old");
    plat::File f;
    // F.TXT matches the existing f.txt ignoring case, so the exclusive create fails and "old" is
    // kept.
    EXPECT_NE(f.CreateNew("T:\\target\\F.TXT"), plat::IoOk);
    EXPECT_EQ(testsupport::ReadFileText(Host("target/f.txt")), "old");
    ASSERT_EQ(f.CreateNew("T:\\target\\g.txt"), plat::IoOk);
    EXPECT_EQ(f.Write("new", 3), plat::IoOk);
    EXPECT_EQ(f.Close(), plat::IoOk);
    EXPECT_EQ(testsupport::ReadFileText(Host("target/g.txt")), "new");
}

// DescribeHostFailure gives "path: reason" for the last failure, and an empty string after
// ClearHostFailure.
TEST_F(DriveT, FailuresNameThePathAndTheHostsReason) {
    plat::ClearHostFailure();
    EXPECT_EQ(plat::DescribeHostFailure(), "");
    plat::File f;
    EXPECT_NE(f.Create("T:\\missing\\f.txt"), plat::IoOk);
    EXPECT_EQ(plat::DescribeHostFailure(), "T:\\missing\\f.txt: no such file or directory");
    MakeHostDir("ro");
    // Owner read and execute only, so making a folder inside ro should be refused.
    fs::permissions(Host("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    // A privileged user writes there all the same.
    if (plat::MakeDir("T:\\ro\\sub") != plat::IoOk) {
        EXPECT_EQ(plat::DescribeHostFailure(), "T:\\ro\\sub: permission denied");
    }
    // DriveT maps only T:, so Q: has no host folder.
    EXPECT_NE(plat::MakeDir("Q:\\x"), plat::IoOk);
    EXPECT_EQ(plat::DescribeHostFailure(), "Q:\\x: no drive Q:");
    EXPECT_NE(plat::MakeDir("\\\\server\\share\\x"), plat::IoOk);
    EXPECT_EQ(plat::DescribeHostFailure(), "\\\\server\\share\\x: network (UNC) paths are not supported");
    fs::permissions(Host("ro"), fs::perms::owner_all);
}

}  // namespace
