// kxreg, the command-line registry tool, run as a program on a prefix in a temporary folder.
#include <gtest/gtest.h>

#include "platform/wine/registry/text.h"
#include "support/host_files.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

using testsupport::ProcessResult;
using testsupport::RunProcess;

namespace {

// The built program, found in the folder given by KX_BIN_DIR.
const std::string kKxreg = std::string(KX_BIN_DIR) + "/kxreg";

using testsupport::ReadFileText;

class Kxreg : public ::testing::Test {
protected:
    ProcessResult Run(const std::vector<std::string>& args) {
        // WINEPREFIX points the tool at this test's temporary folder, so each test starts from its
        // own prefix.
        return RunProcess(kKxreg, args, {"WINEPREFIX=" + dir_.Host()});
    }
    // With answer typed at the prompt.
    ProcessResult Answer(const std::string& answer, const std::vector<std::string>& args) {
        // The answer is passed as $0 and the tool with its arguments as "$@", so printf writes the
        // answer and a newline to the tool's standard input without the answer being quoted into
        // the script.
        std::string line = "printf '%s\\n' \"$0\" | \"$@\"";
        std::vector<std::string> shArgs{"-c", line, answer, kKxreg};
        shArgs.insert(shArgs.end(), args.begin(), args.end());
        return RunProcess("/bin/sh", shArgs, {"WINEPREFIX=" + dir_.Host()});
    }
    std::string User() const { return ReadFileText(dir_.Host("user.reg")); }

    testsupport::TempDir dir_;
};

TEST_F(Kxreg, AddThenQuery) {
    EXPECT_EQ(Run({"add", "HKCU\\Software\\Velmor\\Kodrix2.5", "/v", "Konf_Czcionka", "/d", "Fixedsys"}).out,
              "The operation completed successfully.\n");
    EXPECT_EQ(Run({"add", "HKEY_CURRENT_USER\\Software\\Velmor\\Kodrix2.5", "/v", "Konf_TAB", "/t", "REG_DWORD",
                   "/d", "0x10"}).status, 0);
    EXPECT_EQ(Run({"add", "hkcu\\software\\velmor\\kodrix2.5", "/ve", "/d", "Zażółć"}).status, 0);
    EXPECT_EQ(Run({"add", "HKCU\\Software\\Velmor\\Kodrix2.5\\Sub"}).status, 0);

    // Values are listed in the order they were added, each with its type, and subkeys follow as
    // full paths after a blank line.
    auto all = Run({"query", "HKCU\\Software\\Velmor\\Kodrix2.5"});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out,
              "\nHKEY_CURRENT_USER\\Software\\Velmor\\Kodrix2.5\n"
              "    Konf_Czcionka    REG_SZ    Fixedsys\n"
              "    Konf_TAB    REG_DWORD    0x10\n"
              "    (Default)    REG_SZ    Zażółć\n"
              "\n"
              "HKEY_CURRENT_USER\\Software\\Velmor\\Kodrix2.5\\Sub\n");
    // The value name is matched without regard to case, and the output shows the name as it was
    // stored.
    auto one = Run({"query", "HKCU\\Software\\Velmor\\Kodrix2.5", "/v", "konf_tab"});
    EXPECT_EQ(one.out, "\nHKEY_CURRENT_USER\\Software\\Velmor\\Kodrix2.5\n    Konf_TAB    REG_DWORD    0x10\n\n");
    // The stored file escapes the Polish letters with short \x escapes.
    EXPECT_NE(User().find("@=\"Za\\x17c\\xf3\\x142\\x107\""), std::string::npos) << User();
}

