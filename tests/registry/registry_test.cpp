// TRegistry and TRegIniFile over the files of a prefix in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/host.h"
#include "platform/registry.h"
#include "platform/wine/prefix.h"
#include "platform/wine/registry/store.h"
#include "support/host_files.h"
#include "support/temp_dir.h"

using namespace plat;

namespace {

using testsupport::ReadFileTextOrEmpty;
using testsupport::WriteFileText;

// Drives TRegistry and TRegIniFile against system.reg and user.reg in a temporary folder. SetUp
// makes that folder the prefix and writes a small system.reg with a few class keys and one
// CurrentVersion key. Each test opens keys under a chosen root, reads or writes values, and then
// checks the text of the files through System() and User(). CurrentUser paths land in user.reg,
// while LocalMachine and ClassesRoot paths land in system.reg. Other tests cover when saves
// happen, merging with a file changed on disk, and the exceptions for missing keys, wrong types
// and a file that cannot be parsed.
const std::string kPolish = "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1";  // Windows-1250

class RegistryTest : public ::testing::Test {
protected:
    // The prefix must be set before any TRegistry is made. Only system.reg is written here, so
    // user.reg exists only once a test saves to it.
    void SetUp() override {
        SetPrefixPath(dir_.Host());
        WriteFileText(dir_.Host("system.reg"),
                  "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
                  "[Software\\\\Classes\\\\.php] 1700000000\n#time=1da1a5b2c3d4e5f\n@=\"phpfile\"\n"
                  "\"Content Type\"=\"text/php\"\n\n"
                  "[Software\\\\Classes\\\\.php\\\\ShellNew] 1700000000\n#time=1da1a5b2c3d4e5f\n"
                  "\"NullFile\"=\"\"\n\n"
                  "[Software\\\\Classes\\\\.php\\\\ShellNew\\\\Deep] 1700000000\n#time=1da1a5b2c3d4e5f\n"
                  "\"Level\"=dword:00000003\n\n"
                  "[Software\\\\Classes\\\\.num] 1700000000\n#time=1da1a5b2c3d4e5f\n@=dword:00000007\n\n"
                  "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1700000000\n#time=1da1a5b2c3d4e5f\n"
                  "\"RegisteredOwner\"=\"Jan Kowalski\"\n\"Blob\"=hex:01,02\n");
    }
    // Both return an empty string when the file is absent, so User().size() of zero means that
    // user.reg was never written.
    std::string System() const { return ReadFileTextOrEmpty(dir_.Host("system.reg")); }
    std::string User() const { return ReadFileTextOrEmpty(dir_.Host("user.reg")); }

