// Shortcuts: writes a shell shortcut to a program into each of the current user's shell
// folders that its flags select, and tells beforehand where each one goes.
#pragma once
#include <string>
#include <vector>

namespace components {

// The user's shell folders: values of the "Shell Folders" subkey of this key (below
// HKEY_CURRENT_USER), named "Desktop", "SendTo", "Start Menu" and so on; where one is
// missing or empty, the value of the same name in "User Shell Folders", whose
// %VARIABLES% are expanded. Both are only read.
inline constexpr const char* ExplorerKey = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";
inline constexpr const char* ShellFoldersSection = "Shell Folders";
inline constexpr const char* UserShellFoldersSection = "User Shell Folders";

// Where one selected shortcut goes, or why it cannot go anywhere.
struct PlannedShortcut {
    std::string Folder;  // the shell folder's value name: "Desktop", "Start Menu", ...
    std::string Path;    // the link's full Windows path; empty when Error says why there is none
    std::string Error;   // empty when Path is known
    bool operator==(const PlannedShortcut&) const = default;
};

// A selected shortcut that Create did not write.
struct FailedShortcut {
    std::string What;    // the link's path, or the shell folder's value name when it has no path
    std::string Reason;  // the host's reason, or why the folder is unknown
    bool operator==(const FailedShortcut&) const = default;
};

class Shortcuts {
public:
    // Properties; each reads and writes its field directly. Texts are Windows-1250.
    // Declaration order as stored: the folder flags, then the texts.
    bool Desktop = false;
    bool Programs = false;
    bool SendTo = false;
    bool StartUp = false;
    bool Favorites = false;
    bool StartMenu = false;
    std::string FileName;   // the program; its folder part is the working folder
    std::string LinkName;   // file name of the shortcut, ".lnk" added when missing
    std::string Arguments;
    // After Create: the paths of the shortcuts that were written, and the selected ones
    // that were not. Every selected folder ends up in one of the two.
    std::vector<std::string> Written;
    std::vector<FailedShortcut> Failed;

    // One entry for each selected folder, in the order of writing: the link's path, or an
    // error when the folder is unknown (no value in either key, a variable that is not
    // set, a value that is no full path below a drive's root) or a name is missing.
    // Reads the registry only; a shortcut never goes to the root of a drive.
    std::vector<PlannedShortcut> Plan() const;

    // Writes the selected shortcuts to the paths that Plan answers; a copy that cannot be
    // written does not stop the others. With an empty FileName or LinkName it writes
    // nothing and shows an error box (each selected folder is then in Failed). LinkName
    // keeps the ".lnk" suffix that this may add.
    void Create();
};

}  // namespace components
