// File attributes of a Windows path.
#include "platform/fileinfo.h"

#include <sys/stat.h>

#include "platform/wine/dosattrib.h"
#include "platform/wine/hostattr.h"
#include "platform/winpath.h"

namespace plat {

std::uint32_t ReadAttributes(std::string_view winPath) {
    const auto host = ToHostPath(winPath);
    if (!host) return InvalidFileAttributes;
    const auto entry = ReadHostEntry(*host);
    return entry ? entry->Attr : InvalidFileAttributes;
}

bool WriteAttributes(std::string_view winPath, std::uint32_t attributes) {
    const auto host = ToHostPath(winPath);
    if (!host) return false;
    struct stat st {};
    if (stat(host->c_str(), &st) != 0) return false;
    // Read-only is a file's write permission; a folder's read-only bit means nothing
    // to Windows either, so folders keep theirs.
    if (!S_ISDIR(st.st_mode)) {
        const mode_t mode = ModeForAttributes(st.st_mode & 07777, attributes);
        if (mode != (st.st_mode & 07777) && chmod(host->c_str(), mode) != 0) return false;
    }
    WriteDosAttrib(*host, attributes);
    return true;
}

}  // namespace plat