TEST_F(Kxreg, TypesOfAdd) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"/t", "REG_DWORD", "/d", "4294967295"}, "\"v\"=dword:ffffffff"},
        {{"/t", "reg_dword", "/d", "12"}, "\"v\"=dword:0000000c"},
        {{"/t", "REG_EXPAND_SZ", "/d", "%SystemRoot%\\x"}, "\"v\"=str(2):\"%SystemRoot%\\\\x\""},
        {{"/t", "REG_MULTI_SZ", "/d", "a\\0b"}, "\"v\"=str(7):\"a\\0b\\0\""},
        {{"/t", "REG_MULTI_SZ", "/s", "#", "/d", "a#b"}, "\"v\"=str(7):\"a\\0b\\0\""},
        {{"/t", "REG_BINARY", "/d", "01aBff"}, "\"v\"=hex:01,ab,ff"},
        {{"/t", "REG_QWORD", "/d", "1"}, "\"v\"=hex(b):01,00,00,00,00,00,00,00"},
        {{"/t", "REG_NONE"}, "\"v\"=hex(0):"},
        {{}, "\"v\"=\"\""},
    };
    for (const auto& c : cases) {
        // /f overwrites without a prompt, since each case writes the same value "v"; HKLM values
        // land in system.reg.
        std::vector<std::string> args{"add", "HKLM\\Software\\T", "/v", "v", "/f"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = Run(args);
        EXPECT_EQ(r.status, 0) << c.line << r.err;
        const std::string system = ReadFileText(dir_.Host("system.reg"));
        // The newline must follow the line, so the check fails if the expected line is only the
        // start of a longer one.
        EXPECT_NE(system.find(c.line + "\n"), std::string::npos) << c.line << "\n" << system;
    }
}

TEST_F(Kxreg, ErrorsAndTheirExitStatus) {
    ASSERT_EQ(Run({"add", "HKCU\\Software\\K", "/v", "x", "/d", "1"}).status, 0);
    const char* notFound = "ERROR: The system was unable to find the specified registry key or value.\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"query", "HKCU\\Software\\Missing"}, notFound},
        {{"query", "HKCU\\Software\\K", "/v", "nope"}, notFound},
        {{"delete", "HKCU\\Software\\K", "/v", "nope", "/f"}, notFound},
        {{"delete", "HKCU\\Software\\Missing", "/f"}, notFound},
        {{"export", "HKCU\\Software\\Missing", dir_.Host("x.reg")}, notFound},
        {{"query", "HKXX\\Software"}, "ERROR: Invalid key name.\nType \"KXREG QUERY /?\" for usage.\n"},
        {{"delete", "HKCU", "/f"}, "ERROR: Invalid key name.\nType \"KXREG DELETE /?\" for usage.\n"},
        {{"add", "HKCU\\Software\\K", "/v", "a", "/ve"}, "ERROR: Invalid syntax.\nType \"KXREG ADD /?\" for usage.\n"},
        {{"add", "HKCU\\Software\\K", "/q"}, "ERROR: Invalid syntax.\nType \"KXREG ADD /?\" for usage.\n"},
        {{"add", "HKCU\\Software\\K", "/v"}, "ERROR: Invalid syntax.\nType \"KXREG ADD /?\" for usage.\n"},
        {{"add", "HKCU\\Software\\K", "/v", "n", "/t", "REG_DWORD", "/d", "x1", "/f"},
         "ERROR: Invalid data 'x1' for type REG_DWORD.\n"},
        {{"add", "HKCU\\Software\\K", "/v", "n", "/t", "REG_DWORD", "/d", "4294967296", "/f"},
         "ERROR: Invalid data '4294967296' for type REG_DWORD.\n"},
        {{"add", "HKCU\\Software\\K", "/v", "n", "/t", "REG_BINARY", "/d", "abc", "/f"},
         "ERROR: Invalid data 'abc' for type REG_BINARY.\n"},
        {{"add", "HKCU\\Software\\K", "/v", "n", "/t", "REG_WHAT", "/f"}, "ERROR: Invalid type 'REG_WHAT'.\n"},
        {{"frobnicate"}, "ERROR: Invalid syntax.\nType \"KXREG /?\" for usage.\n"},
    };
    // None of the failing commands may change user.reg.
    const std::string before = User();
    for (const auto& c : cases) {
        auto r = Run(c.args);
        // Each error ends with status 1, with its message on stderr and nothing on stdout.
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(User(), before);
    // Running with no arguments fails, while "/?" succeeds.
    EXPECT_EQ(Run({}).status, 1);
    EXPECT_EQ(Run({"/?"}).status, 0);
}

