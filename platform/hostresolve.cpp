// Windows path to host path: each existing component is looked up case-insensitively.
#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "platform/namefold.h"
#include "platform/textcodec.h"
#include "platform/winpath.h"

namespace plat {

namespace {

std::string JoinHost(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The name in folder that matches wanted: wanted itself when it exists, else the entry
// equal to it ignoring case (the least in byte order when several are). Nullopt when
// none exists.
std::optional<std::string> FindExisting(const std::string& folder, const std::string& wanted) {
    struct stat st {};
    if (lstat(JoinHost(folder, wanted).c_str(), &st) == 0) return wanted;
    const auto key = FoldName(wanted);
    if (!key) return std::nullopt;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* e = readdir(dir.get())) {
        const std::string name = e->d_name;
        if (FoldName(name) != key) continue;
        if (!found || name < *found) found = name;
    }
    return found;
}

}  // namespace

std::optional<std::string> ToHostPath(std::string_view winPath) {
    const auto full = FullWindowsPath(winPath);
    if (!full) return std::nullopt;
    auto host = DriveHostRoot((*full)[0]);
    if (!host) return std::nullopt;

    bool existing = true;  // every component so far names something on disk
    std::string_view rest = std::string_view(*full).substr(3);
    while (!rest.empty()) {
        std::size_t end = rest.find('\\');
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view part = rest.substr(0, end);
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
        if (part.empty()) continue;
        if (part.find_first_of("*?") != std::string_view::npos) return std::nullopt;
        std::string name = Cp1250ToUtf8(part);
        if (existing) {
            if (auto match = FindExisting(*host, name))
                name = std::move(*match);
            else
                existing = false;
        }
        *host = JoinHost(*host, name);
    }
    if (full->size() > 3 && full->back() == '\\') *host += '/';
    return host;
}

}  // namespace plat
