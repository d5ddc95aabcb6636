// The File class over the host's handles (file_handles.h): the open handle, the loops
// that move whole buffers, and the answers for a file that is not open are the same on
// every system.
#include "platform/file.h"

#include <algorithm>
#include <utility>

#include "platform/file_handles.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"

namespace plat {

namespace {

// Returned by each operation on a closed File before the host is called.
constexpr int kFileNotOpen = 103;   // the runtime's "file not open"
constexpr int kNegativeSeek = 131;  // ERROR_NEGATIVE_SEEK

// The largest count given to one host call: Windows counts in 32 bits.
constexpr std::size_t kLargestCall = std::size_t{1} << 30;

}  // namespace

File::~File() {
    // A failing close is not reported from the destructor.
    if (handle_ != hostfile::NoHandle) hostfile::CloseQuietly(handle_);
}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, hostfile::NoHandle)), path_(std::move(other.path_)), created_(other.created_) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // Self-assignment is skipped because it would close the very handle being kept.
        if (handle_ != hostfile::NoHandle) hostfile::CloseQuietly(handle_);
        handle_ = std::exchange(other.handle_, hostfile::NoHandle);
        path_ = std::move(other.path_);
        created_ = other.created_;
    }
    return *this;
}

int File::Open(std::string_view winPath, hostfile::OpenMode mode) {
    // Any handle already open is closed first and that result dropped. path_ is set before opening
    // so later failures can name the file.
    Close();
    path_ = winPath;
    return hostfile::Open(winPath, mode, handle_, created_);
}

int File::OpenRead(std::string_view winPath) { return Open(winPath, hostfile::OpenMode::Read); }
int File::OpenWrite(std::string_view winPath) { return Open(winPath, hostfile::OpenMode::ReadWrite); }
int File::Create(std::string_view winPath) { return Open(winPath, hostfile::OpenMode::Create); }
int File::CreateNew(std::string_view winPath) { return Open(winPath, hostfile::OpenMode::CreateNew); }

int File::Read(void* buffer, std::size_t n, std::size_t& got) {
    got = 0;
    if (handle_ == hostfile::NoHandle) return kFileNotOpen;
    auto* out = static_cast<char*>(buffer);
    while (got < n) {
        int error = 0;
        // A short read does not end the loop; only 0 (end of file) or an error does. On error, got
        // still holds the bytes already read.
        const std::ptrdiff_t r = hostfile::ReadOnce(handle_, out + got, std::min(n - got, kLargestCall), error);
        if (r < 0) return hostfile::IoResultOf(error);
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return IoOk;
}

int File::Write(const void* buffer, std::size_t n) {
    if (handle_ == hostfile::NoHandle) return kFileNotOpen;
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        int error = 0;
        const std::ptrdiff_t w = hostfile::WriteOnce(handle_, in + done, std::min(n - done, kLargestCall), error);
        if (w < 0) return NoteWriteFailure(error);
        // A write that moves no bytes counts as a full disk, which also keeps the loop from
        // spinning.
        if (w == 0) return NoteWriteFailure(hostfile::DiskFullError());
        done += static_cast<std::size_t>(w);
    }
    return IoOk;
}

int File::NoteWriteFailure(int hostError) {
    // Records the failure under the file's path, then turns the host error into the runtime's
    // result code.
    NoteHostFailure(path_, hostError);
    return hostfile::IoResultOf(hostError);
}

int File::Seek(std::int64_t position) {
    if (handle_ == hostfile::NoHandle) return kFileNotOpen;
    // Negative positions are refused without a host call.
    if (position < 0) return kNegativeSeek;
    return hostfile::Seek(handle_, position);
}

int File::Size(std::int64_t& size) {
    size = 0;
    if (handle_ == hostfile::NoHandle) return kFileNotOpen;
    return hostfile::Size(handle_, size);
}

int File::SetDosTime(std::uint32_t dosDateTime) {
    if (handle_ == hostfile::NoHandle) return kFileNotOpen;
    return hostfile::SetDosTime(handle_, dosDateTime);
}

int File::WriteAttributes(std::uint32_t attributes) {
    if (handle_ == hostfile::NoHandle) return kFileNotOpen;
    const int result = hostfile::WriteAttributes(handle_, attributes, created_);
    // After the first successful attribute write, created_ is false for any later one.
    if (result == IoOk) created_ = false;
    return result;
}

int File::Close() {
    if (handle_ == hostfile::NoHandle) return kFileNotOpen;
    // The handle is cleared before the host close, so even a failed close leaves the File closed.
    return hostfile::Close(std::exchange(handle_, hostfile::NoHandle));
}

}  // namespace plat
