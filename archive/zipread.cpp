// The central-directory walk: the end record is searched backwards from the end of the
// file in 4096-byte windows, the directory is loaded whole when it is below 64000
// bytes and streamed through a 64000-byte buffer otherwise.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "archive/ziplayout.h"
#include "archive/zipread.h"
#include "unzip/entry_name.h"

namespace ziparchive {

using namespace layout;

namespace {

constexpr std::int64_t SearchWindow = 4096;
constexpr std::uint32_t DirectoryCap = 64000;
constexpr std::int64_t FirstHeaderMinimum = CentralLength;  // an end record below this has no room for a directory

// The directory buffer's allocation carries the archive file in front of the bytes;
// the file is open only while the directory is streamed (capped).
constexpr std::size_t StoreOffset =
    (sizeof(plat::File) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

plat::File& KeptFile(const ZipEntry& entry) {
    return *std::launder(reinterpret_cast<plat::File*>(entry.Buffer - StoreOffset));
}

void AllocateDirectory(ZipEntry& entry, std::uint32_t capacity) {
    auto* raw = static_cast<std::uint8_t*>(::operator new(StoreOffset + capacity + 1));
    new (raw) plat::File();
    entry.Buffer = raw + StoreOffset;
}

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

bool HeaderFits(const ZipEntry& entry) {
    const std::uint32_t remaining = entry.BufferSize - entry.Position;
    return remaining >= CentralLength && HeaderLength(entry.Buffer + entry.Position) <= remaining;
}

// Moves the unread bytes to the front and fills the buffer from the kept file, which
// continues where its last read stopped. At the end of the file fewer bytes are held.
bool Refill(ZipEntry& entry) {
    const std::uint32_t unread = entry.BufferSize - entry.Position;
    std::memmove(entry.Buffer, entry.Buffer + entry.Position, unread);
    std::size_t got = 0;
    if (KeptFile(entry).Read(entry.Buffer + unread, DirectoryCap - unread, got) != plat::IoOk) return false;
    entry.BufferSize = static_cast<std::uint16_t>(unread + got);
    entry.Position = 0;
    return true;
}

static_assert(unzip::MaxNameLength == MaxPath, "a formed name fills Name at most");

// The name formed as the engine forms the local header's, so that the two compare alike.
void CopyName(const std::uint8_t* stored, std::uint16_t length, ZipEntry& entry) {
    const unzip::EntryName name =
        unzip::FormEntryName({reinterpret_cast<const char*>(stored), length}, entry.Flags);
    std::memcpy(entry.Name, name.Text.data(), name.Text.size());
    entry.Name[name.Text.size()] = 0;
    entry.NameUndecodable = !name.Decoded;
}

int ReadEntryAt(ZipEntry& entry) {
    if (KeptFile(entry).IsOpen() && !HeaderFits(entry) && !Refill(entry)) return WalkEnd;

    const std::uint32_t remaining = entry.BufferSize - entry.Position;
    const std::uint8_t* header = entry.Buffer + entry.Position;
    if (remaining >= 4 && (HasSignature(header, EndSignature) || HasSignature(header, Zip64EndSignature))) {
        entry.EndReached = true;
        return WalkEnd;
    }
    if (!HeaderFits(entry) || !HasSignature(header, CentralSignature)) return WalkEnd;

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

    entry.Position = static_cast<std::uint16_t>(entry.Position + HeaderLength(header));
    return WalkEntry;
}

int Finish(ZipEntry& entry, int result) {
    if (result != WalkEntry) CloseDirectory(entry);
    return result;
}

}  // namespace

ZipEntry::~ZipEntry() { CloseDirectory(*this); }

void CloseDirectory(ZipEntry& entry) {
    if (entry.Buffer == nullptr) return;
    plat::File& kept = KeptFile(entry);
    kept.Close();  // errors of the close are of no interest here
    kept.~File();
    ::operator delete(entry.Buffer - StoreOffset);
    entry.Buffer = nullptr;
}

int OpenFirstEntry(std::string_view path, ZipEntry& entry) {
    entry.EndReached = false;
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
    entry.DirectoryStart = directoryStart;

    // The directory plus the signature behind it, so that the walk meets it after the last header.
    const std::int64_t directorySize = directoryEnd - static_cast<std::int64_t>(directoryStart) + 4;
    const bool capped = directorySize >= DirectoryCap;
    const auto bufferSize = static_cast<std::uint32_t>(capped ? DirectoryCap : directorySize);

    CloseDirectory(entry);
    AllocateDirectory(entry, bufferSize);
    std::size_t got = 0;
    if (file.Seek(static_cast<std::int64_t>(directoryStart)) != plat::IoOk || file.Read(entry.Buffer, bufferSize, got) != plat::IoOk) {
        CloseDirectory(entry);
        return WalkUnreadable;
    }
    entry.BufferSize = static_cast<std::uint16_t>(got);
    entry.Position = 0;
    if (capped) KeptFile(entry) = std::move(file);
    return Finish(entry, ReadEntryAt(entry));
}

int ReadNextEntry(ZipEntry& entry) {
    if (entry.Buffer == nullptr) return WalkNoDirectory;
    return Finish(entry, ReadEntryAt(entry));
}

}  // namespace ziparchive
