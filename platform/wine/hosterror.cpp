/*
 * Maps errno from host calls to I/O results and readable text.
 */
#include "platform/wine/hosterror.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/host_failure.h"
#include "platform/io_error.h"

namespace plat {

int HostIoResult(int err, const std::string& hostPath) {
    if (err != ENOENT) return IoResultFromErrno(err);
    std::string parent = hostPath;
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    const std::size_t slash = parent.rfind('/');
    // For example, "/a/b/" gives "/a", "/x" gives "/" and "x" gives ".".
    parent = slash == std::string::npos ? "." : slash == 0 ? "/" : parent.substr(0, slash);
    struct stat st {};
    const bool folderExists = stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    // A parent that exists but is not a folder counts as a missing folder.
    return folderExists ? IoFileNotFound : IoPathNotFound;
}

std::string HostErrorText(int hostError) { return std::strerror(hostError); }

}  // namespace plat
