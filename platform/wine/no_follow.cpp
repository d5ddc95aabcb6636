// One lstat per component: a folder's components are looked at without following
// them, and a missing one is made by mkdir, which never follows a link either.
#include "platform/no_follow.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/below_root.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/textcodec.h"
#include "platform/wine/folder_names.h"
#include "platform/wine/namefold.h"
#include "platform/winpath.h"

namespace plat {

namespace {

enum class Kind { Missing, Folder, Link, Other };

Kind KindOf(const std::string& host) {
    struct stat st {};
    if (lstat(host.c_str(), &st) != 0) return Kind::Missing;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return FoldName(Cp1250ToUtf8(a)) == FoldName(Cp1250ToUtf8(b));
}

int MakeFoldersBelow(std::string_view root, std::string_view winPath) {
    const auto below = ResolveBelow(root, winPath);
    if (!below) return IoPathNotFound;
    auto host = ToHostPath(below->Root);
    if (!host) {
        NoteUnresolved(below->Root);
        return IoPathNotFound;
    }
    std::string winSoFar = below->Root;
    for (const std::string& part : below->Parts) {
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
