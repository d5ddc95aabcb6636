// ExtractEntry: one archive entry, from its local header to a checked output file.
#include <cstring>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/fileinfo.h"
#include "platform/io_error.h"
#include "unzip/engine.h"
#include "unzip/folders.h"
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
using Method = int (*)();
constexpr Method MethodTable[9] = {
    StoreCopy,
    Unshrink,
    [] { return Unreduce(2); },
    [] { return Unreduce(3); },
    [] { return Unreduce(4); },
    [] { return Unreduce(5); },
    Explode,
    nullptr,
    Inflate,
};

constexpr std::size_t MaxPathLength = 259;
constexpr std::uint32_t GuardTakeoverMs = 60000;
constexpr std::uint32_t CrcPreset = 0xFFFFFFFFu;

// Extractions running on the stack: a call made from a message pump inside another
// extraction must never take the guard over, whatever the time.
int ActiveExtractions = 0;

std::uint16_t Get16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t Get32(const std::uint8_t* p) { return std::uint32_t(Get16(p)) | std::uint32_t(Get16(p + 2)) << 16; }

// What one call holds: the window, the open files and the partial output file. On
// leaving by an exception the partial output is removed too.
class Extraction {
public:
    Extraction() : window_(new std::uint8_t[WindowSize]()) {
        ++ActiveExtractions;
        OutputWindow = window_.get();
    }
    ~Extraction() {
        ArchiveFile.Close();
        if (OutputFile.IsOpen()) {
            OutputFile.Close();
            if (!outputPath_.empty()) plat::DeleteFile(outputPath_);
        }
        OutputWindow = nullptr;
        --ActiveExtractions;
    }
    Extraction(const Extraction&) = delete;
    Extraction& operator=(const Extraction&) = delete;

    void OutputCreated(const std::string& path) { outputPath_ = path; }

private:
    std::unique_ptr<std::uint8_t[]> window_;
    std::string outputPath_;
};

bool GuardTakenOver() {
    if (ActiveExtractions != 0 || LastPumpTick == 0) return false;
    return std::uint32_t(plat::GetTickCount() - LastPumpTick) > GuardTakeoverMs;
}

int RunMethod(int method) {
    if (method < 0 || method >= 32 || !((SupportedMethods >> method) & 1)) return ExtractUnsupported;
    return MethodTable[method]();
}

// The CRC-32 from a data descriptor behind the entry's data: signature, then CRC.
std::uint32_t ReadDataDescriptor(int method) {
    if (method == StoredMethod) ResetInput();  // the stored copy read past the input buffer
    else DropBits(BitCount % 8);
    for (int k = 0; k < 2; ++k) {
        FetchBits(16);
        DropBits(16);
    }
    FetchBits(16);
    const std::uint32_t low = BitBuffer & 0xFFFF;
    DropBits(16);
    FetchBits(16);
    const std::uint32_t high = BitBuffer & 0xFFFF;
    DropBits(16);
    return low | high << 16;
}

void SendPercent(std::int16_t percent) {
    LastPercent = percent;
    if (NotifyWindow != 0) plat::SendCommand(NotifyWindow, NotifyId, &LastPercent);
}

