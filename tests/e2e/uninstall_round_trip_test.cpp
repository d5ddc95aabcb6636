// kodrix-setup --silent and then kodrix-uninstall --silent on a real Wine prefix: the
// registry as Wine's own reg exports it, and drive C:'s files with their sizes, are the
// same after the uninstall as before the install.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installer_process.h"
#include "support/host_files.h"
#include "support/machine_record.h"
#include "support/wine_prefix.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

std::string UninstallerPath() { return std::string(KX_BIN_DIR) + "/kodrix-uninstall"; }

class UninstallRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::WinePrefix::Available()) GTEST_SKIP() << "wine64 is not installed";
        ASSERT_TRUE(fs::exists(e2e::InstallerPath()) && fs::exists(UninstallerPath()));
        wine = std::make_unique<testsupport::WinePrefix>();
    }
    fs::path DriveC() const { return fs::path(wine->Path()) / "drive_c"; }
    fs::path DriveZ() const { return fs::path(wine->Path()) / "dosdevices" / "z:"; }

    // What Wine exports of HKCU and HKCR, and the files of drive C: with their sizes.
    std::string Record() {
        std::string exported = Export("HKEY_CURRENT_USER") + Export("HKEY_CLASSES_ROOT");
        wine->Stop();
        return exported + testsupport::RecordFiles(DriveC());
    }
    // Wine's reg has been seen to write nothing now and then on a busy machine: a root
    // key is never empty, so such an export is taken again.
    std::string Export(const std::string& key) {
        for (int attempt = 0; attempt < 3; ++attempt)
            if (std::string exported = wine->Export(key); !exported.empty()) return exported;
        ADD_FAILURE() << "reg export " << key << " wrote nothing";
        return "";
    }
    // The programs run without Z: (the host's root, which the tool search would walk) and
    // without a wineserver (it would hold the registry).
    testsupport::ProcessResult Run(const std::string& program, const std::vector<std::string>& args) {
        wine->Stop();
        std::error_code ec;
        fs::remove(DriveZ(), ec);
        auto run = e2e::RunInstaller(DriveC().string(), args, wine->Environment(), "", program);
        fs::create_directory_symlink("/", DriveZ());
        return run;
    }
    void ForeignOwner(const std::string& extension, const std::string& owner) {
        for (const std::vector<std::string>& add :
             {std::vector<std::string>{"add", "HKCR\\" + extension, "/ve", "/d", owner, "/f"},
              {"add", "HKCR\\" + extension, "/v", "Content Type", "/d", "text/x-" + owner, "/f"},
              {"add", "HKCR\\" + extension + "\\OpenWithProgids", "/v", owner, "/t", "REG_NONE", "/f"},
              {"add", "HKCR\\" + extension + "\\ShellNew", "/v", "NullFile", "/d", "", "/f"}}) {
            // As with the exports, Wine's reg has been seen to fail now and then on a busy
            // machine; a change it did not make is made again.
            int status = wine->Reg(add).status;
            for (int attempt = 1; attempt < 3 && status != 0; ++attempt) status = wine->Reg(add).status;
            ASSERT_EQ(status, 0);
        }
    }

    std::unique_ptr<testsupport::WinePrefix> wine;
};

TEST_F(UninstallRoundTrip, TheMachineIsAsItWasBeforeTheInstall) {
    struct Case {
        const char* name;
        std::vector<std::string> dir;  // the installer's and the uninstaller's folder switch
        bool foreignOwners;
    };
    const Case cases[] = {
        {"clean machine", {}, false},
        {"other programs own .php and .js", {}, true},
        {"Program Files", {"--dir=C:\\Program Files\\Kodrix"}, false},
        {"Polish letters", {"--dir=C:\\Zakładka Łódź"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wine = std::make_unique<testsupport::WinePrefix>();
        if (c.foreignOwners) {
            ForeignOwner(".php", "Other.php");
            ForeignOwner(".js", "OtherJS");
        }
        const std::string before = Record();
        std::vector<std::string> args = {"--silent"};
        args.insert(args.end(), c.dir.begin(), c.dir.end());
        const auto install = Run(e2e::InstallerPath(), args);
        ASSERT_EQ(install.status, 0) << install.err;
        const std::string installed = Record();
        EXPECT_NE(installed.find("Kodrix2.5"), std::string::npos);
        const auto uninstall = Run(UninstallerPath(), args);
        EXPECT_EQ(uninstall.status, 0) << uninstall.out << uninstall.err;
        EXPECT_EQ(Record(), before);
    }
}

// Refusals change nothing and say why; the exit status tells a deployment tool which.
TEST_F(UninstallRoundTrip, RefusesWithAClearMessageAndTheStatusOfARefusal) {
    const auto install = Run(e2e::InstallerPath(), {"--silent"});
    ASSERT_EQ(install.status, 0) << install.err;
    const fs::path log = DriveC() / "Kodrixv2.5" / "uninstall.dat";
    const std::string original = testsupport::ReadFileText(log.string());
    testsupport::WriteFileBytes(log.string(), testsupport::ToBytes(original + "C:\\users\\\r\n"));
    const std::string before = Record();
    auto damaged = Run(UninstallerPath(), {"--silent"});
    EXPECT_EQ(damaged.status, 3);
    EXPECT_NE(damaged.err.find("jest uszkodzony"), std::string::npos) << damaged.err;
    EXPECT_EQ(Record(), before);

    fs::remove(log);
    auto missing = Run(UninstallerPath(), {"--silent"});
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find("Nie znaleziono dziennika deinstalacji C:\\Kodrixv2.5\\uninstall.dat"), std::string::npos)
        << missing.err;

    auto badSwitch = Run(UninstallerPath(), {"--silent", "--frobnicate"});
    EXPECT_EQ(badSwitch.status, 1);
}

}  // namespace
