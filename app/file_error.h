// An I/O error that names the file it happened to, for files whose place the user
// cannot see (the temporary archive lives in the current folder).
#pragma once
#include <string_view>

#include "platform/error.h"

namespace app {

class FileError : public plat::Error {
public:
    // "Cannot create file "Z:\dir\kodrix.tmp": File access denied"
    FileError(int code, std::string_view action, std::string_view winPath);
    int Code() const { return code_; }

private:
    int code_;
};

}  // namespace app
