// I/O result codes of the runtime's file services and the error raised from them.
#pragma once
#include <string>

#include "platform/error.h"

namespace plat {

// Result codes as the runtime reports them (0 = success).
enum IoResult : int {
    IoOk = 0,
    IoFileNotFound = 2,
    IoPathNotFound = 3,      // message: "Invalid filename"
    IoTooManyOpenFiles = 4,
    IoAccessDenied = 5,
    IoReadBeyondEnd = 100,
    IoDiskFull = 101,        // also a short write
    IoInvalidNumeric = 106,
    IoFolderNotEmpty = 145,  // ERROR_DIR_NOT_EMPTY
    IoLinkRefused = 1920,    // ERROR_CANT_ACCESS_FILE: a link where none may be followed
};

// "File not found", "Invalid filename", ... or "I/O error %d".
std::string IoErrorMessage(int code);

// The runtime's I/O error: carries the code, what() is IoErrorMessage(code).
class IoError : public Error {
public:
    explicit IoError(int code);
    int Code() const { return code_; }
private:
    int code_;
};

// Raises IoError when code is not IoOk.
void CheckIo(int code);

// Maps a host errno value to the runtime's result code.
int IoResultFromErrno(int err);

}  // namespace plat
