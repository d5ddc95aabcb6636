// Shortcuts: writes a shell shortcut to a program into each of the current user's shell
// folders that its flags select (folders read from the user's "Shell Folders" key).
#pragma once
#include <string>
#include <vector>

namespace components {

// The user's shell folders: values of the "Shell Folders" subkey of this key (below
// HKEY_CURRENT_USER), named "Desktop", "SendTo", "Start Menu" and so on.
inline constexpr const char* ExplorerKey = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";
inline constexpr const char* ShellFoldersSection = "Shell Folders";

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
    // After Create: the paths of the shortcuts that were written.
    std::vector<std::string> Written;

    // Writes the selected shortcuts. With an empty FileName or LinkName it only shows
    // an error box. LinkName keeps the ".lnk" suffix that this may add. Failures to
    // write a shortcut are not reported.
    void Create();
};

}  // namespace components
