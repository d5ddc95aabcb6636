// Where an entry's output goes: held to the size the directory declares, summed into its
// CRC-32, and written to the output file, or for a test of the entry nowhere.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/file.h"
#include "unzip/codec_io.h"

namespace unzip {

// One write to the output, for tests that compare two ways of decoding: its size and the
// input read from the archive by then.
struct WriteRecord {
    std::uint16_t Size = 0;
    std::int32_t Consumed = 0;
    bool operator==(const WriteRecord&) const = default;
};

class EntryOutput final : public ByteSink {
public:
    // consumed: the codec's count of input read, for the write log.
    explicit EntryOutput(const std::int32_t& consumed) : consumed_(consumed) {}

    // For the next entry: at most limit bytes (negative: no limit); into File() unless
    // discarded.
    void Begin(std::int64_t limit, bool discard);
    bool Write(const std::uint8_t* block, std::uint16_t n) override;

    plat::File& File() { return file_; }
    std::uint32_t Crc() const { return ~crc_; }
    std::int64_t Written() const { return written_; }
    // The codec produced more than the limit.
    bool Overrun() const { return overrun_; }
    // Tests: every write is added (kept across entries); null stops it.
    void SetWriteLog(std::vector<WriteRecord>* log) { log_ = log; }

private:
    static constexpr std::uint32_t CrcPreset = 0xFFFFFFFFu;

    const std::int32_t& consumed_;
    plat::File file_;
    bool discard_ = false;
    std::uint32_t crc_ = CrcPreset;
    std::int64_t limit_ = -1;
    std::int64_t written_ = 0;
    bool overrun_ = false;
    std::vector<WriteRecord>* log_ = nullptr;
};

}  // namespace unzip
