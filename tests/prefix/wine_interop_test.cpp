// Real Wine on a prefix that we made from nothing: Wine completes it and keeps what we
// wrote, and it sees the same drives and drive types that we answer.
#include "platform/drives.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testsupport::RunProcess;
using testsupport::WinePrefix;

const char* const User = "kxuser";
const char* const ConfigKey = "Software\\Velmor\\Kodrix2.5\\";

// A prefix made by OpenMachine in a temporary folder, and Wine run in it.
class WineInteropPrefix : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WinePrefix::Available()) GTEST_SKIP() << "wine64 is not installed";
        fs::create_directories(dir_.Host("home"));
        const char* user = std::getenv("USER");
        savedUser_ = user ? std::optional<std::string>(user) : std::nullopt;
        setenv("USER", User, 1);
        plat::SetPrefixPath(dir_.Host("prefix"));
        ASSERT_TRUE(plat::OpenMachine());
    }
    void TearDown() override {
        Wine(WinePrefix::kWineserver, {"-k"});
        Wine(WinePrefix::kWineserver, {"-w"});
        if (savedUser_) setenv("USER", savedUser_->c_str(), 1);
        else unsetenv("USER");
    }

    testsupport::ProcessResult Wine(const std::string& program, const std::vector<std::string>& args) {
        return RunProcess(program, args,
                          {"WINEPREFIX=" + plat::PrefixPath(), "HOME=" + dir_.Host("home"), "USER=" + std::string(User),
                           "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"},
                          {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"});
    }
    // Runs a Wine program and waits until the wineserver has saved the registry.
    testsupport::ProcessResult WineAndWait(const std::vector<std::string>& args) {
        auto r = Wine(WinePrefix::kWine, args);
        Wine(WinePrefix::kWineserver, {"-w"});
        return r;
    }
    // The first Wine program in our prefix, which Wine completes on the way. That start has
    // once given up at once, silently, on a busy machine; a second start tells such a hiccup
    // apart from a prefix that Wine cannot use.
    testsupport::ProcessResult FirstStart(const std::vector<std::string>& args) {
        auto r = WineAndWait(args);
        if (r.status == 0) return r;
        std::cerr << "wine exited with " << r.status << "; starting it once more\n" << r.out << r.err;
        Wine(WinePrefix::kWineserver, {"-k"});
        Wine(WinePrefix::kWineserver, {"-w"});
        return WineAndWait(args);
    }

    testsupport::TempDir dir_;
    const plat::Host host_;
    std::optional<std::string> savedUser_;
};

std::string ReadText(plat::RegistryRoot root, const std::string& key, const std::string& name) {
    plat::TRegistry reg;
    reg.SetRootKey(root);
    if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name)) return "<absent>";
    return reg.ReadString(name);
}

// wmic's table as UTF-16 text: drop the byte-order mark and the high zero bytes.
std::string Narrow(const std::string& utf16) {
    std::string text;
    for (char c : utf16)
        if (c != '\0' && static_cast<unsigned char>(c) < 0x80) text += c;
    return text;
}

TEST_F(WineInteropPrefix, WinebootCompletesItAndKeepsOurKeys) {
    {
        plat::TRegistry reg;  // the installer's kind of write, into the new prefix
        ASSERT_TRUE(reg.OpenKey(ConfigKey, true));
        reg.WriteString("Konf_Czcionka", "Fixedsys");
        reg.WriteInteger("Konf_TAB", 8);
    }
    plat::FlushRegistry();

    auto boot = FirstStart({"wineboot"});
    ASSERT_EQ(boot.status, 0) << boot.out << boot.err;
    // Wine filled in its own part of the machine.
    EXPECT_TRUE(fs::exists(plat::PrefixPath() + "/drive_c/windows/system32/kernel32.dll"));

    // Our values, read back through our registry and through Wine's own reg program.
    EXPECT_EQ(ReadText(plat::RegistryRoot::CurrentUser, ConfigKey, "Konf_Czcionka"), "Fixedsys");
    const std::string nt = "\\Software\\Microsoft\\Windows NT\\CurrentVersion";
    EXPECT_EQ(ReadText(plat::RegistryRoot::LocalMachine, nt, "CurrentVersion"), "6.1");
    EXPECT_EQ(ReadText(plat::RegistryRoot::LocalMachine, nt, "RegisteredOwner"), User);
    const std::string shell = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    const std::string desktop = std::string("C:\\users\\") + User + "\\Desktop";
    EXPECT_EQ(ReadText(plat::RegistryRoot::CurrentUser, shell, "Desktop"), desktop);

    auto query = WineAndWait({"reg", "query", "HKCU\\Software\\Velmor\\Kodrix2.5"});
    EXPECT_NE(query.out.find("Konf_TAB    REG_DWORD    0x8"), std::string::npos) << query.out;
    EXPECT_NE(query.out.find("Konf_Czcionka    REG_SZ    Fixedsys"), std::string::npos) << query.out;

    // Our real desktop folder stayed a folder: Wine did not link it into the home folder.
    plat::MapPrefixDrives();
    auto host = plat::ToHostPath(desktop);
    ASSERT_TRUE(host);
    EXPECT_TRUE(fs::is_directory(*host));
    EXPECT_FALSE(fs::is_symlink(*host));
}

TEST_F(WineInteropPrefix, WineSeesOurDrivesAndTypes) {
    for (const char* d : {"floppy", "cd", "disk"}) fs::create_directories(dir_.Host(d));
    const std::string dosdevices = plat::PrefixPath() + "/dosdevices/";
    fs::create_directory_symlink(dir_.Host("floppy"), dosdevices + "a:");
    fs::create_directory_symlink(dir_.Host("cd"), dosdevices + "d:");
    fs::create_directory_symlink(dir_.Host("disk"), dosdevices + "h:");
    fs::create_directory_symlink(dir_.Host("gone"), dosdevices + "k:");
    {
        plat::TRegistry reg;
        reg.SetRootKey(plat::RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Wine\\Drives", true));
        reg.WriteString("a:", "floppy");
        reg.WriteString("d:", "cdrom");
        reg.WriteString("h:", "hd");
        reg.WriteString("m:", "cdrom");
    }
    plat::FlushRegistry();
    plat::MapPrefixDrives();

    // Wine completes the prefix on this first start.
    auto table = FirstStart({"wmic", "logicaldisk", "get", "name,drivetype"});
    ASSERT_EQ(table.status, 0) << table.out << table.err;

    // Lines such as "5          D:".
    std::map<char, std::uint32_t> wine;
    std::istringstream lines(Narrow(table.out));
    std::uint32_t type;
    std::string name;
    std::string header;
    std::getline(lines, header);
    while (lines >> type >> name)
        if (name.size() == 2 && name[1] == ':') wine[name[0]] = type;

    const std::map<char, std::uint32_t> expected = {
        {'A', plat::DriveRemovable}, {'C', plat::DriveFixed}, {'D', plat::DriveCdrom},
        {'H', plat::DriveFixed},     {'Z', plat::DriveFixed},
    };
    EXPECT_EQ(wine, expected) << Narrow(table.out);
    for (const auto& [letter, wineType] : wine) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(plat::GetDriveTypeA(std::string{letter, ':', '\\'}), wineType);
    }
    // Neither Wine nor we have a root folder for a dangling link or a registry-only letter.
    EXPECT_EQ(plat::GetDriveTypeA("k:\\"), plat::DriveNoRootDir);
    EXPECT_EQ(plat::GetDriveTypeA("m:\\"), plat::DriveNoRootDir);
}

}  // namespace
