// A decoder extracts ZIP entries one at a time, each from its local header to a checked
// output file: the layer between the codecs, which see only bytes, and the files. It
// holds everything an extraction works on, so decoders on different threads run side by
// side; one decoder belongs to one thread at a time.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "unzip/archive_reader.h"
#include "unzip/codec_state.h"
#include "unzip/entry_output.h"
#include "unzip/entry_progress.h"
#include "unzip/results.h"
#include "unzip/zip_entry.h"

namespace unzip {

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

    // The same extraction, checked against the entry as a listing of the directory gives
    // it: a local header that disagrees with it (name, method, flags; sizes and CRC-32
    // unless they follow the data), data that runs past DataLimit, or output beyond the
    // declared size answers ExtractBadData. The sizes and CRC-32 are the directory's. The
    // result comes with its reason, which tells those cases apart.
    ExtractOutcome ExtractEntry(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                                const ZipEntry& entry);

    // The same checks as that extraction, with the output summed and written nowhere: a
    // test of the entry's data. A folder entry is tested like a file of no bytes.
    ExtractOutcome TestEntry(const char* archivePath, const ZipEntry& entry);

    // Keeps the archive open from one entry to the next while on, for a run of entries
    // of one archive; off closes it.
    void HoldArchive(bool on) { archive_.Reader.Hold(on); }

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
    CodecState& State() { return state_; }
    EntryOutput& Output() { return output_; }
    EntryProgress& Progress() { return progress_; }

private:
    // The archive as the codecs' byte source.
    struct ArchiveSource final : ByteSource {
        bool Read(std::uint8_t* buffer, std::size_t n, std::size_t& got) override;
        ArchiveReader Reader;
    };
    struct Request;
    class Call;

    bool GuardTakenOver() const;
    ExtractOutcome Guarded(const Request& request);
    ExtractOutcome Extract(const Request& request, Call& call);
    ExtractOutcome Finish(const Request& request, Call& call, const std::string& path, ExtractOutcome decoded,
                          std::uint32_t expectedCrc, std::uint32_t dosDateTime);

    CodecState state_;
    ArchiveSource archive_;
    EntryOutput output_{state_.BytesConsumed};
    EntryProgress progress_;
    bool discardOutput_ = false;  // a test of the entry: the output is summed, written nowhere
    bool inUse_ = false;  // the guard
    // Calls running on the stack: a call made from a message pump inside another must
    // never take the guard over, whatever the time.
    int activeCalls_ = 0;
};

// The calling thread's own decoder, made on first use.
Decoder& ThisThreadDecoder();

}  // namespace unzip
