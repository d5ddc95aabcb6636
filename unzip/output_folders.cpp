#include "unzip/output_folders.h"

#include <string_view>

#include "platform/winpath.h"

namespace unzip {

namespace {

constexpr char Backslash = '\\';

}  // namespace

void MakeFoldersFor(const std::string& winPath) {
    // A full path, so that the walk starts at a drive's root whatever the path's form.
    std::string full = plat::FullWindowsPath(winPath).value_or(winPath);
    if (!winPath.empty() && winPath.back() == Backslash && (full.empty() || full.back() != Backslash)) full += Backslash;
    const std::size_t lastPart = full.rfind(Backslash);
    if (lastPart == std::string::npos) return;
    const std::string_view folders(full.data(), lastPart + 1);

    // Each folder is named by its whole path, so no current directory is needed; empty
    // parts are skipped.
    std::string folder;
    bool firstPart = true;
    for (std::size_t at = 0; at < folders.size();) {
        const std::size_t end = folders.find(Backslash, at);
        const std::string_view part = folders.substr(at, end - at);
        at = end + 1;
        if (part.empty()) continue;
        if (firstPart && part.size() >= 2 && part[1] == ':') {
            folder = {part[0], ':', Backslash};  // the drive's root
            firstPart = false;
            continue;
        }
        firstPart = false;
        folder += part;
        if (!plat::FolderExists(folder)) {
            plat::MakeDir(folder);  // may fail because someone else has just made it
            if (!plat::FolderExists(folder)) return;
        }
        folder += Backslash;
    }
}

}  // namespace unzip
