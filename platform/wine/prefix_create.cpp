#include "platform/wine/prefix_create.h"

#include "platform/machine.h"
#include "platform/pathtext.h"
#include "platform/registry.h"
#include "platform/textcodec.h"
#include "platform/wine/prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace plat {

namespace fs = std::filesystem;

namespace {

// Registry files start with Wine's header; the second line names the hive's root.
constexpr const char* SystemRegHeader =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to REGISTRY\\\\Machine\n"
    "\n"
    "#arch=win64\n";
constexpr const char* UserRegHeader =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to REGISTRY\\\\User\\\\S-1-5-21-0-0-0-1000\n"
    "\n"
    "#arch=win64\n";

// The system folder of a new prefix, as a Windows path.
constexpr const char* NewPrefixSystemDir = "C:\\windows\\system32";

// The drive links of a new prefix, relative to dosdevices/.
struct DriveLink {
    const char* name;
    const char* target;
};
constexpr DriveLink DriveLinks[] = {{"c:", "../drive_c"}, {"z:", "/"}};

// What Windows reports of itself: a Windows 7 SP1 as Wine presents it by default.
struct NamedText {
    const char* name;
    const char* value;
};
constexpr const char* NtCurrentVersionKey = "\\Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr NamedText NtCurrentVersion[] = {
    {"CurrentVersion", "6.1"},
    {"CurrentBuild", "7601"},
    {"CurrentBuildNumber", "7601"},
    {"CSDVersion", "Service Pack 1"},
    {"ProductName", "Microsoft Windows 7"},
    {"RegisteredOrganization", ""},
    {"SystemRoot", "C:\\windows"},
};
// RegisteredOwner is written beside them: the user's login name.

constexpr const char* ShellFoldersKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// The user's shell folders below C:\users\<user>\, named as Wine names them.
constexpr NamedText ShellFolderLayout[] = {
    {"Desktop", "Desktop"},
    {"Personal", "Documents"},
    {"Favorites", "Favorites"},
    {"AppData", "AppData\\Roaming"},
    {"SendTo", "AppData\\Roaming\\Microsoft\\Windows\\SendTo"},
    {"Start Menu", "AppData\\Roaming\\Microsoft\\Windows\\Start Menu"},
    {"Programs", "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
    {"StartUp", "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp"},
};

// Wine names the user's folder after $USER, or the login name when that is unset.
std::string HostUserName() {
    if (const char* user = std::getenv("USER"); user && *user) return user;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
    return "user";
}

[[noreturn]] void Fail(const std::string& what, const std::error_code& ec) {
    throw MachineError("Cannot create the Windows machine in " + PrefixPath() + ": " + what +
                       (ec ? ": " + ec.message() : std::string()));
}

void MakeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Fail("cannot make " + folder.string(), ec);
}

void MakeLink(const fs::path& link, const std::string& target) {
    std::error_code ec;
    if (fs::is_symlink(link, ec) || fs::exists(link, ec)) return;
    fs::create_directory_symlink(target, link, ec);
    if (ec) Fail("cannot link " + link.string(), ec);
}

// Answers true when the file was made now.
bool MakeRegistryFile(const fs::path& file, const char* header) {
    std::error_code ec;
    if (fs::exists(file, ec)) return false;
    std::ofstream out(file, std::ios::binary);
    out << header;
    out.close();
    if (!out) Fail("cannot write " + file.string(), {});
    return true;
}

// Windows path below C:\ to host path below drive_c/.
fs::path HostBelowDriveC(const fs::path& driveC, std::string_view winPath) {
    fs::path host = driveC;
    for (std::string_view name : SplitPath(winPath.substr(3)))  // below "C:\"
        host /= Cp1250ToUtf8(name);
    return host;
}

void WriteTexts(RegistryRoot root, const char* key, const std::vector<std::pair<std::string, std::string>>& values) {
    TRegistry reg;
    reg.SetRootKey(root);
    if (!reg.OpenKey(key, true)) Fail(std::string("cannot create the registry key ") + key, {});
    for (const auto& [name, value] : values) reg.WriteString(name, value);
    reg.CloseKey();
}

void WriteMachineKeys(const std::string& owner) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const NamedText& v : NtCurrentVersion) values.emplace_back(v.name, v.value);
    values.emplace_back("RegisteredOwner", owner);
    WriteTexts(RegistryRoot::LocalMachine, NtCurrentVersionKey, values);
}

struct ShellFolder {
    std::string ValueName;  // under "...\Explorer\Shell Folders"
    std::string WinPath;    // C:\users\<user>\...
};

// The current user's shell folders in Wine's layout, for the user Wine will run as.
std::vector<ShellFolder> NewPrefixShellFolders() {
    const std::string home = "C:\\users\\" + Utf8ToCp1250Lossy(HostUserName()) + "\\";
    std::vector<ShellFolder> folders;
    for (const NamedText& f : ShellFolderLayout) folders.push_back({f.name, home + f.value});
    return folders;
}

void WriteUserKeys(const std::vector<ShellFolder>& folders) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const ShellFolder& f : folders) values.emplace_back(f.ValueName, f.WinPath);
    WriteTexts(RegistryRoot::CurrentUser, ShellFoldersKey, values);
}

}  // namespace

bool PrefixExists() {
    std::error_code ec;
    return fs::exists(fs::path(PrefixPath()) / "system.reg", ec);
}

void CreatePrefix() {
    const fs::path prefix = PrefixPath();
    const fs::path driveC = prefix / "drive_c";
    const fs::path dosdevices = prefix / "dosdevices";

    MakeFolder(HostBelowDriveC(driveC, NewPrefixSystemDir));
    // Real folders, so that nothing written to the desktop lands in the host's home.
    const std::vector<ShellFolder> shellFolders = NewPrefixShellFolders();
    for (const ShellFolder& f : shellFolders) MakeFolder(HostBelowDriveC(driveC, f.WinPath));
    MakeFolder(dosdevices);
    for (const DriveLink& l : DriveLinks) MakeLink(dosdevices / l.name, l.target);

    const bool newSystem = MakeRegistryFile(prefix / "system.reg", SystemRegHeader);
    const bool newUser = MakeRegistryFile(prefix / "user.reg", UserRegHeader);
    try {
        if (newSystem) WriteMachineKeys(Utf8ToCp1250Lossy(HostUserName()));
        if (newUser) WriteUserKeys(shellFolders);
        FlushRegistry();
    } catch (const ERegistryException& e) {
        throw MachineError("Cannot create the Windows machine in " + PrefixPath() + ": " + e.what());
    }
}

}  // namespace plat
