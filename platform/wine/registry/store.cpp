/*
 * Loads, reloads and saves one registry file per path, shared through a HiveTable kept in the
 * backend state. A HiveFile remembers the identity (device, inode, size, change time) of the file
 * it read; Get reloads when that identity changed and no change is pending. Change applies an
 * operation and keeps it in a journal; Save reloads the file if another process changed it,
 * replays the journal, writes a temporary file beside it and renames that over it. Discard and the
 * table's SaveAll, SaveAtExit and Defer counters act on every file the table holds.
 */
#include "platform/wine/registry/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/registry.h"
#include "platform/wine/backend_state.h"
#include "platform/wine/prefix.h"
#include "platform/wine/registry/temp_files.h"
#include "platform/wine/registry/wineserver.h"

namespace plat::reg {
namespace {

// What a new file starts with, as a 64-bit prefix has it.
constexpr const char* kUserPreamble =
    "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n";
constexpr const char* kMachinePreamble =
    "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n";

// "a/user.reg" gives "a", "/user.reg" gives "/", and "user.reg" with no slash gives ".".
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string ErrnoText() { return std::strerror(errno); }

// Loops over short writes and retries on EINTR; an error or a write of zero bytes ends it with
// false.
bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Registry files are read whole; places in them are kept in 32 bits.
constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFFu;

// Closes the descriptor on every way out of Load, the throws included.
struct FileCloser {
    int fd;
    ~FileCloser() { close(fd); }
};

ERegistryException Unreadable(const std::string& path, const std::string& reason) {
    return ERegistryException("Cannot read the registry file '" + path + "': " + reason);
}

// The whole file, which should be size bytes long (it may have changed since: one byte
// more is asked for, to see the end).
bool ReadAll(int fd, std::size_t size, std::string& text) {
    // The extra byte makes a file that grew since fstat fill the buffer, which then doubles until
    // read returns 0.
    text.resize(size + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) text.resize(2 * got);
        const ssize_t n = read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return true;
}


}  // namespace

HiveFile::HiveFile(std::string path, HiveKind kind) : path_(std::move(path)), kind_(kind) {}

HiveFile::Identity HiveFile::IdentityOf(const struct stat& st) {
    Identity id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return id;
}

HiveFile::Identity HiveFile::CurrentIdentity() const {
    struct stat st{};
    return stat(path_.c_str(), &st) == 0 ? IdentityOf(st) : Identity{};
}

void HiveFile::Load() {
    // Not blocking: a pipe in place of the file is refused below instead of waited on.
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) throw Unreadable(path_, ErrnoText());
        // A missing file, or a missing folder on its path, is a new hive with the preamble of its
        // kind, and loaded_ is the identity of no file, so a file created later by another process
        // counts as a change.
        hive_ = std::make_unique<Hive>(kind_ == HiveKind::User ? kUserPreamble : kMachinePreamble);
        loaded_ = {};
        return;
    }
    const FileCloser closer{fd};
    struct stat st{};
    if (fstat(fd, &st) != 0) throw Unreadable(path_, ErrnoText());
    if (S_ISDIR(st.st_mode)) throw Unreadable(path_, std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode)) throw Unreadable(path_, "not a regular file");
    // Places in the file are kept in 32 bits, so a larger file is refused before it is read.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileSize) throw Unreadable(path_, "larger than 4 GB");
    std::string text;
    if (!ReadAll(fd, static_cast<std::size_t>(st.st_size), text)) throw Unreadable(path_, ErrnoText());
    try {
        hive_ = Hive::Parse(std::move(text));
    } catch (const ERegistryException& e) {
        // Puts the path in front of the parser's reason, as in "'<path>' is <reason>".
        throw ERegistryException("'" + path_ + "' is " + e.what());
    }
    // The identity comes from the descriptor that was read, not from a second stat, so a change
    // after the read still shows up as a difference.
    loaded_ = IdentityOf(st);
}

Hive& HiveFile::Get() {
    // With changes pending the tree in memory is kept even if the file changed; Save reconciles
    // the two.
    if (!hive_ || (!Dirty() && CurrentIdentity() != loaded_)) Load();
    return *hive_;
}

void HiveFile::CheckPrefixFree() const {
    const std::string prefix = FolderOf(path_);
    if (WineserverHoldsPrefix(prefix))
        throw ERegistryBusy("Wine is running on the prefix '" + prefix +
                            "'; close all Wine programs first (or run 'wineserver -k'): Wine would "
                            "overwrite the registry files with its own copy");
}

