// System facts: version and owner from the prefix's registry, folders, memory.
#include "platform/sysinfo.h"

#include "fake_prefix.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using prefixtest::FakePrefix;

// The key paths are written with doubled backslashes, as system.reg stores them.
const char* const Nt = "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1797001307\n";
const char* const Win = "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1797001307\n";

TEST(PrefixSysinfo, VersionFromTheRegistry) {
    struct Case {
        const char* name;
        std::string sections;
        // In the first case CurrentBuildNumber 7601 wins over CurrentBuild 1; CurrentBuild is used
        // only when CurrentBuildNumber is absent, and with neither key the defaults apply.
        plat::OsVersionInfo expected;
    } cases[] = {
        {"NT key", std::string(Nt) + "\"CurrentVersion\"=\"6.1\"\n\"CurrentBuildNumber\"=\"7601\"\n"
                                     "\"CurrentBuild\"=\"1\"\n\"CSDVersion\"=\"Service Pack 1\"\n",
         {6, 1, 7601, plat::PlatformWin32NT, "Service Pack 1"}},
        {"NT key, CurrentBuild only", std::string(Nt) + "\"CurrentVersion\"=\"5.1\"\n\"CurrentBuild\"=\"2600\"\n",
         {5, 1, 2600, plat::PlatformWin32NT, ""}},
        {"95 family wins only without the NT key",
         std::string(Win) + "\"VersionNumber\"=\"4.90.3000\"\n\"SubVersionNumber\"=\" \"\n",
         {4, 90, 0x045A0BB8, plat::PlatformWin32Windows, " "}},
        {"both keys", std::string(Nt) + "\"CurrentVersion\"=\"10.0\"\n\"CurrentBuildNumber\"=\"19045\"\n\n" + Win +
                          "\"VersionNumber\"=\"4.10.2222\"\n",
         {10, 0, 19045, plat::PlatformWin32NT, ""}},
        {"neither: Wine's default", "", {6, 1, 7601, plat::PlatformWin32NT, "Service Pack 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrefix p;
        // Each case writes its own system.reg into a fresh prefix.
        p.SystemReg(c.sections);
        plat::OsVersionInfo v = plat::GetVersionExA();
        EXPECT_EQ(v.MajorVersion, c.expected.MajorVersion);
        EXPECT_EQ(v.MinorVersion, c.expected.MinorVersion);
        EXPECT_EQ(v.BuildNumber, c.expected.BuildNumber);
        // Only the low 16 bits hold the build: for "4.90.3000", the value is 4<<24 | 90<<16 | 3000
        // = 0x045A0BB8, whose low half is 3000.
        EXPECT_EQ(v.BuildNumber & 0xFFFF, c.expected.BuildNumber & 0xFFFF);
        EXPECT_EQ(v.PlatformId, c.expected.PlatformId);
        EXPECT_EQ(v.CSDVersion, c.expected.CSDVersion);
    }
}

TEST(PrefixSysinfo, WindowsFolderFromSystemRoot) {
    // A trailing backslash is dropped, an empty SystemRoot falls back to C:\windows, and the
    // system folder is always system32 below it.
    struct Case { const char* systemRoot; const char* windows; const char* system; } cases[] = {
        {nullptr, "C:\\windows", "C:\\windows\\system32"},
        {"C:\\WINNT", "C:\\WINNT", "C:\\WINNT\\system32"},
        {"D:\\Win\\", "D:\\Win", "D:\\Win\\system32"},
        {"", "C:\\windows", "C:\\windows\\system32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        FakePrefix p;
        std::string root;
        // Without a SystemRoot there is no system.reg at all, so the default must come from a
        // missing file.
        if (c.systemRoot) {
            // Each backslash is doubled, as Wine's registry file format escapes them.
            for (const char* s = c.systemRoot; *s; ++s) root += *s == '\\' ? std::string("\\\\") : std::string(1, *s);
            p.SystemReg(std::string(Nt) + "\"SystemRoot\"=\"" + root + "\"\n");
        }
        EXPECT_EQ(plat::GetWindowsDirectoryA(), c.windows);
        EXPECT_EQ(plat::GetSystemDirectoryA(), c.system);
    }
}

TEST(PrefixSysinfo, ProgramAndCurrentFolderAsWindowsPaths) {
    FakePrefix p;
    // Without a drive covering /, the program's host path has no Windows form, so the answer is
    // empty.
    EXPECT_EQ(plat::GetModuleFileNameA(), "");  // no drive covers the host yet
    plat::MapDrive('Z', "/");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string expected = "Z:" + self;
    // Z: maps /, so the Windows path is "Z:" and the host path with each / turned into \.
    for (char& c : expected)
        if (c == '/') c = '\\';
    EXPECT_EQ(plat::GetModuleFileNameA(), expected);
    // ProgramFolder is the module path up to its last backslash.
    EXPECT_EQ(plat::ProgramFolder(), expected.substr(0, expected.rfind('\\')));

    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    // Turned back into a host path, the current folder must equal the normalised working folder.
    EXPECT_EQ(plat::ToHostPath(plat::CurrentFolder()), std::filesystem::path(cwd).lexically_normal().string());
}

TEST(PrefixSysinfo, MemoryFiguresAreConsistent) {
    plat::MemoryStatus m = plat::GlobalMemoryStatus();
    EXPECT_GT(m.TotalPhys, 0u);
    EXPECT_GT(m.AvailPhys, 0u);
    EXPECT_LE(m.AvailPhys, m.TotalPhys);
    // Total page file is expected to include physical memory, so it cannot be smaller.
    EXPECT_GE(m.TotalPageFile, m.TotalPhys);
    EXPECT_LE(m.MemoryLoad, 100u);
    // A fixed figure, the same on any host.
    EXPECT_EQ(m.TotalVirtual, 0x7FFE0000u);
    EXPECT_LT(m.AvailVirtual, m.TotalVirtual);  // the running test uses some of it
}

}  // namespace