TEST_F(Kxreg, PromptsUnlessForced) {
    ASSERT_EQ(Run({"add", "HKCU\\Software\\K", "/v", "x", "/d", "old"}).status, 0);
    // Declining still gives status 0 and a cancel message, and the old value stays.
    auto no = Answer("n", {"add", "HKCU\\Software\\K", "/v", "x", "/d", "new"});
    EXPECT_EQ(no.status, 0);
    EXPECT_EQ(no.out, "Value x exists, overwrite (Yes/No)? \nThe operation was canceled by the user.\n");
    EXPECT_NE(User().find("\"x\"=\"old\""), std::string::npos);
    EXPECT_EQ(Run({"add", "HKCU\\Software\\K", "/v", "x", "/d", "new"}).status, 0);  // no answer: no
    EXPECT_NE(User().find("\"x\"=\"old\""), std::string::npos);
    EXPECT_EQ(Answer("yes", {"add", "HKCU\\Software\\K", "/v", "x", "/d", "new"}).status, 0);
    EXPECT_NE(User().find("\"x\"=\"new\""), std::string::npos);

    // A declined key delete leaves the key in place.
    EXPECT_EQ(Answer("n", {"delete", "HKCU\\Software\\K"}).status, 0);
    EXPECT_NE(User().find("[Software\\\\K]"), std::string::npos);
    auto yes = Answer("y", {"delete", "HKCU\\Software\\K", "/v", "x"});
    EXPECT_EQ(yes.out, "Delete the registry value x (Yes/No)? \nThe operation completed successfully.\n");
    EXPECT_EQ(User().find("\"x\"="), std::string::npos);
    EXPECT_EQ(Run({"delete", "HKCU\\Software\\K", "/f"}).status, 0);
    EXPECT_EQ(User().find("[Software\\\\K]"), std::string::npos);
}

TEST_F(Kxreg, DeleteAllValuesKeepsTheKey) {
    // HKCR keys are stored under Software\Classes in system.reg, as the final check shows.
    ASSERT_EQ(Run({"add", "HKCR\\.php", "/ve", "/d", "phpfile"}).status, 0);
    ASSERT_EQ(Run({"add", "HKCR\\.php", "/v", "Content Type", "/d", "text/php"}).status, 0);
    ASSERT_EQ(Run({"add", "HKCR\\.php\\ShellNew"}).status, 0);
    // /va removes only the values; the key and its ShellNew subkey remain.
    EXPECT_EQ(Run({"delete", "HKCR\\.php", "/va", "/f"}).status, 0);
    auto r = Run({"query", "HKEY_CLASSES_ROOT\\.php"});
    EXPECT_EQ(r.out, "\nHKEY_CLASSES_ROOT\\.php\n\nHKEY_CLASSES_ROOT\\.php\\ShellNew\n");
    EXPECT_NE(ReadFileText(dir_.Host("system.reg")).find("[Software\\\\Classes\\\\.php\\\\ShellNew]"),
              std::string::npos);
}

TEST_F(Kxreg, ExportWritesARegFile) {
    ASSERT_EQ(Run({"add", "HKCU\\Software\\E", "/v", "Tekst", "/d", "C:\\\"Łódź\""}).status, 0);
    ASSERT_EQ(Run({"add", "HKCU\\Software\\E", "/v", "N", "/t", "REG_DWORD", "/d", "7"}).status, 0);
    ASSERT_EQ(Run({"add", "HKCU\\Software\\E\\Sub", "/ve", "/d", "d"}).status, 0);
    const std::string file = dir_.Host("out.reg");
    auto r = Run({"export", "HKCU\\Software\\E", file});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = ReadFileText(file);
    ASSERT_GE(bytes.size(), 2u);
    // The file starts with the UTF-16 little-endian byte order mark.
    EXPECT_EQ(bytes.substr(0, 2), "\xff\xfe");
    std::u16string units;
    // Byte pairs are joined as little-endian units; a trailing odd byte is skipped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    EXPECT_EQ(plat::reg::Utf16ToUtf8(units),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\E]\r\n"
              "\"Tekst\"=\"C:\\\\\\\"Łódź\\\"\"\r\n"
              "\"N\"=dword:00000007\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\E\\Sub]\r\n"
              "@=\"d\"\r\n\r\n");
    // An existing file is kept unless the prompt is answered or /y given.
    EXPECT_EQ(Run({"export", "HKCU\\Software\\E\\Sub", file}).status, 0);
    EXPECT_EQ(ReadFileText(file), bytes);
    EXPECT_EQ(Run({"export", "HKCU\\Software\\E\\Sub", file, "/y"}).status, 0);
    EXPECT_NE(ReadFileText(file), bytes);
}

}  // namespace
