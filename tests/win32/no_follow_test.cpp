// Writing below a folder through the Win32 backend: folders are made component by
// component, a reparse point (symbolic link or junction) below the root is never gone
// through, exclusive creation refuses whatever is there, and failures name the path.
#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/no_follow.h"
#include <windows.h>
#include "win32_env.h"

namespace {

using win32test::DriveT;

std::string Contents(const std::string& winPath) {
    plat::File in;
    if (in.OpenRead(winPath) != plat::IoOk) return "<none>";
    std::string back(64, '\0');
    std::size_t got = 0;
    in.Read(back.data(), back.size(), got);
    back.resize(got);
    return back;
}

void Put(const std::string& winPath, const std::string& text) {
    plat::File out;
    ASSERT_EQ(out.Create(winPath), plat::IoOk);
    ASSERT_EQ(out.Write(text.data(), text.size()), plat::IoOk);
    ASSERT_EQ(out.Close(), plat::IoOk);
}

TEST_F(DriveT, FoldersBelowTheRootAreMadeAndObstaclesNamed) {
    ASSERT_EQ(plat::MakeDir("T:\\root"), plat::IoOk);
    // "Zażółć" in Windows-1250, twice deep; an existing component in other case is used.
    EXPECT_EQ(plat::MakeFoldersBelow("T:\\root", "T:\\ROOT\\Za\xBF\xF3\xB3\xE6\\b\\"), plat::IoOk);
    EXPECT_EQ(plat::MakeFoldersBelow("T:\\root\\", "T:\\root\\za\xBF\xF3\xB3\xE6\\b\\c"), plat::IoOk);
    EXPECT_TRUE(plat::FolderExists("T:\\root\\Za\xBF\xF3\xB3\xE6\\b\\c"));

    Put("T:\\root\\file", "x");
    plat::ClearHostFailure();
    EXPECT_EQ(plat::MakeFoldersBelow("T:\\root", "T:\\root\\file\\sub"), plat::IoPathNotFound);
    EXPECT_EQ(plat::LastHostFailure().Path, "T:\\root\\file");
    EXPECT_FALSE(plat::LastHostFailure().Reason.empty());

    plat::ClearHostFailure();
    EXPECT_EQ(plat::MakeFoldersBelow("T:\\root", "T:\\rootless\\x"), plat::IoPathNotFound);
    EXPECT_FALSE(plat::FolderExists("T:\\rootless"));
    EXPECT_EQ(plat::LastHostFailure().Reason, "not below T:\\root");
}

TEST_F(DriveT, ExclusiveCreationLeavesWhatIsThereAndCreateReplacesIt) {
    Put("T:\\kept.txt", "old");
    plat::File file;
    EXPECT_NE(file.CreateNew("T:\\kept.txt"), plat::IoOk);
    EXPECT_EQ(Contents("T:\\kept.txt"), "old");
    EXPECT_EQ(plat::LastHostFailure().Path, "T:\\kept.txt");

    Put("T:\\kept.txt", "new, longer");
    Put("T:\\kept.txt", "short");
    EXPECT_EQ(Contents("T:\\kept.txt"), "short");
    EXPECT_EQ(file.CreateNew("T:\\fresh.txt"), plat::IoOk);
}

TEST_F(DriveT, ReadOnlyFilesAreNotCreatedOver) {
    Put("T:\\ro.txt", "keep");
    ASSERT_TRUE(::SetFileAttributesW(Real(L"ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    plat::File file;
    EXPECT_EQ(file.Create("T:\\ro.txt"), plat::IoAccessDenied);
    EXPECT_EQ(Contents("T:\\ro.txt"), "keep");
    ::SetFileAttributesW(Real(L"ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Where the system makes symbolic links that it can read back (Wine 8 makes them but
// cannot query them), neither a linked folder
// nor a linked file is written through.
TEST_F(DriveT, ReparsePointsBelowTheRootAreNotFollowed) {
    ASSERT_EQ(plat::MakeDir("T:\\root"), plat::IoOk);
    ASSERT_EQ(plat::MakeDir("T:\\outside"), plat::IoOk);
    Put("T:\\outside\\victim.txt", "safe");
    constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    const BOOL made = ::CreateSymbolicLinkW(Real(L"root\\Data").c_str(), Real(L"outside").c_str(),
                                            SYMBOLIC_LINK_FLAG_DIRECTORY | kUnprivileged);
    const DWORD attributes = ::GetFileAttributesW(Real(L"root\\Data").c_str());
    if (!made || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(plat::MakeFoldersBelow("T:\\root", "T:\\root\\Data\\sub"), plat::IoLinkRefused);
    EXPECT_EQ(plat::LastHostFailure().Reason, plat::LinkNotFollowedReason);
    EXPECT_FALSE(plat::FolderExists("T:\\outside\\sub"));

    if (!::CreateSymbolicLinkW(Real(L"root\\czytaj.txt").c_str(), Real(L"outside\\victim.txt").c_str(), kUnprivileged))
        GTEST_SKIP() << "no file links here";
    plat::File file;
    EXPECT_EQ(file.Create("T:\\root\\czytaj.txt"), plat::IoLinkRefused);
    EXPECT_EQ(Contents("T:\\outside\\victim.txt"), "safe");
}

}  // namespace