void HiveFile::Change(const std::function<void(Hive&)>& op) {
    // Get runs first so that op works on a tree already reloaded if needed; op is journaled only
    // if it returns without throwing.
    Hive& hive = Get();
    CheckPrefixFree();
    op(hive);
    journal_.push_back(op);
}

void HiveFile::Save() {
    if (!Dirty()) return;
    CheckPrefixFree();
    // Reloading drops the tree in memory; replaying each journaled op in order puts this process's
    // changes on top of the other one's.
    if (CurrentIdentity() != loaded_) {
        // Another process saved the file meanwhile: its changes and ours, in that order.
        Load();
        for (const auto& op : journal_) op(*hive_);
    }
    const std::string temp = SaveTempPath(path_, getpid());
    auto fail = [&](const std::string& what) {
        unlink(temp.c_str());
        return ERegistryBusy("Cannot save the registry file '" + path_ + "': " + what);
    };
    struct stat old{};
    // The new file keeps the permission bits of the old one, or gets 0644 when there is none.
    const mode_t mode = stat(path_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) throw fail(ErrnoText());
    bool written = true;
    try {
        // Once a write fails, the && skips writing any later piece, and the failure is reported
        // after Write returns.
        hive_->Write([&](std::string_view piece) { written = written && WriteAll(fd, piece); });
    } catch (...) {
        close(fd);
        unlink(temp.c_str());
        throw;
    }
    written = written && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    // errno is taken before close, so that close cannot replace the reason of a failed write,
    // fchmod or fsync.
    const std::string error = ErrnoText();
    if (close(fd) != 0 || !written) throw fail(written ? ErrnoText() : error);
    // The temporary file sits in the same folder, so the rename replaces the file in one step and
    // readers see the old or the new one whole.
    if (rename(temp.c_str(), path_.c_str()) != 0) throw fail(ErrnoText());
    // Syncing the folder makes the rename itself durable; a failure to open the folder is ignored,
    // since the data is already written.
    const int dir = open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    // Taking the identity of the renamed file makes the next Get or Save see this save as no
    // outside change.
    loaded_ = CurrentIdentity();
    journal_.clear();
}

void HiveFile::Discard() {
    if (!Dirty()) return;
    // With hive_ gone, the next Get reads the file again.
    hive_.reset();
    journal_.clear();
}

// Each file is tried even after one fails; a failure is printed instead of thrown, because this is
// noexcept.
void HiveTable::SaveAtExit() noexcept {
    for (auto& [path, file] : files_) {
        try {
            file->Save();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
}

HiveFile& HiveTable::Of(const std::string& path, HiveKind kind) {
    auto& slot = files_[path];
    // Every later call with the same path returns this same HiveFile, whatever kind it is then
    // given.
    if (!slot) slot = std::make_unique<HiveFile>(path, kind);
    return *slot;
}

void HiveTable::DiscardAll() {
    for (auto& [path, file] : files_) file->Discard();
}

void HiveTable::SaveAll() {
    std::string failure;
    for (auto& [path, file] : files_) {
        try {
            file->Save();
        } catch (const ERegistryException& e) {
            // Only the first failure's message is kept; the others are dropped once it is set.
            if (failure.empty()) failure = e.what();
        }
    }
    if (!failure.empty()) throw ERegistryBusy(failure);
}

HiveFile& HiveOf(HiveKind kind, const std::string& prefixDir) {
    // Drops one trailing slash, so "/p/" and "/p" both give "/p/user.reg" or "/p/system.reg".
    const std::string folder = prefixDir.empty() || prefixDir.back() != '/' ? prefixDir : prefixDir.substr(0, prefixDir.size() - 1);
    return CurrentBackendState().hives.Of(folder + (kind == HiveKind::User ? "/user.reg" : "/system.reg"), kind);
}

HiveFile& HiveOf(HiveKind kind) { return HiveOf(kind, PrefixPath()); }

void SaveAllHives() { CurrentBackendState().hives.SaveAll(); }

void DiscardUnsavedHives() { CurrentBackendState().hives.DiscardAll(); }

// A counter, not a flag: nested batches each add one, and saves stay deferred until every one has
// resumed.
void DeferSaves() { CurrentBackendState().hives.Defer(); }
void ResumeSaves() { CurrentBackendState().hives.Resume(); }
bool SavesDeferred() { return CurrentBackendState().hives.Deferred(); }

}  // namespace plat::reg