    testsupport::TempDir dir_;
    const plat::Host host_;
};

TEST_F(RegistryTest, OpensWithAndWithoutCreating) {
    TRegistry reg;
    // A new object starts at the CurrentUser root with no key open.
    EXPECT_EQ(reg.RootKey(), RegistryRoot::CurrentUser);
    // The trailing backslash is accepted, and CurrentPath later shows the path without it.
    EXPECT_FALSE(reg.OpenKey("Software\\Velmor\\Kodrix2.5\\", false));
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_TRUE(reg.OpenKey("Software\\Velmor\\Kodrix2.5\\", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Velmor\\Kodrix2.5");
    reg.WriteInteger("Konf_TAB", 8);
    reg.WriteString("Konf_Slownik", "DATA\\DATA-PL.DAT");
    // An empty string is stored as an empty value, not skipped.
    reg.WriteString("Muzyka", "");
    // With LazyWrite on, which is the default, closing the key is what saves user.reg.
    reg.CloseKey();

    // A new user.reg, in the form Wine writes.
    const std::string user = User();
    // rfind at position 0 checks that the file starts with the header.
    EXPECT_EQ(user.rfind("WINE REGISTRY Version 2\n", 0), 0u);
    EXPECT_NE(user.find("\n[Software\\\\Velmor\\\\Kodrix2.5] "), std::string::npos);
    // Values are written in the order they were set, and the backslash in the data is doubled in
    // the file text.
    EXPECT_NE(user.find("\"Konf_TAB\"=dword:00000008\n\"Konf_Slownik\"=\"DATA\\\\DATA-PL.DAT\"\n\"Muzyka\"=\"\"\n"),
              std::string::npos);

    TRegistry again;
    // The leading backslash makes the path absolute, and every part of it is matched without
    // regard to case.
    EXPECT_TRUE(again.OpenKey("\\SOFTWARE\\velmor\\KODRIX2.5", false));
    EXPECT_EQ(again.ReadInteger("konf_tab"), 8);
    EXPECT_EQ(again.ReadString("KONF_SLOWNIK"), "DATA\\DATA-PL.DAT");
    EXPECT_EQ(again.GetDataType("Konf_TAB"), rdInteger);
    EXPECT_EQ(again.GetDataType("Muzyka"), rdString);
    EXPECT_EQ(again.GetDataType("absent"), rdUnknown);
    // Names come back in their stored spelling and write order, not in the case used for the
    // lookups above.
    EXPECT_EQ(again.GetValueNames(), (std::vector<std::string>{"Konf_TAB", "Konf_Slownik", "Muzyka"}));
}

TEST_F(RegistryTest, RelativeAndAbsolutePaths) {
    TRegistry reg;
    reg.RootKey();
    reg.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("Software", false));
    ASSERT_TRUE(reg.OpenKey("Microsoft", false));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\Microsoft");
    EXPECT_TRUE(reg.KeyExists("Windows NT\\CurrentVersion"));
    // A path without a leading backslash is taken from the open key, so this looks for
    // Software\Microsoft\Software.
    EXPECT_FALSE(reg.KeyExists("Software"));
    EXPECT_TRUE(reg.KeyExists("\\Software"));
    ASSERT_TRUE(reg.OpenKey("\\Software\\Microsoft\\Windows NT\\CurrentVersion", false));
    EXPECT_EQ(reg.ReadString("registeredowner"), "Jan Kowalski");
    // CurrentVersion has no subkeys, so the list is empty.
    EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{});
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    // Subkey names come back sorted.
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"Classes", "Microsoft"}));
}

TEST_F(RegistryTest, ClassesRootIsTheMachineClassesKey) {
    {
        TRegistry reg;
        reg.SetRootKey(RegistryRoot::ClassesRoot);
        // ClassesRoot maps to Software\Classes under the machine root.
        ASSERT_TRUE(reg.OpenKey(".php", false));
        EXPECT_EQ(reg.ReadString(""), "phpfile");
        // Here the leading backslash starts at the ClassesRoot root, not at the open .php key,
        // which is why the key is found later under Classes\KodrixFile.
        ASSERT_TRUE(reg.OpenKey("\\KodrixFile\\shell\\open\\command", true));
        reg.WriteString("", "\"C:\\Kodrixv2.5\\Kodrix.exe\" \"%1\"");
    }
    // The scope above has ended and reg was destroyed, and by this point the new key is in
    // system.reg.
    EXPECT_NE(System().find("[Software\\\\Classes\\\\KodrixFile\\\\shell\\\\open\\\\command] "), std::string::npos);
    TRegistry reg;
    reg.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("Software\\Classes\\kodrixfile\\SHELL\\open\\command", false));
    EXPECT_EQ(reg.ReadString(""), "\"C:\\Kodrixv2.5\\Kodrix.exe\" \"%1\"");
    EXPECT_FALSE(User().size());  // nothing went to the user's file
}

TEST_F(RegistryTest, ReadingErrorsAndEmptyTexts) {
    TRegistry reg;
    reg.SetRootKey(RegistryRoot::ClassesRoot);
    EXPECT_EQ(reg.ReadString(""), "");  // no key open
    ASSERT_TRUE(reg.OpenKey(".num", false));
    // Reading a dword as text throws, and the message quotes the value name, which is empty here.
    try {
        reg.ReadString("");
        FAIL() << "a number read as text";
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for ''");
    }
    EXPECT_EQ(reg.ReadInteger(""), 7);
    // A missing value read as text gives "", while ReadInteger below throws for the same name.
    EXPECT_EQ(reg.ReadString("absent"), "");
    try {
        reg.ReadInteger("absent");
        FAIL();
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Failed to get data for 'absent'");
    }
    ASSERT_TRUE(reg.OpenKey("\\.php", false));
    // The .php default is a string, so reading it as an integer throws.
    EXPECT_THROW(reg.ReadInteger(""), ERegistryException);
    reg.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows NT\\CurrentVersion", false));
    // Binary data cannot be read as text, but GetDataType still reports its type.
    EXPECT_THROW(reg.ReadString("Blob"), ERegistryException);
    EXPECT_EQ(reg.GetDataType("Blob"), rdBinary);
}

