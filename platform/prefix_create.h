// A Wine prefix from nothing: the least that Wine accepts and completes itself the next
// time it starts in it (it then adds its own programs, keys and folders around ours).
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// The prefix cannot be made or opened; what() names the host folder and the cause.
class MachineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The Windows folder and the user's shell folders of a prefix that we make, as Windows
// paths (Windows-1250).
inline constexpr const char* NewPrefixWindowsDir = "C:\\windows";
inline constexpr const char* NewPrefixSystemDir = "C:\\windows\\system32";

struct ShellFolder {
    std::string ValueName;  // under "...\Explorer\Shell Folders"
    std::string WinPath;    // C:\users\<user>\...
};
// The current user's shell folders in Wine's layout, for the user Wine will run as.
std::vector<ShellFolder> NewPrefixShellFolders();

// True when the prefix at PrefixPath() has been set up (it holds its registry).
bool PrefixExists();

// Makes the prefix at PrefixPath(): drive_c with C:\windows and its system folder and
// the user's shell folders, dosdevices with c: and z:, system.reg and user.reg with
// the Windows NT "CurrentVersion" values and the user's "Shell Folders". Pieces that
// exist already are kept as they are. Raises MachineError.
void CreatePrefix();

}  // namespace plat
