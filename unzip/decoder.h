// A decoder extracts ZIP entries one at a time, each from its local header to a checked
// output file. It holds everything an extraction works on, so decoders on different
// threads run side by side; one decoder belongs to one thread at a time.
#pragma once
#include <cstdint>
#include <string_view>

#include "unzip/decoder_state.h"
#include "unzip/results.h"

namespace unzip {

// What the central directory says about an entry. The local header must agree with it
// before anything is written, and the entry's data must end by DataLimit.
struct EntryRecord {
    std::string_view Name;  // as the directory walk forms it (FormEntryName)
    std::uint16_t Method = 0;
    std::uint16_t Flags = 0;
    std::uint32_t Crc = 0;
    std::uint32_t PackedSize = 0;
    std::uint32_t Size = 0;
    std::int64_t HeaderOffset = 0;
    std::int64_t DataLimit = 0;  // file position where the next entry or the directory begins
};

class Decoder {
public:
    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // archivePath and outputPath are zero-terminated Windows paths (Windows-1250) of at
    // most 259 characters. An outputPath ending in "\" (or attributes with bit 0x10) names
    // a folder entry: only the folders are made. notifyWindow receives progress messages
    // (0 = none); without a window, notifyId is a virtual key that cancels while held
    // down. Returns an ExtractResult. Raises plat::IoError only when a partial output
    // file cannot be deleted.
    //
    // One call at a time: a call made while another runs on this decoder (from a message
    // pump inside it) answers ExtractBusy. A guard left set by an error raised from deeper
    // down is taken over once the last message pump is more than a minute old.
    int ExtractEntry(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                     std::int32_t headerOffset, std::uint16_t notifyWindow, std::int16_t notifyId);

    // The same extraction, checked against the entry's directory record: a local header
    // that disagrees with it (name, method, flags; sizes and CRC-32 unless they follow the
    // data), data that runs past DataLimit, or output beyond the declared size answers
    // ExtractBadData. The sizes and CRC-32 are the directory's.
    int ExtractEntry(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                     const EntryRecord& record);

    // The same checks as that extraction, with the output summed and written nowhere: a
    // test of the entry's data. A folder entry is tested like a file of no bytes.
    int TestEntry(const char* archivePath, const EntryRecord& record);

    // Keeps the archive open from one entry to the next while on, for a run of entries
    // of one archive; off closes it.
    void HoldArchive(bool on) { state_.ArchiveFile.Hold(on); }

    bool InUse() const { return inUse_; }
    // Inflate's fast loop, on by default; off, to compare it with the byte-wise reader.
    void SetFastInflate(bool on) { state_.FastInflate = on; }
    // Unshrink's string copies, on by default; off, to compare them with the chain walk.
    void SetFastUnshrink(bool on) { state_.FastUnshrink = on; }
    // Explode's and unreduce's fast loops, on by default; off, to compare them with the
    // byte-wise path.
    void SetFastExplode(bool on) { state_.FastExplode = on; }
    void SetFastUnreduce(bool on) { state_.FastUnreduce = on; }
    // The state of the current or last extraction, for tests that look inside.
    DecoderState& State() { return state_; }

private:
    bool GuardTakenOver() const;
    int Guarded(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                std::int64_t headerOffset, const EntryRecord* record, std::uint16_t notifyWindow,
                std::int16_t notifyId);
    int Extract(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                std::int64_t headerOffset, const EntryRecord* record, std::uint16_t notifyWindow,
                std::int16_t notifyId, int& deleteError);

    DecoderState state_;
    bool inUse_ = false;  // the guard
    // Calls running on the stack: a call made from a message pump inside another must
    // never take the guard over, whatever the time.
    int activeCalls_ = 0;
};

// The calling thread's own decoder, made on first use.
Decoder& ThisThreadDecoder();

}  // namespace unzip
