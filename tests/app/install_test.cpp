// The install sequence in process, on a fresh machine, with payloads built by the test.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "install_fixture.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/registry.h"
#include "support/machine_record.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using apptest::InstallTest;
using testsupport::ZipBuilder;

// The text the Next button must carry once the finish page shows; the successful install below
// compares the button against it.
const char* const Finish = "Zako\xF1" "cz";

// The pump hook stands in for the message loop: each time the install lets messages through, it
// runs a tick of the progress timer if the timer is on, then keeps the progress line's text. A
// text equal to the last one kept is skipped, so progress holds each change once.
TEST_F(InstallTest, InstallsRecordsAndEndsOnTheFinishPage) {
    std::vector<std::string> progress;
    plat::EventHooks hooks;
    hooks.pump = [&] {
        if (form->ProgressTimer.Enabled) form->ProgressTimerTick();
        if (progress.empty() || progress.back() != form->ProgressLine.Text) progress.push_back(form->ProgressLine.Text);
    };
    plat::SetEventHooks(hooks);

    // Install answers "" only when no error box came up; ASSERT ends the test here, so the checks
    // after it never run against a failed install.
    ASSERT_EQ(Install("C:\\Kodrixv2.5"), "");
    // The typed folder gains a trailing backslash in the target, and every path written below is
    // built on that form.
    EXPECT_EQ(form->Installation.TargetFolder(), "C:\\Kodrixv2.5\\");
    EXPECT_EQ(ReadHost("C:\\Kodrixv2.5\\Data\\Pal1.pal"), std::string(3000, 'p'));
    EXPECT_EQ(ReadHost("C:\\Kodrixv2.5\\Kodrix.exe"), "MZ editor");
    // Archive order is Data/, Data/Pal1.pal, Kodrix.exe, but the log after Head lists Kodrix.exe,
    // Pal1.pal, Data\: the reverse, so a folder comes after the files inside it.
    EXPECT_EQ(ReadHost("C:\\Kodrixv2.5\\uninstall.dat"),
              Head() + "C:\\Kodrixv2.5\\Kodrix.exe\r\nC:\\Kodrixv2.5\\Data\\Pal1.pal\r\nC:\\Kodrixv2.5\\Data\\\r\n");
    // WinDir ends in a backslash; Head joins its shortcut names straight onto it, so the expected
    // log relies on that.
    EXPECT_EQ(form->Installation.System().WinDir(), "C:\\WINDOWS\\");
    // The temporary archive in the current folder is gone once the install has stood.
    EXPECT_FALSE(Exists("C:\\kodrix.tmp"));

    // The page and its controls.
    EXPECT_TRUE(form->FinishPage.Showing());
    // On the finish page only Next stays usable, with the finish text; Cancel and the folder box
    // are off, while the progress timer is left on.
    EXPECT_FALSE(form->InstallPage.Visible);
    EXPECT_TRUE(form->NextButton.Enabled);
    EXPECT_EQ(form->NextButton.Text, Finish);
    EXPECT_FALSE(form->CancelButton.Enabled);
    EXPECT_FALSE(form->FolderBox.Enabled);
    EXPECT_TRUE(form->ProgressTimer.Enabled);
    // One beep marks a completed install; the fixture's page checks demand zero beeps after a
    // refusal or a failure.
    EXPECT_EQ(beeps, 1);
    // OnRepaint keeps only repaints of the status line, so this is the order of the install's
    // phases as shown to the user.
    EXPECT_EQ(statuses, (std::vector<std::string>{"Kopiowanie plik\xF3w...", "Dekompresuje pliki...Prosze czeka\xE6!",
                                                  "Wyszukiwanie sk\xB3" "adnik\xF3w...", "Konfigurowanie...",
                                                  "Tworzenie skr\xF3t\xF3w..."}));
    // The timer showed the entries while the engine let messages through.
    EXPECT_NE(std::find(progress.begin(), progress.end(), "C:\\Kodrixv2.5\\Data\\Pal1.pal"), progress.end());

    // Configuration, associations and shortcuts.
    EXPECT_TRUE(ConfigWritten());
    // Each of the eleven extensions must have a key (OpenKey with false creates none) whose
    // default value names the program's file class.
    plat::TRegistry classes;
    classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
    for (const char* key : {".php", ".php3", ".php4", ".phtml", ".cgi", ".pl", ".js", ".css", ".sql", ".thtm", ".eth"}) {
        ASSERT_TRUE(classes.OpenKey(std::string("\\") + key, false)) << key;
        EXPECT_EQ(classes.ReadString(""), "KodrixFile") << key;
    }
    // The shortcuts point at the installed executable by its full path in the target folder.
    EXPECT_EQ(form->Installation.Shortcuts().FileName, "C:\\Kodrixv2.5\\Kodrix.exe");
    plat::TRegIniFile explorer("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");
    // The "?" default turns a missing Shell Folders entry into a path that cannot exist, so that
    // folder fails the check instead of being skipped.
    for (const char* folder : {"Desktop", "SendTo", "Start Menu"}) {
        EXPECT_TRUE(Exists(explorer.ReadString("Shell Folders", folder, "?") + "\\Kodrix.lnk")) << folder;
    }
    // These three folders get no shortcut here; an empty entry means the folder is not configured,
    // and then there is nothing to check.
    for (const char* folder : {"Programs", "Startup", "Favorites"}) {
        const std::string dir = explorer.ReadString("Shell Folders", folder, "");
        if (!dir.empty()) {
            EXPECT_FALSE(Exists(dir + "\\Kodrix.lnk")) << folder;
        }
    }
    EXPECT_EQ(form->Installation.Shortcuts().LinkName, "Kodrix.lnk");  // the suffix stays on the property

    form->NextClick();  // Zakończ
    // Next on the finish page closes the window.
    EXPECT_TRUE(form->Closed());
}

