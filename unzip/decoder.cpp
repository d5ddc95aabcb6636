// Decoder::ExtractEntry: one archive entry, from its local header to a checked output file.
#include "unzip/decoder.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/fileinfo.h"
#include "platform/io_error.h"
#include "unzip/entry_name.h"
#include "unzip/little_endian.h"
#include "unzip/methods.h"
#include "unzip/output_folders.h"
#include "unzip/unzip.h"

namespace unzip {

namespace {

// Local file header: 30 bytes, little-endian, then name and extra field.
constexpr std::size_t LocalHeaderSize = 30;
constexpr std::uint8_t LocalSignature[4] = {0x50, 0x4B, 0x03, 0x04};
constexpr std::size_t FlagsAt = 6;
constexpr std::size_t MethodAt = 8;
constexpr std::size_t DosTimeAt = 10;
constexpr std::size_t CrcAt = 14;
constexpr std::size_t CompressedSizeAt = 18;
constexpr std::size_t UncompressedSizeAt = 22;
constexpr std::size_t NameLengthAt = 26;
constexpr std::size_t ExtraLengthAt = 28;

constexpr std::uint16_t FlagEncrypted = 0x0001;
constexpr std::uint16_t FlagDataDescriptor = 0x0008;
constexpr std::uint16_t AttrDirectory = 0x10;

constexpr int StoredMethod = 0;
constexpr std::uint32_t SupportedMethods = 0x17F;  // bit k: method k (0..6, 8)
using Method = int (*)(DecoderState&);
constexpr Method MethodTable[9] = {
    StoreCopy,
    Unshrink,
    [](DecoderState& s) { return Unreduce(s, 2); },
    [](DecoderState& s) { return Unreduce(s, 3); },
    [](DecoderState& s) { return Unreduce(s, 4); },
    [](DecoderState& s) { return Unreduce(s, 5); },
    Explode,
    nullptr,
    Inflate,
};

constexpr std::size_t MaxPathLength = 259;
constexpr std::uint32_t GuardTakeoverMs = 60000;
constexpr std::uint32_t CrcPreset = 0xFFFFFFFFu;

bool IsSupported(int method) { return method >= 0 && method < 32 && ((SupportedMethods >> method) & 1); }

// What one call holds: the window, the open files and the partial output file. On
// leaving by an exception the partial output is removed too.
class CallResources {
public:
    CallResources(DecoderState& s, int& activeCalls)
        : s_(s), activeCalls_(activeCalls), window_(new std::uint8_t[WindowSize]()) {
        ++activeCalls_;
        s_.OutputWindow = window_.get();
    }
    ~CallResources() {
        s_.ArchiveFile.Close();
        if (s_.OutputFile.IsOpen()) {
            s_.OutputFile.Close();
            if (!outputPath_.empty()) plat::RemoveFile(outputPath_);
        }
        s_.OutputWindow = nullptr;
        --activeCalls_;
    }
    CallResources(const CallResources&) = delete;
    CallResources& operator=(const CallResources&) = delete;

