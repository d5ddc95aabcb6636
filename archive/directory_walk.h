// One walk over a ZIP central directory: its cursor, the entry it stands on, and its
// result codes. The single-entry extraction codes live with the engine
// (unzip/results.h) and are used unchanged here.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/file.h"
#include "unzip/entry_name.h"
#include "unzip/results.h"
#include "unzip/zip_entry.h"

namespace ziparchive {

using unzip::ZipEntry;

// Results of OpenFirstEntry and ReadNextEntry.
enum WalkResult : int {
    WalkNoDirectory = -2,  // the end record sits in the first 46 bytes; or no directory loaded
    WalkUnreadable = -1,   // cannot open or read, empty file, no end record
    WalkEntry = 0,         // Entry holds the next entry
    WalkEnd = 1,           // no further entry (end of directory, or damage from here on)
};

inline constexpr unsigned MaxPath = unzip::MaxPathLength;

// The caller owns the walk; a fresh one is closed. Buffer is non-null while a directory
// is loaded; File is open while a directory larger than the buffer is streamed.
struct DirectoryWalk {
    ZipEntry Entry;  // the entry the walk stands on; DataLimit and Overlaps stay unset
    std::unique_ptr<std::uint8_t[]> Buffer;
    std::uint16_t BufferSize = 0;  // directory bytes held in Buffer, at most 64000
    std::uint16_t Position = 0;    // offset in Buffer of the next central header
    plat::File File;
    // File position of the directory's first header: the entries' data lies before it.
    std::uint64_t DirectoryStart = 0;
    // Set when the walk met the end signature: every entry was read. A walk that ends
    // without it stopped at damage.
    bool EndReached = false;
};

}  // namespace ziparchive
