/*
 * Serializes a ShellLinkFile into shell-link bytes with a small little-endian writer.
 * EncodeShellLink writes the fixed 0x4C-byte header, which is always flagged IsUnicode. When there
 * is a target path it adds the LinkInfo block built by LinkInfo. Then come the working folder and
 * the arguments as counted UTF-16 strings, and the terminal block ends the file. Windows-1250 text
 * reaches UTF-16 by way of the platform codec's UTF-8 and ToUtf16's own decoder.
 */
#include "components/shelllink_file.h"

#include "components/shelllink_format.h"
#include "platform/textcodec.h"

#include <array>

namespace components {
namespace {

// Appends each value with its least significant byte first, as the format stores them. Take moves
// the bytes out, so it is called once, at the end.
class Writer {
public:
    void U16(std::uint16_t v) { bytes_.push_back(v & 0xFF), bytes_.push_back(v >> 8); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void U64(std::uint64_t v) { U32(static_cast<std::uint32_t>(v)), U32(static_cast<std::uint32_t>(v >> 32)); }
    void Raw(const void* data, std::size_t n) {
        auto p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    void AnsiZ(const std::string& s) { Raw(s.data(), s.size()), bytes_.push_back(0); }
    void Utf16Z(const std::u16string& s) {
        for (char16_t c : s) U16(c);
        U16(0);
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Windows-1250 bytes to UTF-16 code units (through the platform codec's UTF-8).
std::u16string ToUtf16(const std::string& cp1250) {
    const std::string utf8 = plat::Cp1250ToUtf8(cp1250);
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the number of continuation bytes, and each continuation byte adds
        // six bits. The inner loop stops early if the text ends in the middle of a sequence.
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        // A code point above 0xFFFF becomes a surrogate pair. For 0x1F600, subtracting 0x10000
        // leaves 0xF600, which gives 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

bool IsAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// StringData entry: a count of characters, then the characters, no terminator.
void CountedString(Writer& w, const std::string& cp1250) {
    const std::u16string text = ToUtf16(cp1250);
    // The count is in UTF-16 units, not bytes. It is capped at 0xFFFF so it fits its 16-bit field,
    // and longer text is cut.
    const std::size_t n = text.size() < 0xFFFF ? text.size() : 0xFFFF;
    w.U16(static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i) w.U16(text[i]);
}

std::vector<std::uint8_t> LinkInfo(const ShellLinkFile& link) {
    // Only a path with a non-ASCII byte needs the larger header and the UTF-16 copy. An ASCII path
    // keeps the 0x1C-byte header.
    const bool withUnicode = !IsAscii(link.TargetPath);
    const std::uint32_t headerSize = withUnicode ? lnk::LinkInfoHeaderSizeUnicode : lnk::LinkInfoHeaderSize;
    // Offsets run from the start of the block. With an empty label and the path C:\a.exe, the
    // volume starts at 28 and takes 16+0+1=17 bytes, the path starts at 45 and the suffix at 54,
    // and the block totals 55 bytes.
    const auto volumeSize = static_cast<std::uint32_t>(lnk::VolumeIdHeaderSize + link.VolumeLabel.size() + 1);
    const std::uint32_t volumeOffset = headerSize;
    const std::uint32_t basePathOffset = volumeOffset + volumeSize;
    const auto suffixOffset = static_cast<std::uint32_t>(basePathOffset + link.TargetPath.size() + 1);
    const std::uint32_t ansiEnd = suffixOffset + 1;
    const std::u16string basePathUnicode = withUnicode ? ToUtf16(link.TargetPath) : std::u16string();
    const std::uint32_t basePathUnicodeOffset = ansiEnd;
    // Each UTF-16 string takes two bytes per unit plus a two-byte terminator.
    const auto suffixUnicodeOffset = static_cast<std::uint32_t>(basePathUnicodeOffset + 2 * (basePathUnicode.size() + 1));
    const std::uint32_t total = withUnicode ? suffixUnicodeOffset + 2 : ansiEnd;

    Writer w;
    // The writes below must follow the layout that the offsets above assume. Reordering them would
    // make every stored offset point at the wrong bytes.
    w.U32(total);
    w.U32(headerSize);
    w.U32(lnk::VolumeIdAndLocalBasePath);
    w.U32(volumeOffset);
    w.U32(basePathOffset);
    w.U32(0);  // no common network relative link
    w.U32(suffixOffset);
    if (withUnicode) {
        w.U32(basePathUnicodeOffset);
        w.U32(suffixUnicodeOffset);
    }
    w.U32(volumeSize);
    w.U32(link.DriveType);
    w.U32(link.DriveSerialNumber);
    w.U32(lnk::VolumeIdHeaderSize);  // label right after the VolumeID header
    w.AnsiZ(link.VolumeLabel);
    w.AnsiZ(link.TargetPath);
    w.AnsiZ("");  // common path suffix
    if (withUnicode) {
        w.Utf16Z(basePathUnicode);
        w.Utf16Z(u"");
    }
    return w.Take();
}

}  // namespace

std::vector<std::uint8_t> EncodeShellLink(const ShellLinkFile& link) {
    // IsUnicode is always set because CountedString writes UTF-16. The other flags follow which
    // fields are non-empty, and no item-ID list flag is ever set.
    std::uint32_t flags = lnk::IsUnicode;
    if (!link.TargetPath.empty()) flags |= lnk::HasLinkInfo;
    if (!link.WorkingDirectory.empty()) flags |= lnk::HasWorkingDir;
    if (!link.Arguments.empty()) flags |= lnk::HasArguments;

    Writer w;
    w.U32(lnk::HeaderSize);
    w.Raw(lnk::LinkClsid.data(), lnk::LinkClsid.size());
    w.U32(flags);
    w.U32(link.TargetAttributes);
    w.U64(0);  // creation time
    w.U64(0);  // access time
    w.U64(link.TargetWriteTime);
    w.U32(link.TargetSize);
    w.U32(0);  // icon index
    w.U32(lnk::ShowNormal);
    w.U16(0);  // hot key
    // The header ends here at 4+16+4+4+24+4+4+4+2+10 = 0x4C bytes, matching lnk::HeaderSize.
    w.U16(0), w.U32(0), w.U32(0);  // reserved

    if (flags & lnk::HasLinkInfo) {
        const std::vector<std::uint8_t> info = LinkInfo(link);
        w.Raw(info.data(), info.size());
    }
    // StringData in its fixed order: (name, relative path,) working folder, arguments.
    if (flags & lnk::HasWorkingDir) CountedString(w, link.WorkingDirectory);
    if (flags & lnk::HasArguments) CountedString(w, link.Arguments);
    w.U32(lnk::TerminalBlock);
    return w.Take();
}

}  // namespace components
