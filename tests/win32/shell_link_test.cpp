// Links written through the shell's link object and read back through it.
#include <gtest/gtest.h>

#include "platform/fileinfo.h"
#include "platform/shell_link.h"
#include "platform/winpath.h"
#include "win32_env.h"

namespace {

using win32test::DriveT;

TEST_F(DriveT, ALinkReadsBackWithEveryFieldPolishOnesToo) {
    const plat::ShortcutFields fields{"C:\\windows\\notepad.exe", "\"T:\\plik \xB3\xF3\x64\x9F.php\" /x",
                                             "C:\\windows", "Edytor Kodrix \x9F\xF3\xB3w"};
    ASSERT_TRUE(plat::SaveShortcut(fields, "T:\\Kodrix \xBF\xF3\xB3w.lnk"));
    EXPECT_NE(plat::ReadAttributes("T:\\Kodrix \xBF\xF3\xB3w.lnk"), plat::InvalidFileAttributes);
    const auto back = plat::LoadShortcut("T:\\Kodrix \xBF\xF3\xB3w.lnk");
    ASSERT_TRUE(back);
    EXPECT_STRCASEEQ(back->Target.c_str(), fields.Target.c_str());
    EXPECT_EQ(back->Arguments, fields.Arguments);
    EXPECT_STRCASEEQ(back->WorkingFolder.c_str(), fields.WorkingFolder.c_str());
    EXPECT_EQ(back->Description, fields.Description);
}

// A target on a drive of the table is saved as the folder the drive stands for, and reads
// back as the drive's path. (Wine's link object keeps the target in the ANSI code page
// alone, so Polish letters do not come back there.)
TEST_F(DriveT, ATargetOnATableDriveReadsBackAsItsDrivePath) {
    const std::string folder = "T:\\Narzedzia Kodrix";
    ASSERT_EQ(plat::MakeDir(folder), 0);
    const std::string target = folder + "\\Kodrix.exe";
    ASSERT_TRUE(plat::SaveShortcut({target, "", folder + "\\", ""}, "T:\\Kodrix.lnk"));
    const auto back = plat::LoadShortcut("T:\\Kodrix.lnk");
    ASSERT_TRUE(back);
    EXPECT_STRCASEEQ(back->Target.c_str(), target.c_str());
}

TEST_F(DriveT, ALinkIntoAMissingFolderFailsAndNothingLoadsFromAMissingFile) {
    EXPECT_FALSE(plat::SaveShortcut({"C:\\windows\\notepad.exe", "", "", ""}, "T:\\none\\x.lnk"));
    EXPECT_FALSE(plat::LoadShortcut("T:\\none.lnk"));
}

}  // namespace
