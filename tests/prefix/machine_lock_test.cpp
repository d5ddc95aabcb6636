// The machine's lock on the Linux host: one holder at a time, across processes and within
// one; given up with its object, and with its process when that is killed; not passed
// on to the programs its holder starts. Taking it clears what killed saves of the
// registry left in the prefix.
#include "platform/machine.h"
#include "platform/wine/registry/temp_files.h"

#include "fake_prefix.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using prefixtest::FakePrefix;
namespace fs = std::filesystem;

// Another process that asks for the lock on the prefix in use and, when it got it, holds
// it until it is told to give it up or is killed.
class OtherProcess {
public:
    OtherProcess() {
        if (pipe2(toChild_, O_CLOEXEC) != 0 || pipe2(fromChild_, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) Child();
        close(toChild_[0]);
        close(fromChild_[1]);
    }
    ~OtherProcess() {
        Kill();
        close(toChild_[1]);
        close(fromChild_[0]);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // Whether it got the lock: 'y', 'n', or 'e' when taking it raised.
    char Answer() { return Receive(); }
    // It gives the lock up and lives on.
    bool Release() { return write(toChild_[1], "r", 1) == 1 && Receive() == 'r'; }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    [[noreturn]] void Child() {
        std::optional<plat::MachineLock> lock;
        char answer = 'n';
        try {
            lock = plat::TryLockMachine();
            if (lock) answer = 'y';
        } catch (...) {
            answer = 'e';
        }
        Send(answer);
        char order;
        while (read(toChild_[0], &order, 1) == 1) {
            lock.reset();
            Send('r');
        }
        _exit(0);
    }
    void Send(char c) {
        if (write(fromChild_[1], &c, 1) != 1) _exit(1);
    }
    char Receive() {
        char c = '?';
        return read(fromChild_[0], &c, 1) == 1 ? c : '?';
    }

    int toChild_[2] = {-1, -1};
    int fromChild_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// The number of a process that has ended (and been reaped).
pid_t EndedProcess() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(MachineLock, AnotherProcessGetsItOnlyOnceTheHolderLetsGoOrDies) {
    const struct Case {
        const char* name;
        bool killed;  // else it gives the lock up and lives on
    } cases[] = {{"the holder gives it up", false}, {"the holder is killed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrefix prefix;
        OtherProcess holder;
        ASSERT_EQ(holder.Answer(), 'y');
        EXPECT_FALSE(plat::TryLockMachine());
        {
            OtherProcess third;
            EXPECT_EQ(third.Answer(), 'n');
        }
        if (c.killed) holder.Kill();
        else ASSERT_TRUE(holder.Release());
        EXPECT_TRUE(plat::TryLockMachine());
    }
}

TEST(MachineLock, OneLockOfTheProcessHoldsItUntilItsLastOwnerGoes) {
    FakePrefix prefix;
    {
        std::optional<plat::MachineLock> first = plat::TryLockMachine();
        ASSERT_TRUE(first);
        EXPECT_FALSE(plat::TryLockMachine());
        plat::MachineLock moved = std::move(*first);
        first.reset();  // moved from: it has nothing to give up
        EXPECT_FALSE(plat::TryLockMachine());
        OtherProcess other;
        EXPECT_EQ(other.Answer(), 'n');
    }
    OtherProcess other;
    EXPECT_EQ(other.Answer(), 'y');
}

// Wine and the editor, started while the lock is held, must not keep the machine once
// the install has ended.
TEST(MachineLock, AProgramStartedByTheHolderDoesNotKeepIt) {
    FakePrefix prefix;
    std::optional<plat::MachineLock> lock = plat::TryLockMachine();
    ASSERT_TRUE(lock);
    int input[2], started[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
    const pid_t program = fork();
    if (program == 0) {
        dup2(input[0], STDIN_FILENO);
        execl("/bin/cat", "cat", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    close(started[1]);
    char c;
    EXPECT_EQ(read(started[0], &c, 1), 0);  // its end was closed by the exec
    close(started[0]);

    lock.reset();
    EXPECT_TRUE(plat::TryLockMachine());
    close(input[1]);  // cat reads the end of its input and ends
    int status = 0;
    waitpid(program, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "cat was not started";
}

// Taking the lock comes before the machine is opened, so it makes the prefix's folder;
// the prefix is still made whole when opened.
TEST(MachineLock, MakesAMissingPrefixFolderThatOpeningStillFillsIn) {
    FakePrefix prefix;
    ASSERT_FALSE(fs::exists(prefix.Path()));
    std::optional<plat::MachineLock> lock = plat::TryLockMachine();
    ASSERT_TRUE(lock);
    EXPECT_TRUE(fs::is_directory(prefix.Path()));
    EXPECT_TRUE(plat::OpenMachine());
    EXPECT_TRUE(fs::is_regular_file(prefix.Host("system.reg")));
}

TEST(MachineLock, APrefixThatIsNotAFolderCannotBeLocked) {
    FakePrefix prefix;
    std::ofstream(prefix.Path()) << "x";
    EXPECT_THROW(plat::TryLockMachine(), plat::MachineError);
}

TEST(MachineLock, TakingItRemovesTheRegistrySavesOfEndedProcessesOnly) {
    FakePrefix prefix;
    const pid_t ended = EndedProcess();
    const std::string dead = std::to_string(ended);
    const struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {plat::reg::SaveTempPath("user.reg", ended), true},
        {plat::reg::SaveTempPath("system.reg", ended), true},
        {plat::reg::SaveTempPath("user.reg", getppid()), false},  // its saver lives
        {plat::reg::SaveTempPath("user.reg", getpid()), false},   // ours
        {"user.reg", false},
        {"notes.txt.kxtmp" + dead, false},  // not a registry file's
        {"user.reg.kxtmp" + dead + "x", false},
        {"user.reg.kxtmp", false},
        {"user.reg.kxtmp0", false},
        {"user.reg.kxtmp-" + dead, false},
        {"user.reg.kxtmp99999999999999999999", false},
        {"drive_c/" + plat::reg::SaveTempPath("user.reg", ended), false},  // only the prefix's own folder
    };
    prefix.Folder("drive_c");
    for (const Case& c : cases) std::ofstream(prefix.Host(c.name)) << "WINE REGISTRY Version 2\n";
    const std::string folderNamedLikeASave = prefix.Host(plat::reg::SaveTempPath("userdef.reg", ended));
    fs::create_directory(folderNamedLikeASave);

    ASSERT_TRUE(plat::TryLockMachine());
    for (const Case& c : cases) EXPECT_EQ(fs::exists(prefix.Host(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(folderNamedLikeASave));
}

}  // namespace
