// The archive as the engine reads it: a read-only file behind a read-ahead buffer.
// Callers still take it in the engine's own block sizes (2048-byte input refills,
// 32 KB stored blocks); the buffer only spares the system most of those calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace unzip {

class ArchiveReader {
public:
    // While held, Close leaves the file open and an OpenRead of the same path takes it up
    // again: one open archive for a run of entries. Hold(false) closes it.
    void Hold(bool on);
    int OpenRead(std::string_view winPath);
    // The read-ahead stops near this file position (negative: no limit), so that a small
    // entry costs a small read. Reading on past it still works, in smaller steps.
    void LimitReadAhead(std::int64_t position) { limit_ = position; }
    // Reads up to n bytes; got receives the count (fewer only at the end of the file).
    // A read error is answered once the bytes read before it are used up.
    int Read(void* buffer, std::size_t n, std::size_t& got);
    int Seek(std::int64_t position);
    int Close();
    bool IsOpen() const { return file_.IsOpen(); }

private:
    static constexpr std::size_t ReadAhead = 65536;
    static constexpr std::size_t LeastReadAhead = 4096;
    std::size_t NextFillSize() const;
    static constexpr std::int64_t UnknownPosition = INT64_MIN / 2;
    // Empties the buffer; the file stands where the buffer ended.
    void Forget() {
        bufferStart_ += static_cast<std::int64_t>(end_);
        pos_ = end_ = 0;
        atEnd_ = false;
        error_ = 0;
    }

    plat::File file_;
    bool held_ = false;
    std::string heldPath_;
    std::int64_t limit_ = -1;
    std::unique_ptr<std::uint8_t[]> buffer_;
    // The buffer holds the file's bytes [bufferStart_, bufferStart_ + end_), and the file
    // stands at the end of them. A seek within the buffer moves pos_ only: the engine seeks
    // from a local header to its data, which the same read has usually brought in.
    std::int64_t bufferStart_ = 0;
    std::size_t pos_ = 0, end_ = 0;
    bool atEnd_ = false;
    int error_ = 0;
};

}  // namespace unzip
