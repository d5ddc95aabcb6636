// Opening the machine: a prefix made from nothing, an existing one left alone.
#include "platform/drives.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/sysinfo.h"

#include "fake_prefix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using prefixtest::FakePrefix;
namespace fs = std::filesystem;

// Each line read gets its newline back, and reading stops early at end of file; a missing file
// gives an empty string, so a header comparison fails instead of throwing.
std::string FirstLines(const std::string& file, int count) {
    std::ifstream in(file);
    std::string line, text;
    for (int i = 0; i < count && std::getline(in, line); ++i) text += line + "\n";
    return text;
}

// Returns "<no key>" or "<no value>" instead of failing, so a failed expectation shows which step
// was absent, and an existing but empty value stays distinct from a missing one.
std::string ReadText(plat::RegistryRoot root, const std::string& key, const std::string& name) {
    plat::TRegistry reg;
    reg.SetRootKey(root);
    if (!reg.OpenKeyReadOnly(key)) return "<no key>";
    if (!reg.ValueExists(name)) return "<no value>";
    return reg.ReadString(name);
}

// Each test gets a new FakePrefix, whose constructor points the platform at a prefix folder that
// does not exist yet; USER is fixed to kxuser so the owner and the user folder names are known in
// advance.
class NewMachine : public ::testing::Test {
protected:
    void SetUp() override {
        const char* user = std::getenv("USER");
        savedUser_ = user ? user : "";
        // Kept apart from the saved text because a USER that was unset must be unset again in
        // TearDown, not set to an empty string.
        hadUser_ = user != nullptr;
        setenv("USER", "kxuser", 1);
    }
    void TearDown() override {
        if (hadUser_) setenv("USER", savedUser_.c_str(), 1);
        else unsetenv("USER");
    }

    FakePrefix p_;
    std::string savedUser_;
    bool hadUser_ = false;
};

