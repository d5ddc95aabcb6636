// A decoder extracts ZIP entries one at a time, each from its local header to a checked
// output file. It holds everything an extraction works on, so decoders on different
// threads run side by side; one decoder belongs to one thread at a time.
#pragma once
#include <cstdint>

#include "unzip/decoder_state.h"
#include "unzip/results.h"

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

    bool InUse() const { return inUse_; }
    // Inflate's fast loop, on by default; off, to compare it with the byte-wise reader.
    void SetFastInflate(bool on) { state_.FastInflate = on; }
    // The state of the current or last extraction, for tests that look inside.
    DecoderState& State() { return state_; }

private:
    bool GuardTakenOver() const;
    int Extract(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                std::int32_t headerOffset, std::uint16_t notifyWindow, std::int16_t notifyId,
                int& deleteError);

    DecoderState state_;
    bool inUse_ = false;  // the guard
    // Calls running on the stack: a call made from a message pump inside another must
    // never take the guard over, whatever the time.
    int activeCalls_ = 0;
};

// The calling thread's own decoder, made on first use.
Decoder& ThisThreadDecoder();

}  // namespace unzip
