/*
 * Translates host errno values into the runtime's result codes, and those codes into its messages,
 * by a linear search of two fixed tables. A code with no message falls back to "I/O error N", and
 * an errno with no entry becomes kGeneralFailure. CheckIo joins the two by raising an IoError for
 * any code but IoOk.
 */
#include "platform/io_error.h"

#include <cerrno>
#include <string>

namespace plat {

namespace {

struct IoMessage {
    int code;
    const char* text;
};

// Only these codes have words; any other, IoFolderNotEmpty included, reads "I/O error 145" and the
// like.
constexpr IoMessage kMessages[] = {
    {IoFileNotFound, "File not found"},
    {IoPathNotFound, "Invalid filename"},
    {IoTooManyOpenFiles, "Too many open files"},
    {IoAccessDenied, "File access denied"},
    {IoReadBeyondEnd, "Read beyond end of file"},
    {IoDiskFull, "Disk full"},
    {IoInvalidNumeric, "Invalid numeric input"},
    {IoLinkRefused, "Link not followed"},
};

// Host errno values and the Windows error codes that the runtime would report.
struct ErrnoCode {
    int err;
    int code;
};

// Searched top to bottom and the first match wins, so several errno values may share a code
// (ENOSPC, EDQUOT and EFBIG all give IoDiskFull).
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, IoFileNotFound},
    {ENOTDIR, IoPathNotFound},
    {ENAMETOOLONG, IoPathNotFound},
    {ELOOP, IoPathNotFound},
    {EINVAL, IoPathNotFound},
    {EACCES, IoAccessDenied},
    {EPERM, IoAccessDenied},
    {EROFS, IoAccessDenied},
    {EISDIR, IoAccessDenied},
    {ETXTBSY, IoAccessDenied},
    {EMFILE, IoTooManyOpenFiles},
    {ENFILE, IoTooManyOpenFiles},
    {ENOSPC, IoDiskFull},
#ifdef EDQUOT  // not in the Windows C runtime
    {EDQUOT, IoDiskFull},
#endif
    {EFBIG, IoDiskFull},
    {EBADF, 6},        // ERROR_INVALID_HANDLE
    {EBUSY, 32},       // ERROR_SHARING_VIOLATION
    {EXDEV, 17},       // ERROR_NOT_SAME_DEVICE
    {ENOTEMPTY, IoFolderNotEmpty},
    {EEXIST, 183},     // ERROR_ALREADY_EXISTS
    {EIO, 1117},       // ERROR_IO_DEVICE
};

constexpr int kGeneralFailure = 31;  // ERROR_GEN_FAILURE

}  // namespace

std::string IoErrorMessage(int code) {
    for (const IoMessage& m : kMessages)
        if (m.code == code) return m.text;
    return "I/O error " + std::to_string(code);
}

IoError::IoError(int code) : Error(IoErrorMessage(code)), code_(code) {}

void CheckIo(int code) {
    // The error's what() is the same text that IoErrorMessage gives for the code.
    if (code != IoOk) throw IoError(code);
}

int IoResultFromErrno(int err) {
    // Zero is checked first, so "no error" answers IoOk rather than falling through to
    // kGeneralFailure.
    if (err == 0) return IoOk;
    for (const ErrnoCode& e : kErrnoCodes)
        if (e.err == err) return e.code;
    return kGeneralFailure;
}

}  // namespace plat
