// Installing and then uninstalling in process, on a fresh machine: the machine's record
// (the registry trees and drive C:'s files with their sizes) after the uninstall equals
// the one before the install, and what the uninstall must keep, it keeps.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/case_fold.h"
#include "app/texts.h"
#include "app/uninstall/uninstaller.h"
#include "components/shelllink.h"
#include "install_fixture.h"
#include "platform/registry.h"
#include "support/machine_record.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using app::KeptItem;
using app::KeptReason;
using plat::RegistryRoot;

const std::string Folder = "C:\\Kodrixv2.5\\";

}  // namespace

namespace app {
void PrintTo(const KeptItem& kept, std::ostream* out) {
    *out << "{" << static_cast<int>(kept.Reason) << ", " << kept.What << "}";
}
}  // namespace app

namespace {

class UninstallTest : public apptest::InstallTest {
protected:
    // Every real machine has HKEY_CLASSES_ROOT's base key; a prefix made from nothing
    // gets it only with the first association.
    void SetUp() override {
        InstallTest::SetUp();
        plat::TRegistry machine;
        machine.SetRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(machine.OpenKey("Software\\Classes", true));
        machine.CloseKey();
    }
    std::string Record() const { return testsupport::RecordRegistry() + testsupport::RecordFiles(Host("C:\\")); }

    app::PlanReading Read(const std::string& folder = Folder) { return app::ReadUninstallPlan(folder); }

    app::UninstallReport Uninstall(const std::string& folder = Folder) {
        app::PlanReading reading = Read(folder);
        EXPECT_EQ(reading.Problem, app::PlanProblem::None) << reading.File;
        app::Uninstaller uninstaller(std::move(reading.Plan));
        return uninstaller.Run();
    }

    void InstallOk(const std::string& folder = Folder) {
        NewWindow();
        ASSERT_EQ(Install(folder), "");
    }

