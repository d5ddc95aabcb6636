// The install sequence in process, on a fresh machine, with payloads built by the test.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "install_fixture.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/registry.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using apptest::InstallTest;
using testsupport::ZipBuilder;

const char* const Finish = "Zako\xF1" "cz";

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

}  // namespace
