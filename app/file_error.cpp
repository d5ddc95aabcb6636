/*
 * Builds an I/O error message naming the action, the file's full Windows path and the platform's
 * text for the code.
 */
#include "app/file_error.h"

#include "platform/io_error.h"
#include "platform/winpath.h"

namespace app {

namespace {

std::string Describe(int code, std::string_view action, std::string_view winPath) {
    // When no full path can be formed, the path as given is used, so the file is still named.
    std::string path = plat::FullWindowsPath(winPath).value_or(std::string(winPath));
    return "Cannot " + std::string(action) + " file \"" + path + "\": " + plat::IoErrorMessage(code);
}

}  // namespace

FileError::FileError(int code, std::string_view action, std::string_view winPath)
    : plat::Error(Describe(code, action, winPath)), code_(code) {}

}  // namespace app
