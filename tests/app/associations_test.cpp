// File-type associations in the registry of a fresh machine.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/associations.h"
#include "machine_fixture.h"
#include "platform/registry.h"

namespace {

using plat::RegistryRoot;

class AssociationsTest : public apptest::MachineTest {
protected:
    // Each helper works through its own TRegistry set to the classes root. A failed ASSERT_TRUE
    // inside this void helper returns only from the helper: the write is skipped, the failure is
    // recorded, and the calling test goes on.
    static void SetDefault(const std::string& key, const std::string& value) {
        plat::TRegistry reg;
        reg.SetRootKey(RegistryRoot::ClassesRoot);
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteString("", value);
        reg.CloseKey();
    }
    // The default value of a key, or "<absent>".
    static std::string Default(const std::string& key) {
        plat::TRegistry reg;
        reg.SetRootKey(RegistryRoot::ClassesRoot);
        // Opening without create (false) leaves a missing key missing, so the sentinel tells an
        // absent key apart from one whose default value is empty.
        if (!reg.OpenKey(key, false)) return "<absent>";
        return reg.ReadString("");
    }
    // Asks the classes root directly, so nested paths such as "KrT.php\\ShellNew" work without
    // opening each level.
    static bool Exists(const std::string& key) {
        plat::TRegistry reg;
        reg.SetRootKey(RegistryRoot::ClassesRoot);
        return reg.KeyExists(key);
    }
    // A foreign owner of .php: a default value, another value and a subkey with a value.
    static void ForeignPhp() {
        SetDefault(".php", "phpfile");
        plat::TRegistry reg;
        reg.SetRootKey(RegistryRoot::ClassesRoot);
        // Reopens the key that SetDefault created and closed, so the next values sit beside its
        // default value.
        ASSERT_TRUE(reg.OpenKey(".php", false));
        reg.WriteString("Content Type", "application/x-php");
        reg.WriteInteger("Flags", 7);
        // A leading backslash takes the path from the root rather than from the open .php key, as
        // the other rooted OpenKey calls below do. The call creates .php\ShellNew and leaves it as
        // the open key for the value below.
        ASSERT_TRUE(reg.OpenKey("\\.php\\ShellNew", true));
        reg.WriteString("NullFile", "");
        reg.CloseKey();
    }

