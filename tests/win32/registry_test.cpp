// The registry classes over the Windows registry: Polish key and value names, the three
// roots, the recursive move to a backup name, and what Wine's own reg.exe reads of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/registry.h"

namespace {
// Our roots by their numbers, before <windows.h> makes macros of their names.
constexpr plat::RegistryRoot kClassesRoot = plat::RegistryRoot::ClassesRoot;
constexpr plat::RegistryRoot kLocalMachine = plat::RegistryRoot::LocalMachine;
}  // namespace

#include "platform/win32/text.h"
#include <windows.h>
#include "support/temp_dir.h"

namespace {

const std::string kBase = "\\Software\\KodrixTest";
// Windows-1250 bytes; the wide literals below check which UTF-16 code points they became in the
// registry.
const std::string kPolishKey = "Za\xBF\xF3\xB3\xE6";          // Zażółć
const std::string kPolishName = "G\xEA\x9Cl\xB9";             // Gęślą
const std::string kPolishData = "ja\x9F\xF1 \x80 \x84x\x94";  // jaźń € „x”

// Each test may leave kBase under HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE, and gtest runs TearDown
// after a failed test too, so no test sees another's keys.
class RegistryTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (plat::RegistryRoot root : {plat::RegistryRoot::CurrentUser, plat::RegistryRoot::LocalMachine}) {
            // A fresh TRegistry per root, so the root set in one pass does not carry into the
            // next; DeleteKey's result is ignored because a root may hold nothing.
            plat::TRegistry reg;
            reg.SetRootKey(root);
            reg.DeleteKey(kBase);
        }
    }
    // A value read with the wide function itself, to see what reached the registry.
    static std::wstring WideValue(::HKEY root, const std::wstring& key, const std::wstring& name) {
        // RegGetValueW takes the size in bytes (1024 here), not characters; a value of another
        // type, or one longer than the buffer, reads as "<absent>".
        wchar_t buffer[512] = L"";
        DWORD size = sizeof buffer;
        if (::RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
            return L"<absent>";
        return buffer;
    }
};

TEST_F(RegistryTest, PolishNamesAndDataReachTheRegistryAsUnicode) {
    plat::TRegistry reg;
    // With no SetRootKey, the key lands under HKEY_CURRENT_USER, as the wide read below checks;
    // true lets OpenKey make the key together with its missing parents.
    ASSERT_TRUE(reg.OpenKey(kBase + "\\" + kPolishKey, true));
    reg.WriteString(kPolishName, kPolishData);
    reg.WriteInteger("Number", -2);
    // The explicit length of 8 keeps the embedded NULs: the UTF-16LE bytes of "%S%" and a two-byte
    // terminator, which the literal-only constructor would cut at the first NUL.
    reg.WriteRaw("Path", 2, std::string("%\0S\0%\0\0\0", 8));  // REG_EXPAND_SZ "%S%"
    EXPECT_EQ(WideValue(HKEY_CURRENT_USER, L"Software\\KodrixTest\\Za\u017C\u00F3\u0142\u0107", L"G\u0119\u015Bl\u0105"),
              L"ja\u017A\u0144 \u20AC \u201Ex\u201D");

    plat::TRegistry back;
    ASSERT_TRUE(back.OpenKeyReadOnly(kBase + "\\" + kPolishKey));
    EXPECT_EQ(back.ReadString(kPolishName), kPolishData);
    EXPECT_EQ(back.ReadInteger("Number"), -2);
    EXPECT_EQ(back.GetDataType("Path"), plat::rdExpandString);
    EXPECT_EQ(back.GetDataType("none"), plat::rdUnknown);
    // A missing string reads as empty, but a missing integer and a string read of an integer value
    // both throw.
    EXPECT_EQ(back.ReadString("none"), "");
    EXPECT_THROW(back.ReadInteger("none"), plat::ERegistryException);
    EXPECT_THROW(back.ReadString("Number"), plat::ERegistryException);
    auto names = back.GetValueNames();
    // Sorted because the order in which values are listed is not fixed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{kPolishName, "Number", "Path"}));
    EXPECT_TRUE(back.DeleteValue("Number"));
    EXPECT_FALSE(back.ValueExists("Number"));
}

