// Making and testing folders by Windows path.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/wine/hosterror.h"
#include "platform/winpath.h"

namespace plat {

int MakeDir(std::string_view winPath) {
    const auto host = ToHostPath(winPath);
    if (!host) {
        NoteUnresolved(winPath);
        return IoPathNotFound;
    }
    if (mkdir(host->c_str(), 0777) != 0) {
        NoteHostFailure(winPath, errno);
        return HostIoResult(errno, *host);
    }
    return IoOk;
}

bool FolderExists(std::string_view winPath) {
    const auto host = ToHostPath(winPath);
    struct stat st {};
    return host && stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace plat
