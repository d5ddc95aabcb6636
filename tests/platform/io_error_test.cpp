/*
 * Checks how runtime I/O codes become messages and exceptions, and how errno values map onto those
 * codes. IoErrorMessage gives fixed text for the codes it knows and "I/O error N" for any other.
 * IoError carries that same code and text, CheckIo throws only when the code is not IoOk, and
 * IoResultFromErrno turns host errors into the codes the file functions return.
 */
#include "platform/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(IoErrorTest, MessagesFollowTheCode) {
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {2, "File not found"},       {3, "Invalid filename"},        {4, "Too many open files"},
        {5, "File access denied"},   {100, "Read beyond end of file"}, {101, "Disk full"},
        {106, "Invalid numeric input"}, {183, "I/O error 183"},       {1, "I/O error 1"},
        {-7, "I/O error -7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::IoErrorMessage(c.code), c.message);
        // An IoError built from the code must agree with IoErrorMessage for every row, including
        // the fallback text for 1, 183 and -7.
        const plat::IoError error(c.code);
        EXPECT_STREQ(error.what(), c.message);
        EXPECT_EQ(error.Code(), c.code);
    }
}

TEST(IoErrorTest, CheckIoRaisesOnlyOnFailure) {
    EXPECT_NO_THROW(plat::CheckIo(plat::IoOk));
    try {
        plat::CheckIo(plat::IoDiskFull);
        // This line is reached only if CheckIo returned instead of throwing, and then it fails the
        // test.
        FAIL() << "no exception";
    } catch (const plat::IoError& e) {
        EXPECT_EQ(e.Code(), 101);
        EXPECT_STREQ(e.what(), "Disk full");
    }
}

// Several errno values share one code. Access and read-only errors give 5, file-table limits give
// 4, and lack of space, quota or file size gives 101. ENOTEMPTY gives 145, and 0 stays 0.
TEST(IoErrorTest, ErrnoMapsToRuntimeCodes) {
    const struct {
        int err;
        int code;
    } cases[] = {
        {0, 0},         {ENOENT, 2},   {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {EACCES, 5},
        {EPERM, 5},     {EROFS, 5},    {EISDIR, 5},   {ETXTBSY, 5},      {EMFILE, 4},
        {ENFILE, 4},    {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101},      {EEXIST, 183},
        {ENOTEMPTY, 145},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::IoResultFromErrno(c.err), c.code) << c.err;
    // An errno with no entry of its own must still map to a nonzero code.
    EXPECT_NE(plat::IoResultFromErrno(EPROTO), 0);  // anything unknown is still a failure
}

}  // namespace
