// One lstat per component: a folder's components are looked at without following
// them, and a missing one is made by mkdir, which never follows a link either.
#include "platform/no_follow.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/folder_names.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/namefold.h"
#include "platform/pathtext.h"
#include "platform/textcodec.h"
#include "platform/winpath.h"

namespace plat {

namespace {

std::string WithoutTrailingSlash(std::string path) {
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

// The part of path below root, or nullopt when path does not lie below it. Names are
// compared ignoring case, as the disk matches them.
std::optional<std::string_view> PartBelow(const std::string& root, const std::string& path) {
    if (path.size() < root.size()) return std::nullopt;
    if (FoldName(Cp1250ToUtf8(path.substr(0, root.size()))) != FoldName(Cp1250ToUtf8(root))) return std::nullopt;
    std::string_view rest = std::string_view(path).substr(root.size());
    if (rest.empty()) return rest;
    if (root.back() != '\\' && rest.front() != '\\') return std::nullopt;  // "C:\ab" is not below "C:\a"
    return rest;
}

enum class Kind { Missing, Folder, Link, Other };

Kind KindOf(const std::string& host) {
    struct stat st {};
    if (lstat(host.c_str(), &st) != 0) return Kind::Missing;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

}  // namespace

int MakeFoldersBelow(std::string_view root, std::string_view winPath) {
    const auto fullRoot = FullWindowsPath(root);
    const auto fullPath = FullWindowsPath(winPath);
    if (!fullRoot || !fullPath) {
        NoteUnresolved(fullRoot ? winPath : root);
        return IoPathNotFound;
    }
    const std::string rootText = WithoutTrailingSlash(*fullRoot);
    const std::string pathText = WithoutTrailingSlash(*fullPath);
    const auto below = PartBelow(rootText, pathText);
    auto host = ToHostPath(rootText);
    if (!host) {
        NoteUnresolved(rootText);
        return IoPathNotFound;
    }
    if (!below) {
        NoteHostFailure(winPath, "not below " + rootText);
        return IoPathNotFound;
    }
    std::string winSoFar = rootText;
    for (const std::string_view part : SplitPath(*below)) {
        if (winSoFar.back() != '\\') winSoFar += '\\';
        winSoFar += part;
        std::string name = Cp1250ToUtf8(part);
        std::string next = *host + "/" + name;
        Kind kind = KindOf(next);
        if (kind == Kind::Missing) {
            if (auto other = FindOtherCase(*host, name)) {
                next = *host + "/" + *other;
                kind = KindOf(next);
            }
        }
        if (kind == Kind::Missing) {
            if (mkdir(next.c_str(), 0777) == 0) {
                *host = std::move(next);
                continue;
            }
            if (errno != EEXIST) {
                NoteHostFailure(winSoFar, errno);
                return IoResultFromErrno(errno == ENOENT ? ENOTDIR : errno);
            }
            kind = KindOf(next);  // made by someone else meanwhile
        }
        if (kind == Kind::Link) {
            NoteHostFailure(winSoFar, LinkNotFollowedReason);
            return IoLinkRefused;
        }
        if (kind != Kind::Folder) {
            NoteHostFailure(winSoFar, ENOTDIR);
            return IoPathNotFound;
        }
        *host = std::move(next);
    }
    return IoOk;
}

}  // namespace plat