// An older uninstall.dat of 5000 bytes is replaced whole, not appended to, and a typed trailing
// backslash is not doubled.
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
    // SetCurrentDir answers 0 on success; the empty folder box is resolved against this folder.
    ASSERT_EQ(plat::SetCurrentDir("C:\\praca"), 0);
    ASSERT_EQ(Install(""), "");
    // Everything written names the folder in full, so it works from any other folder.
    EXPECT_EQ(form->Installation.TargetFolder(), "C:\\praca\\");
    // The box is rewritten to the resolved folder without its trailing backslash, so the user sees
    // where the install went.
    EXPECT_EQ(form->FolderBox.Text, "C:\\praca");
    EXPECT_EQ(ReadHost("C:\\praca\\uninstall.dat"),
              Head() + "C:\\praca\\Kodrix.exe\r\nC:\\praca\\Data\\Pal1.pal\r\nC:\\praca\\Data\\\r\n");
    EXPECT_EQ(ReadHost("C:\\praca\\Kodrix.exe"), "MZ editor");
    EXPECT_EQ(form->Installation.Shortcuts().FileName, "C:\\praca\\Kodrix.exe");
    plat::TRegistry classes;
    classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
    // The association's open command quotes both the full executable path and the %1 argument, so
    // paths with spaces reach the editor whole.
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
        // A new window for each case, since a finished install leaves the window on its finish
        // page; NewWindow loads the last payload again.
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

