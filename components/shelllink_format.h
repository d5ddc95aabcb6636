// The shell-link (".lnk") file's layout, shared by its writer and its reader: a fixed
// header, an optional item-ID list, the link information that locates the target, then
// the counted strings and the extra blocks.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace components::lnk {

constexpr std::uint32_t HeaderSize = 0x4C;
// CLSID_ShellLink {00021401-0000-0000-C000-000000000046} in its stored byte order.
constexpr std::array<std::uint8_t, 16> LinkClsid = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr std::size_t ClsidAt = 4;
constexpr std::size_t FlagsAt = 20;

// LinkFlags.
constexpr std::uint32_t HasLinkTargetIdList = 0x00000001;
constexpr std::uint32_t HasLinkInfo = 0x00000002;
constexpr std::uint32_t HasWorkingDir = 0x00000010;
constexpr std::uint32_t HasArguments = 0x00000020;
constexpr std::uint32_t IsUnicode = 0x00000080;        // the counted strings are UTF-16
constexpr std::uint32_t ForceNoLinkInfo = 0x00000100;  // the shell ignores the LinkInfo
constexpr std::uint32_t ShowNormal = 1;                // SW_SHOWNORMAL

// LinkInfo: header without and with the two Unicode offsets; field places within it.
constexpr std::uint32_t LinkInfoHeaderSize = 0x1C;
constexpr std::uint32_t LinkInfoHeaderSizeUnicode = 0x24;
constexpr std::size_t InfoHeaderSizeAt = 4;
constexpr std::size_t InfoFlagsAt = 8;
constexpr std::size_t LocalBasePathAt = 16;
constexpr std::size_t CommonPathSuffixAt = 24;
constexpr std::size_t LocalBasePathUnicodeAt = 28;
constexpr std::size_t CommonPathSuffixUnicodeAt = 32;
constexpr std::uint32_t VolumeIdAndLocalBasePath = 0x00000001;
// VolumeID: size, drive type, serial number, label offset, then the label.
constexpr std::uint32_t VolumeIdHeaderSize = 0x10;

constexpr std::uint32_t TerminalBlock = 0;

}  // namespace components::lnk