    // The folder ends in a backslash, so the command below is that folder joined directly to the
    // program name, quoted, followed by the quoted "%1" that Windows replaces with the opened
    // file's path.
    const std::string folder = "C:\\Kodrixv2.5\\";
    const std::string command = "\"C:\\Kodrixv2.5\\Kodrix.exe\" \"%1\"";
};

TEST_F(AssociationsTest, KeyNamesAndCommand) {
    // Extension keys are a dot plus the name lowercased, so any spelling of an extension reaches
    // the same key.
    EXPECT_EQ(app::ExtensionKey("PHTML"), ".phtml");
    EXPECT_EQ(app::ExtensionKey("Php3"), ".php3");
    EXPECT_EQ(app::ExtensionKey("\xC1" "X"), ".\xC1x");  // only A to Z change
    // A relative folder is joined as written; nothing completes it against the current directory.
    EXPECT_EQ(app::OpenCommand(".\\"), "\".\\Kodrix.exe\" \"%1\"");
}

// On a fresh machine the extension key simply points at the editor's file type and no backup key
// is made. The type gets the program's first icon (",0") and two verbs that run the same command.
TEST_F(AssociationsTest, NewExtensionGetsTheFileTypeAndNothingIsMoved) {
    EXPECT_FALSE(app::IsAssociated("PHP"));
    app::Associate("PHP", folder);
    EXPECT_TRUE(app::IsAssociated("PHP"));
    EXPECT_TRUE(app::IsAssociated("php"));
    EXPECT_EQ(Default(".php"), "KodrixFile");
    EXPECT_FALSE(Exists("KrT.php"));
    EXPECT_EQ(Default("KodrixFile\\DefaultIcon"), "C:\\Kodrixv2.5\\Kodrix.exe,0");
    EXPECT_EQ(Default("KodrixFile\\shell\\open\\command"), command);
    EXPECT_EQ(Default("KodrixFile\\shell\\Edytuj"), "Otw\xF3rz w Kodrix...");
    EXPECT_EQ(Default("KodrixFile\\shell\\Edytuj\\command"), command);
    // The type's own key and its shell key carry no default value.
    plat::TRegistry reg;
    reg.SetRootKey(RegistryRoot::ClassesRoot);
    ASSERT_TRUE(reg.OpenKey("KodrixFile", false));
    EXPECT_FALSE(reg.ValueExists(""));
    ASSERT_TRUE(reg.OpenKey("\\KodrixFile\\shell", false));
    EXPECT_FALSE(reg.ValueExists(""));
}

// The whole foreign .php key goes under the backup name KrT.php: its default value, its other
// values of both types, and its ShellNew subkey.
TEST_F(AssociationsTest, ForeignKeyMovesToItsBackupWithValuesAndSubkeys) {
    ForeignPhp();
    app::Associate("PHP", folder);
    EXPECT_EQ(Default(".php"), "KodrixFile");
    EXPECT_EQ(Default("KrT.php"), "phpfile");
    plat::TRegistry reg;
    reg.SetRootKey(RegistryRoot::ClassesRoot);
    ASSERT_TRUE(reg.OpenKey("KrT.php", false));
    EXPECT_EQ(reg.ReadString("Content Type"), "application/x-php");
    EXPECT_EQ(reg.ReadInteger("Flags"), 7);
    EXPECT_TRUE(reg.KeyExists("\\KrT.php\\ShellNew"));
    // The new extension key holds its default value alone.
    ASSERT_TRUE(reg.OpenKey("\\.php", false));
    // A value list holding only the empty name means the recreated key has nothing but its default
    // value.
    EXPECT_EQ(reg.GetValueNames(), std::vector<std::string>{""});
    EXPECT_FALSE(reg.HasSubKeys());
}

// Another program took .php back after an earlier install: the backup must name that
// program, the user's latest choice, not the one the earlier install replaced.
TEST_F(AssociationsTest, TheCurrentForeignOwnerReplacesAnOlderBackup) {
    // An earlier backup already exists, with its own default and a subkey, OldOnly, that the
    // current owner lacks.
    ForeignPhp();
    SetDefault("KrT.php", "older");
    ASSERT_TRUE(Exists("KrT.php"));
    {
        plat::TRegistry reg;
        reg.SetRootKey(RegistryRoot::ClassesRoot);
        ASSERT_TRUE(reg.OpenKey("KrT.php\\OldOnly", true));
        reg.CloseKey();
    }
    app::Associate("PHP", folder);
    // OldOnly is gone afterwards, so the old backup is replaced as a whole rather than merged with
    // the current owner's key.
    EXPECT_EQ(Default("KrT.php"), "phpfile");
    EXPECT_TRUE(Exists("KrT.php\\ShellNew"));
    EXPECT_FALSE(Exists("KrT.php\\OldOnly"));
    EXPECT_EQ(Default(".php"), "KodrixFile");
    // ShellNew moved with the rest, so .php keeps none of the foreign owner's subkeys.
    EXPECT_FALSE(Exists(".php\\ShellNew"));
}

// The second call finds .php already pointing at the editor's type. The backup still names
// "phpfile", so an extension already owned is not backed up again.
TEST_F(AssociationsTest, InstallingTwiceNeverPutsTheFileTypeIntoTheBackup) {
    ForeignPhp();
    app::Associate("PHP", folder);
    app::Associate("PHP", folder);
    EXPECT_EQ(Default("KrT.php"), "phpfile");
    EXPECT_EQ(Default(".php"), "KodrixFile");
}

// An extension that already belongs to the type is not moved again, yet its commands are rewritten
// with the new folder.
TEST_F(AssociationsTest, InstallingAgainRewritesTheCommandsWithoutMoving) {
    app::Associate("JS", folder);
    app::Associate("JS", "D:\\Inny\\");
    EXPECT_FALSE(Exists("KrT.js"));
    EXPECT_EQ(Default("KodrixFile\\shell\\open\\command"), "\"D:\\Inny\\Kodrix.exe\" \"%1\"");
}

// Windows compares class names without regard to case: "kodrixfile" is the editor's own.
TEST_F(AssociationsTest, TheFileTypeComparisonIgnoresCase) {
    // A lowercase class name counts as the editor's own: no backup is made, and the default is
    // rewritten in its usual spelling.
    SetDefault(".css", "kodrixfile");
    EXPECT_TRUE(app::IsAssociated("CSS"));
    app::Associate("CSS", folder);
    EXPECT_FALSE(Exists("KrT.css"));
    EXPECT_EQ(Default(".css"), "KodrixFile");
}

// A number in place of the extension's default text makes Associate throw InstallError, whose
// message is compared byte for byte.
TEST_F(AssociationsTest, ADefaultValueOfTheWrongTypeStopsWithTheTestMessage) {
    {
        plat::TRegistry reg;
        reg.SetRootKey(RegistryRoot::ClassesRoot);
        ASSERT_TRUE(reg.OpenKey(".sql", true));
        reg.WriteInteger("", 5);
        reg.CloseKey();
    }
    try {
        app::Associate("SQL", folder);
        // Reached only when Associate returns normally. An exception of another type escapes the
        // catch and fails the test through the framework instead.
        FAIL() << "no error";
    } catch (const app::InstallError& e) {
        EXPECT_STREQ(e.what(), "B\xB3\xB9" "d! Wyst\xB9pi\xB3 b\xB3\xB9" "d wzwi\xB9zany z rejestrem!");
    }
    // Nothing changed for this extension.
    EXPECT_FALSE(Exists("KrT.sql"));
    // Not even the file type key exists, so the error is raised before anything is written for
    // this extension.
    EXPECT_FALSE(Exists("KodrixFile"));
}

}  // namespace