// Each check before the first change refuses with its own message, writes nothing (the
// machine's record is as before) and leaves the page ready for another try.
TEST_F(InstallTest, AChecksRefusalWritesNothing) {
    testsupport::ZipItem badCrc;
    badCrc.name = "Help/b.txt";
    badCrc.data = testsupport::ToBytes("bbbb");
    badCrc.crc = 0x12345678;
    // A copy of the bad-CRC entry with an empty name; since it is the entry that fails, its
    // message has nothing between the two halves of the text.
    testsupport::ZipItem unnamed = badCrc;
    unnamed.name = "";
    testsupport::Bytes damagedDirectory = ZipBuilder().AddStored("a.txt", "aaaa").AddStored("b.txt", "bbbb").Build();
    // The end-of-directory record is 22 bytes and the last directory header is 46 fixed bytes plus
    // its 5-byte name "b.txt", so this index is the first byte of that header's signature.
    damagedDirectory[damagedDirectory.size() - 22 - 46 - 5] = 'X';  // signature of the last directory header
    testsupport::Bytes flipped = ZipBuilder().AddStored("a.txt", "aaaa").AddStored("b.txt", std::string(100, 'b')).Build();
    // The two directory headers take 2 × 51 bytes ahead of the 22-byte end record; 10 bytes before
    // the directory lies inside b.txt's 100 stored bytes, and flipping one bit there breaks its
    // CRC.
    flipped[flipped.size() - 22 - 2 * (46 + 5) - 10] ^= 0x40;  // a byte of the last entry's data
    testsupport::Bytes truncated = ZipBuilder().AddStored("a.txt", "aaaa").Build();
    // Cutting 30 bytes removes the 22-byte end record and part of the directory header before it,
    // so the archive cannot be read at all.
    truncated.resize(truncated.size() - 30);
    const std::string damaged = "B\xB3\xB9" "d! Instalator jest uszkodzony: plik ";
    const std::string rest = " w archiwum instalacyjnym jest b\xB3\xEA" "dny. Pobierz instalator ponownie.";
    const std::string unreadable = "B\xB3\xB9" "d! Instalator jest uszkodzony: nie mo\xBF" "na odczyta\xE6 archiwum "
                                   "instalacyjnego. Pobierz instalator ponownie.";
    struct Case {
        const char* what;
        testsupport::Bytes payload;
        const char* folder;
        std::string message;
    };
    const Case cases[] = {
        {"a CRC that does not match", ZipBuilder().AddStored("a.txt", "aaaa").AddFolder("Help/").Add(badCrc).Build(),
         "C:\\K", damaged + "Help\\b.txt" + rest},
        {"a name given as it is", ZipBuilder().AddStored("a%d.txt", "aaaa").Add(unnamed).Build(), "C:\\K",
         damaged + rest},
        {"a flipped byte in the last entry", flipped, "C:\\K", damaged + "b.txt" + rest},
        {"a damaged directory", damagedDirectory, "C:\\K", unreadable},
        {"a truncated archive", truncated, "C:\\K", unreadable},
        {"the log's name", ZipBuilder().AddStored("a.txt", "a").AddStored("UNINSTALL.DAT", "x").Build(), "C:\\K",
         "B\xB3\xB9" "d! Archiwum instalacyjne zawiera plik C:\\K\\UNINSTALL.DAT, kt\xF3ry nale\xBFy do instalatora!"},
        {"the record's name", ZipBuilder().AddStored("Uninstall.rec", "x").Build(), "C:\\K",
         "B\xB3\xB9" "d! Archiwum instalacyjne zawiera plik C:\\K\\Uninstall.rec, kt\xF3ry nale\xBFy do instalatora!"},
        {"a folder two levels down", {}, "C:\\Nowy\\Pod", "Nie mo\xBF" "na utworzy\xE6 katalogu C:\\Nowy\\Pod."},
        {"a file in the folder's place", {}, "C:\\0first", "Nie mo\xBF" "na utworzy\xE6 katalogu C:\\0first: w jego "
                                                           "miejscu jest plik."},
    };
    // Kept before the loop because UsePayload overwrites payload_; cases with no payload of their
    // own use the fixture's standard one.
    const testsupport::Bytes standard = payload_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWindow();
        UsePayload(c.payload.empty() ? standard : c.payload);
        // The machine is recorded after the window and payload are set up, so only the install
        // itself is compared.
        const std::string registry = testsupport::RecordRegistry();
        const std::string files = testsupport::RecordFiles(Host("C:\\"));
        // Cleared so only this install's repaints count; a refusal never gets past the first
        // phase.
        statuses.clear();
        EXPECT_EQ(Install(c.folder), c.message);
        EXPECT_EQ(testsupport::RecordRegistry(), registry);
        EXPECT_EQ(testsupport::RecordFiles(Host("C:\\")), files);
        EXPECT_EQ(statuses, std::vector<std::string>{"Kopiowanie plik\xF3w..."});
        EXPECT_EQ(form->Installation.Outcome(), app::InstallOutcome::Refused);
        ExpectReadyToTryAgain();
    }
    // The payload that the program carries is a check like the others.
    NewWindow();
    // Without a payload loader the install falls back on the program's own resource, which this
    // program lacks; it is refused like any other check, and the folder is never made.
    form->Installation.LoadPayload = nullptr;  // the test program carries no "ZIP" resource
    const std::string message = Install("C:\\K");
    EXPECT_NE(message.find("ZIP"), std::string::npos) << message;
    EXPECT_FALSE(Exists("C:\\K"));
    ExpectReadyToTryAgain();
}

