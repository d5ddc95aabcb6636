// The log file that deployment tools keep (--log=, /LOG): its lines for a good install
// and for one that fails and is undone, its encoding and line ends, and a log that cannot
// be written, which must not stop the install. A prefix made from nothing serves.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installer_process.h"
#include "support/host_files.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

class InstallLog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(e2e::InstallerPath())) << "build the kodrix-setup target first";
        e2e::OpenBarePrefix(temp.Host("prefix"));
        fs::create_directories(DriveC() / "praca");
    }
    fs::path DriveC() const { return fs::path(temp.Host("prefix")) / "drive_c"; }
    testsupport::ProcessResult Run(const std::vector<std::string>& args, const std::string& program = e2e::InstallerPath()) {
        return e2e::RunInstaller((DriveC() / "praca").string(), args,
                                 {"WINEPREFIX=" + temp.Host("prefix"), "HOME=" + temp.Host(), "LANG=C.UTF-8"}, "",
                                 program);
    }

    // The log's lines without their time stamps, after checking the file's form: a byte
    // order mark, then lines that each begin with a local time and end with CR LF.
    static std::vector<std::string> Lines(const fs::path& log) {
        const std::string text = testsupport::ReadFileTextOrEmpty(log.string());
        EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF") << log;
        std::vector<std::string> lines;
        const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  )");
        for (std::size_t at = 3; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            if (end == std::string::npos) {
                ADD_FAILURE() << "a last line without CR LF: " << text.substr(at);
                break;
            }
            const std::string line = text.substr(at, end - at);
            EXPECT_EQ(line.find('\n'), std::string::npos) << "a lone LF in " << line;
            std::smatch match;
            if (std::regex_search(line, match, stamp, std::regex_constants::match_continuous))
                lines.push_back(line.substr(match.length()));
            else
                ADD_FAILURE() << "no time stamp: " << line;
            at = end + 2;
        }
        return lines;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }

    testsupport::TempDir temp;
    const plat::Host host_;
};

