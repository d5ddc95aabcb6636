// Shortcuts over a temporary prefix: drive C: is a temporary folder, the shell folders come
// from the prefix's user registry, and the shortcuts are read back through lnkinfo.
#include "components/shortcuts.h"
#include "platform/dialogs.h"
#include "platform/host.h"
#include "platform/host_failure.h"
#include "platform/registry.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"
#include "support/host_files.h"
#include "support/lnkinfo.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

namespace {

namespace fs = std::filesystem;
using components::FailedShortcut;
using components::Shortcuts;

// The user-registry key whose "Shell Folders" section ShellFolder fills and the tests expect
// Shortcuts to read shell folders from.
constexpr const char* ExplorerKey = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";

// One record per message-box call, kept in the order the calls were made.
struct ShownBox {
    std::string text, caption;
    unsigned flags = 0;
};

class ShortcutsTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_.Host("prefix/drive_c"));
        plat::SetPrefixPath(dir_.Host("prefix"));
        plat::MapDrive('C', dir_.Host("prefix/drive_c"));
        ASSERT_EQ(plat::SetCurrentDir("C:\\"), 0);
        // Records each box and answers OK instead of showing a dialog, so tests can check the
        // text, caption and flags.
        plat::SetMessageBoxHandler([this](const std::string& text, const std::string& caption, unsigned flags) {
            boxes_.push_back({text, caption, flags});
            return int(plat::IdOk);
        });
    }
    // Undoes a tmpfs mount that a case left behind after failing or skipping.
    void TearDown() override { Unmount(); }

    // Creates the folder on drive C: and names it in "Shell Folders".
    void ShellFolder(const std::string& valueName, const std::string& relative) {
        fs::create_directories(C(relative));
        plat::TRegIniFile explorer(ExplorerKey);
        // The value is "C:\" followed by `relative` as given, so any '/' in a nested folder name
        // stays in the registry value.
        explorer.WriteString("Shell Folders", valueName, "C:\\" + relative);
    }
    void InstalledProgram() {
        fs::create_directories(C("Kodrixv2.5"));
        // A two-byte file, which lnkinfo later reports as "2 bytes".
        std::ofstream(C("Kodrixv2.5/Kodrix.exe")) << "MZ";
    }
    std::string C(const std::string& relative) const { return dir_.Host("prefix/drive_c/" + relative); }
    static bool ExplorerKeyExists() {
        plat::TRegistry reg;
        // Used to check that only reading the shell folders never creates this key.
        return reg.KeyExists("\\" + std::string(ExplorerKey));
    }
    // The installer's own settings.
    static Shortcuts InstallerLink() {
        Shortcuts link;
        link.FileName = "C:\\Kodrixv2.5\\Kodrix.exe";
        link.LinkName = "Kodrix";
        link.Desktop = true;
        link.StartMenu = true;
        link.SendTo = true;
        return link;
    }

    // A host symbolic link at C:\\Desktop\\Kodrix.lnk to a file of drive C:.
    bool Symlink(const std::string& target) {
        // fs::create_symlink throws when it fails, so this returns true only to fit the cases'
        // `place` signature.
        fs::create_symlink(C(target), C("Desktop/Kodrix.lnk"));
        return true;
    }
    // An empty read-only file system over the host folder; false when none can be mounted.
    bool MountReadOnly(const std::string& host) {
        // Mounting usually needs privileges; any failure returns false so the case is skipped, and
        // the error output is discarded.
        const std::string command = "mount -t tmpfs -o ro,size=64k tmpfs '" + host + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return false;
        mounted_ = host;
        return true;
    }
    void Unmount() {
        // A lazy unmount detaches even a busy mount; clearing `mounted_` makes a later TearDown
        // call do nothing.
        if (!mounted_.empty()) std::system(("umount -l '" + mounted_ + "'").c_str());
        mounted_.clear();
    }

    testsupport::TempDir dir_;
    const plat::Host host_;
    std::string mounted_;
    std::vector<ShownBox> boxes_;
};

