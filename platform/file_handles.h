// What the File class (file.cpp) needs of each host: opening by Windows path with the
// care its comments promise, and the host's calls on an open handle. Handles are the
// host's file descriptor or handle as an integer; NoHandle when closed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat::hostfile {

inline constexpr std::intptr_t NoHandle = -1;

enum class OpenMode {
    Read,       // an existing file, read-only
    ReadWrite,  // an existing file (not a link), not truncated
    Create,     // created or truncated, write-only; a link refused, other names left alone
    CreateNew,  // only where nothing is yet, write-only
};

// Answers the I/O result, the failure noted for LastHostFailure; created tells whether this
// call brought the file into being.
int Open(std::string_view winPath, OpenMode mode, std::intptr_t& handle, bool& created);
void CloseQuietly(std::intptr_t handle);
int Close(std::intptr_t handle);

// One host call: the count of bytes moved (0 at the end of the file, or for a write that
// the disk cannot take), or -1 with the host's error in hostError.
std::ptrdiff_t ReadOnce(std::intptr_t handle, void* buffer, std::size_t n, int& hostError);
std::ptrdiff_t WriteOnce(std::intptr_t handle, const void* buffer, std::size_t n, int& hostError);
// The I/O result of a host error of ReadOnce or WriteOnce, and the host's error for a full disk.
int IoResultOf(int hostError);
int DiskFullError();

int Seek(std::intptr_t handle, std::int64_t position);
int Size(std::intptr_t handle, std::int64_t& size);
int SetDosTime(std::intptr_t handle, std::uint32_t dosDateTime);
// created: the file was made by its opening and has no attributes stored yet.
int WriteAttributes(std::intptr_t handle, std::uint32_t attributes, bool created);

}  // namespace plat::hostfile
