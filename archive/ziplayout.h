// Byte layout of the ZIP structures that the reader looks at (little-endian integers,
// offsets from the start of each structure).
#pragma once
#include <cstdint>
#include <cstring>

#include "unzip/little_endian.h"

namespace ziparchive::layout {

inline constexpr std::uint8_t LocalSignature[4] = {0x50, 0x4B, 0x03, 0x04};
inline constexpr std::uint8_t CentralSignature[4] = {0x50, 0x4B, 0x01, 0x02};
inline constexpr std::uint8_t EndSignature[4] = {0x50, 0x4B, 0x05, 0x06};

// End-of-central-directory record.
inline constexpr unsigned EndRecordLength = 22;     // without the archive comment
inline constexpr unsigned EndDirectoryStart = 16;   // 4 bytes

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

using unzip::ReadLe16;
using unzip::ReadLe32;

inline bool HasSignature(const std::uint8_t* p, const std::uint8_t (&signature)[4]) {
    return std::memcmp(p, signature, 4) == 0;
}

}  // namespace ziparchive::layout
