// kodrix-setup --silent where the install sequence fails: the message, the exit status
// and what the failure leaves behind. A prefix made from nothing serves: no Wine runs.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installer_process.h"
#include "platform/machine.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"
#include "support/host_files.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFileText;

const std::string Head =
    "Software\\Velmor\\Kodrix2.5\\\r\n"
    "C:\\WINDOWS\\sendto\\kodrix.lnk\r\n"
    "C:\\WINDOWS\\pulpit\\kodrix.lnk\r\n"
    "C:\\WINDOWS\\ulubione\\kodrix.lnk\r\n"
    "C:\\WINDOWS\\menu start\\kodrix.lnk\r\n"
    "C:\\WINDOWS\\menu start\\programy\\kodrix.lnk\r\n"
    "C:\\WINDOWS\\menu start\\programy\\autostart\\kodrix.lnk\r\n";

// The machine's lock file stays in the prefix once a program has taken it.
std::vector<std::string> WithoutLock(std::vector<std::string> names) {
    // std::erase removes every copy of the lock's name and keeps the other names in their order,
    // so two listings compare equal whether or not a run left the lock behind.
    std::erase(names, ".kodrix-install.lock");
    return names;
}

// Each test gets its own TempDir with a bare prefix opened under its "prefix" folder, and the
// installer always starts in C:\praca of that prefix.
class SilentErrors : public ::testing::Test {
protected:
    // An ASSERT failing in SetUp ends the test before its body runs, so no test runs against a
    // missing binary.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(e2e::InstallerPath())) << "build the kodrix-setup target first";
        e2e::OpenBarePrefix(temp.Host("prefix"));
    }
    fs::path DriveC() const { return fs::path(temp.Host("prefix")) / "drive_c"; }
    // Each run gets the prefix, a HOME inside the temporary folder and a UTF-8 locale.
    std::vector<std::string> Env() const {
        return {"WINEPREFIX=" + temp.Host("prefix"), "HOME=" + temp.Host(), "LANG=C.UTF-8"};
    }
    // setup is passed on to RunInstaller (the wineserver test gives it a shell command that starts
    // a lock holder), and program is swapped for a repacked installer in the damaged-entry test.
    testsupport::ProcessResult Run(const std::vector<std::string>& args, const std::string& setup = "",
                                   const std::string& program = e2e::InstallerPath()) {
        return e2e::RunInstaller((DriveC() / "praca").string(), args, Env(), setup, program);
    }
    // Wine keeps HKCU in user.reg, so any configuration the installer wrote under its Velmor key
    // would show up as that name in the file.
    bool ConfigWritten() const { return ReadFileText(temp.Host("prefix/user.reg")).find("Velmor") != std::string::npos; }
    // Runs setup in a private mount namespace where folder (a host path) is read-only.
    static std::string ReadOnly(const fs::path& folder) {
        // Bind-mounting a folder onto itself with ro makes it read-only only inside the private
        // namespace; the single quotes keep a path with spaces as one word.
        return "mount --bind -o ro '" + folder.string() + "' '" + folder.string() + "'";
    }
    static bool CanMountPrivately() {
        // unshare -rm maps the user to root in a new user namespace with its own mount namespace;
        // if even `true` cannot run there, the read-only tests skip instead of failing.
        return testsupport::RunProcess("/usr/bin/unshare", {"-rm", "true"}).status == 0;
    }
    // The installer under unshare: the shell and so the installer see the read-only mount.
    testsupport::ProcessResult RunReadOnly(const fs::path& folder, const std::vector<std::string>& args) {
        // For sh -c, "$0" takes the working folder and "$@" the installer and its arguments; exec
        // replaces the shell, so the run's exit status is the installer's own.
        std::vector<std::string> all = {"-rm", "/bin/sh", "-c",
                                         ReadOnly(folder) + " && cd \"$0\" && exec \"$@\"",
                                         (DriveC() / "praca").string(), e2e::InstallerPath()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<std::string> env = Env();
        return testsupport::RunProcess("/usr/bin/unshare", all, env, {"DISPLAY"});
    }

    testsupport::TempDir temp;
    const plat::Host host_;
};

