// Decoder::ExtractEntry: one archive entry, from its local header to a checked output file.
#include "unzip/decoder.h"

#include <exception>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/fileinfo.h"
#include "platform/io_error.h"
#include "unzip/codecs.h"
#include "unzip/entry_name.h"
#include "unzip/output_folders.h"
#include "unzip/unzip.h"
#include "unzip/zip_layout.h"

namespace unzip {

namespace {

using namespace layout;

constexpr std::uint16_t AttrDirectory = 0x10;

// A result with the one reason it stands for.
ExtractOutcome Failed(int result) { return {result, ReasonOf(result)}; }
constexpr std::uint32_t GuardTakeoverMs = 60000;

// The local header's fields that the extraction reads.
struct LocalHeader {
    std::uint16_t Flags = 0;
    int Method = 0;
    std::uint32_t DosDateTime = 0;
    std::uint32_t Crc = 0;
    std::uint32_t PackedSize = 0;
    std::uint32_t Size = 0;
    std::uint16_t NameLength = 0;
    std::int64_t DataStart = 0;  // file position of the entry's data
};

bool ReadLocalHeader(ArchiveReader& archive, std::int64_t offset, LocalHeader& local) {
    std::uint8_t header[LocalLength];
    std::size_t got = 0;
    if (offset < 0 || archive.Seek(offset) != plat::IoOk || archive.Read(header, LocalLength, got) != plat::IoOk ||
        got < LocalLength || !HasSignature(header, LocalSignature))
        return false;
    local.Flags = ReadLe16(header + LocalFlags);
    local.Method = ReadLe16(header + LocalMethod);
    local.DosDateTime = ReadLe32(header + LocalDateTime);
    local.Crc = ReadLe32(header + LocalCrc);
    local.PackedSize = ReadLe32(header + LocalPackedSize);
    local.Size = ReadLe32(header + LocalSize);
    local.NameLength = ReadLe16(header + LocalNameLength);
    local.DataStart = offset + std::int64_t(LocalLength) + local.NameLength + ReadLe16(header + LocalExtraLength);
    return true;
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
bool MatchesRecord(const LocalHeader& local, const std::string& localName, const ZipEntry& record) {
    const bool followsData = (local.Flags & FlagDataDescriptor) != 0;
    // The flags, bit 11 among them, must agree: the same name bytes read under another
    // flag would name another file.
    return local.Flags == record.Flags && local.Method == record.Method &&
           SameName(localName, local.Flags, record.Name) && Agrees(local.Crc, record.Crc, followsData) &&
           Agrees(local.PackedSize, record.PackedSize, followsData) && Agrees(local.Size, record.Size, followsData) &&
           record.PackedSize <= std::uint32_t(INT32_MAX) && record.Size <= std::uint32_t(INT32_MAX) &&
           local.DataStart + std::int64_t(record.PackedSize) <= record.DataLimit;
}

// The CRC-32 from a data descriptor behind the entry's data: signature, then CRC.
std::uint32_t ReadDataDescriptor(CodecState& s, int method) {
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

// Holds the in-use guard for one call. Every return clears it; an exception from deeper
// down leaves it set, and the next call takes it over once the last message pump is more
// than a minute old.
class InUseGuard {
public:
    explicit InUseGuard(bool& inUse) : inUse_(inUse), exceptions_(std::uncaught_exceptions()) { inUse_ = true; }
    ~InUseGuard() {
        if (std::uncaught_exceptions() == exceptions_) inUse_ = false;
    }
    InUseGuard(const InUseGuard&) = delete;
    InUseGuard& operator=(const InUseGuard&) = delete;

private:
    bool& inUse_;
    const int exceptions_;
};

}  // namespace

struct Decoder::Request {
    const char* ArchivePath;
    const char* OutputPath;
    std::uint16_t Attributes;
    std::int64_t HeaderOffset;
    const ZipEntry* Record;  // the directory's; null: the local header alone
    std::uint16_t NotifyWindow;
    std::int16_t NotifyId;
};

// What one call holds: the window, the open files and the partial output file. On
// leaving by an exception the partial output is removed too.
class Decoder::Call {
public:
    explicit Call(Decoder& decoder) : d_(decoder), window_(new std::uint8_t[WindowSize]()) {
        ++d_.activeCalls_;
        d_.state_.OutputWindow = window_.get();
    }
    ~Call() {
        d_.archive_.Reader.Close();
        plat::File& output = d_.output_.File();
        if (output.IsOpen()) {
            output.Close();
            if (!outputPath_.empty()) plat::RemoveFile(outputPath_);
        }
        d_.state_.OutputWindow = nullptr;
        --d_.activeCalls_;
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    void OutputCreated(const std::string& path) { outputPath_ = path; }

    // The I/O result of a failed deletion of the output after a codec's failure.
    int DeleteError = plat::IoOk;

private:
    Decoder& d_;
    std::unique_ptr<std::uint8_t[]> window_;
    std::string outputPath_;
};

bool Decoder::ArchiveSource::Read(std::uint8_t* buffer, std::size_t n, std::size_t& got) {
    return Reader.Read(buffer, n, got) == plat::IoOk;
}

bool Decoder::GuardTakenOver() const {
    if (activeCalls_ != 0 || progress_.LastPumpTick() == 0) return false;
    return std::uint32_t(plat::GetTickCount() - progress_.LastPumpTick()) > GuardTakeoverMs;
}

// The whole extraction once the guard is taken.
ExtractOutcome Decoder::Extract(const Request& request, Call& call) {
    ArchiveReader& archive = archive_.Reader;
    const ZipEntry* record = request.Record;
    if (archive.OpenRead(request.ArchivePath) != plat::IoOk) return Failed(ExtractReadFailed);
    if (record) archive.LimitReadAhead(record->DataLimit);
    LocalHeader local;
    if (!ReadLocalHeader(archive, request.HeaderOffset, local))
        return Because(FailureReason::HeaderMismatch);

    // The sizes and CRC-32 that the data must meet.
    CodecState& s = state_;
    s.EntryFlags = local.Flags;
    s.CompressedSize = static_cast<std::int32_t>(local.PackedSize);
    s.UncompressedSize = static_cast<std::int32_t>(local.Size);
    s.OutputLimit = -1;
    std::uint32_t expectedCrc = local.Crc;
    if (record) {
        std::string localName(local.NameLength, '\0');
        std::size_t got = 0;
        if (archive.Read(localName.data(), localName.size(), got) != plat::IoOk || got < localName.size() ||
            !MatchesRecord(local, localName, *record))
            return Because(FailureReason::HeaderMismatch);
        // The directory's sizes and CRC-32 stand, also when the local ones follow the data.
        s.CompressedSize = static_cast<std::int32_t>(record->PackedSize);
        s.UncompressedSize = static_cast<std::int32_t>(record->Size);
        s.OutputLimit = record->Size;
        expectedCrc = record->Crc;
    } else if ((local.Flags & FlagDataDescriptor) && local.Method != StoredMethod && s.CompressedSize == 0) {
        s.CompressedSize = s.UncompressedSize = UnknownSizeMarker;
        expectedCrc = 0;
    }
    if (!IsSupportedMethod(local.Method)) return Failed(ExtractUnsupported);
    if (local.Flags & FlagEncrypted) return Failed(ExtractEncrypted);
    archive.Seek(local.DataStart);

    // The output file, or for a folder entry the folders only; nothing for a test.
    std::string path = request.OutputPath;
    if (!discardOutput_) {
        if ((request.Attributes & AttrDirectory) && !path.empty() && path.back() != '\\') path += '\\';
        if (path.size() > MaxPathLength) return Because(FailureReason::PathTooLong);
        const bool folderEntry = !path.empty() && path.back() == '\\';
        int created = folderEntry ? int(plat::IoPathNotFound) : output_.File().Create(path);
        if (created == plat::IoPathNotFound) {
            MakeFoldersFor(path);
            if (folderEntry) return {};
            created = output_.File().Create(path);
        }
        if (created != plat::IoOk) return Failed(ExtractWriteFailed);
        call.OutputCreated(path);
    }

    progress_.Begin(request.NotifyWindow, request.NotifyId);
    progress_.Pump();
    progress_.SendPercent(0);

    output_.Begin(s.OutputLimit, discardOutput_);
    s.Source = &archive_;
    s.Sink = &output_;
    s.Listener = &progress_;
    ExtractOutcome decoded = Failed(Decode(local.Method, s));
    if (output_.Overrun()) decoded = Because(FailureReason::OutputOverrun);
    if (decoded.Result == ExtractOk && !record && (local.Flags & FlagDataDescriptor))
        expectedCrc = ReadDataDescriptor(s, local.Method);
    archive.Close();
    return Finish(request, call, path, decoded, expectedCrc, local.DosDateTime);
}

// Checks the CRC-32, stamps the output and keeps it, or deletes it after a failure.
ExtractOutcome Decoder::Finish(const Request& request, Call& call, const std::string& path, ExtractOutcome decoded,
                               std::uint32_t expectedCrc, std::uint32_t dosDateTime) {
    const bool decodedWell = decoded.Result == ExtractOk;
    const bool crcMatches = expectedCrc == output_.Crc();
    if (discardOutput_) return decodedWell && !crcMatches ? Failed(ExtractCrcMismatch) : decoded;

    plat::File& output = output_.File();
    output.SetDosTime(dosDateTime);  // failures are ignored
    // Through the open file, so that the path is not resolved again; failures are ignored.
    if (decodedWell && crcMatches) output.WriteAttributes(request.Attributes);
    output.Close();

    if (!decodedWell) {
        call.DeleteError = plat::RemoveFile(path);
        return decoded;
    }
    if (!crcMatches) {
        plat::RemoveFile(path);
        return Failed(ExtractCrcMismatch);
    }
    progress_.SendPercent(100);
    return {};
}

ExtractOutcome Decoder::Guarded(const Request& request) {
    // Cleared even when the call is turned away: the running extraction sees it.
    state_.AbortFlag = false;
    progress_.ClearCancel();
    if (inUse_ && !GuardTakenOver()) return Failed(ExtractBusy);
    ExtractOutcome result;
    int deleteError;
    {
        plat::HostFailureWatch hostFailures;
        InUseGuard guard(inUse_);
        Call call(*this);
        result = Extract(request, call);
        deleteError = call.DeleteError;
        if (result.Reason == FailureReason::WriteFailed || result.Reason == FailureReason::ReadFailed)
            result.Host = hostFailures.Last();
    }
    // Raised with the guard already clear.
    if (deleteError != plat::IoOk) throw plat::IoError(deleteError);
    return result;
}

int Decoder::ExtractEntry(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                          std::int32_t headerOffset, std::uint16_t notifyWindow, std::int16_t notifyId) {
    return Guarded({archivePath ? archivePath : "", outputPath ? outputPath : "", attributes, headerOffset, nullptr,
                    notifyWindow, notifyId})
        .Result;
}

ExtractOutcome Decoder::ExtractEntry(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                                     const ZipEntry& entry) {
    return Guarded({archivePath ? archivePath : "", outputPath ? outputPath : "", attributes, entry.HeaderOffset,
                    &entry, 0, 0});
}

ExtractOutcome Decoder::TestEntry(const char* archivePath, const ZipEntry& entry) {
    struct Discarding {
        explicit Discarding(bool& discard) : discard_(discard) { discard_ = true; }
        ~Discarding() { discard_ = false; }
        bool& discard_;
    } discarding(discardOutput_);
    return Guarded({archivePath ? archivePath : "", "", 0, entry.HeaderOffset, &entry, 0, 0});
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
