/*
 * Derives Windows attributes, size and write time from lstat and stat of a host path, and maps the
 * read-only attribute onto the write permission bits.
 */
#include "platform/wine/hostattr.h"

#include <sys/stat.h>

#include "platform/fileinfo.h"
#include "platform/wine/dosattrib.h"

namespace plat {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Only the last component counts: ".profile" is hidden, while "." (too short) and ".." are not.
bool IsDotName(const std::string& hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    return name.size() > 1 && name[0] == '.' && name != "..";
}

}  // namespace

std::optional<HostEntry> ReadHostEntry(const std::string& hostPath) {
    struct stat own {};
    if (lstat(hostPath.c_str(), &own) != 0) return std::nullopt;
    HostEntry entry;
    entry.WriteTime = own.st_mtime;
    struct stat target = own;
    if (S_ISLNK(own.st_mode)) {
        entry.Attr |= AttrReparsePoint;
        // A dangling link keeps its own stat, so it is reported as a non-folder with Archive set,
        // is never read-only, and has size 0.
        if (stat(hostPath.c_str(), &target) != 0) target = own;  // a dangling link
    } else {
        // Stored DOS attribute bits are read only for entries that are not links.
        entry.Attr |= ReadDosAttrib(hostPath);
    }
    if (S_ISDIR(target.st_mode)) {
        entry.Attr |= AttrDirectory;
    } else {
        entry.Attr |= AttrArchive;
        if (!S_ISLNK(target.st_mode) && (target.st_mode & kWriteBits) == 0) entry.Attr |= AttrReadOnly;
        if (!S_ISLNK(own.st_mode)) entry.Size = own.st_size;
    }
    if (IsDotName(hostPath)) entry.Attr |= AttrHidden;
    return entry;
}

bool IsHostReadOnly(const std::string& hostPath) {
    struct stat st {};
    return stat(hostPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && (st.st_mode & kWriteBits) == 0;
}

mode_t ModeForAttributes(mode_t mode, std::uint32_t attributes) {
    const mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
    if (attributes & AttrReadOnly) return mode & ~writeBits;
    // For example, leaving read-only turns mode 0444 into 0644, while a mode of 0640 stays as it
    // is.
    return (mode & writeBits) == 0 ? mode | S_IWUSR : mode;
}

}  // namespace plat
