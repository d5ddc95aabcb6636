// The install sequence in process, on a fresh machine, with payloads built by the test.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "platform/dialogs.h"
#include "machine_fixture.h"
#include "platform/events.h"
#include "platform/registry.h"
#include "support/host_files.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::ZipBuilder;

const char* const Finish = "Zako\xF1" "cz";

class InstallTest : public apptest::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        Touch("C:\\0first");
        NewWindow();
        UsePayload(ZipBuilder()
                       .AddFolder("Data/")
                       .AddDeflated("Data/Pal1.pal", std::string(3000, 'p'))
                       .AddStored("Kodrix.exe", "MZ editor")
                       .Build());
    }
    // A main window on its install page.
    void NewWindow() {
        form = std::make_unique<app::MainWindow>();
        form->OnBeep = [this] { ++beeps; };
        form->OnRepaint = [this](app::Control& c) {
            if (&c == &form->StatusLine) statuses.push_back(c.Text);
        };
        form->NextClick();  // to the install page
        if (!payload_.empty()) UsePayload(payload_);
    }
    void TearDown() override {
        plat::SetEventHooks({});
        form.reset();
        MachineTest::TearDown();
    }
    void UsePayload(Bytes zip) {
        payload_ = zip;
        form->Installation.LoadPayload = [zip] { return std::vector<unsigned char>(zip.begin(), zip.end()); };
    }
    // Runs the install and answers the text of the error box that ended it ("" for none).
    std::string Install(const std::string& folder) {
        form->FolderBox.Text = folder;
        std::vector<std::string> boxes;
        const plat::MessageBoxHandler previous =
            plat::SetMessageBoxHandler([&](const std::string& text, const std::string& caption, unsigned flags) {
                EXPECT_EQ(caption, "Instalator");
                EXPECT_EQ(flags, plat::MbOk | plat::MbIconError);
                boxes.push_back(text);
                return plat::IdOk;
            });
        form->NextClick();
        plat::SetMessageBoxHandler(previous);
        EXPECT_LE(boxes.size(), 1u);
        return boxes.empty() ? "" : boxes.front();
    }
    static std::string ReadHost(const std::string& winPath) {
        Bytes b = testsupport::ReadFileBytes(Host(winPath));
        return std::string(b.begin(), b.end());
    }
    static bool Exists(const std::string& winPath) { return fs::exists(Host(winPath)); }
    std::string Head() const {
        const std::string w = form->Installation.System().WinDir();
        return "Software\\Velmor\\Kodrix2.5\\\r\n" + w + "sendto\\kodrix.lnk\r\n" + w + "pulpit\\kodrix.lnk\r\n" +
               w + "ulubione\\kodrix.lnk\r\n" + w + "menu start\\kodrix.lnk\r\n" + w +
               "menu start\\programy\\kodrix.lnk\r\n" + w + "menu start\\programy\\autostart\\kodrix.lnk\r\n";
    }
    static bool ConfigWritten() {
        plat::TRegistry reg;
        return reg.KeyExists("Software\\Velmor\\Kodrix2.5");
    }
    void ExpectStoppedOnTheInstallPage() {
        EXPECT_TRUE(form->InstallPage.Visible);
        EXPECT_FALSE(form->FinishPage.Visible);
        for (app::Control* c : {&form->FolderBox, &form->FolderCaption, &form->NextButton, &form->CancelButton,
                                &form->BrowseButton, &form->InstallPage})
            EXPECT_FALSE(c->Enabled) << c->Name;
        EXPECT_EQ(beeps, 0);
    }

    std::unique_ptr<app::MainWindow> form;
    Bytes payload_;  // the last one used, for every new window
    std::vector<std::string> statuses;
    int beeps = 0;
};

