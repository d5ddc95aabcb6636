// The registry against real Wine: files of a prefix made by wineboot, values written by our
// classes and read by `wine64 reg`, and the other way round.
#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/registry.h"
#include "platform/wine/prefix.h"
#include "platform/wine/registry/hive.h"
#include "platform/wine/registry/store.h"
#include "support/host_files.h"
#include "support/wine_prefix.h"

using namespace plat;
using testsupport::WinePrefix;

namespace {

using testsupport::ReadFileText;

// Runs the registry classes against a prefix made by real Wine. SetUp skips each test when wine64
// is missing, and otherwise creates a fresh WinePrefix and points the registry at it. The tests
// check that wineboot's files round-trip unchanged and that one write leaves the rest of
// system.reg alone. Values written through TRegistry must read back through Wine's reg tool and
// export, and the reverse must hold after the prefix is stopped. Writes throw ERegistryBusy while
// Wine runs, and one test sends a key through a kxreg export and a Wine import.
const std::string kPolishCp1250 = "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1";
// The same text in UTF-8, the form in which Wine's reg tool takes and prints it.
const std::string kPolishUtf8 = "Zażółć gęślą jaźń";

class WineInterop : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so prefix_ stays null and the test body does not run.
        if (!WinePrefix::Available()) GTEST_SKIP() << "wine64 is not installed";
        prefix_ = std::make_unique<WinePrefix>();
        SetPrefixPath(prefix_->Path());
    }
    std::unique_ptr<WinePrefix> prefix_;
    const plat::Host host_;
};

using WineInteropFormat = WineInterop;
using WineInteropWrite = WineInterop;
using WineInteropRead = WineInterop;
using WineInteropBusy = WineInterop;

TEST_F(WineInteropFormat, FilesOfWinebootLoadAndSaveByteIdentical) {
    for (const char* name : {"system.reg", "user.reg", "userdef.reg"}) {
        const std::string text = ReadFileText(prefix_->Path() + "/" + name);
        // A stub file is ruled out here, so the round trip cannot pass on near-empty text.
        ASSERT_GT(text.size(), 1000u) << name;
        auto hive = reg::Hive::Parse(text);
        // The texts are compared with ==, so a failure reports only the file name and not both
        // large files.
        EXPECT_TRUE(hive->Serialize() == text) << name;
    }
}

TEST_F(WineInteropFormat, OneChangeLeavesTheRestOfTheFileAlone) {
    const std::string before = ReadFileText(prefix_->Path() + "/system.reg");
    {
        TRegistry reg;
        reg.SetRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows NT\\CurrentVersion", false));
        reg.WriteString("RegisteredOwner", "Kodrix");
    }
    const std::string after = ReadFileText(prefix_->Path() + "/system.reg");
    const std::string header = "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] ";
    const auto at = before.find(header);
    ASSERT_NE(at, std::string::npos);
    // The changed section ends at the first blank line after its header.
    const auto end = before.find("\n\n", at);
    // Everything before and after the changed section is as it was.
    EXPECT_EQ(after.compare(0, at, before, 0, at), 0);
    // tail runs from that blank line to the end of the old file, and the new file must end with
    // the same bytes.
    const std::string tail = before.substr(end);
    ASSERT_GE(after.size(), tail.size());
    EXPECT_EQ(after.substr(after.size() - tail.size()), tail);
    EXPECT_NE(after.find("\"RegisteredOwner\"=\"Kodrix\""), std::string::npos);
}

