// SystemInfo gathered over a temporary prefix. The clock is measured, for half a second,
// when it is first read.
#include "components/registry_sections.h"
#include "components/system_info.h"
#include "components/system_info_format.h"
#include "platform/drives.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using components::SystemInfo;

// Paths start with a backslash, meaning they are taken from the root key; MachineText puts them
// under LocalMachine.
constexpr const char* NtKey = "\\Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* WinKey = "\\Software\\Microsoft\\Windows\\CurrentVersion";

class SystemInfoTest : public testing::Test {
protected:
    // Each test gets a fresh prefix in its own temporary folder. The prefix path is set before the
    // machine is opened, and the current directory is set after it, so C:\windows resolves inside
    // this test's prefix.
    void SetUp() override {
        plat::SetPrefixPath(dir_.Host("prefix"));
        plat::OpenMachine();
        ASSERT_EQ(plat::SetCurrentDir("C:\\windows"), 0);
    }
    // OpenKey with true creates the key when it is missing, so values can be written into a prefix
    // that has never held them.
    static void MachineText(const char* key, const char* name, const std::string& value) {
        plat::TRegistry reg;
        reg.SetRootKey(plat::RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteString(name, value);
    }
    // No SetRootKey here, so sThousand goes under TRegistry's default root. SystemInfo groups its
    // figures with it: with ".", the test below expects "2.097.024 KB".
    static void Separator(const std::string& separator) {
        plat::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Control Panel\\International", true));
        reg.WriteString("sThousand", separator);
    }
    testsupport::TempDir dir_;
    const plat::Host host_;
};

// "#,### KB" with the given separator: whole kilobytes, no leading zero.
bool Grouped(const std::string& text, const std::string& separator) {
    // The separator goes into the pattern unescaped, so a dot must be passed as "\\.". The whole
    // number group is optional, so " KB" also matches, which is what GroupedKilobytes gives for
    // zero.
    return std::regex_match(text, std::regex("([1-9][0-9]{0,2}(" + separator + "[0-9]{3})*)? KB"));
}

TEST_F(SystemInfoTest, GathersTheMachineOfAnNtPrefix) {
    MachineText(NtKey, "RegisteredOwner", "Jan Kowalski");
    MachineText(NtKey, "RegisteredOrganization", "Velmor \xA3\xF3" "d\xBC");  // Łódź
    MachineText(NtKey, "SystemRoot", "c:\\Windows");
    Separator(".");
    const SystemInfo cpu;

#if defined(__x86_64__) || defined(__i386__)
    EXPECT_GT(cpu.CPUSpeed(), 0.0);
    // The first read runs the half-second measurement, and later reads return the same stored
    // value.
    EXPECT_EQ(cpu.CPUSpeed(), cpu.CPUSpeed());  // measured once, whoever reads it
    EXPECT_EQ(cpu.CPU(), "Intel Pentium");
#endif
    EXPECT_EQ(cpu.SysVersion(), "Windows NT");
    EXPECT_EQ(cpu.WinVersion(), "6.1");
    EXPECT_EQ(cpu.WinBuild(), "7601");
    EXPECT_EQ(cpu.NetworkUser(), "Jan Kowalski");
    EXPECT_EQ(cpu.NetworkOwner(), "Velmor \xA3\xF3" "d\xBC");
    // SystemRoot was written as "c:\\Windows"; it comes back upper-cased with one closing
    // backslash, as FolderText makes it.
    EXPECT_EQ(cpu.WinDir(), "C:\\WINDOWS\\");
    EXPECT_EQ(cpu.SysDir(), "C:\\WINDOWS\\SYSTEM32\\");
    EXPECT_EQ(cpu.CurrentDir(), "C:\\WINDOWS\\");
    const auto program = plat::FromHostPath(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
    // The test binary's host folder is mapped to a Windows path. When no drive covers it, the
    // expected text is FolderText of nothing, which is "\\".
    EXPECT_EQ(cpu.AppDir(), program ? components::FolderText(*program) : "\\");
    EXPECT_EQ(cpu.Drive(), 'C');
    EXPECT_EQ(cpu.DriveNumber(), 3);
    for (const std::string& figure : {cpu.MemorySize(), cpu.MemoryFree(), cpu.ResourcesFree(), cpu.ResourcesSize(),
                                      cpu.DriveSize(), cpu.DriveFree()})
        EXPECT_TRUE(Grouped(figure, "\\.")) << figure;
    // 2 GiB is 2 097 152 KB; taking 128 KB off leaves 2 097 024.
    EXPECT_EQ(cpu.ResourcesSize(), "2.097.024 KB");  // the 32-bit address space less its guard areas
}

// After SetDrive, both sizes are whole kilobytes without separators, unlike the grouped figures
// set at construction.
TEST_F(SystemInfoTest, WritingTheDriveRecomputesItsSizes) {
    SystemInfo cpu;
    // Writing the drive recomputes both sizes in plain decimal.
    plat::DiskSpace space;
    ASSERT_TRUE(plat::GetDiskFreeSpaceExA("C:\\", space));
    const std::regex plain("[0-9]+ KB");
    for (char letter : {'c', 'C'}) {
        cpu.SetDrive(letter);
        EXPECT_EQ(cpu.Drive(), letter);
        EXPECT_EQ(cpu.DriveNumber(), 3);
        EXPECT_EQ(cpu.DriveSize(), std::to_string(space.TotalBytes / 1024) + " KB");
        EXPECT_TRUE(std::regex_match(cpu.DriveFree(), plain)) << cpu.DriveFree();
    }
    // The written text is ignored: the size is recomputed from the drive.
    cpu.SetDriveSize("anything");
    EXPECT_EQ(cpu.DriveSize(), std::to_string(space.TotalBytes / 1024) + " KB");

    struct Case {
        char letter;
        std::int32_t number;
    };
    // 'Q' is a letter, so it still gets number 17, but an unmapped drive has no sizes. Non-letters
    // get -1. In both cases SetDriveFree cannot replace "Invalid".
    for (const Case& c : {Case{'1', -1}, Case{'Q', 17}, Case{'\0', -1}}) {  // Q: is not mapped
        cpu.SetDrive(c.letter);
        EXPECT_EQ(cpu.DriveNumber(), c.number) << c.letter;
        EXPECT_EQ(cpu.DriveSize(), "Invalid") << c.letter;
        EXPECT_EQ(cpu.DriveFree(), "Invalid") << c.letter;
        cpu.SetDriveFree("1 KB");
        EXPECT_EQ(cpu.DriveFree(), "Invalid") << c.letter;
    }
}

// With the Windows NT key gone, SystemInfo falls back to the 95 family. "4.90.3000" splits into
// version and build, and the missing owner values read as "Failure".
TEST_F(SystemInfoTest, NinetyFiveFamilyWithoutOwner) {
    {
        plat::TRegistry reg;
        reg.SetRootKey(plat::RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.DeleteKey("\\Software\\Microsoft\\Windows NT"));
    }
    MachineText(WinKey, "VersionNumber", "4.90.3000");
    const SystemInfo cpu;
    EXPECT_EQ(cpu.SysVersion(), "Windows 95");
    EXPECT_EQ(cpu.WinVersion(), "4.90");
    EXPECT_EQ(cpu.WinBuild(), "3000");  // the high word carries the version
    EXPECT_EQ(cpu.NetworkUser(), "Failure");
    EXPECT_EQ(cpu.NetworkOwner(), "Failure");
    EXPECT_EQ(cpu.WinDir(), "C:\\WINDOWS\\");
}

TEST_F(SystemInfoTest, OwnerOfTheNinetyFiveKeyOnThatFamily) {
    // RegistrySections reads sections of any root.
    MachineText(WinKey, "RegisteredOwner", "Anna");
    // The path is spelled "SOFTWARE" while MachineText wrote "Software", yet the read below finds
    // the value. Sections are subkeys of this path, and a missing value or section yields the
    // default.
    components::RegistrySections reg("\\SOFTWARE\\Microsoft\\Windows", plat::RegistryRoot::LocalMachine);
    EXPECT_EQ(reg.RootKey(), plat::RegistryRoot::LocalMachine);
    EXPECT_EQ(reg.ReadString("CurrentVersion", "RegisteredOwner", "Failure"), "Anna");
    EXPECT_EQ(reg.ReadString("CurrentVersion", "RegisteredOrganization", "Failure"), "Failure");
    EXPECT_EQ(reg.ReadString("NoSuchSection", "RegisteredOwner", "Failure"), "Failure");
}

// Constructing RegistrySections creates the nested key. The key outlives the object and exists
// only under the root it was given.
TEST_F(SystemInfoTest, RegistrySectionsCreatesItsKey) {
    {
        components::RegistrySections reg("\\SOFTWARE\\Kodrix Test\\Deep", plat::RegistryRoot::LocalMachine);
        EXPECT_TRUE(reg.HasCurrentKey());
    }
    plat::TRegistry check;
    check.SetRootKey(plat::RegistryRoot::LocalMachine);
    EXPECT_TRUE(check.KeyExists("\\SOFTWARE\\Kodrix Test\\Deep"));
    check.SetRootKey(plat::RegistryRoot::CurrentUser);
    EXPECT_FALSE(check.KeyExists("\\SOFTWARE\\Kodrix Test\\Deep"));
}

}  // namespace
