// The central-directory walk: the end record is searched backwards from the end of the
// file in 4096-byte windows, the directory is loaded whole when it is below 64000
// bytes and streamed through a 64000-byte buffer otherwise.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "archive/zipread.h"
#include "unzip/entry_name.h"
#include "unzip/zip_layout.h"

namespace ziparchive {

using namespace unzip::layout;

namespace {

constexpr std::int64_t SearchWindow = 4096;
constexpr std::uint32_t DirectoryCap = 64000;
constexpr std::int64_t FirstHeaderMinimum = CentralLength;  // an end record below this has no room for a directory

// File position of the end record nearest the end of the file; -1 when there is none
// or the file cannot be read.
std::int64_t FindEndRecord(plat::File& file, std::int64_t fileSize, std::uint64_t& directoryStart) {
    const std::int64_t windowSize = std::min(fileSize, SearchWindow);
    std::vector<std::uint8_t> window(static_cast<std::size_t>(windowSize) + 1);
    std::int64_t start = fileSize - windowSize;
    for (;;) {
        std::size_t got = 0;
        if (file.Seek(start) != plat::IoOk ||
            file.Read(window.data(), static_cast<std::size_t>(windowSize), got) != plat::IoOk ||
            got != static_cast<std::size_t>(windowSize))
            return -1;
        for (std::int64_t at = windowSize - EndRecordLength; at >= 0; --at) {
            if (window[at] == EndSignature[0] && HasSignature(&window[at], EndSignature)) {
                directoryStart = ReadLe32(&window[at + EndDirectoryStart]);
                return start + at;
            }
        }
        if (start == 0) return -1;
        // Consecutive windows overlap by the record's length, so no position is missed.
        start = std::max<std::int64_t>(0, start - (windowSize - EndRecordLength));
    }
}

// Where the directory ends (the end record, or the ZIP64 end record that a locator in
// front of the end record points at) and where it starts. A ZIP64 end record carries the
// directory's position in full, for archives whose end record could not hold it.
std::int64_t FindDirectoryEnd(plat::File& file, std::int64_t endRecord, std::uint64_t& directoryStart) {
    if (endRecord < std::int64_t(Zip64LocatorLength)) return endRecord;
    std::uint8_t locator[Zip64LocatorLength];
    std::size_t got = 0;
    if (file.Seek(endRecord - Zip64LocatorLength) != plat::IoOk ||
        file.Read(locator, sizeof locator, got) != plat::IoOk || got != sizeof locator ||
        !HasSignature(locator, Zip64LocatorSignature))
        return endRecord;
    const std::uint64_t recordAt = ReadLe64(locator + Zip64LocatorRecordAt);
    std::uint8_t record[Zip64EndLength];
    if (recordAt > std::uint64_t(endRecord - Zip64LocatorLength) ||
        file.Seek(static_cast<std::int64_t>(recordAt)) != plat::IoOk ||
        file.Read(record, sizeof record, got) != plat::IoOk || got != sizeof record ||
        !HasSignature(record, Zip64EndSignature))
        return endRecord;
    directoryStart = ReadLe64(record + Zip64EndDirectoryStart);
    return static_cast<std::int64_t>(recordAt);
}

std::uint32_t HeaderLength(const std::uint8_t* header) {
    return CentralLength + ReadLe16(header + CentralNameLength) + ReadLe16(header + CentralExtraLength) +
           ReadLe16(header + CentralCommentLength);
}

bool HeaderFits(const DirectoryWalk& walk) {
    const std::uint32_t remaining = walk.BufferSize - walk.Position;
    return remaining >= CentralLength && HeaderLength(walk.Buffer.get() + walk.Position) <= remaining;
}

// Moves the unread bytes to the front and fills the buffer from the kept file, which
// continues where its last read stopped. At the end of the file fewer bytes are held.
bool Refill(DirectoryWalk& walk) {
    const std::uint32_t unread = walk.BufferSize - walk.Position;
    std::uint8_t* const buffer = walk.Buffer.get();
    std::memmove(buffer, buffer + walk.Position, unread);
    std::size_t got = 0;
    if (walk.File.Read(buffer + unread, DirectoryCap - unread, got) != plat::IoOk) return false;
    walk.BufferSize = static_cast<std::uint16_t>(unread + got);
    walk.Position = 0;
    return true;
}

// The name formed as the engine forms the local header's, so that the two compare alike.
void CopyName(const std::uint8_t* stored, std::uint16_t length, ZipEntry& entry) {
    unzip::EntryName name = unzip::FormEntryName({reinterpret_cast<const char*>(stored), length}, entry.Flags);
    entry.Name = std::move(name.Text);
    entry.NameUndecodable = !name.Decoded;
}

int ReadEntryAt(DirectoryWalk& walk) {
    if (walk.File.IsOpen() && !HeaderFits(walk) && !Refill(walk)) return WalkEnd;

    const std::uint32_t remaining = walk.BufferSize - walk.Position;
    const std::uint8_t* header = walk.Buffer.get() + walk.Position;
    if (remaining >= 4 && (HasSignature(header, EndSignature) || HasSignature(header, Zip64EndSignature))) {
        walk.EndReached = true;
        return WalkEnd;
    }
    if (!HeaderFits(walk) || !HasSignature(header, CentralSignature)) return WalkEnd;

    ZipEntry& entry = walk.Entry;
    entry.DateTime = ReadLe32(header + CentralDateTime);
    entry.Size = ReadLe32(header + CentralSize);
    entry.PackedSize = ReadLe32(header + CentralPackedSize);
    entry.HeaderOffset = ReadLe32(header + CentralHeaderOffset);
    entry.Crc = ReadLe32(header + CentralCrc);
    entry.Method = ReadLe16(header + CentralMethod);
    entry.Flags = ReadLe16(header + CentralFlags);
    entry.NameLength = ReadLe16(header + CentralNameLength);
    entry.Attributes = header[CentralHostSystem] == 0 ? header[CentralExternalAttr] : 0;
    CopyName(header + CentralLength, entry.NameLength, entry);

    walk.Position = static_cast<std::uint16_t>(walk.Position + HeaderLength(header));
    return WalkEntry;
}

int Finish(DirectoryWalk& walk, int result) {
    if (result != WalkEntry) CloseDirectory(walk);
    return result;
}

}  // namespace

void CloseDirectory(DirectoryWalk& walk) {
    walk.File.Close();  // errors of the close are of no interest here
    walk.Buffer.reset();
}

int OpenFirstEntry(std::string_view path, DirectoryWalk& walk) {
    walk.EndReached = false;
    if (path.empty() || path.size() > MaxPath) return WalkUnreadable;
    plat::File file;
    if (file.OpenRead(path) != plat::IoOk) return WalkUnreadable;
    std::int64_t fileSize = 0;
    plat::CheckIo(file.Size(fileSize));
    if (fileSize == 0) return WalkUnreadable;

    std::uint64_t directoryStart = 0;
    const std::int64_t endRecord = FindEndRecord(file, fileSize, directoryStart);
    if (endRecord < 0) return WalkUnreadable;
    if (endRecord < FirstHeaderMinimum) return WalkNoDirectory;
    const std::int64_t directoryEnd = FindDirectoryEnd(file, endRecord, directoryStart);
    // A directory said to start behind its own end holds nothing.
    if (directoryStart > std::uint64_t(directoryEnd)) return WalkEnd;
    walk.DirectoryStart = directoryStart;

    // The directory plus the signature behind it, so that the walk meets it after the last header.
    const std::int64_t directorySize = directoryEnd - static_cast<std::int64_t>(directoryStart) + 4;
    const bool capped = directorySize >= DirectoryCap;
    const auto bufferSize = static_cast<std::uint32_t>(capped ? DirectoryCap : directorySize);

    CloseDirectory(walk);
    walk.Buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bufferSize);
    std::size_t got = 0;
    if (file.Seek(static_cast<std::int64_t>(directoryStart)) != plat::IoOk ||
        file.Read(walk.Buffer.get(), bufferSize, got) != plat::IoOk) {
        CloseDirectory(walk);
        return WalkUnreadable;
    }
    walk.BufferSize = static_cast<std::uint16_t>(got);
    walk.Position = 0;
    if (capped) walk.File = std::move(file);
    return Finish(walk, ReadEntryAt(walk));
}

int ReadNextEntry(DirectoryWalk& walk) {
    if (!walk.Buffer) return WalkNoDirectory;
    return Finish(walk, ReadEntryAt(walk));
}

}  // namespace ziparchive