TEST_F(SilentErrors, HelpAndBadOptions) {
    auto help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--silent"), std::string::npos);
    EXPECT_NE(help.out.find("--dir=FOLDER"), std::string::npos);
    // An unknown option is a usage error with status 1, apart from the status 3 that the refusals
    // below use.
    auto bad = Run({"--bogus"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("unknown option: --bogus"), std::string::npos);
}

// The checks before the first change refuse with exit status 3 and write nothing.
TEST_F(SilentErrors, ANewFolderTwoLevelsDownIsRefused) {
    // C:\Nowy does not exist, so this target needs two folders made; the refusal shows the
    // installer never creates the missing parent.
    auto run = Run({"--silent", "--dir=C:\\Nowy\\Pod"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "kodrix-setup: Nie można utworzyć katalogu C:\\Nowy\\Pod.\n"
                       "kodrix-setup: C:\\Nowy\\Pod\\: no such file or directory\n");
    // Neither the parent nor the temporary archive kodrix.tmp in the working folder may be left
    // behind.
    EXPECT_FALSE(fs::exists(DriveC() / "Nowy"));
    EXPECT_FALSE(fs::exists(DriveC() / "praca" / "kodrix.tmp"));
    EXPECT_FALSE(ConfigWritten());
}

TEST_F(SilentErrors, AReadOnlyTargetIsRefused) {
    if (!CanMountPrivately()) GTEST_SKIP() << "no private mount namespace";
    // The folder is made on the host before the run, so it exists but cannot be written;
    // install.undo in the expected detail is the file the installer failed to create there.
    fs::create_directories(DriveC() / "Tylko");
    auto run = RunReadOnly(DriveC() / "Tylko", {"--silent", "--dir=C:\\Tylko"});
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_EQ(run.err, "kodrix-setup: Nie można zapisywać w katalogu C:\\Tylko.\n"
                       "kodrix-setup: C:\\Tylko\\install.undo: read-only file system\n");
    EXPECT_TRUE(fs::is_empty(DriveC() / "Tylko"));
    EXPECT_FALSE(fs::exists(DriveC() / "praca" / "kodrix.tmp"));
    EXPECT_FALSE(ConfigWritten());
}

TEST_F(SilentErrors, AReadOnlyCurrentFolderNamesTheTemporaryArchive) {
    if (!CanMountPrivately()) GTEST_SKIP() << "no private mount namespace";
    // Here the working folder is read-only and the target is new: the failure names the temporary
    // archive, and C:\K must still be missing, so the archive is written before the target folder
    // is made.
    auto run = RunReadOnly(DriveC() / "praca", {"--silent", "--dir=C:\\K"});
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_EQ(run.err, "kodrix-setup: Cannot create file \"C:\\praca\\kodrix.tmp\": File access denied.\n"
                       "kodrix-setup: C:\\praca\\kodrix.tmp: read-only file system\n");
    EXPECT_FALSE(fs::exists(DriveC() / "K"));
    EXPECT_FALSE(ConfigWritten());
}

TEST_F(SilentErrors, ADamagedEntryIsNamedAndNothingIsWritten) {
    // A deflated entry (ZIP method 8) of 5000 bytes whose CRC-32 cannot match its data.
    testsupport::ZipItem damaged;
    damaged.name = "Data/b.dat";
    damaged.method = 8;
    damaged.data = testsupport::ToBytes(std::string(5000, 'b'));
    damaged.crc = 0xDEADBEEF;
    const fs::path zip = temp.Path() / "payload.zip";
    // The damaged entry sits between good ones, so the missing C:\K afterwards shows that a.txt,
    // written before it, is not kept and that c.txt after it is never reached.
    testsupport::ZipBuilder()
        .AddStored("a.txt", "aaa")
        .AddFolder("Data/")
        .Add(damaged)
        .AddDeflated("c.txt", std::string(700, 'c'))
        .WriteTo(zip.string());
    const fs::path installer = temp.Path() / "kodrix-setup";
    // kxpack joins the stub with this archive into a standalone installer in the temporary folder,
    // which Run then starts in place of the built one.
    auto pack = testsupport::RunProcess(std::string(KX_BIN_DIR) + "/kxpack",
                                        {std::string(KX_BIN_DIR) + "/kodrix-setup-stub", zip.string(), "-o",
                                         installer.string()});
    ASSERT_EQ(pack.status, 0) << pack.err;

    auto run = Run({"--silent", "--dir=C:\\K"}, "", installer.string());
    EXPECT_EQ(run.status, 3);
    // The message gives the entry's name with backslashes, although the archive stores it as
    // Data/b.dat; the second line names the temporary archive and the reason.
    EXPECT_EQ(run.err, "kodrix-setup: Błąd! Instalator jest uszkodzony: plik Data\\b.dat w archiwum instalacyjnym "
                       "jest błędny. Pobierz instalator ponownie.\n"
                       "kodrix-setup: C:\\praca\\kodrix.tmp: Data\\b.dat: CRC-32 does not match\n");
    EXPECT_FALSE(fs::exists(DriveC() / "K"));
    EXPECT_FALSE(fs::exists(DriveC() / "praca" / "kodrix.tmp"));
    EXPECT_FALSE(ConfigWritten());
}

// A registry file that cannot be read stops the installer as it starts: the product's
// registry message, the reason, exit status 1 and nothing written.
TEST_F(SilentErrors, ABrokenRegistryFileStopsBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& prefix)> spoil;
    };
    const Case cases[] = {
        {"empty system.reg", [](const fs::path& p) { testsupport::WriteFileText((p / "system.reg").string(), ""); }},
        {"random system.reg",
         [](const fs::path& p) { testsupport::WriteFileText((p / "system.reg").string(), std::string("\x01\xFFzz\n[", 6)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path prefix = temp.Host("prefix");
        c.spoil(prefix);
        // The prefix's tree is listed before the run and compared after it, so a run that adds or
        // removes any file fails.
        const auto before = WithoutLock(testsupport::ListTree(prefix.string()));
        auto run = Run({"--silent", "--dir=C:\\K"});
        EXPECT_EQ(run.status, 1) << run.err;
        // rfind with position 0 is a starts-with check: the registry message, then a second line
        // whose reason differs from case to case.
        EXPECT_EQ(run.err.rfind("kodrix-setup: Błąd! Wystąpił błąd wzwiązany z rejestrem!\nkodrix-setup: ", 0), 0u)
            << run.err;
        EXPECT_EQ(WithoutLock(testsupport::ListTree(prefix.string())), before);
        EXPECT_FALSE(fs::exists(DriveC() / "K"));
        EXPECT_FALSE(fs::exists(DriveC() / "praca" / "kodrix.tmp"));
        // The machine as it was, for the next case.
        fs::remove_all(prefix / "user.reg");
        // The prefix is rebuilt from nothing for the next case: the platform layer is pointed at
        // the same path and a machine opened again, drives are cleared, the z: link is removed,
        // and C:\praca is made again because Run starts there.
        fs::remove_all(prefix);
        plat::SetPrefixPath(prefix.string());
        plat::OpenMachine();
        plat::ClearDrives();
        fs::remove(prefix / "dosdevices" / "z:");
        fs::create_directories(DriveC() / "praca");
    }
}

// A running wineserver keeps the registry and would write it back over ours: the
// installer refuses before it writes anything.
TEST_F(SilentErrors, AWineserverOnThePrefixIsRefusedBeforeAnythingIsWritten) {
    // stat gives the prefix folder's device and inode, the two numbers in the server folder's
    // name.
    struct stat st {};
    ASSERT_EQ(stat(temp.Host("prefix").c_str(), &st), 0);
    // 96 bytes is enough: 11 for "/tmp/.wine-", at most 10 digits of uid, 8 for "/server-", two
    // 16-digit hex numbers, a dash and the NUL make 63.
    char server[96];
    std::snprintf(server, sizeof server, "/tmp/.wine-%u/server-%llx-%llx", unsigned(getuid()),
                  static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino));
    fs::create_directories(server);
    const std::string lock = std::string(server) + "/lock";
    // A process of its own holds the lock, as the server does.
    const std::string hold = "python3 -c \"import fcntl,time; f=open('" + lock +
                             "','w'); import os; fcntl.lockf(f, fcntl.LOCK_EX); print(os.getpid(), flush=True); time.sleep(30)\" "
                             "> '" + temp.Host("held") + "' & while [ ! -s '" + temp.Host("held") +
                             "' ]; do sleep 0.05; done; true";
    auto run = Run({"--silent", "--dir=C:\\K"}, hold);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("Wine is running on the prefix"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(DriveC() / "K"));
    EXPECT_FALSE(fs::exists(DriveC() / "praca" / "kodrix.tmp"));
    EXPECT_FALSE(ConfigWritten());
    // atoi yields 0 for an empty file, so kill runs only when a pid was read; this stops the
    // holder before its 30 seconds are up.
    const int holder = std::atoi(testsupport::ReadFileTextOrEmpty(temp.Host("held")).c_str());
    if (holder > 0) kill(holder, SIGTERM);
    fs::remove_all(server);
}

// A folder that cannot be made is refused; the unattended mode adds what failed where.
// Each refusal is exit status 3 and writes nothing.
TEST_F(SilentErrors, FailuresNameThePathAndTheReason) {
    fs::create_directories(DriveC() / "praca");
    // C:\plik is a plain file, so no folder can be made in its place.
    testsupport::WriteFileText((DriveC() / "plik").string(), "a file");
    // 300 characters exceed the 255-byte limit on one name in common Linux file systems, which
    // gives the "file name too long" reason.
    const std::string longName(300, 'a');
    struct Case {
        std::string folder;
        std::string message;
        std::string detail;
    };
    // The targets fail on a drive with no mapping, a network path, a file in the way, a path that
    // resolves to the drive's root, and a name that is too long.
    const Case cases[] = {
        {"Q:\\K", "Nie można utworzyć katalogu Q:\\K.", "Q:\\K\\: no drive Q:"},
        {"\\\\serwer\\udzial", "Nie można utworzyć katalogu \\\\serwer\\udzial.",
         "\\\\serwer\\udzial\\: network (UNC) paths are not supported"},
        {"C:\\plik", "Nie można utworzyć katalogu C:\\plik: w jego miejscu jest plik.", "C:\\plik: a file, not a folder"},
        // Nobody deploys into a drive's root, however the path reaches it.
        {"C:\\K9\\..", "Błąd! Nie można instalować programu w katalogu głównym dysku C:\\. Podaj katalog, np. "
                       "/D=C:\\Kodrixv2.5", "C:\\: the root of a drive"},
        {"c:\\.", "Błąd! Nie można instalować programu w katalogu głównym dysku C:\\. Podaj katalog, np. "
               "/D=C:\\Kodrixv2.5", "C:\\: the root of a drive"},
        {"C:\\" + longName, "Nie można utworzyć katalogu C:\\" + longName + ".",
         "C:\\" + longName + "\\: file name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        auto run = Run({"--silent", "--dir=" + c.folder});
        EXPECT_EQ(run.status, 3);
        // Every case here has a detail, so each expects exactly two lines on stderr.
        EXPECT_EQ(run.err, "kodrix-setup: " + c.message + "\n" + (c.detail.empty() ? "" : "kodrix-setup: " + c.detail + "\n"));
        EXPECT_FALSE(fs::exists(DriveC() / "praca" / "kodrix.tmp"));
        EXPECT_FALSE(ConfigWritten());
    }
    // The file that stood in the way of C:\plik keeps its content.
    EXPECT_EQ(ReadFileText(DriveC() / "plik"), "a file");
}

}  // namespace
