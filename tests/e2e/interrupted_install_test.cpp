// kodrix-setup --silent stopped part way: by SIGTERM, which it obeys by undoing what it
// did, and by SIGKILL, after which its next run cleans up and installs. The oracle is a
// record of the machine (registry and drive C:'s files) before and after. A prefix made
// from nothing serves: no Wine runs.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installer_process.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"
#include "support/host_files.h"
#include "support/machine_record.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Entries enough that the unpacking takes a while: noise does not compress.
testsupport::Bytes ManyEntries() {
    testsupport::ZipBuilder zip;
    zip.AddStored("Kodrix.exe", "MZ editor");
    std::uint32_t seed = 1;
    for (int i = 0; i < 300; ++i) {
        std::string data(40000, '\0');
        for (char& c : data) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
        zip.AddDeflated("Data/f" + std::to_string(i) + ".bin", data);
    }
    return zip.Build();
}

class InterruptedInstall : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(e2e::InstallerPath())) << "build the kodrix-setup target first";
        e2e::OpenBarePrefix(temp.Host("prefix"));
        const fs::path zip = temp.Path() / "payload.zip";
        testsupport::WriteFileBytes(zip.string(), ManyEntries());
        installer = (temp.Path() / "kodrix-setup").string();
        auto pack = testsupport::RunProcess(std::string(KX_BIN_DIR) + "/kxpack",
                                            {std::string(KX_BIN_DIR) + "/kodrix-setup-stub", zip.string(), "-o",
                                             installer});
        ASSERT_EQ(pack.status, 0) << pack.err;
    }
    fs::path DriveC() const { return fs::path(temp.Host("prefix")) / "drive_c"; }
    std::vector<std::string> Env() const {
        return {"WINEPREFIX=" + temp.Host("prefix"), "HOME=" + temp.Host(), "LANG=C.UTF-8"};
    }
    std::string Record() const { return testsupport::RecordRegistry() + testsupport::RecordFiles(DriveC()); }

    // Starts the installer, waits until the entry Data\f<entry>.bin is on the disk, sends
    // the signal and answers the exit status (-1 when the signal ended it).
    int RunAndSignal(int signal, int entry) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string dir = (DriveC() / "praca").string();
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        for (const std::string& e : Env()) env.push_back(e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = installer, silent = "--silent", folder = "--dir=C:\\K";
        char* argv[] = {program.data(), silent.data(), folder.data(), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -2;
        const fs::path mark = DriveC() / "K" / "Data" / ("f" + std::to_string(entry) + ".bin");
        int status = 0;
        for (int waited = 0; waited < 30000 && !fs::exists(mark); ++waited) {
            if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            usleep(1000);
        }
        kill(pid, signal);
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A foreign owner of .php, whose key moves aside and must come back.
    static void ForeignOwner() {
        plat::TRegistry classes;
        classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
        ASSERT_TRUE(classes.OpenKey(".php", true));
        classes.WriteString("", "phpfile");
        classes.CloseKey();
    }

    testsupport::TempDir temp;
    const plat::Host host_;
    std::string installer;
};

TEST_F(InterruptedInstall, ATerminationSignalUndoesEverything) {
    ForeignOwner();
    const std::string before = Record();
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        EXPECT_EQ(RunAndSignal(signal, 20), 2);
        EXPECT_EQ(Record(), before);
    }
}

TEST_F(InterruptedInstall, AfterAKillTheNextRunCleansUpAndInstalls) {
    ForeignOwner();
    const std::string before = Record();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Wherever the kill lands (even after the install finished), the next run copes.
    RunAndSignal(SIGKILL, std::uniform_int_distribution<int>(0, 299)(random));

    auto run = e2e::RunInstaller((DriveC() / "praca").string(), {"--silent", "--dir=C:\\K"}, Env(), "", installer);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(DriveC() / "K" / "install.undo"));
    EXPECT_EQ(testsupport::RecordFiles(DriveC() / "K").find(".kxold"), std::string::npos);

    auto uninstall = testsupport::RunProcess(std::string(KX_BIN_DIR) + "/kodrix-uninstall",
                                             {"--silent", "--dir=C:\\K"}, Env());
    ASSERT_EQ(uninstall.status, 0) << uninstall.out << uninstall.err;
    EXPECT_EQ(Record(), before);
}

// The uninstall program, run after the kill instead of the installer, takes the unfinished
// install back.
TEST_F(InterruptedInstall, AfterAKillTheUninstallProgramTakesItBack) {
    ForeignOwner();
    const std::string before = Record();
    RunAndSignal(SIGKILL, 150);
    auto uninstall = testsupport::RunProcess(std::string(KX_BIN_DIR) + "/kodrix-uninstall",
                                             {"--silent", "--dir=C:\\K"}, Env());
    EXPECT_EQ(uninstall.status, 0) << uninstall.out << uninstall.err;
    EXPECT_EQ(Record(), before);
}

// Another install holds the machine: this one refuses before it changes anything.
TEST_F(InterruptedInstall, ASecondInstallerIsToldThatAnotherIsRunning) {
    const std::string before = Record();
    const std::string lock = temp.Host("prefix") + "/.kodrix-install.lock";
    auto run = e2e::RunInstaller((DriveC() / "praca").string(), {"--silent", "--dir=C:\\K"}, Env(),
                                 "exec 9>'" + lock + "' && flock -n 9", installer);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("Trwa inna instalacja lub deinstalacja programu Kodrix."), std::string::npos) << run.err;
    EXPECT_EQ(Record(), before);
}

}  // namespace
