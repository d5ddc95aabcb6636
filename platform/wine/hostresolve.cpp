// Windows path to host path: each existing component is looked up case-insensitively.
#include <sys/stat.h>

#include <mutex>
#include <unordered_map>

#include "platform/pathtext.h"
#include "platform/textcodec.h"
#include "platform/wine/folder_names.h"
#include "platform/winpath.h"

namespace plat {

namespace {

std::string JoinHost(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool HostExists(const std::string& host) {
    struct stat st {};
    return lstat(host.c_str(), &st) == 0;
}

// The name in folder that matches wanted: wanted itself when it exists, else another case
// of it. Nullopt when none exists. Sets exact when wanted itself exists.
std::optional<std::string> FindExisting(const std::string& folder, const std::string& wanted, bool& exact) {
    exact = HostExists(JoinHost(folder, wanted));
    if (exact) return wanted;
    return FindOtherCase(folder, wanted);
}

// Folders whose every component matched exactly, by full Windows path. While such a host
// folder exists the walk would find it again (an exact match always wins), so one lstat
// stands for a walk that costs one or two per component: extracting thousands of files
// into a few folders resolves the same folders over and over. The caller checks that the
// folder still exists.
class ExactFolderCache {
public:
    std::optional<std::string> Find(std::string_view winFolder, const std::string& driveRoot) {
        std::lock_guard lock(mutex_);
        const auto it = folders_.find(std::string(winFolder));
        if (it == folders_.end() || it->second.DriveRoot != driveRoot) return std::nullopt;
        return it->second.Host;
    }
    void Forget(std::string_view winFolder) {
        std::lock_guard lock(mutex_);
        folders_.erase(std::string(winFolder));
    }
    void Store(std::string_view winFolder, const std::string& driveRoot, const std::string& host) {
        std::lock_guard lock(mutex_);
        if (folders_.size() >= Capacity) folders_.clear();
        folders_[std::string(winFolder)] = {driveRoot, host};
    }

private:
    static constexpr std::size_t Capacity = 4096;
    struct Entry {
        std::string DriveRoot;  // the drive's host folder when stored: a remapped drive misses
        std::string Host;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> folders_;
};

ExactFolderCache& Folders() {
    static ExactFolderCache cache;
    return cache;
}

// Appends the components of rest ("a\b\c") to host. While existing, each is matched
// against the disk; after the first that is missing the rest are taken as written.
// Exact stays true while every component matched exactly. False for a wildcard.
bool Walk(std::string& host, std::string_view rest, bool& existing, bool& exact) {
    for (const std::string_view part : SplitPath(rest)) {
        if (part.find_first_of("*?") != std::string_view::npos) return false;
        std::string name = Cp1250ToUtf8(part);
        if (existing) {
            bool same = false;
            if (auto match = FindExisting(host, name, same))
                name = std::move(*match);
            else
                existing = false;
            exact = exact && same;
        }
        host = JoinHost(host, name);
    }
    exact = exact && existing;
    return true;
}

// The leaf in a cached folder; nullopt when the folder is not cached or has gone.
std::optional<std::string> InCachedFolder(std::string_view winFolder, const std::string& driveRoot,
                                          const std::string& leaf) {
    const auto folder = Folders().Find(winFolder, driveRoot);
    if (!folder) return std::nullopt;
    // An existing leaf proves its folder exists: one lstat answers for both. Otherwise
    // the search for another case finds out whether the folder is still there.
    std::string host = JoinHost(*folder, leaf);
    if (HostExists(host)) return host;
    bool folderRead = true;
    auto other = FindOtherCase(*folder, leaf, &folderRead);
    if (!folderRead) {
        Folders().Forget(winFolder);
        return std::nullopt;
    }
    return JoinHost(*folder, other.value_or(leaf));
}

}  // namespace

std::optional<std::string> ToHostPath(std::string_view winPath) {
    const auto full = FullWindowsPath(winPath);
    if (!full) return std::nullopt;
    const auto root = DriveHostRoot((*full)[0]);
    if (!root) return std::nullopt;

    // "C:\folder\leaf" (a trailing backslash aside): the folder part may come from the cache.
    const bool trailing = full->size() > 3 && full->back() == '\\';
    const std::string_view body = std::string_view(*full).substr(0, full->size() - (trailing ? 1 : 0));
    const std::size_t cut = body.size() > 3 ? body.rfind('\\') : std::string_view::npos;
    const bool nested = cut != std::string_view::npos && cut > 2;
    const std::string_view folder = nested ? body.substr(0, cut) : body.substr(0, 2);
    const std::string_view leaf = body.size() > 3 ? body.substr(nested ? cut + 1 : 3) : std::string_view();

    const bool plainLeaf = !leaf.empty() && leaf.find_first_of("*?") == std::string_view::npos;
    if (nested && plainLeaf) {
        if (auto host = InCachedFolder(folder, *root, Cp1250ToUtf8(leaf))) {
            if (trailing) *host += '/';
            return host;
        }
    }

    std::string host = *root;
    bool existing = true;
    {
        bool exact = true;
        if (!Walk(host, folder.substr(std::min<std::size_t>(folder.size(), 3)), existing, exact))
            return std::nullopt;
        if (nested && exact) Folders().Store(folder, *root, host);
    }
    bool exact = true;
    if (!Walk(host, leaf, existing, exact)) return std::nullopt;
    if (trailing) host += '/';
    return host;
}

}  // namespace plat