// The whole extraction once the guard is taken. deleteError receives the I/O result
// of a failed deletion of the output after a method's failure.
int Extract(const char* archivePath, const char* outputPath, std::uint16_t attributes,
            std::int32_t headerOffset, std::uint16_t notifyWindow, std::int16_t notifyId,
            int& deleteError) {
    Extraction extraction;

    if (ArchiveFile.OpenRead(archivePath) != plat::IoOk) return ExtractReadFailed;
    std::size_t got = 0;
    if (headerOffset < 0 || ArchiveFile.Seek(headerOffset) != plat::IoOk ||
        ArchiveFile.Read(InputBuffer, LocalHeaderSize, got) != plat::IoOk || got < LocalHeaderSize ||
        std::memcmp(InputBuffer, LocalSignature, sizeof LocalSignature) != 0)
        return ExtractBadData;

    const std::uint8_t* header = InputBuffer;
    EntryFlags = Get16(header + FlagsAt);
    const int method = Get16(header + MethodAt);
    const std::uint32_t dosDateTime = Get32(header + DosTimeAt);
    std::uint32_t expectedCrc = Get32(header + CrcAt);
    CompressedSize = static_cast<std::int32_t>(Get32(header + CompressedSizeAt));
    UncompressedSize = static_cast<std::int32_t>(Get32(header + UncompressedSizeAt));
    const std::int64_t dataStart = std::int64_t(headerOffset) + std::int64_t(LocalHeaderSize) +
                                   Get16(header + NameLengthAt) + Get16(header + ExtraLengthAt);
    if ((EntryFlags & FlagDataDescriptor) && method != StoredMethod && CompressedSize == 0) {
        CompressedSize = UncompressedSize = UnknownSizeMarker;
        expectedCrc = 0;
    }
    if (method >= 32 || !((SupportedMethods >> method) & 1)) return ExtractUnsupported;
    if (EntryFlags & FlagEncrypted) return ExtractEncrypted;

    BytesConsumed = 0;
    ArchiveFile.Seek(dataStart);

    // The output file, or for a folder entry the folders only.
    std::string path = outputPath;
    if ((attributes & AttrDirectory) && !path.empty() && path.back() != '\\') path += '\\';
    if (path.size() > MaxPathLength) return ExtractWriteFailed;
    const bool folderEntry = !path.empty() && path.back() == '\\';
    int created = folderEntry ? int(plat::IoPathNotFound) : OutputFile.Create(path);
    if (created == plat::IoPathNotFound) {
        MakeFoldersFor(path);
        if (folderEntry) return ExtractOk;
        created = OutputFile.Create(path);
    }
    if (created != plat::IoOk) return ExtractWriteFailed;
    extraction.OutputCreated(path);

    InputExhausted = false;
    NotifyWindow = notifyWindow;
    NotifyId = notifyId;
    PumpMessages();
    SendPercent(0);

    CrcRegister = CrcPreset;
    int result = RunMethod(method);
    if (result == ExtractOk && (EntryFlags & FlagDataDescriptor)) expectedCrc = ReadDataDescriptor(method);
    CrcRegister = ~CrcRegister;
    ArchiveFile.Close();

    SetFileDosTime(OutputFile, dosDateTime);
    OutputFile.Close();

    if (result != ExtractOk) {
        deleteError = plat::DeleteFile(path);
        return result;
    }
    if (expectedCrc != CrcRegister) {
        plat::DeleteFile(path);
        return ExtractCrcMismatch;
    }
    SendPercent(100);
    SetEntryAttributes(outputPath, attributes);
    return ExtractOk;
}

}  // namespace

void SetFileDosTime(plat::File& file, std::uint32_t dosDateTime) {
    file.SetDosTime(dosDateTime);  // failures are ignored
}

void SetEntryAttributes(const char* path, std::uint16_t attributes) {
    plat::SetFileAttributes(path, attributes);  // failures are ignored
}

int ExtractEntry(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                 std::int32_t headerOffset, std::uint16_t notifyWindow, std::int16_t notifyId) {
    AbortFlag = false;
    if (!archivePath) archivePath = "";
    if (!outputPath) outputPath = "";
    if (InUse) {
        if (!GuardTakenOver()) return ExtractBusy;
        InUse = false;
    }
    InUse = true;
    int deleteError = plat::IoOk;
    // An exception from deeper down leaves the guard set: the next call takes it over
    // once the last message pump is more than a minute old.
    const int result =
        Extract(archivePath, outputPath, attributes, headerOffset, notifyWindow, notifyId, deleteError);
    InUse = false;
    if (deleteError != plat::IoOk) throw plat::IoError(deleteError);
    return result;
}

}  // namespace unzip