TEST_F(InstallLog, AGoodInstallNotesEveryAction) {
    const fs::path log = temp.Path() / "logs" / "instalacja łódź.log";
    fs::create_directories(log.parent_path());
    auto run = Run({"--silent", "--log=" + log.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(log);
    const char* const expected[] = {
        "Kodrix v2.5 installer; options: unattended, log ",
        "Windows ",
        "check: no other program holds the machine",
        "install folder: C:\\Kodrixv2.5\\",
        "check: the install folder is not a file",
        "check: no earlier install",
        "check: the editor is not running from the install folder",
        "check: space on C:\\: needed ",
        "check: the payload is whole: ",
        "file: C:\\Kodrixv2.5\\Kodrix.exe",
        "folder: C:\\Kodrixv2.5\\",
        "search: c:\\, ",
        "registry: HKEY_CURRENT_USER\\Software\\Velmor\\Kodrix2.5\\Konf_Path_PHP = \"",
        "registry: HKEY_CURRENT_USER\\Software\\Velmor\\Kodrix2.5\\",
        "association: HKEY_CLASSES_ROOT\\.PHP -> KodrixFile",
        "association: HKEY_CLASSES_ROOT\\.ETH -> KodrixFile",
        "shortcut: ",
        "registry: HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kodrix2.5",
        "installed: ",
        "exit status 0",
    };
    for (const char* start : expected) EXPECT_TRUE(Has(lines, start)) << "no line beginning " << start;
    if (HasFailure()) ADD_FAILURE() << Joined(lines);
    EXPECT_EQ(lines.back(), "exit status 0");
    EXPECT_FALSE(Has(lines, "failed")) << run.err;
}

// A failure after the first change: its two lines, each step of the undo, the result.
// An entry whose full path is longer than Windows allows is refused during the unpacking.
TEST_F(InstallLog, AFailureAndItsUndoAreNoted) {
    const std::string longName = std::string(250, 'd') + ".txt";
    const fs::path zip = temp.Path() / "payload.zip";
    testsupport::ZipBuilder().AddStored("a.txt", "aaa").AddFolder("Data/").AddStored("Data/" + longName, "d").WriteTo(
        zip.string());
    const fs::path installer = temp.Path() / "kodrix-setup";
    auto pack = testsupport::RunProcess(std::string(KX_BIN_DIR) + "/kxpack",
                                        {std::string(KX_BIN_DIR) + "/kodrix-setup-stub", zip.string(), "-o",
                                         installer.string()});
    ASSERT_EQ(pack.status, 0) << pack.err;
    const fs::path log = temp.Path() / "install.log";

    auto run = Run({"--silent", "--dir=C:\\K", "--log=" + log.string()}, installer.string());
    EXPECT_EQ(run.status, 4) << run.err;
    const std::string path = "C:\\K\\Data\\" + longName;
    const std::string detail = path + ": 264 characters, more than the 259 of a Windows path";
    EXPECT_NE(run.err.find("kodrix-setup: " + detail + "\n"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(DriveC() / "K"));

    const std::vector<std::string> lines = Lines(log);
    const std::string expected[] = {
        "failed: Błąd! Nie udało się rozpakować pliku Data\\" + longName,
        "failed: " + detail,
        "undo: removed C:\\K\\a.txt",
        "undo: registry key HKCU\\Software\\Velmor",
        "undo: removed folder C:\\K\\Data\\",
        "undo: removed folder C:\\K\\",
        "undo: every change withdrawn",
        "exit status 4",
    };
    for (const std::string& start : expected) EXPECT_TRUE(Has(lines, start)) << "no line beginning " << start;
    if (HasFailure()) ADD_FAILURE() << Joined(lines) << run.err;
    EXPECT_FALSE(Has(lines, "installed: "));
}

// A log that cannot be written is reported, and the install goes on without it; /LOG
// without a name makes a new file in the user's temporary folder and says where.
TEST_F(InstallLog, WhereTheLogGoes) {
    auto lost = Run({"--silent", "--log=" + temp.Host("no such folder/install.log"), "--dir=C:\\A"});
    EXPECT_EQ(lost.status, 0) << lost.err;
    EXPECT_NE(lost.err.find("kodrix-setup: the log cannot be written, the install goes on without it: "),
              std::string::npos) << lost.err;
    EXPECT_TRUE(fs::exists(DriveC() / "A" / "uninstall.dat"));

    // A prefix made from nothing has no TEMP: the Windows folder's Temp serves.
    fs::create_directories(DriveC() / "windows" / "temp");
    auto temporary = Run({"/S", "/LOG", "/D=C:\\B"});
    EXPECT_EQ(temporary.status, 0) << temporary.err;
    const std::smatch found = [&] {
        std::smatch match;
        std::regex_search(temporary.out, match, std::regex("kodrix-setup: log: (/[^\n]*)\n"));
        return match;
    }();
    ASSERT_FALSE(found.empty()) << temporary.out << temporary.err;
    const fs::path log = found[1].str();
    EXPECT_TRUE(log.filename().string().starts_with("Kodrix-2.5-setup-")) << log;
    EXPECT_EQ(log.parent_path(), DriveC() / "windows" / "temp");
    const std::vector<std::string> lines = Lines(log);
    EXPECT_TRUE(Has(lines, "install folder: C:\\B\\"));
    EXPECT_TRUE(Has(lines, "exit status 0"));
}

// The uninstall program takes the same switch: its question's answer, each step and the
// result, in the same form.
TEST_F(InstallLog, TheUninstallProgramLogsToo) {
    ASSERT_EQ(Run({"--silent"}).status, 0);
    const fs::path log = temp.Path() / "uninstall.log";
    auto run = Run({"--silent", "--log=" + log.string()}, std::string(KX_BIN_DIR) + "/kodrix-uninstall");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(DriveC() / "Kodrixv2.5"));
    const std::vector<std::string> lines = Lines(log);
    for (const char* start : {"Kodrix v2.5 uninstall; options: unattended", "removing: ", "exit status 0"})
        EXPECT_TRUE(Has(lines, start)) << "no line beginning " << start << "\n" << Joined(lines);
}

}  // namespace
