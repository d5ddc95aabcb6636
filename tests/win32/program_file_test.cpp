// The running program's own file: its name, and its being in use; and the answer of the
// message box written to the error stream, which nobody answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/command_line.h"
#include "platform/dialogs.h"
#include "platform/fileinfo.h"
#include <windows.h>
#include "platform/winpath.h"
#include "win32_env.h"

namespace {

using win32test::DriveT;

TEST(ProgramFile, IsThisProgramAndInUse) {
    const auto path = plat::ProgramPath();
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->ends_with("\\test_win32.exe")) << *path;
    EXPECT_NE(plat::ReadAttributes(*path), plat::InvalidFileAttributes);
    EXPECT_TRUE(plat::FileInUse(*path));
}

TEST_F(DriveT, FileInUseOnlyWhileSomeoneHoldsIt) {
    std::ofstream(std::filesystem::path(Real(L"free.txt"))) << "x";
    std::ofstream(std::filesystem::path(Real(L"held.txt"))) << "x";
    ::CreateDirectoryW(Real(L"folder").c_str(), nullptr);
    const HANDLE held = ::CreateFileW(Real(L"held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(plat::FileInUse("T:\\held.txt"));
    EXPECT_FALSE(plat::FileInUse("T:\\free.txt"));
    EXPECT_FALSE(plat::FileInUse("T:\\missing.txt"));
    EXPECT_FALSE(plat::FileInUse("T:\\folder"));
    ::CloseHandle(held);
    EXPECT_FALSE(plat::FileInUse("T:\\held.txt"));
}

// The test program's error stream is a file, so the default handler writes there.
TEST(UnseenMessageBox, AnswersNoToAQuestion) {
    const plat::Host host;
    EXPECT_EQ(plat::ShowMessageBox("Gotowe.", "Kodrix", plat::MbOk | plat::MbIconInformation), plat::IdOk);
    EXPECT_EQ(plat::ShowMessageBox("Usun\xB9\xE6?", "Kodrix", plat::MbYesNo | plat::MbIconQuestion), plat::IdNo);
}

}  // namespace
