// The install sequence in process, on a fresh machine, with payloads built by the test.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mglowny.h"
#include "machine_fixture.h"
#include "platform/events.h"
#include "platform/registry.h"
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
        form = std::make_unique<app::TForm1>();
        form->OnBeep = [this] { ++beeps; };
        form->OnRepaint = [this](app::Control& c) {
            if (&c == &form->Status) statuses.push_back(c.Text);
        };
        UsePayload(ZipBuilder()
                       .AddFolder("Data/")
                       .AddDeflated("Data/Pal1.pal", std::string(3000, 'p'))
                       .AddStored("Kodrix.exe", "MZ editor")
                       .Build());
        form->BitBtn1Click();  // to the install page
    }
    void TearDown() override {
        plat::SetEventHooks({});
        form.reset();
        MachineTest::TearDown();
    }
    void UsePayload(Bytes zip) {
        form->LoadPayload = [zip] { return std::vector<unsigned char>(zip.begin(), zip.end()); };
    }
    // Runs the install and answers the message of the error that ended it ("" for none).
    std::string Install(const std::string& folder) {
        form->Edit1.Text = folder;
        try {
            form->BitBtn1Click();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    static std::string ReadHost(const std::string& winPath) {
        Bytes b = testsupport::ReadFileBytes(Host(winPath));
        return std::string(b.begin(), b.end());
    }
    static bool Exists(const std::string& winPath) { return fs::exists(Host(winPath)); }
    std::string Head() const {
        const std::string w = form->CPU.WinDir();
        return "Software\\Velmor\\Kodrix2.5\\\r\n" + w + "sendto\\kodrix.lnk\r\n" + w + "pulpit\\kodrix.lnk\r\n" +
               w + "ulubione\\kodrix.lnk\r\n" + w + "menu start\\kodrix.lnk\r\n" + w +
               "menu start\\programy\\kodrix.lnk\r\n" + w + "menu start\\programy\\autostart\\kodrix.lnk\r\n";
    }
    static bool ConfigWritten() {
        plat::TRegistry reg;
        return reg.KeyExists("Software\\Velmor\\Kodrix2.5");
    }
    void ExpectStoppedOnTheInstallPage() {
        EXPECT_TRUE(form->GroupBox1.Visible);
        EXPECT_FALSE(form->GroupBox2.Visible);
        for (app::Control* c : {&form->Edit1, &form->Label2, &form->BitBtn1, &form->BitBtn2, &form->BitBtn3,
                                &form->GroupBox1})
            EXPECT_FALSE(c->Enabled) << c->Name;
        EXPECT_EQ(beeps, 0);
    }

    std::unique_ptr<app::TForm1> form;
    std::vector<std::string> statuses;
    int beeps = 0;
};

TEST_F(InstallTest, InstallsRecordsAndEndsOnTheFinishPage) {
    std::vector<std::string> progress;
    plat::EventHooks hooks;
    hooks.pump = [&] {
        if (form->Timer1.Enabled) form->Timer1Timer();
        if (progress.empty() || progress.back() != form->Label5.Text) progress.push_back(form->Label5.Text);
    };
    plat::SetEventHooks(hooks);

    ASSERT_EQ(Install("C:\\Kodrixv2.5"), "");
    EXPECT_EQ(form->TargetFolder, "C:\\Kodrixv2.5\\");
    EXPECT_EQ(ReadHost("C:\\Kodrixv2.5\\Data\\Pal1.pal"), std::string(3000, 'p'));
    EXPECT_EQ(ReadHost("C:\\Kodrixv2.5\\Kodrix.exe"), "MZ editor");
    EXPECT_EQ(ReadHost("C:\\Kodrixv2.5\\uninstall.dat"),
              Head() + "C:\\Kodrixv2.5\\Kodrix.exe\r\nC:\\Kodrixv2.5\\Data\\Pal1.pal\r\nC:\\Kodrixv2.5\\Data\\\r\n");
    EXPECT_EQ(form->CPU.WinDir(), "C:\\WINDOWS\\");
    EXPECT_FALSE(Exists("C:\\kodrix.tmp"));

    // The page and its controls.
    EXPECT_TRUE(form->GroupBox2.Showing());
    EXPECT_FALSE(form->GroupBox1.Visible);
    EXPECT_TRUE(form->BitBtn1.Enabled);
    EXPECT_EQ(form->BitBtn1.Text, Finish);
    EXPECT_FALSE(form->BitBtn2.Enabled);
    EXPECT_FALSE(form->Edit1.Enabled);
    EXPECT_TRUE(form->Timer1.Enabled);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Kopiowanie plik\xF3w...", "Dekompresuje pliki...Prosze czeka\xE6!",
                                                  "Wyszukiwanie sk\xB3" "adnik\xF3w...", "Konfigurowanie...",
                                                  "Tworzenie skr\xF3t\xF3w..."}));
    // The timer showed the entries while the engine let messages through.
    EXPECT_NE(std::find(progress.begin(), progress.end(), "C:\\Kodrixv2.5\\Data\\Pal1.pal"), progress.end());

    // Configuration, associations and shortcuts.
    EXPECT_TRUE(ConfigWritten());
    plat::TRegistry classes;
    classes.SetRootKey(plat::HKEY_CLASSES_ROOT);
    for (const char* key : {".php", ".php3", ".php4", ".phtml", ".cgi", ".pl", ".js", ".css", ".sql", ".thtm", ".eth"}) {
        ASSERT_TRUE(classes.OpenKey(std::string("\\") + key, false)) << key;
        EXPECT_EQ(classes.ReadString(""), "KodrixFile") << key;
    }
    EXPECT_EQ(form->Link.FileName, "C:\\Kodrixv2.5\\Kodrix.exe");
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
    EXPECT_EQ(form->Link.LinkName, "Kodrix.lnk");  // the suffix stays on the property

    form->BitBtn1Click();  // Zakończ
    EXPECT_TRUE(form->Closed());
}