TEST_F(RegistryTest, WritingWithoutAnOpenKeyFails) {
    TRegistry reg;
    // The failed open leaves no current key, so the writes below have nowhere to go.
    EXPECT_FALSE(reg.OpenKey("Nope", false));
    try {
        reg.WriteString("Konf_Czcionka", "Fixedsys");
        FAIL() << "written without a key";
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'Konf_Czcionka'");
    }
    EXPECT_THROW(reg.WriteInteger("Konf_TAB", 8), ERegistryException);
    // A key deleted under an open object.
    ASSERT_TRUE(reg.OpenKey("Gone", true));
    TRegistry other;
    EXPECT_TRUE(other.DeleteKey("Gone"));
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);
}

TEST_F(RegistryTest, PolishTextIsStoredAsUnicode) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Kodrix \xa3\xf3" "d\x9f", true));  // Łódź
        // The value name and its data both pass through the same text conversion.
        reg.WriteString("Tekst " + kPolish, kPolish);
        reg.WriteString("", "Otw\xf3rz w Kodrix...");
    }
    const std::string user = User();
    // Characters beyond ASCII are written as \x escapes in the file text, not as the code-page
    // bytes that were passed in.
    EXPECT_NE(user.find("[Software\\\\Kodrix \\x141\\x00f3d\\x17a] "), std::string::npos) << user;
    EXPECT_NE(user.find("\"Tekst Za\\x17c\\xf3\\x142\\x107 g\\x119\\x15bl\\x105 ja\\x17a\\x144\"="
                        "\"Za\\x17c\\xf3\\x142\\x107 g\\x119\\x15bl\\x105 ja\\x17a\\x144\""),
              std::string::npos)
        << user;
    // The empty name is the default value and is written as @.
    EXPECT_NE(user.find("@=\"Otw\\xf3rz w Kodrix...\""), std::string::npos);
    TRegistry reg;
    // A spelling of the path that differs only in case beyond ASCII still finds the key, and so
    // does the value name on the next line.
    ASSERT_TRUE(reg.OpenKey("software\\KODRIX \xa3\xd3" "D\x8f", false));  // ŁÓDŹ
    EXPECT_EQ(reg.ReadString("TEKST " + std::string("ZA\xaf\xd3\xa3\xc6 G\xca\x8cL\xa5 JA\x8f\xd1")), kPolish);
}

TEST_F(RegistryTest, MoveKeyTakesValuesAndSubkeys) {
    TRegistry reg;
    reg.SetRootKey(RegistryRoot::ClassesRoot);
    // With true, MoveKey copies the values and the whole subkey tree to the new name and then
    // deletes the source.
    reg.MoveKey(".php", "KrT.php", true);
    EXPECT_FALSE(reg.KeyExists(".php"));
    ASSERT_TRUE(reg.OpenKey("KrT.php", false));
    EXPECT_EQ(reg.ReadString(""), "phpfile");
    EXPECT_EQ(reg.ReadString("Content Type"), "text/php");
    ASSERT_TRUE(reg.OpenKey("ShellNew\\Deep", false));
    EXPECT_EQ(reg.ReadInteger("Level"), 3);
    reg.CloseKey();

    const std::string system = System();
    EXPECT_EQ(system.find("[Software\\\\Classes\\\\.php"), std::string::npos);
    EXPECT_NE(system.find("[Software\\\\Classes\\\\KrT.php\\\\ShellNew\\\\Deep] "), std::string::npos);
    // Empty string values are copied along with the rest.
    EXPECT_NE(system.find("\"NullFile\"=\"\""), std::string::npos);
}

