// Removing one empty folder through the Win32 backend: Windows' answers for what stands
// at the path, and a symbolic link (where this Wine can make one) refused, not removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/host_failure.h"
#include "platform/io_error.h"
#include <windows.h>
#include "platform/winpath.h"
#include "win32_env.h"

namespace {

using win32test::DriveT;

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

struct RemoveCase {
    const char* path;
    int expected;
    const wchar_t* survivor;  // under T:'s folder, still there after; or empty
    const wchar_t* gone;      // gone after; or empty
};

// Every case has "empty", "full\file.txt" and "file.txt".
const RemoveCase kCases[] = {
    {"T:\\empty", plat::IoOk, L"", L"empty"},
    {"T:\\EMPTY\\", plat::IoOk, L"", L"empty"},
    {"T:\\full", plat::IoFolderNotEmpty, L"full\\file.txt", L""},
    {"T:\\missing", plat::IoPathNotFound, L"", L""},
    {"T:\\missing\\empty", plat::IoPathNotFound, L"", L""},
    {"T:\\file.txt", plat::IoPathNotFound, L"file.txt", L""},
    {"T:\\", plat::IoAccessDenied, L"empty", L""},
};

TEST_F(DriveT, RemoveDirTakesOnlyAnEmptyFolder) {
    for (const RemoveCase& c : kCases) {
        SCOPED_TRACE(c.path);
        ::CreateDirectoryW(Real(L"empty").c_str(), nullptr);
        ::CreateDirectoryW(Real(L"full").c_str(), nullptr);
        std::ofstream(std::filesystem::path(Real(L"full\\file.txt"))) << "x";
        std::ofstream(std::filesystem::path(Real(L"file.txt"))) << "x";
        plat::ClearHostFailure();

        EXPECT_EQ(plat::RemoveDir(c.path), c.expected);
        if (*c.survivor) {
            EXPECT_TRUE(Exists(Real(c.survivor)));
        }
        if (*c.gone) {
            EXPECT_FALSE(Exists(Real(c.gone)));
        }
        if (c.expected != plat::IoOk) {
            EXPECT_EQ(plat::LastHostFailure().Path, c.path);
        }
    }
}

TEST_F(DriveT, RemoveDirRefusesASymbolicLink) {
    ASSERT_EQ(plat::MakeDir("T:\\target"), plat::IoOk);
    constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    const BOOL made = ::CreateSymbolicLinkW(Real(L"link").c_str(), Real(L"target").c_str(),
                                            SYMBOLIC_LINK_FLAG_DIRECTORY | kUnprivileged);
    const DWORD attributes = ::GetFileAttributesW(Real(L"link").c_str());
    if (!made || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(plat::RemoveDir("T:\\link"), plat::IoLinkRefused);
    EXPECT_EQ(plat::LastHostFailure().Reason, plat::LinkNotFollowedReason);
    EXPECT_TRUE(Exists(Real(L"link")));
    EXPECT_TRUE(plat::FolderExists("T:\\target"));
}

}  // namespace