TEST_F(ShortcutsTest, InstallerSettingsWriteThreeShortcutsToTheProgram) {
    // Six folders are registered, but only the three the installer flags must receive a link,
    // which is checked after Create.
    for (auto [value, folder] : {std::pair{"Desktop", "users/kx/Desktop"}, {"SendTo", "users/kx/SendTo"},
                                 {"Start Menu", "users/kx/Start Menu"}, {"Programs", "users/kx/Start Menu/Programs"},
                                 {"Startup", "users/kx/Start Menu/Programs/Startup"}, {"Favorites", "users/kx/Favorites"}})
        ShellFolder(value, folder);
    InstalledProgram();
    Shortcuts link = InstallerLink();
    link.Create();

    EXPECT_TRUE(boxes_.empty());
    // Create appends the missing ".lnk" to LinkName itself.
    EXPECT_EQ(link.LinkName, "Kodrix.lnk");
    for (const char* folder : {"users/kx/Desktop", "users/kx/SendTo", "users/kx/Start Menu"}) {
        const auto info = testsupport::RunLnkinfo(C(std::string(folder) + "/Kodrix.lnk"));
        ASSERT_EQ(info.exitCode, 0) << folder << "\n" << info.output;
        EXPECT_EQ(info.Get("Local path"), "C:\\Kodrixv2.5\\Kodrix.exe") << folder;
        // The working directory is the program's folder, ending in a backslash.
        EXPECT_EQ(info.Get("Working directory"), "C:\\Kodrixv2.5\\") << folder;
        EXPECT_FALSE(info.Has("Command line arguments")) << folder;
        EXPECT_EQ(info.Get("File size"), "2 bytes") << folder;
    }
    for (const char* folder : {"users/kx/Start Menu/Programs", "users/kx/Start Menu/Programs/Startup", "users/kx/Favorites"})
        EXPECT_FALSE(fs::exists(C(std::string(folder) + "/Kodrix.lnk"))) << folder;
}

TEST_F(ShortcutsTest, EachFlagWritesIntoItsOwnShellFolder) {
    // Member pointers let each pass set exactly one flag, and each value name gets its own folder
    // under "f/".
    const std::vector<std::pair<bool Shortcuts::*, const char*>> flags = {
        {&Shortcuts::Desktop, "Desktop"}, {&Shortcuts::SendTo, "SendTo"}, {&Shortcuts::Programs, "Programs"},
        {&Shortcuts::StartMenu, "Start Menu"}, {&Shortcuts::StartUp, "Startup"}, {&Shortcuts::Favorites, "Favorites"}};
    for (auto [flag, value] : flags) ShellFolder(value, std::string("f/") + value);
    for (auto [flag, value] : flags) {
        Shortcuts link;
        link.FileName = "C:\\K.exe";
        link.LinkName = std::string("only ") + value;
        link.*flag = true;
        link.Create();
        // Exactly one file must exist per pass, in the folder of the flag that was set.
        for (auto [other, otherValue] : flags)
            EXPECT_EQ(fs::exists(C(std::string("f/") + otherValue + "/only " + value + ".lnk")), other == flag)
                << value << " into " << otherValue;
    }
}