TEST_F(WineInteropWrite, WineReadsWhatOurClassesWrote) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Velmor\\Kodrix2.5\\", true));
        reg.WriteString("Konf_Slownik", kPolishCp1250);
        reg.WriteString("Konf_Path_PHP", "c:\\php\\");
        reg.WriteInteger("Konf_TAB", 8);
        reg.WriteInteger("Ujemna", -2);
        reg.WriteString("", "domy\x9clna");  // domyślna

        reg.SetRootKey(RegistryRoot::ClassesRoot);
        ASSERT_TRUE(reg.OpenKey(".kxtest", true));
        reg.WriteString("", "phpfile");
        reg.WriteString("Content Type", "text/plain");
        // This path is opened from the .kxtest key that is already open.
        ASSERT_TRUE(reg.OpenKey("ShellNew\\Deep", true));
        reg.WriteInteger("Level", 3);
        reg.CloseKey();
        // The move deletes the source, so HKCR\.kxtest must be missing below.
        reg.MoveKey(".kxtest", "KrT.kxtest", true);
    }
    auto tab = prefix_->Reg({"query", "HKCU\\Software\\Velmor\\Kodrix2.5", "/v", "Konf_TAB"});
    EXPECT_EQ(tab.status, 0) << tab.err;
    // reg query prints a dword in hex.
    EXPECT_NE(tab.out.find("REG_DWORD    0x8"), std::string::npos) << tab.out;

    const std::string config = prefix_->Export("HKEY_CURRENT_USER\\Software\\Velmor\\Kodrix2.5");
    EXPECT_NE(config.find("\"Konf_Slownik\"=\"" + kPolishUtf8 + "\""), std::string::npos) << config;
    EXPECT_NE(config.find("\"Konf_Path_PHP\"=\"c:\\\\php\\\\\""), std::string::npos) << config;
    // -2 stored as an unsigned 32-bit dword is fffffffe.
    EXPECT_NE(config.find("\"Ujemna\"=dword:fffffffe"), std::string::npos) << config;
    EXPECT_NE(config.find("@=\"domyślna\""), std::string::npos) << config;

    const std::string moved = prefix_->Export("HKEY_CLASSES_ROOT\\KrT.kxtest");
    // Wine's export uses CRLF line ends.
    EXPECT_NE(moved.find("[HKEY_CLASSES_ROOT\\KrT.kxtest]\r\n@=\"phpfile\"\r\n\"Content Type\"=\"text/plain\""),
              std::string::npos)
        << moved;
    EXPECT_NE(moved.find("[HKEY_CLASSES_ROOT\\KrT.kxtest\\ShellNew\\Deep]\r\n\"Level\"=dword:00000003"),
              std::string::npos)
        << moved;
    EXPECT_NE(prefix_->Reg({"query", "HKCR\\.kxtest"}).status, 0);
}

TEST_F(WineInteropRead, OurClassesReadWhatWineWrote) {
    const std::string key = "HKCU\\Software\\Wine Side " + kPolishUtf8;
    ASSERT_EQ(prefix_->Reg({"add", key, "/v", "Tekst", "/d", kPolishUtf8, "/f"}).status, 0);
    ASSERT_EQ(prefix_->Reg({"add", key, "/v", "Liczba", "/t", "REG_DWORD", "/d", "42", "/f"}).status, 0);
    ASSERT_EQ(prefix_->Reg({"add", key, "/ve", "/d", "domyślna", "/f"}).status, 0);
    ASSERT_EQ(prefix_->Reg({"add", key + "\\Sub", "/v", "Blob", "/t", "REG_BINARY", "/d",
                            std::string(200, 'a'), "/f"}).status, 0);
    ASSERT_EQ(prefix_->Reg({"add", "HKCR\\.kxwine", "/ve", "/d", "KodrixFile", "/f"}).status, 0);
    prefix_->Stop();

    TRegistry reg;
    // The key that Wine wrote is found under an upper-cased code-page spelling of its name.
    ASSERT_TRUE(reg.OpenKey("Software\\WINE SIDE " + std::string("ZA\xaf\xd3\xa3\xc6 G\xca\x8cL\xa5 JA\x8f\xd1"), false));
    EXPECT_EQ(reg.ReadString("tekst"), kPolishCp1250);
    EXPECT_EQ(reg.ReadInteger("Liczba"), 42);
    EXPECT_EQ(reg.GetDataType("Liczba"), rdInteger);
    // A default value stored from UTF-8 comes back in the code page.
    EXPECT_EQ(reg.ReadString(""), "domy\x9clna");
    EXPECT_THROW(reg.ReadString("Liczba"), ERegistryException);
    ASSERT_TRUE(reg.OpenKey("Sub", false));
    std::uint32_t type = 0;
    std::string data;
    ASSERT_TRUE(reg.ReadRaw("Blob", type, data));
    EXPECT_EQ(type, ValueType::Binary);
    // 200 hex digits of 'a' are 100 bytes of 0xaa.
    EXPECT_EQ(data, std::string(100, '\xaa'));

    reg.SetRootKey(RegistryRoot::ClassesRoot);
    ASSERT_TRUE(reg.OpenKey(".KXWINE", false));
    EXPECT_EQ(reg.ReadString(""), "KodrixFile");
}

