// kodrix-setup --silent into a real Wine prefix, checked with Wine's own tools and lnkinfo.
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/config_expected.h"
#include "installer_process.h"
#include "support/lnkinfo.h"
#include "support/payload_check.h"
#include "support/wine_prefix.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFileText;

// getline splits on LF and the trailing CR is dropped, so CR LF output from Wine's tools compares
// like plain lines; a last line without a newline is still kept, and no empty element follows it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The payload archive's entry names in directory order, as Python's zipfile reads them.
std::vector<std::string> PayloadNames() {
    auto r = testsupport::RunProcess("/usr/bin/python3",
                                     {"-c", "import sys, zipfile\nfor n in zipfile.ZipFile(sys.argv[1]).namelist(): print(n)",
                                      std::string(KX_BIN_DIR) + "/../resources/payload.zip"});
    // A failing Python run is recorded as a test failure, but whatever lines it printed are still
    // returned.
    EXPECT_EQ(r.status, 0) << r.err;
    return Lines(r.out);
}

// "name -> (type, data)" from `reg query KEY` output lines "    name    TYPE    data".
std::vector<std::pair<std::string, std::pair<std::string, std::string>>> ParseQuery(const std::string& out) {
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> values;
    for (const std::string& line : Lines(out)) {
        if (line.rfind("    ", 0) != 0) continue;
        const std::string sep = "    ";
        std::size_t a = line.find(sep, 4);
        if (a == std::string::npos) continue;
        std::size_t b = line.find(sep, a + 4);
        std::string name = line.substr(4, a - 4);
        std::string type = line.substr(a + 4, b == std::string::npos ? std::string::npos : b - a - 4);
        std::string data = b == std::string::npos ? "" : line.substr(b + 4);
        values.push_back({name, {type, data}});
    }
    return values;
}

// Tests skip when wine64 is missing; each test builds its own WinePrefix.
class SilentInstall : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::WinePrefix::Available()) GTEST_SKIP() << "wine64 is not installed";
        ASSERT_TRUE(fs::exists(e2e::InstallerPath())) << "build the kodrix-setup target first";
        wine = std::make_unique<testsupport::WinePrefix>();
        // Z: is the host's root: the tool search would walk the whole machine.
        fs::remove(fs::path(wine->Path()) / "dosdevices" / "z:");
    }
    fs::path DriveC() const { return fs::path(wine->Path()) / "drive_c"; }

    std::unique_ptr<testsupport::WinePrefix> wine;
};

