// One archive entry as the central directory describes it: what the directory walk
// reads, the listing keeps and the extraction checks the local header against.
#pragma once
#include <cstdint>
#include <string>

namespace unzip {

struct ZipEntry {
    // Windows-1250, decoded from UTF-8 when flag bit 11 says so, cut at 259 characters,
    // "/" turned into "\"; a folder entry ends with "\" (FormEntryName).
    std::string Name;
    // The name is flagged as UTF-8 but is malformed or holds a character that Windows-1250
    // lacks: Name has "?" in their place and names no file to write.
    bool NameUndecodable = false;
    std::uint16_t NameLength = 0;  // of the name as stored, before any cut
    std::uint16_t Method = 0;
    std::uint16_t Flags = 0;
    std::uint16_t Attributes = 0;  // DOS attribute byte when made on MS-DOS, else 0
    std::uint32_t DateTime = 0;    // DOS time (low half) and date (high half)
    std::uint32_t Crc = 0;
    std::uint32_t PackedSize = 0;
    std::uint32_t Size = 0;
    std::uint32_t HeaderOffset = 0;  // file position of the local header

    // Set by a listing of the whole directory (ziparchive::ListEntries):
    // where the entry's data must end, the next local header in the file or the directory;
    std::int64_t DataLimit = 0;
    // and whether it shares its local header with another entry, or its data (as the
    // directory declares it) reaches into another entry's: never extracted.
    bool Overlaps = false;
};

}  // namespace unzip
