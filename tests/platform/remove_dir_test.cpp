// Removing one empty folder: what stands at the path decides the answer, and nothing
// but an empty folder is ever removed (a link to a folder is neither followed nor
// removed).
#include <filesystem>
#include <string>

#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/winpath.h"
#include "platform_env.h"

namespace {

using platformtest::DriveT;
namespace fs = std::filesystem;

struct RemoveCase {
    const char* name;
    const char* path;      // Windows path of the call
    int expected;
    const char* survivor;  // host path under the drive's folder still there after, or ""
    const char* gone;      // host path under it gone after, or ""
};

// Every case has: "empty/", "full/file.txt", "file.txt", "link" -> "target/",
// "dangling" -> nothing.
const RemoveCase kCases[] = {
    {"empty folder", "T:\\empty", plat::IoOk, "", "empty"},
    {"other case and a trailing backslash", "T:\\EMPTY\\", plat::IoOk, "", "empty"},
    {"relative to the current folder", "empty", plat::IoOk, "", "empty"},
    {"folder with a file", "T:\\full", plat::IoFolderNotEmpty, "full/file.txt", ""},
    {"missing", "T:\\missing", plat::IoPathNotFound, "", ""},
    {"missing parent", "T:\\missing\\empty", plat::IoPathNotFound, "", ""},
    {"a file", "T:\\file.txt", plat::IoPathNotFound, "file.txt", ""},
    {"link to an empty folder", "T:\\link", plat::IoLinkRefused, "link", ""},
    {"link with a trailing backslash", "T:\\link\\", plat::IoLinkRefused, "link", ""},
    {"dangling link", "T:\\dangling", plat::IoLinkRefused, "dangling", ""},
    {"drive root", "T:\\", plat::IoAccessDenied, "empty", ""},
    {"unmapped drive", "Q:\\empty", plat::IoPathNotFound, "", ""},
};

TEST_F(DriveT, RemoveDirTakesOnlyAnEmptyFolder) {
    for (const RemoveCase& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Host());
        fs::create_directories(Host());
        MakeHostDir("empty");
        MakeHostDir("target");
        MakeHostDir("full");
        WriteHost("full/file.txt");
        WriteHost("file.txt");
        fs::create_directory_symlink(Host("target"), Host("link"));
        fs::create_directory_symlink(Host("nothing"), Host("dangling"));
        plat::ClearHostFailure();

        EXPECT_EQ(plat::RemoveDir(c.path), c.expected);
        if (*c.survivor) {
            EXPECT_TRUE(fs::exists(fs::symlink_status(Host(c.survivor))));
        }
        if (*c.gone) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(Host(c.gone))));
        }
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(Host("target"))));
        if (c.expected == plat::IoOk) {
            EXPECT_EQ(plat::LastHostFailure(), plat::HostFailure{});
        } else {
            EXPECT_EQ(plat::LastHostFailure().Path, c.path);
        }
    }
}

TEST_F(DriveT, RemoveDirNamesTheRefusedLink) {
    MakeHostDir("target");
    std::filesystem::create_directory_symlink(Host("target"), Host("link"));
    EXPECT_EQ(plat::RemoveDir("T:\\link"), plat::IoLinkRefused);
    EXPECT_EQ(plat::LastHostFailure().Reason, plat::LinkNotFollowedReason);
}

}  // namespace
