/*
 * Trims a folder's trailing backslash for display, but keeps it on three-character roots such as
 * "C:\".
 */
#include "app/folder_text.h"

namespace app {

std::string ShownFolder(std::string folder) {
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

bool IsDriveRoot(const std::string& fullPath) {
    return (fullPath.size() == 2 || (fullPath.size() == 3 && fullPath[2] == '\\')) && fullPath[1] == ':';
}

}  // namespace app
