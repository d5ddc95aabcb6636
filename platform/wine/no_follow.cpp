// One lstat per component: a folder's components are looked at without following
// them, and a missing one is made by mkdir, which never follows a link either.
#include "platform/no_follow_steps.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/below_root.h"
#include "platform/io_error.h"
#include "platform/textcodec.h"
#include "platform/wine/folder_names.h"
#include "platform/wine/namefold.h"
#include "platform/winpath.h"

namespace plat {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return FoldName(Cp1250ToUtf8(a)) == FoldName(Cp1250ToUtf8(b));
}

namespace nofollow {

std::optional<HostPath> HostFolderOf(std::string_view winPath) {
    auto host = ToHostPath(winPath);
    if (!host) return std::nullopt;
    return host;
}

// Host names tell case apart and Windows names do not: a missing name is looked for
// in another case before it is made.
Kind StepDown(HostPath& host, const std::string& name) {
    const std::string folder = host;
    const std::string wanted = Cp1250ToUtf8(name);
    host = folder + "/" + wanted;
    Kind kind = KindOf(host);
    if (kind == Kind::Missing) {
        if (auto other = FindOtherCase(folder, wanted)) {
            host = folder + "/" + *other;
            kind = KindOf(host);
        }
    }
    return kind;
}

Kind KindOf(const HostPath& host) {
    struct stat st {};
    if (lstat(host.c_str(), &st) != 0) return Kind::Missing;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

int MakeFolder(const HostPath& host) { return mkdir(host.c_str(), 0777) == 0 ? 0 : errno; }

bool AlreadyExists(int error) { return error == EEXIST; }

// A missing folder above the one made means that a component is not a folder.
int IoResultOfMakeFailure(int error) { return IoResultFromErrno(error == ENOENT ? ENOTDIR : error); }

int NotAFolderError() { return ENOTDIR; }

}  // namespace nofollow
}  // namespace plat
