// Definitions shared by the archive reader and its callers: the record of one walk over
// a ZIP central directory and the walk's result codes. The single-entry extraction
// codes live with the engine (unzip/results.h) and are used unchanged here.
#pragma once
#include <cstdint>

#include "unzip/results.h"

namespace ziparchive {

// Results of OpenFirstEntry and ReadNextEntry.
enum WalkResult : int {
    WalkNoDirectory = -2,  // the end record sits in the first 46 bytes; or no directory loaded
    WalkUnreadable = -1,   // cannot open or read, empty file, no end record
    WalkEntry = 0,         // the record holds the next entry
    WalkEnd = 1,           // no further entry (end of directory, or damage from here on)
};

inline constexpr unsigned MaxPath = 259;  // characters of a path, without the terminating zero

// One walk over a central directory. The caller owns it; a fresh record is closed.
// Buffer is non-null while a directory is loaded; the walk's kept archive file (for a
// directory larger than the buffer) travels in the same allocation.
struct ZipEntry {
    std::uint8_t* Buffer = nullptr;
    std::uint16_t BufferSize = 0;  // directory bytes held in Buffer, at most 64000
    std::uint16_t Position = 0;    // offset in Buffer of the next central header
    std::uint32_t DateTime = 0;    // DOS time (low half) and date (high half)
    std::uint32_t Size = 0;
    std::uint32_t PackedSize = 0;
    std::uint32_t HeaderOffset = 0;  // file position of the local header
    std::uint32_t Crc = 0;
    // Windows-1250, decoded from UTF-8 when flag bit 11 says so; "/" turned into "\"; a
    // folder entry ends with "\".
    char Name[MaxPath + 1] = {};
    std::uint16_t Method = 0;
    std::uint16_t Attributes = 0;    // DOS attribute byte when made on MS-DOS, else 0
    std::uint16_t Flags = 0;
    std::uint16_t NameLength = 0;    // of the name as stored, before any cut
    // The name is flagged as UTF-8 but is malformed or holds a character that Windows-1250
    // lacks: Name has "?" in their place and names no file to write.
    bool NameUndecodable = false;
    // File position of the directory's first header: the entries' data lies before it.
    std::uint64_t DirectoryStart = 0;
    // Set when the walk met the end signature: every entry was read. A walk that ends
    // without it stopped at damage.
    bool EndReached = false;

    ZipEntry() = default;
    ~ZipEntry();
    ZipEntry(const ZipEntry&) = delete;
    ZipEntry& operator=(const ZipEntry&) = delete;
};

}  // namespace ziparchive