// A payload entry whose name is flagged as UTF-8 but has a character that Windows-1250
// lacks is refused like a damaged entry, before anything is written, and the failure's
// detail gives the reason of its own.
TEST_F(InstallTest, ANameOutsideWindows1250IsRefusedWithItsReason) {
    testsupport::ZipItem cjk;
    cjk.name = "Data/\xE6\xBC\xA2.txt";
    // 0x0800 is the ZIP general-purpose flag that marks the entry's name as UTF-8.
    cjk.flags = 0x0800;
    cjk.data = testsupport::ToBytes("c");
    UsePayload(ZipBuilder().AddStored("a.txt", "aaaa").Add(cjk).Build());
    const std::string registry = testsupport::RecordRegistry();
    const std::string files = testsupport::RecordFiles(Host("C:\\"));

    // The character that cannot be converted shows as '?' in the message, while the detail below
    // gives the reason itself.
    EXPECT_EQ(Install("C:\\K"), "B\xB3\xB9" "d! Instalator jest uszkodzony: plik Data\\?.txt w archiwum "
                                "instalacyjnym jest b\xB3\xEA" "dny. Pobierz instalator ponownie.");
    const std::string detail = form->Installation.FailureDetail();
    // The detail names the temporary archive and then the entry, in that order.
    EXPECT_NE(detail.find("kodrix.tmp: Data\\?.txt: a UTF-8 name that is malformed or has characters outside "
                          "Windows-1250"),
              std::string::npos)
        << detail;
    EXPECT_EQ(testsupport::RecordRegistry(), registry);
    EXPECT_EQ(testsupport::RecordFiles(Host("C:\\")), files);
    EXPECT_EQ(form->Installation.Outcome(), app::InstallOutcome::Refused);
    ExpectReadyToTryAgain();
}

// A failure after the first change is undone, whichever step it meets: the machine's
// record is the one before, the page says so in one line, and the window stays on it
// with its controls disabled.
TEST_F(InstallTest, AFailureAfterTheFirstChangeIsUndone) {
    // With a text, the value is written as a string; with none, the number 1 is written instead,
    // which the install cannot read as an association.
    auto setDefault = [](plat::RegistryRoot root, const std::string& key, const std::string& name,
                         const std::string* text) {
        plat::TRegistry reg;
        reg.SetRootKey(root);
        ASSERT_TRUE(reg.OpenKey(key, true));
        if (text)
            reg.WriteString(name, *text);
        else
            reg.WriteInteger(name, 1);
        reg.CloseKey();
    };
    const std::string phpfile = "phpfile";
    // The foreign .php owner is part of the recorded baseline, so an undo must put it back as it
    // was.
    setDefault(plat::RegistryRoot::ClassesRoot, "\\.php", "", &phpfile);  // a foreign owner, moved and put back
    fs::create_directories(Host("C:\\K"));
    // An older executable in the target must be back with its old content after each undo.
    Touch("C:\\K\\Kodrix.exe", "an older editor");
    const std::string shellFolders = "\\Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    // The current desktop path is kept so that the shortcut case can restore it afterwards.
    std::string desktop;
    {
        plat::TRegistry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly(shellFolders));
        desktop = reg.ReadString("Desktop");
    }
    const std::string missing = "C:\\brak\\Pulpit";
    const std::string registryError = "B\xB3\xB9" "d! Wyst\xB9pi\xB3 b\xB3\xB9" "d wzwi\xB9zany z rejestrem!";
    struct Case {
        const char* what;
        std::function<void()> fault, mend;
        std::string message;
    };
    // Each case plants a fault and has a mend that clears it after the checks, so the next case
    // starts from a clean machine.
    const Case cases[] = {
        {"an association whose key cannot be read",
         [&] { setDefault(plat::RegistryRoot::ClassesRoot, "\\.cgi", "", nullptr); },
         [] {
             plat::TRegistry reg;
             reg.SetRootKey(plat::RegistryRoot::ClassesRoot);
             reg.DeleteKey("\\.cgi");
             reg.CloseKey();
         },
         registryError},
        {"a shortcut folder that is not there",
         [&] { setDefault(plat::RegistryRoot::CurrentUser, shellFolders, "Desktop", &missing); },
         [&] { setDefault(plat::RegistryRoot::CurrentUser, shellFolders, "Desktop", &desktop); },
         "B\xB3\xB9" "d! Nie uda\xB3o si\xEA utworzy\xE6 skr\xF3tu C:\\brak\\Pulpit\\Kodrix.lnk!"},
        {"a folder in the place of a file",
         [&] { fs::create_directories(Host("C:\\K\\Data\\Pal1.pal")); },
         [&] { fs::remove(Host("C:\\K\\Data\\Pal1.pal")), fs::remove(Host("C:\\K\\Data")); },
         "B\xB3\xB9" "d! Nie uda\xB3" "o si\xEA rozpakowa\xE6 pliku Data\\Pal1.pal (b\xB3\xEA" "dnych plik\xF3w: 1)!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWindow();
        c.fault();
        // Recorded after the fault, so the baseline includes it and the undo must leave it in
        // place.
        const std::string registry = testsupport::RecordRegistry();
        const std::string files = testsupport::RecordFiles(Host("C:\\"));
        EXPECT_EQ(Install("C:\\K"), c.message);
        EXPECT_EQ(testsupport::RecordRegistry(), registry);
        EXPECT_EQ(testsupport::RecordFiles(Host("C:\\")), files);
        EXPECT_EQ(ReadHost("C:\\K\\Kodrix.exe"), "an older editor");
        EXPECT_EQ(form->Installation.Outcome(), app::InstallOutcome::Withdrawn);
        EXPECT_EQ(form->StatusLine.Text, "Zmiany zosta\xB3y wycofane.");
        ExpectStoppedOnTheInstallPage();
        c.mend();
    }
}

