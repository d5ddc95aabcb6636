#include "archive/folder_path.h"

#include "platform/pathtext.h"
#include "platform/winpath.h"

namespace ziparchive {

void MakeFolderPath(std::string_view path) {
    if (path.empty()) return;
    path.remove_suffix(1);  // the trailing "\"
    if (path.size() < 3 || plat::FolderExists(path)) return;  // a bare drive such as "C:", or already there
    const std::string_view parent = plat::FolderPart(path);
    if (parent == path) return;
    MakeFolderPath(parent);
    plat::MakeDir(path);
}

}  // namespace ziparchive