TEST_F(RegistryTest, ClassesRootIsTheMachinesSoftwareClasses) {
    plat::TRegistry reg;
    reg.SetRootKey(kClassesRoot);
    ASSERT_TRUE(reg.OpenKey("\\.kodrixtest", true));
    reg.WriteString("", "KodrixTest.File");
    // Writing under the classes root lands in HKEY_LOCAL_MACHINE's Software\Classes.
    EXPECT_EQ(WideValue(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.kodrixtest", L""), L"KodrixTest.File");
    reg.CloseKey();
    EXPECT_TRUE(reg.DeleteKey("\\.kodrixtest"));
    EXPECT_FALSE(reg.KeyExists("\\.kodrixtest"));
}

TEST_F(RegistryTest, MoveKeyCopiesTheWholeTreeAndDeletesTheOld) {
    plat::TRegistry reg;
    reg.SetRootKey(kLocalMachine);
    // Values at two levels and a key two deep, so the move must copy values and subkeys
    // recursively.
    ASSERT_TRUE(reg.OpenKey(kBase + "\\Old\\" + kPolishKey + "\\Deep", true));
    reg.WriteString("leaf", "1");
    // The key already exists; false reopens it without creating anything and makes it the current
    // key.
    ASSERT_TRUE(reg.OpenKey(kBase + "\\Old", false));
    reg.WriteInteger("top", 7);
    reg.CloseKey();

    reg.MoveKey(kBase + "\\Old", kBase + "\\Old.bak", true);
    EXPECT_FALSE(reg.KeyExists(kBase + "\\Old"));
    ASSERT_TRUE(reg.OpenKeyReadOnly(kBase + "\\Old.bak"));
    EXPECT_EQ(reg.ReadInteger("top"), 7);
    // Only direct subkeys are listed, so "Deep" does not appear.
    EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{kPolishKey});
    ASSERT_TRUE(reg.OpenKeyReadOnly(kBase + "\\Old.bak\\" + kPolishKey + "\\Deep"));
    EXPECT_EQ(reg.ReadString("leaf"), "1");
    reg.CloseKey();

    // A missing source neither throws nor creates the destination.
    reg.MoveKey(kBase + "\\Missing", kBase + "\\Other", true);  // nothing to move
    EXPECT_FALSE(reg.KeyExists(kBase + "\\Other"));
    // A destination inside the source is refused with an exception.
    EXPECT_THROW(reg.MoveKey(kBase + "\\Old.bak", kBase + "\\Old.bak\\Inner", false), plat::ERegistryException);
}

TEST_F(RegistryTest, IniSectionsReadDefaultsForWhatIsMissing) {
    // An empty section name is accepted both for writing and for reading.
    plat::TRegIniFile ini("Software\\KodrixTest\\Ini");
    ini.WriteString(kPolishKey, "a", kPolishData);
    ini.WriteInteger("", "n", 12);
    EXPECT_EQ(ini.ReadString(kPolishKey, "a", "def"), kPolishData);
    EXPECT_EQ(ini.ReadString(kPolishKey, "b", "def"), "def");
    EXPECT_EQ(ini.ReadString("Missing", "a", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("", "n", 0), 12);
    EXPECT_EQ(ini.ReadInteger("", "m", 5), 5);
}

// What Wine's reg.exe exports of our values (UTF-16 with a byte-order mark).
TEST_F(RegistryTest, WinesRegExportReadsWhatWeWrote) {
    plat::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kBase + "\\" + kPolishKey, true));
    reg.WriteString(kPolishName, kPolishData);
    reg.WriteInteger("Number", 258);
    reg.CloseKey();

    testsupport::TempDir dir;
    const std::wstring file = dir.Path().wstring() + L"\\export.reg";
    // /y overwrites the file without asking, and both streams go to NUL; _wsystem returns the
    // command's exit status, 0 when the export worked.
    const std::wstring command = L"reg.exe export HKCU\\Software\\KodrixTest \"" + file + L"\" /y >NUL 2>&1";
    ASSERT_EQ(_wsystem(command.c_str()), 0);
    std::ifstream in(dir.Path() / "export.reg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the byte-order mark of little-endian UTF-16.
    ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::wstring text;
    // Joins each byte pair low byte first, so 0x5B 0x00 gives L'['; the bound i + 1 < size drops
    // an odd trailing byte.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    // On failure the whole export is printed as UTF-8.
    EXPECT_NE(text.find(L"[HKEY_CURRENT_USER\\Software\\KodrixTest\\Za\u017C\u00F3\u0142\u0107]"), std::wstring::npos) << plat::win32::Utf8FromWide(text);
    EXPECT_NE(text.find(L"\"G\u0119\u015Bl\u0105\"=\"ja\u017A\u0144 \u20AC \u201Ex\u201D\""), std::wstring::npos);
    // 258 is 0x102, written as eight hex digits.
    EXPECT_NE(text.find(L"\"Number\"=dword:00000102"), std::wstring::npos);
}

}  // namespace