    static void SetClass(const std::string& key, const std::string& value) {
        plat::TRegistry reg;
        reg.SetRootKey(RegistryRoot::ClassesRoot);
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteString("", value);
        reg.CloseKey();
    }
    static std::string Class(const std::string& key) {
        plat::TRegistry reg;
        reg.SetRootKey(RegistryRoot::ClassesRoot);
        return reg.OpenKey(key, false) ? reg.ReadString("") : "<absent>";
    }
    // Another program owns the extension: a default value, another value, a subkey.
    static void ForeignOwner(const std::string& key, const std::string& owner) {
        SetClass(key, owner);
        plat::TRegistry reg;
        reg.SetRootKey(RegistryRoot::ClassesRoot);
        ASSERT_TRUE(reg.OpenKey(key, false));
        reg.WriteString("Content Type", "text/x-" + owner);
        reg.WriteInteger("Flags", 3);
        ASSERT_TRUE(reg.OpenKey("\\" + key + "\\OpenWithProgids", true));
        reg.WriteRaw(owner, plat::ValueType::None, "");
        reg.CloseKey();
    }
    static std::string ShellFolder(const char* name) {
        plat::TRegIniFile explorer("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");
        return explorer.ReadString("Shell Folders", name, "");
    }
};

TEST_F(UninstallTest, LeavesTheMachineAsItWasBeforeTheInstall) {
    struct Case {
        const char* name;
        std::string folder;
        bool foreignOwners;
        int installs = 1;
    };
    const Case cases[] = {
        {"clean machine", Folder, false},
        {"other programs own .php and .js", Folder, true},
        {"Program Files", "C:\\Program Files\\Kodrix\\", false},
        {"Polish letters", "C:\\Zak\xB3" "adka \xA3\xF3" "d\x9F\\", true},  // Zakładka Łódź
        // The second install finds the folder and the keys there: the first one made them.
        {"installed twice", Folder, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.foreignOwners) {
            ForeignOwner(".php", "Other.php");
            ForeignOwner(".js", "JSFile");
        }
        fs::create_directories(Host("C:\\Program Files"));
        const std::string before = Record();
        for (int i = 0; i < c.installs; ++i) InstallOk(c.folder);
        ASSERT_NE(Record(), before);
        const app::UninstallReport report = Uninstall(c.folder);
        EXPECT_TRUE(report.Kept.empty()) << report.Kept.front().What;
        EXPECT_TRUE(report.Failed.empty()) << report.Failed.front().What << ": " << report.Failed.front().Reason;
        EXPECT_EQ(Record(), before);
    }
}

// An archive that lists no folders: the install makes them on its way to the files, and
// the uninstall takes them away again.
TEST_F(UninstallTest, RemovesTheFoldersThatOnlyTheFilesMade) {
    UsePayload(testsupport::ZipBuilder()
                   .AddStored("Kodrix.exe", "MZ editor")
                   .AddDeflated("Szablony/Strony/Pusta/index.html", std::string(500, 'h'))
                   .Build());
    const std::string before = Record();
    InstallOk();
    ASSERT_TRUE(Exists(Folder + "Szablony\\Strony\\Pusta\\index.html"));
    const app::UninstallReport report = Uninstall();
    EXPECT_TRUE(report.Kept.empty());
    EXPECT_EQ(Record(), before);
}

TEST_F(UninstallTest, KeepsWhatIsNotItsOwnAnymore) {
    InstallOk();
    // A file the user added, a payload file the user edited, .php taken over by another
    // program, and a desktop shortcut of the same name that starts another program.
    Touch(Folder + "Data\\moje.pal", "user's own");
    Touch(Folder + "Kodrix.exe", "MZ patched by the user");
    SetClass(".php", "Other.php");
    components::ShellLink other;
    other.SetPath("C:\\Inny\\inny.exe");
    const std::string desktopLink = ShellFolder("Desktop") + "\\Kodrix.lnk";
    ASSERT_TRUE(other.Save(desktopLink));

    const app::UninstallReport report = Uninstall();
    EXPECT_TRUE(report.Failed.empty());
    EXPECT_EQ(report.Kept, (std::vector<KeptItem>{{KeptReason::ChangedFile, Folder + "Kodrix.exe"},
                                                  {KeptReason::ForeignShortcut, desktopLink},
                                                  {KeptReason::ForeignAssociation, ".php"},
                                                  {KeptReason::FolderWithUserFiles, Folder + "Data\\"}}));
    EXPECT_EQ(ReadHost(Folder + "Data\\moje.pal"), "user's own");
    EXPECT_EQ(ReadHost(Folder + "Kodrix.exe"), "MZ patched by the user");
    EXPECT_FALSE(Exists(Folder + "Data\\Pal1.pal"));
    EXPECT_TRUE(Exists(desktopLink));
    EXPECT_EQ(Class(".php"), "Other.php");
    EXPECT_EQ(Class("KrT.php"), "<absent>");
    EXPECT_EQ(Class(".js"), "<absent>");
    EXPECT_EQ(Class("KodrixFile"), "<absent>");
    // The folder stays for the user's files, the product's own files in it are gone.
    EXPECT_FALSE(Exists(Folder + "uninstall.dat"));
    EXPECT_FALSE(Exists(Folder + "uninstall.rec"));
    EXPECT_FALSE(Exists(ShellFolder("SendTo") + "\\Kodrix.lnk"));
}

// Another program took .php back between two installs: the second install backs up that
// program, and the uninstall gives the extension back to it.
TEST_F(UninstallTest, InstallingTwiceGivesTheExtensionBackToItsLatestOwner) {
    ForeignOwner(".php", "Other1.php");
    InstallOk();
    ForeignOwner(".php", "Other2.php");
    const std::string beforeSecond = testsupport::RecordRegistry();
    InstallOk();
    EXPECT_EQ(Class("KrT.php"), "Other2.php");
    Uninstall();
    EXPECT_EQ(Class(".php"), "Other2.php");
    EXPECT_EQ(testsupport::RecordRegistry().find("KrT"), std::string::npos);
    EXPECT_EQ(Class("KodrixFile"), "<absent>");
}

// The log and the record are read whole and checked first: a file that is missing,
// damaged or names anything outside the install folder removes nothing at all.
TEST_F(UninstallTest, ABadLogOrRecordRemovesNothing) {
    struct Case {
        const char* name;
        const char* file;
        std::function<std::string(const std::string&)> change;
        app::PlanProblem problem;
    };
    const std::string longLine(100000, 'a');
    const Case cases[] = {
        {"missing log", "uninstall.dat", nullptr, app::PlanProblem::LogMissing},
        {"empty log", "uninstall.dat", [](const std::string&) { return std::string(); }, app::PlanProblem::LogDamaged},
        {"truncated log", "uninstall.dat", [](const std::string& s) { return s.substr(0, s.size() - 5); },
         app::PlanProblem::LogDamaged},
        {"outside the folder", "uninstall.dat", [](const std::string& s) { return s + "C:\\0first\r\n"; },
         app::PlanProblem::LogDamaged},
        {"dot dot", "uninstall.dat", [](const std::string& s) { return s + Folder + "..\\0first\r\n"; },
         app::PlanProblem::LogDamaged},
        {"dots and spaces", "uninstall.dat", [](const std::string& s) { return s + Folder + "Data\\. .\\x\r\n"; },
         app::PlanProblem::LogDamaged},
        {"another drive's root", "uninstall.dat", [](const std::string& s) { return s + "D:\\\r\n"; },
         app::PlanProblem::LogDamaged},
        {"a very long line", "uninstall.dat", [&](const std::string& s) { return s + Folder + longLine + "\r\n"; },
         app::PlanProblem::LogDamaged},
        {"a wrong head", "uninstall.dat", [](const std::string& s) { return "Software\\Other\\\r\n" + s.substr(s.find('\n') + 1); },
         app::PlanProblem::LogDamaged},
        {"missing record", "uninstall.rec", nullptr, app::PlanProblem::RecordMissing},
        {"record names a file outside", "uninstall.rec",
         [](const std::string& s) { return s.substr(0, s.size() - 10) + "file\t1\t00000000\tC:\\0first\r\nfinished\r\n"; },
         app::PlanProblem::RecordDamaged},
        {"record names a foreign key", "uninstall.rec",
         [](const std::string& s) { return s.substr(0, s.size() - 10) + "key\tHKCU\tSoftware\\Other\r\nfinished\r\n"; },
         app::PlanProblem::RecordDamaged},
        {"record with a bad sum", "uninstall.rec",
         [](const std::string& s) { return s.substr(0, s.size() - 10) + "file\t1\tnothex!!\t" + Folder + "x\r\nfinished\r\n"; },
         app::PlanProblem::RecordDamaged},
    };
    InstallOk();
    const std::string registry = testsupport::RecordRegistry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Folder + c.file;
        const std::string original = ReadHost(path);
        if (c.change) Touch(path, c.change(original));
        else fs::remove(Host(path));
        const std::string files = testsupport::RecordFiles(Host("C:\\"));
        const app::PlanReading reading = Read();
        EXPECT_EQ(reading.Problem, c.problem);
        EXPECT_TRUE(app::SameIgnoringCase(reading.File, path)) << reading.File;
        EXPECT_EQ(testsupport::RecordFiles(Host("C:\\")), files);
        Touch(path, original);
    }
    EXPECT_EQ(testsupport::RecordRegistry(), registry);
}

TEST_F(UninstallTest, AFolderInPlaceOfAFileIsKept) {
    InstallOk();
    fs::remove(Host(Folder + "Data\\Pal1.pal"));
    fs::create_directories(Host(Folder + "Data\\Pal1.pal\\inside"));
    const app::UninstallReport report = Uninstall();
    EXPECT_EQ(report.Kept, (std::vector<KeptItem>{{KeptReason::NotAFile, Folder + "Data\\Pal1.pal"}}));
    EXPECT_TRUE(fs::is_directory(Host(Folder + "Data\\Pal1.pal\\inside")));
}

}  // namespace