TEST_F(ShortcutsTest, LinkSuffixIsAddedOnlyWhenMissing) {
    ShellFolder("Desktop", "Desktop");
    struct Case {
        std::string given, stored;
    };
    // The suffix is matched without regard to case and only at the very end of the name:
    // "Kodrix.lnkx" and "Kodrix." still get ".lnk", and ".lnk" on a folder part such as "sub.lnk\"
    // does not count.
    for (const Case& c : {Case{"Kodrix", "Kodrix.lnk"}, Case{"Kodrix.lnk", "Kodrix.lnk"}, Case{"Kodrix.LNK", "Kodrix.LNK"},
                          Case{"Kodrix.Lnk", "Kodrix.Lnk"}, Case{"My.App", "My.App.lnk"}, Case{"Kodrix.", "Kodrix..lnk"},
                          Case{"sub.lnk\\Kodrix", "sub.lnk\\Kodrix.lnk"}, Case{"Kodrix.lnkx", "Kodrix.lnkx.lnk"}}) {
        // The subfolder must exist for the link inside it to be written.
        if (c.given.find('\\') != std::string::npos) fs::create_directories(C("Desktop/sub.lnk"));
        Shortcuts link;
        link.FileName = "C:\\K.exe";
        link.LinkName = c.given;
        link.Desktop = true;
        link.Create();
        EXPECT_EQ(link.LinkName, c.stored) << c.given;
        // A second call must not append the suffix again.
        link.Create();  // a second call adds nothing more
        EXPECT_EQ(link.LinkName, c.stored) << c.given;
        EXPECT_TRUE(fs::exists(*plat::ToHostPath("C:\\Desktop\\" + c.stored))) << c.given;
    }
    // Names that differ only in the suffix's case are one file on Windows.
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(ShortcutsTest, MissingNamesShowTheErrorBoxAndTouchNothing) {
    ShellFolder("Desktop", "Desktop");
    // Each pass leaves the program name, the link name or both empty, and exactly one error box
    // must follow.
    for (auto [fileName, linkName] : {std::pair{"", "Kodrix"}, {"C:\\K.exe", ""}, {"", ""}}) {
        boxes_.clear();
        Shortcuts link;
        link.FileName = fileName;
        link.LinkName = linkName;
        link.Desktop = true;
        link.Create();
        ASSERT_EQ(boxes_.size(), 1u);
        // The string is split because a hex escape takes every hex digit after it, so "\xB9d"
        // would be a single escape.
        EXPECT_EQ(boxes_[0].caption, "TLink - B\xB3\xB9" "d");
        EXPECT_EQ(boxes_[0].text,
                  "Nale\xBFy wpisa\xE6 nazw\xEA programu do kt\xF3rego ma odnosi\xE6 si\xEA skr\xF3t,\r"
                  "lub nie wpisano nazwy skr\xF3tu.");
        EXPECT_EQ(boxes_[0].flags, unsigned(plat::MbOk | plat::MbIconError));
        // Validation happens before the suffix is added, so LinkName keeps the value it was given.
        EXPECT_EQ(link.LinkName, linkName);
        // The failure is named by the folder's value name, not a path, since no path was formed.
        EXPECT_EQ(link.Failed, (std::vector<FailedShortcut>{{"Desktop", "no program or shortcut name"}}));
        EXPECT_TRUE(link.Written.empty());
    }
    EXPECT_TRUE(fs::is_empty(C("Desktop")));
}

TEST_F(ShortcutsTest, MissingNamesDoNotCreateTheExplorerKey) {
    // No program name and no shell folders are registered, so nothing may write to the registry.
    Shortcuts link;
    link.LinkName = "Kodrix";
    link.Desktop = true;
    link.Create();
    EXPECT_FALSE(ExplorerKeyExists());
}

TEST_F(ShortcutsTest, LookingForTheFoldersCreatesNoKey) {
    Shortcuts link = InstallerLink();
    // Plan lists all three requested folders even though none of them can be found yet.
    EXPECT_EQ(link.Plan().size(), 3u);
    link.Create();
    EXPECT_EQ(link.LinkName, "Kodrix.lnk");
    EXPECT_EQ(link.Failed.size(), 3u);
    EXPECT_FALSE(ExplorerKeyExists());
    // None of the three links lands anywhere on the drive, not even at its root.
    EXPECT_TRUE(fs::is_empty(C("")));
}

TEST_F(ShortcutsTest, AnUnknownFolderIsAFailureAndNeverTheRootOfTheDrive) {
    ShellFolder("SendTo", "SendTo");
    Shortcuts link = InstallerLink();  // no "Desktop" nor "Start Menu" value in either key
    link.Create();
    EXPECT_FALSE(fs::exists(C("Kodrix.lnk")));
    // Written keeps the Windows path of every link that was saved.
    EXPECT_EQ(link.Written, std::vector<std::string>{"C:\\SendTo\\Kodrix.lnk"});
    const std::string unknown = "named neither in Shell Folders nor in User Shell Folders";
    // Unknown folders are reported by value name, in the order Desktop, then Start Menu.
    EXPECT_EQ(link.Failed, (std::vector<FailedShortcut>{{"Desktop", unknown}, {"Start Menu", unknown}}));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(ShortcutsTest, AFolderThatCannotBeWrittenDoesNotStopTheOthers) {
    {
        plat::TRegIniFile explorer(ExplorerKey);
        // Points the desktop under a folder that does not exist, which Create must not make.
        explorer.WriteString("Shell Folders", "Desktop", "C:\\gone\\Desktop");
    }
    ShellFolder("SendTo", "SendTo");
    ShellFolder("Start Menu", "Start Menu");
    Shortcuts link = InstallerLink();
    link.Create();
    EXPECT_FALSE(fs::exists(C("gone")));
    EXPECT_TRUE(fs::exists(C("SendTo/Kodrix.lnk")));
    EXPECT_TRUE(fs::exists(C("Start Menu/Kodrix.lnk")));
    // A write failure is named by the link's full path, unlike the value names used for unknown
    // folders.
    EXPECT_EQ(link.Failed,
              (std::vector<FailedShortcut>{{"C:\\gone\\Desktop\\Kodrix.lnk", "no such file or directory"}}));
    EXPECT_EQ(link.Written, (std::vector<std::string>{"C:\\SendTo\\Kodrix.lnk", "C:\\Start Menu\\Kodrix.lnk"}));
}

// What lies in the link's place on the host, and why the link is not written there.
TEST_F(ShortcutsTest, ALinkThatCannotBeWrittenIsAFailureAndLeavesWhatIsThere) {
    ShellFolder("Desktop", "Desktop");
    std::ofstream(C("target.txt")) << "target";
    struct Case {
        const char* name;
        std::function<bool()> place;  // false when the host cannot make it (the last case only)
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a symbolic link to a file", [&] { return Symlink("target.txt"); }, plat::LinkNotFollowedReason},
        {"a symbolic link to nothing", [&] { return Symlink("missing.txt"); }, plat::LinkNotFollowedReason},
        {"a read-only folder", [&] { return MountReadOnly(C("Desktop")); }, "read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GTEST_SKIP ends the whole test, which is why the case that can fail to be placed comes
        // last.
        if (!c.place()) GTEST_SKIP() << "cannot make " << c.name << " here";
        Shortcuts link = InstallerLink();
        link.StartMenu = link.SendTo = false;
        // Taken before Create, so the planned path can be compared with the failure Create
        // reports.
        const std::vector<components::PlannedShortcut> plan = link.Plan();
        link.Create();
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_EQ(plan[0].Path, "C:\\Desktop\\Kodrix.lnk");
        EXPECT_EQ(link.Failed, (std::vector<FailedShortcut>{{plan[0].Path, c.reason}}));
        EXPECT_TRUE(link.Written.empty());
        // The file behind the symbolic link keeps its content, and a dangling symbolic link must
        // not bring its target into being.
        EXPECT_EQ(testsupport::ReadFileText(C("target.txt")), "target");
        EXPECT_FALSE(fs::exists(C("missing.txt")));
        EXPECT_FALSE(fs::exists(C("Kodrix.lnk")));
        // Removing the mount and the symbolic link between passes matters because
        // fs::create_symlink throws when the path already exists.
        Unmount();
        fs::remove(C("Desktop/Kodrix.lnk"));
    }
}

TEST_F(ShortcutsTest, WorkingFolderIsTheFolderPartOfTheProgram) {
    ShellFolder("Desktop", "Desktop");
    fs::create_directories(C("work"));
    // Relative program names are resolved against this folder.
    ASSERT_EQ(plat::SetCurrentDir("C:\\work"), 0);
    struct Case {
        std::string fileName, arguments, target, workingDir;
    };
    // The target is resolved against C:\work, but the working directory is only the folder part of
    // the name as given: empty for a bare name, "C:" for a drive-relative one, ".\" for a dot
    // path.
    for (const Case& c : {Case{"Kodrix.exe", "", "C:\\work\\Kodrix.exe", ""},
                          Case{"C:Kodrix.exe", "", "C:\\work\\Kodrix.exe", "C:"},
                          Case{".\\Kodrix.exe", "-x", "C:\\work\\Kodrix.exe", ".\\"},
                          Case{"C:\\Kodrixv2.5\\Kodrix.exe", "\"a b\" c", "C:\\Kodrixv2.5\\Kodrix.exe", "C:\\Kodrixv2.5\\"}}) {
        Shortcuts link;
        link.FileName = c.fileName;
        link.LinkName = "K";
        link.Arguments = c.arguments;
        link.Desktop = true;
        link.Create();
        const auto info = testsupport::RunLnkinfo(C("Desktop/K.lnk"));
        ASSERT_EQ(info.exitCode, 0) << info.output;
        EXPECT_EQ(info.Get("Local path"), c.target) << c.fileName;
        EXPECT_EQ(info.Get("Working directory"), c.workingDir) << c.fileName;
        // An empty folder part must leave the working directory out of the link entirely, not
        // write it as empty.
        EXPECT_EQ(info.Has("Working directory"), !c.workingDir.empty()) << c.fileName;
        EXPECT_EQ(info.Get("Command line arguments"), c.arguments) << c.fileName;
    }
}

TEST_F(ShortcutsTest, VolumeOfTheTargetIsRecorded) {
    ShellFolder("Desktop", "Desktop");
    fs::create_directories(dir_.Host("cdrom"));
    // D: maps to its own host folder, and the Wine drives key below gives it the cdrom type.
    plat::MapDrive('D', dir_.Host("cdrom"));
    {
        plat::TRegistry reg;
        reg.SetRootKey(plat::RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Wine\\Drives", true));
        reg.WriteString("d:", "cdrom");
    }
    struct Case {
        std::string fileName, driveType;
    };
    // Each link must record the type of the drive its target is on: the CD drive for D: and a
    // fixed disk for C:.
    for (const Case& c : {Case{"D:\\Setup.exe", "CDROM (5)"}, Case{"C:\\K.exe", "Fixed (3)"}}) {
        Shortcuts link;
        link.FileName = c.fileName;
        link.LinkName = "K";
        link.Desktop = true;
        link.Create();
        const auto info = testsupport::RunLnkinfo(C("Desktop/K.lnk"));
        EXPECT_EQ(info.Get("Drive type"), c.driveType) << info.output;
    }
}

}  // namespace
