// The uninstall program in process, on an installed machine: while another install or
// uninstall holds the machine it refuses before it reads or removes anything, and says why.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/exit_status.h"
#include "app/texts.h"
#include "app/uninstall/uninstall_program.h"
#include "install_fixture.h"
#include "platform/machine.h"
#include "platform/terminal.h"
#include "platform/textcodec.h"
#include "support/machine_record.h"

namespace {

const std::string Folder = "C:\\Kodrixv2.5\\";

class UninstallProgramTest : public apptest::InstallTest {
protected:
    std::string Record() const { return testsupport::RecordRegistry() + testsupport::RecordFiles(Host("C:\\")); }

    // The program unattended on folder: its exit status, and what it wrote to standard error.
    static std::pair<int, std::string> Uninstall(const std::string& folder) {
        testing::internal::CaptureStderr();
        const int status = app::UninstallMain({"--silent", "--dir=" + folder});
        return {status, testing::internal::GetCapturedStderr()};
    }
};

TEST_F(UninstallProgramTest, RefusesWhileAnotherInstallHoldsTheMachine) {
    ASSERT_TRUE(plat::ErrorStreamIsOpen()) << "the refusal is read from the error stream";
    ASSERT_EQ(Install(Folder), "");
    const std::string installed = Record();
    const std::string busy = plat::Cp1250ToUtf8(app::text::OtherInstallRunning);

    std::optional<plat::MachineLock> other = plat::TryLockMachine();
    ASSERT_TRUE(other);
    const auto [status, said] = Uninstall(Folder);
    EXPECT_EQ(status, app::ExitRefused);
    EXPECT_NE(said.find(busy), std::string::npos) << said;
    EXPECT_EQ(Record(), installed);

    // Once it is free the program goes on to its own checks (a folder without an install).
    other.reset();
    const auto [freeStatus, freeSaid] = Uninstall("C:\\Elsewhere\\");
    EXPECT_EQ(freeStatus, app::ExitRefused);
    EXPECT_EQ(freeSaid.find(busy), std::string::npos) << freeSaid;
    EXPECT_NE(freeSaid.find("uninstall.dat"), std::string::npos) << freeSaid;
}

}  // namespace
