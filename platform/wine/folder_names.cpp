// Listing a folder for every new file in it makes extracting n files into one folder
// quadratic. Instead each folder that is listed is also watched through inotify, and
// its names are kept from the change events. The kernel queues an event before the
// changing call returns, so reading the queue before each answer gives the answer a
// fresh listing would give. Where watching is not possible, the folder is listed.
#include "platform/wine/folder_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/wine/namefold.h"

namespace plat {

namespace {

using Names = std::map<std::wstring, std::set<std::string>>;  // folded name -> the names

void AddName(Names& names, const std::string& name) {
    if (name == "." || name == "..") return;
    if (auto key = FoldName(name)) names[*key].insert(name);
}

void RemoveName(Names& names, const std::string& name) {
    const auto key = FoldName(name);
    if (!key) return;
    const auto it = names.find(*key);
    if (it == names.end()) return;
    it->second.erase(name);
    if (it->second.empty()) names.erase(it);
}

bool ListFolder(const std::string& folder, Names& names) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return false;
    while (const dirent* e = readdir(dir.get())) AddName(names, e->d_name);
    return true;
}

std::optional<std::string> Least(const Names& names, const std::wstring& key) {
    const auto it = names.find(key);
    if (it == names.end()) return std::nullopt;
    return *it->second.begin();
}

class WatchedFolders {
public:
    ~WatchedFolders() { Reset(); }

    // False when the folder cannot be watched; the caller lists it then.
    bool Find(const std::string& folder, const std::wstring& key, std::optional<std::string>& found) {
        std::lock_guard lock(mutex_);
        if (!Open()) return false;
        if (!ApplyEvents()) return false;
        // A watch follows its folder, not the path: the path is checked to lead there
        // still, since a folder above may have been renamed without any event for it.
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0) return false;
        const Watched* watched = Watch(folder, st);
        if (!watched) return false;
        found = Least(watched->Entries, key);
        return true;
    }

private:
    static constexpr std::size_t Capacity = 1024;  // folders watched at once
    static constexpr std::uint32_t Changes = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    static constexpr std::uint32_t Gone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

    struct Watched {
        dev_t Device;
        ino_t Inode;
        Names Entries;
        std::vector<std::string> Paths;  // a folder reached by several paths has one watch
    };

    bool Open() {
        if (fd_ < 0 && !failed_) {
            fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            failed_ = fd_ < 0;
        }
        return fd_ >= 0;
    }

    void Reset() {
        if (fd_ >= 0) close(fd_);  // removes every watch
        fd_ = -1;
        watched_.clear();
        watchOf_.clear();
    }

    void Forget(int wd) {
        const auto it = watched_.find(wd);
        if (it == watched_.end()) return;
        for (const auto& path : it->second.Paths) watchOf_.erase(path);
        watched_.erase(it);
        inotify_rm_watch(fd_, wd);
    }

    // Brings every watched folder's names up to now. When events were lost nothing is
    // known any more and watching starts over; false when it cannot.
    bool ApplyEvents() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return true;
            if (n <= 0) {
                Reset();
                return Open();
            }
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (e->mask & IN_Q_OVERFLOW) {
                    Reset();
                    return Open();
                }
                const auto it = watched_.find(e->wd);
                if (it == watched_.end()) continue;
                if (e->mask & Gone) {
                    Forget(e->wd);
                } else if (e->len > 0 && (e->mask & (IN_CREATE | IN_MOVED_TO))) {
                    AddName(it->second.Entries, e->name);
                } else if (e->len > 0 && (e->mask & (IN_DELETE | IN_MOVED_FROM))) {
                    RemoveName(it->second.Entries, e->name);
                }
            }
            // Room left for the longest event: the queue was empty.
            if (std::size_t(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer) return true;
        }
    }

    // The folder's names, watched from now on; null when it cannot be watched or listed.
    // The watch comes first, so that a change made while the folder is listed is queued.
    const Watched* Watch(const std::string& folder, const struct stat& now) {
        if (const auto it = watchOf_.find(folder); it != watchOf_.end()) {
            const Watched& known = watched_.at(it->second);
            if (known.Device == now.st_dev && known.Inode == now.st_ino) return &known;
            Forget(it->second);
        }
        if (watched_.size() >= Capacity) {
            Reset();
            if (!Open()) return nullptr;
        }
        const int wd = inotify_add_watch(fd_, folder.c_str(), Changes | Gone | IN_ONLYDIR);
        if (wd < 0) return nullptr;
        Watched& watched = watched_[wd];
        if (watched.Paths.empty()) {
            watched.Device = now.st_dev;
            watched.Inode = now.st_ino;
            if (!ListFolder(folder, watched.Entries)) {
                watched_.erase(wd);
                inotify_rm_watch(fd_, wd);
                return nullptr;
            }
        }
        watched.Paths.push_back(folder);
        watchOf_[folder] = wd;
        return &watched;
    }

    std::mutex mutex_;
    int fd_ = -1;
    bool failed_ = false;
    std::unordered_map<int, Watched> watched_;
    std::unordered_map<std::string, int> watchOf_;
};

WatchedFolders& Folders() {
    static WatchedFolders folders;
    return folders;
}

}  // namespace

std::optional<std::string> FindOtherCase(const std::string& folder, const std::string& wanted, bool* folderRead) {
    if (folderRead) *folderRead = true;
    const auto key = FoldName(wanted);
    if (!key) return std::nullopt;
    std::optional<std::string> found;
    if (Folders().Find(folder, *key, found)) return found;
    Names names;
    if (!ListFolder(folder, names)) {
        if (folderRead) *folderRead = false;
        return std::nullopt;
    }
    return Least(names, *key);
}

}  // namespace plat