    void OutputCreated(const std::string& path) { outputPath_ = path; }

private:
    DecoderState& s_;
    int& activeCalls_;
    std::unique_ptr<std::uint8_t[]> window_;
    std::string outputPath_;
};

// The CRC-32 from a data descriptor behind the entry's data: signature, then CRC.
std::uint32_t ReadDataDescriptor(DecoderState& s, int method) {
    if (method == StoredMethod) s.ResetInput();  // the stored copy read past the input buffer
    else s.DropBits(s.BitCount % 8);
    for (int k = 0; k < 2; ++k) {
        s.FetchBits(16);
        s.DropBits(16);
    }
    s.FetchBits(16);
    const std::uint32_t low = s.BitBuffer & 0xFFFF;
    s.DropBits(16);
    s.FetchBits(16);
    const std::uint32_t high = s.BitBuffer & 0xFFFF;
    s.DropBits(16);
    return low | high << 16;
}

void SendPercent(DecoderState& s, std::int16_t percent) {
    s.LastPercent = percent;
    if (s.NotifyWindow != 0) plat::SendCommand(s.NotifyWindow, s.NotifyId, &s.LastPercent);
}

// Whether the local name, formed as the directory walk forms a name and under the local
// flags (which must equal the directory's), is the directory's. A local name that
// cannot be decoded matches nothing.
bool SameName(const std::string& localName, std::uint16_t flags, std::string_view recordName) {
    const EntryName name = FormEntryName(localName, flags);
    return name.Decoded && name.Text == recordName;
}

// A local value that the directory repeats: equal, or zero when it follows the data.
bool Agrees(std::uint32_t local, std::uint32_t central, bool followsData) {
    return local == central || (followsData && local == 0);
}

// Whether the local header (and the name behind it) tells the same story as the
// directory record, and the data ends where it may.
bool MatchesRecord(const std::uint8_t* header, const std::string& localName, std::int64_t dataStart,
                   const EntryRecord& record) {
    const std::uint16_t flags = ReadLe16(header + FlagsAt);
    const bool followsData = (flags & FlagDataDescriptor) != 0;
    // The flags, bit 11 among them, must agree: the same name bytes read under another
    // flag would name another file.
    return flags == record.Flags && ReadLe16(header + MethodAt) == record.Method &&
           SameName(localName, flags, record.Name) && Agrees(ReadLe32(header + CrcAt), record.Crc, followsData) &&
           Agrees(ReadLe32(header + CompressedSizeAt), record.PackedSize, followsData) &&
           Agrees(ReadLe32(header + UncompressedSizeAt), record.Size, followsData) &&
           record.PackedSize <= std::uint32_t(INT32_MAX) && record.Size <= std::uint32_t(INT32_MAX) &&
           dataStart + std::int64_t(record.PackedSize) <= record.DataLimit;
}

}  // namespace

bool Decoder::GuardTakenOver() const {
    if (activeCalls_ != 0 || state_.LastPumpTick == 0) return false;
    return std::uint32_t(plat::GetTickCount() - state_.LastPumpTick) > GuardTakeoverMs;
}

// The whole extraction once the guard is taken. deleteError receives the I/O result of
// a failed deletion of the output after a method's failure.
int Decoder::Extract(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                     std::int64_t headerOffset, const EntryRecord* record, std::uint16_t notifyWindow,
                     std::int16_t notifyId, int& deleteError) {
    DecoderState& s = state_;
    CallResources call(s, activeCalls_);

    if (s.ArchiveFile.OpenRead(archivePath) != plat::IoOk) return ExtractReadFailed;
    if (record) s.ArchiveFile.LimitReadAhead(record->DataLimit);
    std::size_t got = 0;
    if (headerOffset < 0 || s.ArchiveFile.Seek(headerOffset) != plat::IoOk ||
        s.ArchiveFile.Read(s.InputBuffer, LocalHeaderSize, got) != plat::IoOk || got < LocalHeaderSize ||
        std::memcmp(s.InputBuffer, LocalSignature, sizeof LocalSignature) != 0)
        return ExtractBadData;

    const std::uint8_t* header = s.InputBuffer;
    s.EntryFlags = ReadLe16(header + FlagsAt);
    const int method = ReadLe16(header + MethodAt);
    const std::uint32_t dosDateTime = ReadLe32(header + DosTimeAt);
    std::uint32_t expectedCrc = ReadLe32(header + CrcAt);
    s.CompressedSize = static_cast<std::int32_t>(ReadLe32(header + CompressedSizeAt));
    s.UncompressedSize = static_cast<std::int32_t>(ReadLe32(header + UncompressedSizeAt));
    const std::int64_t dataStart = headerOffset + std::int64_t(LocalHeaderSize) + ReadLe16(header + NameLengthAt) +
                                   ReadLe16(header + ExtraLengthAt);
    s.OutputLimit = -1;
    s.OutputWritten = 0;
    s.OutputOverrun = false;
    if (record) {
        std::string localName(ReadLe16(header + NameLengthAt), '\0');
        if (s.ArchiveFile.Read(localName.data(), localName.size(), got) != plat::IoOk || got < localName.size() ||
            !MatchesRecord(header, localName, dataStart, *record))
            return ExtractBadData;
        // The directory's sizes and CRC-32 stand, also when the local ones follow the data.
        s.CompressedSize = static_cast<std::int32_t>(record->PackedSize);
        s.UncompressedSize = static_cast<std::int32_t>(record->Size);
        s.OutputLimit = record->Size;
        expectedCrc = record->Crc;
    } else if ((s.EntryFlags & FlagDataDescriptor) && method != StoredMethod && s.CompressedSize == 0) {
        s.CompressedSize = s.UncompressedSize = UnknownSizeMarker;
        expectedCrc = 0;
    }
    if (!IsSupported(method)) return ExtractUnsupported;
    if (s.EntryFlags & FlagEncrypted) return ExtractEncrypted;

    s.BytesConsumed = 0;
    s.ArchiveFile.Seek(dataStart);

    // The output file, or for a folder entry the folders only; nothing for a test.
    std::string path = outputPath;
    if (!s.DiscardOutput) {
        if ((attributes & AttrDirectory) && !path.empty() && path.back() != '\\') path += '\\';
        if (path.size() > MaxPathLength) return ExtractWriteFailed;
        const bool folderEntry = !path.empty() && path.back() == '\\';
        int created = folderEntry ? int(plat::IoPathNotFound) : s.OutputFile.Create(path);
        if (created == plat::IoPathNotFound) {
            MakeFoldersFor(path);
            if (folderEntry) return ExtractOk;
            created = s.OutputFile.Create(path);
        }
        if (created != plat::IoOk) return ExtractWriteFailed;
        call.OutputCreated(path);
    }

    s.InputExhausted = false;
    s.NotifyWindow = notifyWindow;
    s.NotifyId = notifyId;
    s.PumpMessages();
    SendPercent(s, 0);

    s.CrcRegister = CrcPreset;
    int result = MethodTable[method](s);
    if (s.OutputOverrun) result = ExtractBadData;  // more output than the directory declares
    if (result == ExtractOk && !record && (s.EntryFlags & FlagDataDescriptor))
        expectedCrc = ReadDataDescriptor(s, method);
    s.CrcRegister = ~s.CrcRegister;
    s.ArchiveFile.Close();

    if (s.DiscardOutput) {
        if (result == ExtractOk && expectedCrc != s.CrcRegister) return ExtractCrcMismatch;
        return result;
    }
    s.OutputFile.SetDosTime(dosDateTime);  // failures are ignored
    // Through the open file, so that the path is not resolved again; failures are ignored.
    if (result == ExtractOk && expectedCrc == s.CrcRegister) s.OutputFile.WriteAttributes(attributes);
    s.OutputFile.Close();

    if (result != ExtractOk) {
        deleteError = plat::RemoveFile(path);
        return result;
    }
    if (expectedCrc != s.CrcRegister) {
        plat::RemoveFile(path);
        return ExtractCrcMismatch;
    }
    SendPercent(s, 100);
    return ExtractOk;
}

int Decoder::Guarded(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                     std::int64_t headerOffset, const EntryRecord* record, std::uint16_t notifyWindow,
                     std::int16_t notifyId) {
    // Cleared even when the call is turned away: the running extraction sees it.
    state_.AbortFlag = false;
    if (!archivePath) archivePath = "";
    if (!outputPath) outputPath = "";
    if (inUse_) {
        if (!GuardTakenOver()) return ExtractBusy;
        inUse_ = false;
    }
    inUse_ = true;
    int deleteError = plat::IoOk;
    // An exception from deeper down leaves the guard set: the next call takes it over
    // once the last message pump is more than a minute old.
    const int result =
        Extract(archivePath, outputPath, attributes, headerOffset, record, notifyWindow, notifyId, deleteError);
    inUse_ = false;
    if (deleteError != plat::IoOk) throw plat::IoError(deleteError);
    return result;
}

int Decoder::ExtractEntry(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                          std::int32_t headerOffset, std::uint16_t notifyWindow, std::int16_t notifyId) {
    return Guarded(archivePath, outputPath, attributes, headerOffset, nullptr, notifyWindow, notifyId);
}

int Decoder::ExtractEntry(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                          const EntryRecord& record) {
    return Guarded(archivePath, outputPath, attributes, record.HeaderOffset, &record, 0, 0);
}

int Decoder::TestEntry(const char* archivePath, const EntryRecord& record) {
    struct Discarding {
        explicit Discarding(DecoderState& s) : s_(s) { s_.DiscardOutput = true; }
        ~Discarding() { s_.DiscardOutput = false; }
        DecoderState& s_;
    } discarding(state_);
    return Guarded(archivePath, "", 0, record.HeaderOffset, &record, 0, 0);
}

Decoder& ThisThreadDecoder() {
    thread_local Decoder decoder;
    return decoder;
}

int ExtractEntry(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                 std::int32_t headerOffset, std::uint16_t notifyWindow, std::int16_t notifyId) {
    return ThisThreadDecoder().ExtractEntry(archivePath, outputPath, attributes, headerOffset, notifyWindow,
                                            notifyId);
}

}  // namespace unzip
