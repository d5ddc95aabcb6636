// The install against links planted with the Linux host's own calls (the Windows build's
// file system library makes no symbolic links, and this machine's Wine makes none).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "install_fixture.h"
#include "support/machine_record.h"
#include "platform/registry.h"
#include "support/host_files.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using apptest::InstallTest;
using testsupport::ZipBuilder;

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

// A link in a file's place is renamed out of the way like any file there, and removed
// (not its target) once the install stands; below a folder link nothing is written, and
// the failed install is undone with the link in place.
TEST_F(PlantedLinkTest, NothingIsWrittenThroughALinkBelowTheTarget) {
    const std::string failedData =
        "B\xB3\xB9" "d! Nie uda\xB3" "o si\xEA rozpakowa\xE6 pliku Data\\ (b\xB3\xEA" "dnych plik\xF3w: 2)!";
    struct Case {
        const char* what;
        const char* linkAt;
        const char* linkTo;
        std::string message;  // of the error box; empty: installed
    };
    const Case cases[] = {
        {"a folder link", "C:\\K\\Data", "C:\\outside\\folder", failedData},
        {"a folder link named in another case", "C:\\K\\dATA", "C:\\outside\\folder", failedData},
        {"a dangling folder link", "C:\\K\\Data", "C:\\outside\\new", failedData},
        {"a file link", "C:\\K\\Kodrix.exe", "C:\\outside\\victim", ""},
        {"the log a link", "C:\\K\\uninstall.dat", "C:\\outside\\victim", ""},
        {"the log a dangling link", "C:\\K\\uninstall.dat", "C:\\outside\\new.dat", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Host("C:\\K"));
        fs::create_directories(Host("C:\\K"));
        Link(c.linkAt, c.linkTo);
        NewWindow();
        EXPECT_EQ(Install("C:\\K"), c.message);
        EXPECT_EQ(IsLink(c.linkAt), !c.message.empty());
        if (c.message.empty()) {
            EXPECT_EQ(ReadHost("C:\\K\\Kodrix.exe"), "MZ editor");
            EXPECT_EQ(ReadHost("C:\\K\\uninstall.dat"),
                      Head() + "C:\\K\\Kodrix.exe\r\nC:\\K\\Data\\Pal1.pal\r\nC:\\K\\Data\\\r\n");
            EXPECT_EQ(testsupport::RecordFiles(Host("C:\\K")).find(".kxold"), std::string::npos);
        } else {
            EXPECT_FALSE(Exists("C:\\K\\uninstall.dat"));
            ExpectStoppedOnTheInstallPage();
        }
        EXPECT_FALSE(Exists("C:\\kodrix.tmp"));
        ExpectOutsideUnchanged();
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
    ASSERT_EQ(Install("C:\\K"), "");
    EXPECT_FALSE(IsLink(desktop + "\\Kodrix.lnk"));
    EXPECT_EQ(ReadHost(desktop + "\\Kodrix.lnk").substr(0, 4), std::string("L\0\0\0", 4));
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


}  // namespace
