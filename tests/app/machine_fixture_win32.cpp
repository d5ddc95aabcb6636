// On Windows the machine is the one the program runs in: its C: becomes a temporary
// folder through the drive table, with the folders that the registry names there, and
// every other drive is hidden (under Wine, Z: is the host's root). The registry is the
// live one, so the keys that the product writes are removed before and after each test.
#include "machine_fixture.h"

#include <string>

#include "app/associations.h"
#include "app/installer.h"
#include "app/texts.h"
#include "platform/registry.h"
#include "platform/sysinfo.h"
#include <windows.h>

namespace apptest {

namespace {

// Removing associations is only safe on a machine kept for the test: under Wine, each
// test program has a prefix of its own.
bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void RemoveProductKeys() {
    plat::TRegistry user;
    user.DeleteKey("Software\\Velmor");
    user.DeleteKey("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kodrix2.5");
    plat::TRegistry classes;
    classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
    classes.DeleteKey(app::text::FileType);
    for (const char* extension : app::Extensions) {
        const std::string key = app::ExtensionKey(extension);
        classes.DeleteKey(key);
        classes.DeleteKey(app::text::BackupPrefix + key);
    }
}

// The Windows folder and the shell's folders (Desktop, SendTo, ...) on the new C:.
void MakeMachineFolders() {
    std::filesystem::create_directories(plat::ToHostPath(plat::GetWindowsDirectoryA()).value());
    plat::TRegistry shell;
    if (!shell.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", false)) return;
    for (const std::string& name : shell.GetValueNames()) {
        const std::string folder = shell.ReadString(name);
        if (folder.size() > 3 && (folder[0] == 'C' || folder[0] == 'c') && folder[1] == ':')
            std::filesystem::create_directories(plat::ToHostPath(folder).value());
    }
}

}  // namespace

void MachineTest::SetUp() {
    ASSERT_TRUE(UnderWine()) << "these tests change the registry of the machine: run them under Wine";
    RemoveProductKeys();
    for (char letter = 'A'; letter <= 'Z'; ++letter) plat::UnmapDrive(letter);
    std::filesystem::create_directory(temp_.Path() / "c");
    plat::MapDrive('C', temp_.Host("c"));
    MakeMachineFolders();
    ASSERT_EQ(plat::SetCurrentDir("C:\\"), 0);
}

void MachineTest::TearDown() {
    if (UnderWine()) RemoveProductKeys();
}

}  // namespace apptest