TEST_F(InstallTest, NormalisesTheFolderAndReplacesAnOlderLog) {
    fs::create_directories(Host("C:\\Stary"));
    Touch("C:\\Stary\\uninstall.dat", std::string(5000, 'o'));
    ASSERT_EQ(Install("C:\\Stary\\"), "");
    EXPECT_EQ(form->TargetFolder, "C:\\Stary\\");
    EXPECT_EQ(ReadHost("C:\\Stary\\uninstall.dat"),
              Head() + "C:\\Stary\\Kodrix.exe\r\nC:\\Stary\\Data\\Pal1.pal\r\nC:\\Stary\\Data\\\r\n");
}

TEST_F(InstallTest, AnEmptyFolderBoxInstallsIntoTheCurrentFolder) {
    fs::create_directories(Host("C:\\praca"));
    ASSERT_EQ(plat::SetCurrentDir("C:\\praca"), 0);
    ASSERT_EQ(Install(""), "");
    EXPECT_EQ(form->TargetFolder, ".\\");
    EXPECT_EQ(ReadHost("C:\\praca\\uninstall.dat"),
              Head() + ".\\Kodrix.exe\r\n.\\Data\\Pal1.pal\r\n.\\Data\\\r\n");
    EXPECT_EQ(ReadHost("C:\\praca\\Kodrix.exe"), "MZ editor");
    EXPECT_EQ(form->Link.FileName, ".\\Kodrix.exe");
    plat::TRegistry classes;
    classes.SetRootKey(plat::HKEY_CLASSES_ROOT);
    ASSERT_TRUE(classes.OpenKey("KodrixFile\\shell\\open\\command", false));
    EXPECT_EQ(classes.ReadString(""), "\".\\Kodrix.exe\" \"%1\"");
}

TEST_F(InstallTest, ANewFolderTwoLevelsDownStopsAtTheLog) {
    EXPECT_EQ(Install("C:\\Nowy\\Pod"), "Invalid filename");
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
    // Everything the extraction went through is in the closed log, last first.
    EXPECT_EQ(ReadHost("C:\\K\\uninstall.dat"),
              Head() + "C:\\K\\c.txt\r\nC:\\K\\Help\\b.txt\r\nC:\\K\\Help\\\r\nC:\\K\\a.txt\r\n");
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

TEST_F(InstallTest, AFailureAfterTheExtractionLeavesTheLogComplete) {
    {
        plat::TRegistry classes;
        classes.SetRootKey(plat::HKEY_CLASSES_ROOT);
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
    EXPECT_EQ(form->NamesCount, 0);
}

TEST_F(InstallTest, AMissingPayloadSaysSo) {
    form->LoadPayload = nullptr;  // the test program carries no "ZIP" resource
    const std::string message = Install("C:\\K");
    EXPECT_NE(message.find("ZIP"), std::string::npos) << message;
    EXPECT_EQ(ReadHost("C:\\K\\uninstall.dat"), Head());
    ExpectStoppedOnTheInstallPage();
}

}  // namespace
