// Byte layout of the ZIP structures that the directory walk and the entry extraction
// look at (little-endian integers, offsets from the start of each structure).
#pragma once
#include <cstdint>
#include <cstring>

#include "unzip/little_endian.h"

namespace unzip::layout {

inline constexpr std::uint8_t LocalSignature[4] = {0x50, 0x4B, 0x03, 0x04};
inline constexpr std::uint8_t CentralSignature[4] = {0x50, 0x4B, 0x01, 0x02};
inline constexpr std::uint8_t EndSignature[4] = {0x50, 0x4B, 0x05, 0x06};
inline constexpr std::uint8_t Zip64EndSignature[4] = {0x50, 0x4B, 0x06, 0x06};
inline constexpr std::uint8_t Zip64LocatorSignature[4] = {0x50, 0x4B, 0x06, 0x07};

// End-of-central-directory record.
inline constexpr unsigned EndRecordLength = 22;     // without the archive comment
inline constexpr unsigned EndDirectoryStart = 16;   // 4 bytes

// ZIP64 end-of-central-directory locator: stands right before the end record and
// points at the ZIP64 end record, which stands right behind the directory. Written when
// the entry count or the directory's position does not fit the end record.
inline constexpr unsigned Zip64LocatorLength = 20;
inline constexpr unsigned Zip64LocatorRecordAt = 8;  // 8 bytes: file position of the ZIP64 end record
inline constexpr unsigned Zip64EndLength = 56;       // fixed part
inline constexpr unsigned Zip64EndEntryCount = 32;   // 8 bytes: entries in the directory
inline constexpr unsigned Zip64EndDirectoryStart = 48;  // 8 bytes

// Local file header; the name and the extra field follow, then the entry's data.
inline constexpr unsigned LocalLength = 30;      // fixed part
inline constexpr unsigned LocalFlags = 6;        // 2
inline constexpr unsigned LocalMethod = 8;       // 2
inline constexpr unsigned LocalDateTime = 10;    // 4
inline constexpr unsigned LocalCrc = 14;         // 4
inline constexpr unsigned LocalPackedSize = 18;  // 4
inline constexpr unsigned LocalSize = 22;        // 4
inline constexpr unsigned LocalNameLength = 26;  // 2
inline constexpr unsigned LocalExtraLength = 28;  // 2

// General-purpose flags.
inline constexpr std::uint16_t FlagEncrypted = 0x0001;
inline constexpr std::uint16_t FlagDataDescriptor = 0x0008;  // CRC-32 and sizes follow the data

// Central-directory file header.
inline constexpr unsigned CentralLength = 46;       // fixed part; name, extra, comment follow
inline constexpr unsigned CentralHostSystem = 5;    // 1 byte; 0 = MS-DOS
inline constexpr unsigned CentralFlags = 8;         // 2
inline constexpr unsigned CentralMethod = 10;       // 2
inline constexpr unsigned CentralDateTime = 12;     // 4
inline constexpr unsigned CentralCrc = 16;          // 4
inline constexpr unsigned CentralPackedSize = 20;   // 4
inline constexpr unsigned CentralSize = 24;         // 4
inline constexpr unsigned CentralNameLength = 28;   // 2
inline constexpr unsigned CentralExtraLength = 30;  // 2
inline constexpr unsigned CentralCommentLength = 32;  // 2
inline constexpr unsigned CentralExternalAttr = 38;   // 4; only the low byte is used
inline constexpr unsigned CentralHeaderOffset = 42;   // 4

// DOS executable header.
inline constexpr std::uint8_t ExeSignature[2] = {'M', 'Z'};
inline constexpr unsigned ExeLastPageBytes = 2;  // 2
inline constexpr unsigned ExePages = 4;          // 2
inline constexpr unsigned ExePageSize = 512;

// For the readers that take the whole table in with a using-directive.
using unzip::ReadLe16;
using unzip::ReadLe32;
using unzip::ReadLe64;

inline bool HasSignature(const std::uint8_t* p, const std::uint8_t (&signature)[4]) {
    return std::memcmp(p, signature, 4) == 0;
}

}  // namespace unzip::layout