TEST_F(NewMachine, IsMadeFromNothingWithDrivesFoldersAndKeys) {
    ASSERT_FALSE(fs::exists(p_.Path()));
    // OpenMachine answers true when it had to make the prefix; the tests below get false from a
    // prefix that already exists.
    EXPECT_TRUE(plat::OpenMachine());

    // Drives: c: on drive_c, z: on the host's root.
    EXPECT_EQ(fs::read_symlink(p_.Host("dosdevices/c:")), "../drive_c");
    EXPECT_EQ(plat::DriveHostRoot('C'), p_.Host("drive_c"));
    EXPECT_EQ(plat::DriveHostRoot('Z'), "/");
    // Bit n stands for letter 'A'+n, so C is bit 2 and Z is bit 25: 4 | 33554432 = 33554436, and
    // no other drive exists.
    EXPECT_EQ(plat::GetLogicalDrives(), (1u << 2) | (1u << 25));
    EXPECT_EQ(plat::GetDriveTypeA("c:\\"), plat::DriveFixed);

    // Registry files with Wine's headers.
    EXPECT_EQ(FirstLines(p_.Host("system.reg"), 4),
              "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n");
    // Only two lines are compared; the user hive's root names a fixed SID ending in 1000.
    EXPECT_EQ(FirstLines(p_.Host("user.reg"), 2),
              "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\User\\\\S-1-5-21-0-0-0-1000\n");

    // The Windows folder and the facts read from the new registry.
    EXPECT_EQ(plat::GetWindowsDirectoryA(), "C:\\windows");
    EXPECT_EQ(plat::GetSystemDirectoryA(), "C:\\windows\\system32");
    // The folder's name comes from the registry, so this also checks that it was made on the host
    // disk.
    EXPECT_TRUE(fs::is_directory(p_.Host("drive_c/windows/system32")));
    plat::OsVersionInfo v = plat::GetVersionExA();
    EXPECT_EQ(v.PlatformId, plat::PlatformWin32NT);
    EXPECT_EQ(v.MajorVersion, 6u);
    EXPECT_EQ(v.MinorVersion, 1u);
    EXPECT_EQ(v.BuildNumber, 7601u);
    const std::string nt = "\\Software\\Microsoft\\Windows NT\\CurrentVersion";
    EXPECT_EQ(ReadText(plat::RegistryRoot::LocalMachine, nt, "RegisteredOwner"), "kxuser");
    // Expects an empty string, not a marker: the value must exist with no text.
    EXPECT_EQ(ReadText(plat::RegistryRoot::LocalMachine, nt, "RegisteredOrganization"), "");

    // Shell folders: named in the registry, real folders on the disk.
    const std::string shell = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    struct Case { const char* name; const char* path; } cases[] = {
        {"Desktop", "C:\\users\\kxuser\\Desktop"},
        {"SendTo", "C:\\users\\kxuser\\AppData\\Roaming\\Microsoft\\Windows\\SendTo"},
        {"Start Menu", "C:\\users\\kxuser\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu"},
        {"Programs", "C:\\users\\kxuser\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
        {"Startup", "C:\\users\\kxuser\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp"},
        {"Favorites", "C:\\users\\kxuser\\Favorites"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadText(plat::RegistryRoot::CurrentUser, shell, c.name), c.path);
        // The Windows path goes back to a host path through the drives OpenMachine mapped; each
        // folder must be a real folder, not a link.
        auto host = plat::ToHostPath(c.path);
        ASSERT_TRUE(host);
        EXPECT_TRUE(fs::is_directory(*host));
        EXPECT_FALSE(fs::is_symlink(*host));
    }
}

TEST_F(NewMachine, SecondOpeningFindsItAndKeepsChanges) {
    ASSERT_TRUE(plat::OpenMachine());
    {
        plat::TRegistry reg;
        reg.SetRootKey(plat::RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Microsoft\\Windows NT\\CurrentVersion", false));
        reg.WriteString("RegisteredOwner", "Jan");
    }
    // Writes the changed owner to the prefix's files before the second opening reads them.
    plat::FlushRegistry();
    // Removing z: shows whether the second opening remakes drives that were already set up.
    fs::remove(p_.Host("dosdevices/z:"));

    EXPECT_FALSE(plat::OpenMachine());
    EXPECT_EQ(ReadText(plat::RegistryRoot::LocalMachine, "\\Software\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOwner"),
              "Jan");
    EXPECT_FALSE(plat::DriveHostRoot('Z'));  // its link stays removed
}

TEST_F(NewMachine, ExistingPrefixIsLeftAlone) {
    // A hand-written system.reg with version 5.1 and build 2600; key path backslashes are doubled,
    // as in Wine's file format.
    p_.SystemReg("[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1797001307\n"
                 "\"CurrentVersion\"=\"5.1\"\n\"CurrentBuildNumber\"=\"2600\"\n");
    p_.Folder("drive_c");
    p_.Link("c:", "../drive_c");

    // With system.reg and c: already present, nothing is added: no z: link, no user.reg, the
    // version comes from the file, and the drive mask is C alone, 1 << 2 = 4.
    EXPECT_FALSE(plat::OpenMachine());
    EXPECT_FALSE(fs::exists(p_.Host("dosdevices/z:")));
    EXPECT_FALSE(fs::exists(p_.Host("user.reg")));
    EXPECT_EQ(plat::GetVersionExA().MajorVersion, 5u);
    EXPECT_EQ(plat::GetLogicalDrives(), 1u << 2);
}

TEST_F(NewMachine, FailureNamesThePrefix) {
    std::ofstream(p_.Outside("a-file")) << "not a folder";
    // A regular file stands where a parent folder would be, so making the prefix beneath it must
    // fail.
    plat::SetPrefixPath(p_.Outside("a-file/prefix"));
    try {
        plat::OpenMachine();
        // Reached only when OpenMachine returns instead of throwing.
        FAIL() << "no error";
    } catch (const plat::MachineError& e) {
        EXPECT_NE(std::string(e.what()).find(p_.Outside("a-file/prefix")), std::string::npos) << e.what();
    }
}

}  // namespace