// Installing over an earlier install: its files are replaced, but one the user changed
// is kept beside the new one; a re-install that fails gives the earlier install back whole.
TEST_F(InstallTest, InstallingOverAnEarlierInstall) {
    {
        plat::TRegistry classes;
        classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
        ASSERT_TRUE(classes.OpenKey(".php", true));
        classes.WriteString("", "phpfile");
        classes.CloseKey();
    }
    // The first install of two files, which the re-install below will replace.
    UsePayload(ZipBuilder().AddStored("Kodrix.exe", "MZ one").AddStored("Kodrix.ini", "[one]").Build());
    ASSERT_EQ(Install("C:\\K"), "");
    // The user's edit to the ini file after the first install.
    Touch("C:\\K\\Kodrix.ini", "[one, as the user changed it]");

    // The folder box starts where the list of installed programs says the editor is.
    NewWindow();
    // The box is prefilled from the earlier install's location, shown without its trailing
    // backslash.
    EXPECT_EQ(form->FolderBox.Text, "C:\\K");

    // A re-install that fails at the associations: the earlier install as it was.
    {
        plat::TRegistry classes;
        classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
        ASSERT_TRUE(classes.OpenKey(".cgi", true));
        classes.WriteInteger("", 1);  // not text: the association test fails
        classes.CloseKey();
    }
    const std::string registry = testsupport::RecordRegistry();
    const std::string files = testsupport::RecordFiles(Host("C:\\"));
    // The log and the record of the first install must both come back byte for byte after the
    // failed re-install.
    const std::string log = ReadHost("C:\\K\\uninstall.dat");
    const std::string record = ReadHost("C:\\K\\uninstall.rec");
    UsePayload(ZipBuilder().AddStored("Kodrix.exe", "MZ two").AddStored("Kodrix.ini", "[two]").Build());
    // The fault planted at .cgi breaks the associations step, after files have already been
    // replaced.
    EXPECT_EQ(Install("C:\\K"), "B\xB3\xB9" "d! Wyst\xB9pi\xB3 b\xB3\xB9" "d wzwi\xB9zany z rejestrem!");
    EXPECT_EQ(testsupport::RecordRegistry(), registry);
    EXPECT_EQ(testsupport::RecordFiles(Host("C:\\")), files);
    EXPECT_EQ(ReadHost("C:\\K\\Kodrix.exe"), "MZ one");
    EXPECT_EQ(ReadHost("C:\\K\\uninstall.dat"), log);
    EXPECT_EQ(ReadHost("C:\\K\\uninstall.rec"), record);

    // The same re-install once the fault is gone: the new files, the user's changed copy
    // beside its new one, the backup of .php still the foreign owner's.
    {
        plat::TRegistry classes;
        classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
        classes.DeleteKey(".cgi");
        classes.CloseKey();
    }
    // A new window, because the failure left the old one's controls disabled.
    NewWindow();
    ASSERT_EQ(Install("C:\\K"), "");
    EXPECT_EQ(ReadHost("C:\\K\\Kodrix.exe"), "MZ two");
    EXPECT_EQ(ReadHost("C:\\K\\Kodrix.ini"), "[two]");
    // Only the file the user changed is kept beside the new one as .bak; the unchanged executable
    // gets none.
    EXPECT_EQ(ReadHost("C:\\K\\Kodrix.ini.bak"), "[one, as the user changed it]");
    EXPECT_FALSE(Exists("C:\\K\\Kodrix.exe.bak"));
    // The undo data exists only while an install runs; after success it is gone.
    EXPECT_FALSE(Exists("C:\\K\\install.undo"));
    plat::TRegistry classes;
    classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
    // The .php backup key still holds the foreign owner's value, not the program's own class from
    // the first install.
    ASSERT_TRUE(classes.OpenKey("\\KrT.php", false));
    EXPECT_EQ(classes.ReadString(""), "phpfile");
}

