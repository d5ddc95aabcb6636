// Untyped files of the runtime: every operation answers an I/O result code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

namespace hostfile { enum class OpenMode; }

class File {
public:
    File() = default;
    ~File();  // closes, ignoring errors
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    int OpenRead(std::string_view winPath);   // existing file, read-only
    int OpenWrite(std::string_view winPath);  // existing file (not a link), read-write, not truncated
    // Creates or truncates, write-only. A link at the path is not followed: IoLinkRefused;
    // a file with other names (hard links) is replaced by a new one, leaving them alone.
    int Create(std::string_view winPath);
    // Creates a file that does not exist yet (anything at the path, a link included,
    // fails it), write-only.
    int CreateNew(std::string_view winPath);
    bool IsOpen() const { return handle_ != -1; }

    // Reads up to n bytes; got receives the count (fewer only at the end of the file).
    int Read(void* buffer, std::size_t n, std::size_t& got);
    // Writes n bytes; a short write is IoDiskFull.
    int Write(const void* buffer, std::size_t n);
    int Seek(std::int64_t position);
    int Size(std::int64_t& size);
    // Last-write time from a packed DOS date-time taken as local time.
    int SetDosTime(std::uint32_t dosDateTime);
    // The DOS attributes of the open file, with the effect of setting them by path
    // (fileinfo.h).
    int WriteAttributes(std::uint32_t attributes);
    int Close();

private:
    int Open(std::string_view winPath, hostfile::OpenMode mode);
    // Notes the failure of a write for LastHostFailure; answers its I/O result.
    int NoteWriteFailure(int hostError);

    std::intptr_t handle_ = -1;  // the host's file descriptor or handle; -1 when closed
    std::string path_;           // the Windows path it was opened by, for failure notes
    bool created_ = false;       // made by this opening: no attributes are stored for it yet
};

int RemoveFile(std::string_view winPath);
// Gives a file (or a link, not its target) a new name on the same drive; never replaces
// what is at the new name.
int RenameFile(std::string_view fromWinPath, std::string_view toWinPath);

}  // namespace plat