TEST_F(WineInteropBusy, WritesAreRefusedWhileWineRuns) {
    ASSERT_EQ(prefix_->Reg({"query", "HKCU\\Software\\Wine"}).status, 0);  // Wine runs on
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Wine", false));  // reading is fine
        try {
            reg.WriteString("Kodrix", "1");
            FAIL() << "written while Wine runs";
        } catch (const ERegistryBusy& e) {
            // The message tells the user what to do.
            EXPECT_NE(std::string(e.what()).find("close all Wine programs first"), std::string::npos) << e.what();
        }
        // Creating a key is refused as well.
        EXPECT_THROW(reg.OpenKey("\\Software\\Nowy", true), ERegistryBusy);
    }
    // Once Wine has stopped, the same write succeeds.
    prefix_->Stop();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Wine", false));
    reg.WriteString("Kodrix", "1");
    reg.CloseKey();
    EXPECT_NE(ReadFileText(prefix_->Path() + "/user.reg").find("\"Kodrix\"=\"1\""), std::string::npos);
}

}  // namespace

namespace {

using WineInteropKxreg = WineInterop;

TEST_F(WineInteropKxreg, WineImportsWhatKxregExported) {
    const std::string kxreg = std::string(KX_BIN_DIR) + "/kxreg";
    // kxreg finds the prefix through WINEPREFIX.
    const std::vector<std::string> env{"WINEPREFIX=" + prefix_->Path()};
    const std::string key = "HKCU\\Software\\Kx Eksport";
    // The data holds a backslash, a quote and non-ASCII text, so the export must escape them in a
    // form that Wine's import accepts.
    ASSERT_EQ(testsupport::RunProcess(kxreg, {"add", key, "/v", "Tekst", "/d", "C:\\\"" + kPolishUtf8 + "\""}, env).status, 0);
    ASSERT_EQ(testsupport::RunProcess(kxreg, {"add", key, "/v", "N", "/t", "REG_DWORD", "/d", "7"}, env).status, 0);
    ASSERT_EQ(testsupport::RunProcess(kxreg, {"add", key + "\\Sub", "/v", "Blob", "/t", "REG_BINARY", "/d",
                                              std::string(120, 'c')}, env).status, 0);
    const std::string file = prefix_->Path() + "/drive_c/kx.reg";
    ASSERT_EQ(testsupport::RunProcess(kxreg, {"export", key, file}, env).status, 0);
    // The key is deleted, so only the import can bring it back.
    ASSERT_EQ(testsupport::RunProcess(kxreg, {"delete", key, "/f"}, env).status, 0);

    // Wine sees the drive_c file as C:\kx.reg.
    auto imported = prefix_->Reg({"import", "C:\\kx.reg"});
    EXPECT_EQ(imported.status, 0) << imported.out << imported.err;
    prefix_->Stop();
    auto q = testsupport::RunProcess(kxreg, {"query", key, "/s"}, env);
    EXPECT_EQ(q.status, 0) << q.err;
    EXPECT_NE(q.out.find("    Tekst    REG_SZ    C:\\\"" + kPolishUtf8 + "\"\n"), std::string::npos) << q.out;
    EXPECT_NE(q.out.find("    N    REG_DWORD    0x7\n"), std::string::npos) << q.out;
    // 120 hex digits come back in upper case.
    EXPECT_NE(q.out.find("    Blob    REG_BINARY    " + std::string(120, 'C') + "\n"), std::string::npos) << q.out;
}

}  // namespace
