// The program's own file and the answers of the headless message box.
#include <filesystem>

#include "platform/command_line.h"
#include "platform/dialogs.h"
#include "platform_env.h"

namespace {

using platformtest::DriveT;

TEST_F(DriveT, ProgramPathGoesThroughTheDriveTable) {
    EXPECT_FALSE(plat::ProgramPath());  // only T: is mapped, and the program is not on it
    plat::MapDrive('Z', "/");
    const auto path = plat::ProgramPath();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->substr(0, 3), "Z:\\");
    const auto host = plat::ToHostPath(*path);
    ASSERT_TRUE(host);
    EXPECT_TRUE(std::filesystem::equivalent(*host, "/proc/self/exe"));
}

TEST(HeadlessMessageBox, AnswersNoToAQuestionNobodySaw) {
    const plat::Host host;
    const struct {
        unsigned flags;
        int answer;
    } cases[] = {
        {plat::MbOk, plat::IdOk},
        {plat::MbOk | plat::MbIconError, plat::IdOk},
        {plat::MbYesNo, plat::IdNo},
        {plat::MbYesNo | plat::MbIconQuestion, plat::IdNo},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::ShowMessageBox("Usun\xB9\xE6?", "Kodrix", c.flags), c.answer) << c.flags;
}

}  // namespace