TEST_F(InstallTest, InstallsRecordsAndEndsOnTheFinishPage) {
    std::vector<std::string> progress;
    plat::EventHooks hooks;
    hooks.pump = [&] {
        if (form->ProgressTimer.Enabled) form->ProgressTimerTick();
        if (progress.empty() || progress.back() != form->ProgressLine.Text) progress.push_back(form->ProgressLine.Text);
    };
    plat::SetEventHooks(hooks);

    ASSERT_EQ(Install("C:\\Kodrixv2.5"), "");
    EXPECT_EQ(form->Installation.TargetFolder(), "C:\\Kodrixv2.5\\");
    EXPECT_EQ(ReadHost("C:\\Kodrixv2.5\\Data\\Pal1.pal"), std::string(3000, 'p'));
    EXPECT_EQ(ReadHost("C:\\Kodrixv2.5\\Kodrix.exe"), "MZ editor");
    EXPECT_EQ(ReadHost("C:\\Kodrixv2.5\\uninstall.dat"),
              Head() + "C:\\Kodrixv2.5\\Kodrix.exe\r\nC:\\Kodrixv2.5\\Data\\Pal1.pal\r\nC:\\Kodrixv2.5\\Data\\\r\n");
    EXPECT_EQ(form->Installation.System().WinDir(), "C:\\WINDOWS\\");
    EXPECT_FALSE(Exists("C:\\kodrix.tmp"));

    // The page and its controls.
    EXPECT_TRUE(form->FinishPage.Showing());
    EXPECT_FALSE(form->InstallPage.Visible);
    EXPECT_TRUE(form->NextButton.Enabled);
    EXPECT_EQ(form->NextButton.Text, Finish);
    EXPECT_FALSE(form->CancelButton.Enabled);
    EXPECT_FALSE(form->FolderBox.Enabled);
    EXPECT_TRUE(form->ProgressTimer.Enabled);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Kopiowanie plik\xF3w...", "Dekompresuje pliki...Prosze czeka\xE6!",
                                                  "Wyszukiwanie sk\xB3" "adnik\xF3w...", "Konfigurowanie...",
                                                  "Tworzenie skr\xF3t\xF3w..."}));
    // The timer showed the entries while the engine let messages through.
    EXPECT_NE(std::find(progress.begin(), progress.end(), "C:\\Kodrixv2.5\\Data\\Pal1.pal"), progress.end());

    // Configuration, associations and shortcuts.
    EXPECT_TRUE(ConfigWritten());
    plat::TRegistry classes;
    classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
    for (const char* key : {".php", ".php3", ".php4", ".phtml", ".cgi", ".pl", ".js", ".css", ".sql", ".thtm", ".eth"}) {
        ASSERT_TRUE(classes.OpenKey(std::string("\\") + key, false)) << key;
        EXPECT_EQ(classes.ReadString(""), "KodrixFile") << key;
    }
    EXPECT_EQ(form->Installation.Shortcuts().FileName, "C:\\Kodrixv2.5\\Kodrix.exe");
    plat::TRegIniFile explorer("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");
    for (const char* folder : {"Desktop", "SendTo", "Start Menu"}) {
        EXPECT_TRUE(Exists(explorer.ReadString("Shell Folders", folder, "?") + "\\Kodrix.lnk")) << folder;
    }
    for (const char* folder : {"Programs", "Startup", "Favorites"}) {
        const std::string dir = explorer.ReadString("Shell Folders", folder, "");
        if (!dir.empty()) {
            EXPECT_FALSE(Exists(dir + "\\Kodrix.lnk")) << folder;
        }
    }
    EXPECT_EQ(form->Installation.Shortcuts().LinkName, "Kodrix.lnk");  // the suffix stays on the property

    form->NextClick();  // Zakończ
    EXPECT_TRUE(form->Closed());
}

TEST_F(InstallTest, NormalisesTheFolderAndReplacesAnOlderLog) {
    fs::create_directories(Host("C:\\Stary"));
    Touch("C:\\Stary\\uninstall.dat", std::string(5000, 'o'));
    ASSERT_EQ(Install("C:\\Stary\\"), "");
    EXPECT_EQ(form->Installation.TargetFolder(), "C:\\Stary\\");
    EXPECT_EQ(ReadHost("C:\\Stary\\uninstall.dat"),
              Head() + "C:\\Stary\\Kodrix.exe\r\nC:\\Stary\\Data\\Pal1.pal\r\nC:\\Stary\\Data\\\r\n");
}

TEST_F(InstallTest, AnEmptyFolderBoxInstallsIntoTheCurrentFolder) {
    fs::create_directories(Host("C:\\praca"));
    ASSERT_EQ(plat::SetCurrentDir("C:\\praca"), 0);
    ASSERT_EQ(Install(""), "");
    // Everything written names the folder in full, so it works from any other folder.
    EXPECT_EQ(form->Installation.TargetFolder(), "C:\\praca\\");
    EXPECT_EQ(form->FolderBox.Text, "C:\\praca");
    EXPECT_EQ(ReadHost("C:\\praca\\uninstall.dat"),
              Head() + "C:\\praca\\Kodrix.exe\r\nC:\\praca\\Data\\Pal1.pal\r\nC:\\praca\\Data\\\r\n");
    EXPECT_EQ(ReadHost("C:\\praca\\Kodrix.exe"), "MZ editor");
    EXPECT_EQ(form->Installation.Shortcuts().FileName, "C:\\praca\\Kodrix.exe");
    plat::TRegistry classes;
    classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
    ASSERT_TRUE(classes.OpenKey("KodrixFile\\shell\\open\\command", false));
    EXPECT_EQ(classes.ReadString(""), "\"C:\\praca\\Kodrix.exe\" \"%1\"");
}