TEST_F(RegistryTest, MoveKeyDoesNothingWhenItCannot) {
    TRegistry reg;
    reg.SetRootKey(RegistryRoot::ClassesRoot);
    ASSERT_TRUE(reg.CreateKey("KrT.php"));
    reg.MoveKey(".php", "KrT.php", true);  // backup name taken
    reg.MoveKey(".none", "KrT.none", true);  // nothing to move
    EXPECT_TRUE(reg.KeyExists(".php"));
    EXPECT_FALSE(reg.KeyExists("KrT.none"));
    ASSERT_TRUE(reg.OpenKey("KrT.php", false));
    // KrT.php stays empty, so the refused move copied nothing into it.
    EXPECT_TRUE(reg.GetValueNames().empty());
    // Below itself: refused rather than copied without end and then deleted.
    EXPECT_THROW(reg.MoveKey("\\.php", "\\.php\\Inner", true), ERegistryException);
    EXPECT_TRUE(reg.KeyExists("\\.php\\ShellNew\\Deep"));
    // Kept when not asked to delete.
    reg.MoveKey("\\.php", "\\Copy", false);
    EXPECT_TRUE(reg.KeyExists("\\.php\\ShellNew\\Deep"));
    EXPECT_TRUE(reg.KeyExists("\\Copy\\ShellNew\\Deep"));
}

TEST_F(RegistryTest, LazyWriteSavesWhenTheKeyIsClosed) {
    const std::string before = System();
    TRegistry reg;
    reg.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows NT\\CurrentVersion", true));
    EXPECT_EQ(System(), before);  // opening an existing key writes nothing
    reg.WriteString("RegisteredOrganization", "Velmor");
    // Writes stay in memory until the key is closed.
    EXPECT_EQ(System(), before);
    reg.CloseKey();
    EXPECT_NE(System().find("\"RegisteredOrganization\"=\"Velmor\""), std::string::npos);

    // With LazyWrite off, each write saves at once.
    reg.LazyWrite = false;
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows NT\\CurrentVersion", false));
    reg.WriteInteger("Now", 1);
    EXPECT_NE(System().find("\"Now\"=dword:00000001"), std::string::npos);
}

// A batch keeps the closes and the unbuffered writes in the process; one flush saves them.
TEST_F(RegistryTest, ABatchSavesOnlyWhenFlushed) {
    const std::string system = System(), user = User();
    {
        // While a RegistrySaveBatch exists, neither the close below nor the unbuffered write
        // touches either file.
        const RegistrySaveBatch batch;
        TRegistry reg;
        reg.SetRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("Software\\Classes\\.php", true));
        reg.WriteString("", "KodrixFile");
        reg.CloseKey();
        reg.LazyWrite = false;
        ASSERT_TRUE(reg.OpenKey("Software\\Classes\\.js", true));
        reg.WriteString("", "KodrixFile");
        // current uses the CurrentUser root, so its change is headed for user.reg.
        TRegistry current;
        ASSERT_TRUE(current.OpenKey("Software\\Velmor", true));
        current.WriteInteger("Ile", 2);
        current.CloseKey();
        EXPECT_EQ(System(), system);
        EXPECT_EQ(User(), user);
        EXPECT_TRUE(reg.KeyExists("\\Software\\Classes\\.js"));  // the process sees its changes
        // One flush saves both files.
        FlushRegistry();
    }
    EXPECT_NE(System().find("[Software\\\\Classes\\\\.js]"), std::string::npos);
    EXPECT_NE(User().find("\"Ile\"=dword:00000002"), std::string::npos);

    // A batch that ends unflushed and is discarded leaves the files as they were.
    const std::string saved = System();
    {
        const RegistrySaveBatch batch;
        TRegistry reg;
        reg.SetRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("Software\\Classes\\.css", true));
        reg.CloseKey();
    }
    // The batch ended without a flush. Discarding drops the in-memory changes, so the new object
    // below does not see .css.
    DiscardUnsavedRegistryChanges();
    EXPECT_EQ(System(), saved);
    TRegistry reg;
    reg.SetRootKey(RegistryRoot::LocalMachine);
    EXPECT_FALSE(reg.KeyExists("\\Software\\Classes\\.css"));
}