TEST_F(SilentInstall, InstallsThePayloadConfigurationAssociationsAndShortcuts) {
    fs::create_directories(DriveC() / "Narzedzia");
    // A two-byte stub named php.exe is enough for the tool search to find it, and the expected
    // configuration value is its folder, "c:\Narzedzia\".
    testsupport::WriteFileBytes((DriveC() / "Narzedzia" / "php.exe").string(), testsupport::ToBytes("MZ"));
    fs::create_directories(DriveC() / "praca");

    // No --dir is given, so the target is the default C:\Kodrixv2.5 that the checks below use.
    auto run = e2e::RunInstaller((DriveC() / "praca").string(), {"--silent"}, wine->Environment());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const char* line : {"Kopiowanie plików...", "Dekompresuje pliki...Prosze czekać!",
                             "Wyszukiwanie składników...", "Konfigurowanie...", "Tworzenie skrótów..."})
        EXPECT_NE(run.out.find(std::string(line) + "\n"), std::string::npos) << line;
    EXPECT_NE(run.out.find("  C:\\Kodrixv2.5\\Kodrix.exe\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(DriveC() / "praca" / "kodrix.tmp"));
    fs::create_directory_symlink("/", fs::path(wine->Path()) / "dosdevices" / "z:");  // for reg export

    // Every file of the payload, byte for byte, and nothing else but the log and the record.
    const fs::path installed = DriveC() / "Kodrixv2.5";
    EXPECT_EQ(testsupport::ExpectPayloadInstalled(installed), 142);
    // The 142 payload files plus the log and the record make 144 entries.
    EXPECT_EQ(testsupport::ListTree(installed).size(), 144u);

    // The log: Windows-1250, CR LF, seven head lines, then the entries last first.
    std::string log = "Software\\Velmor\\Kodrix2.5\\\r\n";
    for (const char* shortcut : {"sendto", "pulpit", "ulubione", "menu start", "menu start\\programy",
                                 "menu start\\programy\\autostart"})
        log += std::string("C:\\WINDOWS\\") + shortcut + "\\kodrix.lnk\r\n";
    std::vector<std::string> names = PayloadNames();
    ASSERT_EQ(names.size(), 142u);
    // Reversing gives the log's last-first order, and each '/' becomes '\', so folder entries end
    // in a backslash.
    std::reverse(names.begin(), names.end());
    for (std::string name : names) {
        std::replace(name.begin(), name.end(), '/', '\\');
        log += "C:\\Kodrixv2.5\\" + name + "\r\n";
    }
    EXPECT_EQ(ReadFileText(installed / "uninstall.dat"), log);

    // The configuration, through Wine's reg.
    auto config = wine->Reg({"query", "HKCU\\Software\\Velmor\\Kodrix2.5"});
    ASSERT_EQ(config.status, 0) << config.err;
    // Wine lists values by name; the writing order is checked in process.
    std::map<std::string, std::pair<std::string, std::string>> values;
    // Keying by name makes Wine's listing order irrelevant; the size check then catches any value
    // missing or extra.
    for (auto& [name, typed] : ParseQuery(config.out)) values[name] = typed;
    ASSERT_EQ(values.size(), std::size(apptest::ConfigValuesInOrder)) << config.out;
    for (const auto& want : apptest::ConfigValuesInOrder) {
        SCOPED_TRACE(want.name);
        ASSERT_EQ(values.count(want.name), 1u);
        const auto& typed = values[want.name];
        const std::string kind = want.kind;
        // Values that are not text are DWORDs, which Wine prints as 0x with lower-case hex: a
        // wanted value of "255" must read "0xff".
        if (kind != "text") {
            EXPECT_EQ(typed.first, "REG_DWORD");
            std::ostringstream hex;
            hex << "0x" << std::hex << std::stol(want.value);
            EXPECT_EQ(typed.second, hex.str());
            continue;
        }
        EXPECT_EQ(typed.first, "REG_SZ");
        const std::string expected = want.value;
        // "@PHP.EXE" stands for the folder where the stub php.exe was found, in Wine's lower-case
        // c: form with a trailing backslash.
        if (expected == "@PHP.EXE") {
            EXPECT_EQ(typed.second, "c:\\Narzedzia\\");
        } else if (!expected.empty() && expected[0] == '@') {
            // Wine's own programs may be found: then a lower-case c: path ending in the name.
            if (!typed.second.empty()) {
                EXPECT_EQ(typed.second.rfind("c:\\", 0), 0u) << typed.second;
                const std::string tool = expected.substr(1);
                if (std::string(want.name).rfind("Konf_Path_", 0) != 0) {
                    EXPECT_TRUE(typed.second.size() > tool.size() &&
                                typed.second.compare(typed.second.size() - tool.size(), tool.size(), tool) == 0)
                        << typed.second;
                }
            }
        } else {
            EXPECT_EQ(typed.second, expected);
        }
    }

    // Associations: an extension key by query, the file type by export (Wine's query prints
    // in the console's code page, the export in Unicode).
    auto php = wine->Reg({"query", "HKCR\\.php", "/ve"});
    ASSERT_EQ(php.status, 0) << php.err;
    auto parsed = ParseQuery(php.out);
    ASSERT_EQ(parsed.size(), 1u) << php.out;
    EXPECT_EQ(parsed[0].second, (std::pair<std::string, std::string>{"REG_SZ", "KodrixFile"}));
    std::string exported = wine->Export("HKCR\\KodrixFile");
    // The export uses CR LF; dropping the CRs lets the expected blocks join with plain '\n'.
    std::erase(exported, '\r');
    // In an export, quotes and backslashes inside data are escaped, so the command stored is
    // "C:\Kodrixv2.5\Kodrix.exe" "%1".
    const std::string command = R"(@="\"C:\\Kodrixv2.5\\Kodrix.exe\" \"%1\"")";
    for (const std::string& expected : {
             std::string(R"([HKEY_CLASSES_ROOT\KodrixFile\DefaultIcon])") + "\n" + R"(@="C:\\Kodrixv2.5\\Kodrix.exe,0")",
             std::string(R"([HKEY_CLASSES_ROOT\KodrixFile\shell\open\command])") + "\n" + command,
             std::string(R"([HKEY_CLASSES_ROOT\KodrixFile\shell\Edytuj])") + "\n" + R"(@="Otwórz w Kodrix...")",
             std::string(R"([HKEY_CLASSES_ROOT\KodrixFile\shell\Edytuj\command])") + "\n" + command})
        EXPECT_NE(exported.find(expected), std::string::npos) << expected << "\n---\n" << exported;

    // Three shortcuts to the installed editor, starting in its folder.
    std::vector<fs::path> links;
    // Each listed entry is joined back onto the users folder to make the full path of every
    // Kodrix.lnk.
    for (const fs::path entry : testsupport::ListTree(DriveC() / "users"))
        if (entry.filename() == "Kodrix.lnk") links.push_back(DriveC() / "users" / entry);
    std::vector<std::string> folders;
    for (const auto& l : links) folders.push_back(l.parent_path().filename().string());
    // Sorting makes the folder order of the listing irrelevant.
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"Desktop", "SendTo", "Start Menu"}));
    for (const auto& l : links) {
        // lnkinfo must read each shortcut; its local path and working folder have to point at the
        // installed editor.
        auto info = testsupport::RunLnkinfo(l.string());
        ASSERT_EQ(info.exitCode, 0) << info.output;
        EXPECT_EQ(info.Get("Local path"), "C:\\Kodrixv2.5\\Kodrix.exe") << l;
        EXPECT_EQ(info.Get("Working directory"), "C:\\Kodrixv2.5\\") << l;
    }
}

}  // namespace