TEST_F(InstallTest, ARelativeFolderBecomesAFullPathBeforeAnythingIsWritten) {
    struct Case {
        const char* typed;
        const char* current;
        const char* target;
        const char* shown;
    };
    const Case cases[] = {
        {"Kodrix", "C:\\praca", "C:\\praca\\Kodrix\\", "C:\\praca\\Kodrix"},
        {".\\K2\\", "C:\\praca", "C:\\praca\\K2\\", "C:\\praca\\K2"},
        {"..\\K3", "C:\\praca", "C:\\K3\\", "C:\\K3"},
        {"\\K4", "C:\\praca", "C:\\K4\\", "C:\\K4"},
        {"C:", "C:\\praca", "C:\\", "C:\\"},
    };
    fs::create_directories(Host("C:\\praca"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        NewWindow();
        ASSERT_EQ(plat::SetCurrentDir(c.current), 0);
        ASSERT_EQ(Install(c.typed), "");
        EXPECT_EQ(form->Installation.TargetFolder(), c.target);
        EXPECT_EQ(form->FolderBox.Text, c.shown);
        EXPECT_EQ(ReadHost(std::string(c.target) + "uninstall.dat"),
                  Head() + c.target + "Kodrix.exe\r\n" + c.target + "Data\\Pal1.pal\r\n" + c.target + "Data\\\r\n");
        plat::TRegistry classes;
        classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
        ASSERT_TRUE(classes.OpenKey("KodrixFile\\shell\\open\\command", false));
        EXPECT_EQ(classes.ReadString(""), std::string("\"") + c.target + "Kodrix.exe\" \"%1\"");
    }
}

TEST_F(InstallTest, ANewFolderTwoLevelsDownStopsAtTheLog) {
    EXPECT_EQ(Install("C:\\Nowy\\Pod"), "Invalid filename.");
    EXPECT_FALSE(Exists("C:\\Nowy"));
    EXPECT_FALSE(Exists("C:\\kodrix.tmp"));
    EXPECT_FALSE(ConfigWritten());
    EXPECT_EQ(statuses, std::vector<std::string>{"Kopiowanie plik\xF3w..."});
    ExpectStoppedOnTheInstallPage();
}

TEST_F(InstallTest, ADamagedEntryStopsWithItsNameAndKeepsTheRecord) {
    testsupport::ZipItem damaged;
    damaged.name = "Help/b.txt";
    damaged.data = testsupport::ToBytes("bbbb");
    damaged.crc = 0x12345678;
    UsePayload(ZipBuilder()
                   .AddStored("a.txt", "aaaa")
                   .AddFolder("Help/")
                   .Add(damaged)
                   .AddStored("c.txt", "cccc")
                   .Build());
    EXPECT_EQ(Install("C:\\K"),
              "B\xB3\xB9" "d! Nie uda\xB3" "o si\xEA rozpakowa\xE6 pliku Help\\b.txt (b\xB3\xEA" "dnych plik\xF3w: 1)!");
    EXPECT_EQ(ReadHost("C:\\K\\a.txt"), "aaaa");
    EXPECT_EQ(ReadHost("C:\\K\\c.txt"), "cccc");
    EXPECT_FALSE(Exists("C:\\K\\Help\\b.txt"));
    // Everything the extraction made is in the closed log, last first; the failed entry
    // left nothing and is not listed.
    EXPECT_EQ(ReadHost("C:\\K\\uninstall.dat"),
              Head() + "C:\\K\\c.txt\r\nC:\\K\\Help\\\r\nC:\\K\\a.txt\r\n");
    EXPECT_FALSE(Exists("C:\\kodrix.tmp"));
    EXPECT_FALSE(ConfigWritten());
    ExpectStoppedOnTheInstallPage();
}

TEST_F(InstallTest, ADamagedDirectorySaysSoAndKeepsWhatCameBeforeIt) {
    testsupport::Bytes zip = ZipBuilder().AddStored("a.txt", "aaaa").AddStored("b.txt", "bbbb").Build();
    zip[zip.size() - 22 - 46 - 5] = 'X';  // signature of the last directory header
    UsePayload(zip);
    EXPECT_EQ(Install("C:\\K"),
              "B\xB3\xB9" "d! Archiwum instalacyjne jest uszkodzone (b\xB3\xEA" "dnych plik\xF3w: 1)!");
    EXPECT_EQ(ReadHost("C:\\K\\a.txt"), "aaaa");
    EXPECT_FALSE(Exists("C:\\K\\b.txt"));
    EXPECT_EQ(ReadHost("C:\\K\\uninstall.dat"), Head() + "C:\\K\\a.txt\r\n");
    EXPECT_FALSE(ConfigWritten());
    ExpectStoppedOnTheInstallPage();
}

// The failed entry's name goes into the message as it is: a "%d" or "%s" in it is no
// field of the message, and an empty name is an entry like any other, not the mark of a
// damaged directory.
TEST_F(InstallTest, AFailedEntryIsNamedAsItIs) {
    struct Case {
        const char* name;   // in the archive
        const char* shown;  // in the message
    };
    const Case cases[] = {
        {"Help/a%d.txt", "Help\\a%d.txt"},
        {"%s%d%%.txt", "%s%d%%.txt"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ZipItem damaged;
        damaged.name = c.name;
        damaged.data = testsupport::ToBytes("bbbb");
        damaged.crc = 0x12345678;
        NewWindow();
        UsePayload(ZipBuilder().AddStored("a.txt", "aaaa").Add(damaged).AddStored("c.txt", "cccc").Build());
        EXPECT_EQ(Install("C:\\K"), std::string("B\xB3\xB9" "d! Nie uda\xB3" "o si\xEA rozpakowa\xE6 pliku ") + c.shown +
                                       " (b\xB3\xEA" "dnych plik\xF3w: 1)!");
        EXPECT_EQ(ReadHost("C:\\K\\c.txt"), "cccc");
        ExpectStoppedOnTheInstallPage();
    }
}

TEST_F(InstallTest, AFailureAfterTheExtractionLeavesTheLogComplete) {
    {
        plat::TRegistry classes;
        classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
        ASSERT_TRUE(classes.OpenKey(".cgi", true));
        classes.WriteInteger("", 1);  // not text: the association test fails
        classes.CloseKey();
    }
    EXPECT_EQ(Install("C:\\K"), "B\xB3\xB9" "d! Wyst\xB9pi\xB3 b\xB3\xB9" "d wzwi\xB9zany z rejestrem!");
    EXPECT_TRUE(ConfigWritten());
    EXPECT_EQ(ReadHost("C:\\K\\uninstall.dat"),
              Head() + "C:\\K\\Kodrix.exe\r\nC:\\K\\Data\\Pal1.pal\r\nC:\\K\\Data\\\r\n");
    ExpectStoppedOnTheInstallPage();
}

TEST_F(InstallTest, AnArchiveWithoutEntriesLogsTheHeadOnly) {
    UsePayload(ZipBuilder().Build());
    ASSERT_EQ(Install("C:\\Pusty"), "");
    EXPECT_EQ(ReadHost("C:\\Pusty\\uninstall.dat"), Head());
    EXPECT_TRUE(form->Installation.Names().empty());
}

TEST_F(InstallTest, AMissingPayloadSaysSo) {
    form->Installation.LoadPayload = nullptr;  // the test program carries no "ZIP" resource
    const std::string message = Install("C:\\K");
    EXPECT_NE(message.find("ZIP"), std::string::npos) << message;
    EXPECT_EQ(ReadHost("C:\\K\\uninstall.dat"), Head());
    ExpectStoppedOnTheInstallPage();
}

// Links planted by a hostile user: nothing the install writes goes through one, the link
// stays as it was and nothing outside the target changes.
class PlantedLinkTest : public InstallTest {
protected:
    void SetUp() override {
        InstallTest::SetUp();
        Touch("C:\\outside\\victim", "keep");
        fs::create_directories(Host("C:\\outside\\folder"));
        fs::create_directories(Host("C:\\K"));
        before_ = Outside();
    }
    static void Link(const std::string& winAt, const std::string& winTo) {
        fs::path at = Host(winAt);
        fs::create_directories(at.parent_path());
        fs::create_symlink(Host(winTo), at);
    }
    static bool IsLink(const std::string& winPath) { return fs::is_symlink(fs::symlink_status(Host(winPath))); }
    std::vector<std::string> Outside() const {
        std::vector<std::string> tree = testsupport::ListTree(Host("C:\\outside"));
        tree.push_back(ReadHost("C:\\outside\\victim"));
        return tree;
    }
    void ExpectOutsideUnchanged() const { EXPECT_EQ(Outside(), before_); }

    std::vector<std::string> before_;
};

TEST_F(PlantedLinkTest, NothingIsWrittenThroughALinkBelowTheTarget) {
    const std::string failedData =
        "B\xB3\xB9" "d! Nie uda\xB3" "o si\xEA rozpakowa\xE6 pliku Data\\ (b\xB3\xEA" "dnych plik\xF3w: 2)!";
    struct Case {
        const char* what;
        const char* linkAt;
        const char* linkTo;
        const char* message;  // of the error box
        const char* log;      // the lines after the head; nullptr: no log
    };
    const Case cases[] = {
        {"a folder link", "C:\\K\\Data", "C:\\outside\\folder", failedData.c_str(), "C:\\K\\Kodrix.exe\r\n"},
        {"a folder link named in another case", "C:\\K\\dATA", "C:\\outside\\folder", failedData.c_str(),
         "C:\\K\\Kodrix.exe\r\n"},
        {"a dangling folder link", "C:\\K\\Data", "C:\\outside\\new", failedData.c_str(), "C:\\K\\Kodrix.exe\r\n"},
        {"a file link", "C:\\K\\Kodrix.exe", "C:\\outside\\victim",
         "B\xB3\xB9" "d! Nie uda\xB3" "o si\xEA rozpakowa\xE6 pliku Kodrix.exe (b\xB3\xEA" "dnych plik\xF3w: 1)!",
         "C:\\K\\Data\\Pal1.pal\r\nC:\\K\\Data\\\r\n"},
        {"the log a link", "C:\\K\\uninstall.dat", "C:\\outside\\victim", "Link not followed.", nullptr},
        {"the log a dangling link", "C:\\K\\uninstall.dat", "C:\\outside\\new.dat", "Link not followed.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Host("C:\\K"));
        fs::create_directories(Host("C:\\K"));
        Link(c.linkAt, c.linkTo);
        NewWindow();
        EXPECT_EQ(Install("C:\\K"), c.message);
        EXPECT_TRUE(IsLink(c.linkAt));
        if (c.log) {
            EXPECT_EQ(ReadHost("C:\\K\\uninstall.dat"), Head() + c.log);
        }
        EXPECT_FALSE(Exists("C:\\kodrix.tmp"));
        ExpectOutsideUnchanged();
        ExpectStoppedOnTheInstallPage();
    }
}

TEST_F(PlantedLinkTest, TheInstallFolderMayBeALinkTheUserChose) {
    fs::create_directories(Host("C:\\real"));
    Link("C:\\K\\chosen", "C:\\real");
    ASSERT_EQ(Install("C:\\K\\chosen"), "");
    EXPECT_EQ(ReadHost("C:\\real\\Data\\Pal1.pal"), std::string(3000, 'p'));
    EXPECT_EQ(ReadHost("C:\\real\\uninstall.dat"), Head() + "C:\\K\\chosen\\Kodrix.exe\r\nC:\\K\\chosen\\Data\\Pal1.pal\r\nC:\\K\\chosen\\Data\\\r\n");
    ExpectOutsideUnchanged();
}

TEST_F(PlantedLinkTest, AShortcutLinkIsNotWrittenThrough) {
    plat::TRegIniFile explorer("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");
    const std::string desktop = explorer.ReadString("Shell Folders", "Desktop", "");
    ASSERT_FALSE(desktop.empty());
    Link(desktop + "\\Kodrix.lnk", "C:\\outside\\victim");
    Install("C:\\K");
    EXPECT_TRUE(IsLink(desktop + "\\Kodrix.lnk"));
    ExpectOutsideUnchanged();
}

// The temporary archive in the current folder: whatever is at its name is never written
// through, and it is gone when the install ends, well or not.
TEST_F(PlantedLinkTest, TheTemporaryArchiveIsMadeAnewAndRemoved) {
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link to a file", [] { Link("C:\\kodrix.tmp", "C:\\outside\\victim"); }},
        {"a dangling link", [] { Link("C:\\kodrix.tmp", "C:\\outside\\new.tmp"); }},
        {"a hard link", [] { fs::create_hard_link(Host("C:\\outside\\victim"), Host("C:\\kodrix.tmp")); }},
        {"an old file", [] { Touch("C:\\kodrix.tmp", "old"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        NewWindow();
        ASSERT_EQ(Install("C:\\K"), "");
        EXPECT_EQ(ReadHost("C:\\K\\Kodrix.exe"), "MZ editor");
        EXPECT_FALSE(fs::exists(fs::symlink_status(Host("C:\\kodrix.tmp"))));
        ExpectOutsideUnchanged();
    }
    // A failed install removes it too.
    testsupport::ZipItem damaged;
    damaged.name = "b.txt";
    damaged.data = testsupport::ToBytes("bbbb");
    damaged.crc = 0x12345678;
    NewWindow();
    UsePayload(ZipBuilder().Add(damaged).Build());
    EXPECT_NE(Install("C:\\K"), "");
    EXPECT_FALSE(Exists("C:\\kodrix.tmp"));
}

// A small file system that fills up: the log lists exactly what is on disk, the
// partly written file is gone, and so is the temporary archive.
class FullDiskTest : public InstallTest {
protected:
    void SetUp() override {
        InstallTest::SetUp();
        mount_ = temp_.Host("small");
        fs::create_directories(mount_);
        const std::string command = "mount -t tmpfs -o size=256k tmpfs '" + mount_ + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) {
            mount_.clear();
            GTEST_SKIP() << "cannot mount a small file system here";
        }
        plat::MapDrive('S', mount_);
    }
    void TearDown() override {
        if (!mount_.empty()) std::system(("umount -l '" + mount_ + "'").c_str());
        InstallTest::TearDown();
    }
    std::string mount_;
};

TEST_F(FullDiskTest, TheLogListsWhatIsOnDisk) {
    // Random bytes do not compress: each entry takes its full size on the disk.
    auto noise = [](std::size_t n, unsigned seed) {
        std::string s(n, '\0');
        for (char& ch : s) {
            seed = seed * 1103515245u + 12345u;
            ch = static_cast<char>(seed >> 16);
        }
        return s;
    };
    ZipBuilder zip;
    zip.AddFolder("Data/");
    for (int i = 0; i < 12; ++i) zip.AddDeflated("Data/f" + std::to_string(i) + ".bin", noise(40000, unsigned(i)));
    UsePayload(zip.Build());
    const std::string message = Install("S:\\K");
    EXPECT_NE(message, "");
    const std::string log = ReadHost("S:\\K\\uninstall.dat");
    ASSERT_EQ(log.compare(0, Head().size(), Head()), 0);
    // Every listed file exists whole; every file on disk is listed.
    std::vector<std::string> listed;
    for (std::size_t at = Head().size(); at < log.size();) {
        const std::size_t end = log.find("\r\n", at);
        listed.push_back(log.substr(at, end - at));
        at = end + 2;
    }
    std::vector<std::string> onDisk;
    for (const std::string& name : testsupport::ListTree(Host("S:\\K")))
        if (name != "uninstall.dat") onDisk.push_back("S:\\K\\" + name);
    for (std::string& name : onDisk) {
        std::replace(name.begin(), name.end(), '/', '\\');
        if (fs::is_directory(Host(name))) {
            name += '\\';
        } else {
            EXPECT_EQ(fs::file_size(Host(name)), 40000u) << name;
        }
    }
    std::sort(listed.begin(), listed.end());
    std::sort(onDisk.begin(), onDisk.end());
    EXPECT_EQ(listed, onDisk);
    EXPECT_LT(listed.size(), 13u);
    EXPECT_FALSE(Exists("C:\\kodrix.tmp"));
}

TEST_F(FullDiskTest, AFullDiskForTheTemporaryArchiveRemovesIt) {
    ASSERT_EQ(plat::SetCurrentDir("S:\\"), 0);
    UsePayload(ZipBuilder().AddStored("big.bin", std::string(400000, 'b')).Build());
    const std::string message = Install("C:\\K");
    EXPECT_NE(message.find("Disk full"), std::string::npos) << message;
    EXPECT_FALSE(Exists("S:\\kodrix.tmp"));
    EXPECT_EQ(form->Installation.FailureDetail(), "S:\\kodrix.tmp: no space left on device");
}

}  // namespace