// The entry in the list of installed programs, with what deployment tools read.
TEST_F(InstallTest, TheListOfInstalledProgramsHasTheEntry) {
    ASSERT_EQ(Install("C:\\K"), "");
    plat::TRegistry reg;
    // The uninstall entry is opened read-only from the root, with a leading backslash.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kodrix2.5"));
    const std::pair<const char*, const char*> texts[] = {
        {"DisplayName", "Kodrix v2.5"},
        {"DisplayVersion", "2.5"},
        {"Publisher", "Velmor"},
        {"InstallLocation", "C:\\K"},
        {"DisplayIcon", "C:\\K\\Kodrix.exe,0"},
        {"UninstallString", "\"C:\\K\\Uninstall.exe\""},
        {"QuietUninstallString", "\"C:\\K\\Uninstall.exe\" /S"},
        {"URLInfoAbout", "http://www.kodrix.velmor.pl/"},
    };
    for (const auto& [name, value] : texts) EXPECT_EQ(reg.ReadString(name), value) << name;
    const std::pair<const char*, int> numbers[] = {{"NoModify", 1}, {"NoRepair", 1}, {"VersionMajor", 2}, {"VersionMinor", 5}};
    for (const auto& [name, value] : numbers) EXPECT_EQ(reg.ReadInteger(name), value) << name;
    // The payload holds 3000 + 9 bytes; rounded up, that is 3 kilobytes counting 1024 to the
    // kilobyte, or 4 counting 1000, so GE 3 holds either way.
    EXPECT_GE(reg.ReadInteger("EstimatedSize"), 3);  // kilobytes, rounded up
    // The install date is eight digits starting with "20"; the test checks only the form, not the
    // day.
    const std::string date = reg.ReadString("InstallDate");
    EXPECT_EQ(date.size(), 8u) << date;
    EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos) << date;
    EXPECT_EQ(date.rfind("20", 0), 0u) << date;
}

// A later version in the list of installed programs is replaced only when the user says so.
TEST_F(InstallTest, ALaterVersionIsReplacedOnlyWhenTheUserSaysSo) {
    {
        plat::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kodrix2.5", true));
        // As text, "2.10" sorts before "2.5"; the refusal below shows that versions are compared
        // part by part as numbers, so 10 beats 5.
        reg.WriteString("DisplayVersion", "2.10");
        reg.CloseKey();
    }
    const std::string registry = testsupport::RecordRegistry();
    std::vector<std::string> asked;
    // Asked with the installed version; answering false refuses the install with the Newer
    // outcome, writing nothing and making no folder.
    form->Installation.AllowDowngrade = [&](const std::string& version) {
        asked.push_back(version);
        return false;
    };
    EXPECT_EQ(Install("C:\\K"), "Zainstalowana jest nowsza wersja programu Kodrix (2.10). Wersja 2.5 nie zosta\xB3" "a "
                                "zainstalowana.");
    EXPECT_EQ(asked, std::vector<std::string>{"2.10"});
    EXPECT_EQ(form->Installation.Outcome(), app::InstallOutcome::Newer);
    EXPECT_EQ(testsupport::RecordRegistry(), registry);
    EXPECT_FALSE(Exists("C:\\K"));

    NewWindow();
    // On a new window the same install goes ahead when the user agrees to replace the later
    // version.
    form->Installation.AllowDowngrade = [](const std::string&) { return true; };
    EXPECT_EQ(Install("C:\\K"), "");
}

TEST_F(InstallTest, AnArchiveWithoutEntriesLogsTheHeadOnly) {
    // An archive with no entries still installs: the log holds only Head and no names are
    // recorded.
    UsePayload(ZipBuilder().Build());
    ASSERT_EQ(Install("C:\\Pusty"), "");
    EXPECT_EQ(ReadHost("C:\\Pusty\\uninstall.dat"), Head());
    EXPECT_TRUE(form->Installation.Names().empty());
}

}  // namespace