TEST_F(RegistryTest, ChangesOnDiskAreSeenAndNotLost) {
    TRegistry reg;
    reg.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows NT\\CurrentVersion", false));
    EXPECT_EQ(reg.ReadString("RegisteredOwner"), "Jan Kowalski");

    // Another program rewrites the file: read anew.
    std::string text = System();
    // 12 is the length of the owner text being replaced.
    text.replace(text.find("Jan Kowalski"), 12, "Anna Nowak");
    text += "\n[Software\\\\Other] 1700000000\n\"Theirs\"=\"1\"\n";
    WriteFileText(dir_.Host("system.reg"), text);
    // The file changed on disk, so this read picks up the new text.
    EXPECT_EQ(reg.ReadString("RegisteredOwner"), "Anna Nowak");

    // Ours unsaved while another one saves: both survive.
    reg.WriteString("Ours", "1");
    std::string theirs = System();
    // 12 is the length of "Theirs"="1" including its quotes.
    theirs.replace(theirs.find("\"Theirs\"=\"1\""), 12, "\"Theirs\"=\"2\"");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a distinct modification time
    WriteFileText(dir_.Host("system.reg"), theirs);
    // Closing saves over a newer file, so our unsaved value must be merged into it rather than
    // replacing its contents.
    reg.CloseKey();
    const std::string merged = System();
    EXPECT_NE(merged.find("\"Theirs\"=\"2\""), std::string::npos);
    EXPECT_NE(merged.find("\"Ours\"=\"1\""), std::string::npos);
    // Saved beside and renamed: nothing left over.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_EQ(entry.path().filename().string().find("kxtmp"), std::string::npos);
}

TEST_F(RegistryTest, DeleteKeyAndValue) {
    TRegistry reg;
    reg.SetRootKey(RegistryRoot::ClassesRoot);
    EXPECT_FALSE(reg.DeleteKey("\\"));  // not the root
    EXPECT_FALSE(reg.DeleteKey(".none"));
    ASSERT_TRUE(reg.OpenKey(".php", false));
    // The value is found without regard to case, and a second delete returns false.
    EXPECT_TRUE(reg.DeleteValue("content type"));
    EXPECT_FALSE(reg.DeleteValue("content type"));
    EXPECT_TRUE(reg.DeleteKey("ShellNew"));  // relative to the open key
    EXPECT_FALSE(reg.HasSubKeys());
    reg.CloseKey();
    const std::string system = System();
    // No ShellNew appears anywhere, so Deep went with its parent.
    EXPECT_EQ(system.find("ShellNew"), std::string::npos);
    EXPECT_EQ(system.find("Content Type"), std::string::npos);
    EXPECT_NE(system.find("@=\"phpfile\""), std::string::npos);
}

TEST_F(RegistryTest, RegIniFileReadsSectionsWithDefaults) {
    {
        // Sections are subkeys of the path given here, and idents are their values. Missing ones
        // return the default, and the root is CurrentUser, as the user.reg check below shows.
        TRegIniFile ini("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");
        EXPECT_EQ(ini.ReadString("Shell Folders", "Desktop", ""), "");
        ini.WriteString("Shell Folders", "Desktop", "C:\\users\\jan\\Pulpit");
        EXPECT_EQ(ini.ReadString("shell folders", "DESKTOP", "x"), "C:\\users\\jan\\Pulpit");
        EXPECT_EQ(ini.ReadString("Shell Folders", "SendTo", "def"), "def");
        EXPECT_EQ(ini.ReadString("No Such Section", "Desktop", "def"), "def");
        // The empty section stands for the key given at construction itself.
        ini.WriteInteger("", "Top", 5);
        EXPECT_EQ(ini.ReadInteger("", "Top", 0), 5);
        EXPECT_EQ(ini.ReadInteger("", "Missing", -1), -1);
    }
    EXPECT_NE(User().find("[Software\\\\MicroSoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] "),
              std::string::npos);

    // As a derived class picks its root.
    struct MachineIni : TRegIniFile {
        explicit MachineIni(const std::string& path) {
            SetRootKey(RegistryRoot::LocalMachine);
            OpenKey(path, true);
        }
    } owner("\\SOFTWARE\\Microsoft\\Windows NT");
    EXPECT_EQ(owner.ReadString("CurrentVersion", "RegisteredOwner", "Failure"), "Jan Kowalski");
    // The value is absent, so the default comes back.
    EXPECT_EQ(owner.ReadString("CurrentVersion", "RegisteredOrganization", "Failure"), "Failure");
}

TEST_F(RegistryTest, NotARegistryFile) {
    WriteFileText(dir_.Host("user.reg"), "garbage\n");
    TRegistry reg;
    // A file that does not parse makes even a creating open throw, and the file is left as it was.
    EXPECT_THROW(reg.OpenKey("Software", true), ERegistryException);
    EXPECT_EQ(User(), "garbage\n");
}

}  // namespace
