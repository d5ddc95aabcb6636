// The user's environment on the Wine-prefix host, built from the prefix's registry as Wine
// builds it, and the %NAME% expansion of texts with it.
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/registry.h"
#include "platform/textcodec.h"
#include "platform/wine/prefix.h"
#include "support/temp_dir.h"

namespace {

using plat::RegistryRoot;
using plat::ValueType::ExpandableString;
using plat::ValueType::String;

// Machine-wide variables live under this key of LocalMachine; SetUp stores TEMP, windir, OS and
// SystemRoot there.
constexpr const char* SessionEnvironment = "\\System\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Stores text as raw UTF-16LE: each CP-1250 character becomes two bytes, low then high, followed
// by two zero bytes as the terminating NUL unit, so "OS" is written as 'O',0,'S',0,0,0.
void Store(RegistryRoot root, const std::string& key, const std::string& name, std::uint32_t type, const std::string& text) {
    std::string data;
    for (char16_t c : plat::Cp1250ToUtf16(text)) {
        data += static_cast<char>(c & 0xFF);
        data += static_cast<char>(c >> 8);
    }
    plat::TRegistry reg;
    reg.SetRootKey(root);
    // An ASSERT failing here ends only Store, so SetUp goes on storing the remaining values.
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteRaw(name, type, data + std::string(2, '\0'));
}

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefix is created and selected before any Store, so every registry write lands in
        // this test's own temporary prefix.
        std::filesystem::create_directories(dir_.Host("prefix"));
        plat::SetPrefixPath(dir_.Host("prefix"));
        // As Wine leaves a prefix: the session's variables, the user's, the machine's.
        Store(RegistryRoot::CurrentUser, "\\Volatile Environment", "USERPROFILE", String, "C:\\users\\kx");
        Store(RegistryRoot::CurrentUser, "\\Volatile Environment", "APPDATA", String, "C:\\users\\kx\\AppData\\Roaming");
        // USERPROFILE appears both here and in Volatile Environment; the cases expect the Volatile
        // Environment value.
        Store(RegistryRoot::CurrentUser, "\\Environment", "USERPROFILE", String, "C:\\elsewhere");
        Store(RegistryRoot::CurrentUser, "\\Environment", "TEMP", ExpandableString, "%USERPROFILE%\\Temp");
        // LOOP refers to itself and NAMED to a name no key defines; both must make expansion fail
        // instead of returning partial text.
        Store(RegistryRoot::CurrentUser, "\\Environment", "LOOP", ExpandableString, "x%LOOP%");
        Store(RegistryRoot::CurrentUser, "\\Environment", "NAMED", ExpandableString, "%NOPE%");
        Store(RegistryRoot::CurrentUser, "\\Environment", "PLAIN", String, "%USERPROFILE%");
        Store(RegistryRoot::CurrentUser, "\\Environment", "K\xB9t", String, "r\xF3g");  // Kąt: róg
        Store(RegistryRoot::LocalMachine, SessionEnvironment, "TEMP", ExpandableString, "%SystemRoot%\\temp");
        Store(RegistryRoot::LocalMachine, SessionEnvironment, "windir", ExpandableString, "%SystemRoot%");
        Store(RegistryRoot::LocalMachine, SessionEnvironment, "OS", String, "Windows_NT");
        // This SystemRoot differs from the one under CurrentVersion; the cases expect D:\WINNT for
        // %SystemRoot%, %SystemDrive% and %windir%, so this value is never used.
        Store(RegistryRoot::LocalMachine, SessionEnvironment, "SystemRoot", String, "C:\\not the windows folder");
        Store(RegistryRoot::LocalMachine, "\\Software\\Microsoft\\Windows NT\\CurrentVersion", "SystemRoot", String,
              "D:\\WINNT");
    }

    testsupport::TempDir dir_;
    const plat::Host host_;
};

TEST_F(EnvironmentTest, TextsExpandWithTheUsersVariables) {
    struct Case {
        std::string text;
        // nullopt means the expansion fails as a whole, as with an undefined name or a
        // self-reference.
        std::optional<std::string> expanded;
    };
    // A name is matched regardless of case, and text without a complete %NAME% pair stays as it
    // is: "%%", a lone "%" and the trailing "%" of "a%OS%b%" survive while %OS% is replaced.
    const Case cases[] = {
        {"%USERPROFILE%\\Desktop", "C:\\users\\kx\\Desktop"},  // the session's over the user's
        {"%userprofile%\\Desktop", "C:\\users\\kx\\Desktop"},
        {"%APPDATA%\\Microsoft\\Windows\\SendTo", "C:\\users\\kx\\AppData\\Roaming\\Microsoft\\Windows\\SendTo"},
        {"%TEMP%", "C:\\users\\kx\\Temp"},  // the user's over the machine's, itself expanded
        {"%PLAIN%", "%USERPROFILE%"},       // plain text is not expanded
        {"%windir%\\system32", "D:\\WINNT\\system32"},
        {"%SystemRoot%|%SystemDrive%", "D:\\WINNT|D:"},  // from the Windows folder only
        {"%OS%", "Windows_NT"},
        {"%K\xA5T%", "r\xF3g"},
        {"%HOMEDRIVE%%HOMEPATH%", std::nullopt},
        {"%NOPE%\\Desktop", std::nullopt},
        {"%NAMED%", std::nullopt},
        {"%LOOP%", std::nullopt},
        {"100%% sure", "100%% sure"},
        {"50% off", "50% off"},
        {"a%OS%b%", "aWindows_NTb%"},
        {"", ""},
        {"C:\\Pulpit", "C:\\Pulpit"},
    };
    // The text is printed with each failure, since the cases run in one loop inside one test.
    for (const Case& c : cases) EXPECT_EQ(plat::ExpandEnvironmentText(c.text), c.expanded) << c.text;
}

}  // namespace
