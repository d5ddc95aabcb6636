/*
 * Recovers a shortcut's local target path from .lnk bytes, checking every length and offset found
 * in them. ReadLinkFile loads the whole file within a size bound. DecodeShellLinkTarget checks the
 * header and CLSID, skips any item-ID list, and cuts the LinkInfo block into a Span of its own.
 * LocalPath then reads the base path and suffix from that window, preferring the UTF-16 forms, and
 * joins them. Every read goes through Span, which answers nullopt instead of reading past its end.
 */
#include "components/shelllink_read.h"

#include "platform/file.h"
#include "platform/shell_link.h"
#include "components/shelllink_format.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <array>
#include <utility>

namespace components {
namespace {

// A link is a few hundred bytes; anything far larger is not one.
constexpr std::int64_t MaxLinkFileSize = 1 << 20;

// A window on the bytes in which every read is checked against the end.
class Span {
public:
    Span(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t Size() const { return size_; }

    std::optional<std::uint16_t> U16(std::size_t at) const {
        if (!Holds(at, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(data_[at] | data_[at + 1] << 8);
    }
    std::optional<std::uint32_t> U32(std::size_t at) const {
        if (!Holds(at, 4)) return std::nullopt;
        // The top byte is widened to 32 bits before the shift, because the byte promoted to int
        // and shifted by 24 can exceed int's range.
        return data_[at] | data_[at + 1] << 8 | data_[at + 2] << 16 | static_cast<std::uint32_t>(data_[at + 3]) << 24;
    }
    std::optional<Span> Sub(std::size_t at, std::size_t n) const {
        if (!Holds(at, n)) return std::nullopt;
        return Span(data_ + at, n);
    }
    bool StartsWith(std::size_t at, const std::array<std::uint8_t, 16>& expected) const {
        return Holds(at, expected.size()) && std::equal(expected.begin(), expected.end(), data_ + at);
    }
    // Text up to its NUL, which must lie within the window.
    std::optional<std::string> AnsiZ(std::size_t at) const {
        if (at >= size_) return std::nullopt;
        const std::uint8_t* end = std::find(data_ + at, data_ + size_, 0);
        // No NUL before the window's end means the string runs off the block, so it is refused.
        if (end == data_ + size_) return std::nullopt;
        return std::string(data_ + at, end);
    }
    std::optional<std::u16string> Utf16Z(std::size_t at) const {
        std::u16string text;
        // A missing terminator, or an odd trailing byte, ends the loop with no text.
        for (std::size_t i = at; Holds(i, 2); i += 2) {
            const auto c = static_cast<char16_t>(data_[i] | data_[i + 1] << 8);
            if (c == 0) return text;
            text.push_back(c);
        }
        return std::nullopt;
    }

private:
    // Written so that no sum can wrap.
    bool Holds(std::size_t at, std::size_t n) const { return at <= size_ && n <= size_ - at; }

    const std::uint8_t* data_;
    std::size_t size_;
};

std::string JoinSuffix(std::string base, const std::string& suffix) {
    if (!suffix.empty() && !base.empty() && base.back() != '\\') base += '\\';
    return base + suffix;
}

// Offsets of the LinkInfo's strings are from its start and must point past its header;
// an offset of 0 marks a string as absent.
std::optional<std::string> AnsiString(const Span& info, std::uint32_t headerSize, std::uint32_t offset) {
    // Any offset inside the header is refused, zero included. Where zero means empty or absent,
    // callers test for it before calling.
    if (offset < headerSize) return std::nullopt;
    return info.AnsiZ(offset);
}
std::optional<std::string> UnicodeString(const Span& info, std::uint32_t headerSize, std::uint32_t offset) {
    if (offset < headerSize) return std::nullopt;
    const auto text = info.Utf16Z(offset);
    if (!text) return std::nullopt;
    return plat::Utf16ToCp1250(*text);
}

// The local path of a LinkInfo block (the window covers exactly its declared size).
std::optional<std::string> LocalPath(const Span& info) {
    const auto headerSize = info.U32(lnk::InfoHeaderSizeAt);
    const auto flags = info.U32(lnk::InfoFlagsAt);
    // The header must fit in the block. A size of exactly 0x1C is accepted, sizes between 0x1C and
    // 0x24 are refused, and sizes of 0x24 or more carry the Unicode offsets.
    if (!headerSize || !flags || *headerSize > info.Size()) return std::nullopt;
    if (*headerSize != lnk::LinkInfoHeaderSize && *headerSize < lnk::LinkInfoHeaderSizeUnicode) return std::nullopt;
    if (!(*flags & lnk::VolumeIdAndLocalBasePath)) return std::nullopt;  // network only
    // This cannot fail, since the header size was already checked against the window. Every fixed
    // field read through it then lies within the declared header.
    const Span header = *info.Sub(0, *headerSize);

    const std::uint32_t suffixOffset = *header.U32(lnk::CommonPathSuffixAt);
    const auto ansiSuffix = [&]() -> std::optional<std::string> {
        return suffixOffset == 0 ? std::string() : AnsiString(info, *headerSize, suffixOffset);
    };
    // A nonzero Unicode base offset takes precedence. Its suffix comes from the Unicode suffix
    // offset when that is set, otherwise from the ANSI suffix, which may be empty.
    if (*headerSize >= lnk::LinkInfoHeaderSizeUnicode) {
        const std::uint32_t baseOffset = *header.U32(lnk::LocalBasePathUnicodeAt);
        const std::uint32_t unicodeSuffixOffset = *header.U32(lnk::CommonPathSuffixUnicodeAt);
        if (baseOffset != 0) {
            const auto base = UnicodeString(info, *headerSize, baseOffset);
            const auto suffix =
                unicodeSuffixOffset != 0 ? UnicodeString(info, *headerSize, unicodeSuffixOffset) : ansiSuffix();
            if (!base || !suffix) return std::nullopt;
            return JoinSuffix(*base, *suffix);
        }
    }
    // Reached with the short header, or when the Unicode base offset is zero.
    const auto base = AnsiString(info, *headerSize, *header.U32(lnk::LocalBasePathAt));
    const auto suffix = ansiSuffix();
    if (!base || !suffix) return std::nullopt;
    return JoinSuffix(*base, *suffix);
}

std::optional<std::vector<std::uint8_t>> ReadLinkFile(std::string_view winPath) {
    plat::File file;
    std::int64_t size = 0;
    if (file.OpenRead(winPath) != 0 || file.Size(size) != 0) return std::nullopt;
    // A file shorter than the header cannot be a link, and the upper bound keeps a large stray
    // file from being loaded.
    if (size < lnk::HeaderSize || size > MaxLinkFileSize) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // A short read counts as failure, so a partly read file is never decoded.
    if (file.Read(bytes.data(), bytes.size(), got) != 0 || got != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> DecodeShellLinkTarget(const std::vector<std::uint8_t>& bytes) {
    const Span file(bytes.data(), bytes.size());
    // The size check makes every fixed header field readable, which is why the flags are
    // dereferenced directly below.
    if (file.Size() < lnk::HeaderSize || file.U32(0) != lnk::HeaderSize) return std::nullopt;
    if (!file.StartsWith(lnk::ClsidAt, lnk::LinkClsid)) return std::nullopt;
    const std::uint32_t flags = *file.U32(lnk::FlagsAt);
    // With ForceNoLinkInfo set the shell ignores the block, so no target is taken from it.
    if (!(flags & lnk::HasLinkInfo) || (flags & lnk::ForceNoLinkInfo)) return std::nullopt;

    std::size_t at = lnk::HeaderSize;
    if (flags & lnk::HasLinkTargetIdList) {
        const auto idListSize = file.U16(at);
        if (!idListSize) return std::nullopt;
        // The ID list is a 16-bit size followed by that many bytes. If this skips past the end of
        // the file, the next read returns nullopt.
        at += 2 + std::size_t{*idListSize};
    }
    const auto infoSize = file.U32(at);
    if (!infoSize) return std::nullopt;
    // The block's declared size must fit in the file. The window covers exactly that size, so
    // LocalPath checks its offsets against it.
    const auto info = file.Sub(at, *infoSize);
    if (!info) return std::nullopt;
    auto path = LocalPath(*info);
    // An empty joined path is not treated as a target.
    if (!path || path->empty()) return std::nullopt;
    return path;
}

std::optional<std::string> ReadShortcutTarget(std::string_view winPath) {
    // When the system's link object is present it parses the file, and an empty target counts as
    // none.
    if (plat::HasSystemShortcuts()) {
        auto fields = plat::LoadShortcut(winPath);
        if (!fields || fields->Target.empty()) return std::nullopt;
        return std::move(fields->Target);
    }
    const auto bytes = ReadLinkFile(winPath);
    if (!bytes) return std::nullopt;
    return DecodeShellLinkTarget(*bytes);
}

}  // namespace components
