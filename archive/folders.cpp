// Making folder paths without touching the process's current directory.
#include "archive/extractall.h"
#include "platform/fileinfo.h"
#include "platform/winpath.h"

namespace ziparchive {

bool IsFolder(std::string_view path) {
    const std::uint32_t attributes = plat::GetFileAttributes(path);
    return attributes != plat::InvalidFileAttributes && (attributes & plat::AttrDirectory) != 0;
}

void MakeFolderPath(std::string_view path) {
    if (path.empty()) return;
    path.remove_suffix(1);  // the trailing "\"
    if (path.size() < 3 || IsFolder(path)) return;  // a bare drive such as "C:", or already there
    const std::size_t separator = path.find_last_of("\\:");
    const std::string_view parent = separator == std::string_view::npos ? "" : path.substr(0, separator + 1);
    if (parent == path) return;
    MakeFolderPath(parent);
    plat::MakeDir(path);
}

}  // namespace ziparchive
