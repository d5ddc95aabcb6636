// A codec run fed from bytes in memory into a vector: no drive, no archive, no file.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/zip_builder.h"
#include "unzip/codecs.h"

namespace unzip_test {

using testsupport::Bytes;

struct MemorySource final : unzip::ByteSource {
    bool Read(std::uint8_t* buffer, std::size_t n, std::size_t& got) override {
        ++reads;
        if (failAt >= 0 && reads > failAt) {
            got = 0;
            return false;
        }
        got = std::min(n, bytes.size() - at);
        if (got) std::memcpy(buffer, bytes.data() + at, got);
        at += got;
        return true;
    }
    Bytes bytes;
    std::size_t at = 0;
    int reads = 0;
    int failAt = -1;  // reads after this many fail (-1: none)
};

struct VectorSink final : unzip::ByteSink {
    bool Write(const std::uint8_t* block, std::uint16_t n) override {
        if (refuseAt >= 0 && int(sizes.size()) >= refuseAt) return false;
        sizes.push_back(n);
        bytes.insert(bytes.end(), block, block + n);
        return true;
    }
    Bytes bytes;
    std::vector<std::uint16_t> sizes;
    int refuseAt = -1;  // writes from this one on are refused (-1: none)
};

struct RecordingListener final : unzip::InputListener {
    bool BetweenBlocks(std::int32_t consumed, std::int32_t compressedSize) override {
        seen.push_back(consumed);
        total = compressedSize;
        return cancelFrom >= 0 && consumed >= cancelFrom;
    }
    std::vector<std::int32_t> seen;
    std::int32_t total = -1;
    std::int32_t cancelFrom = -1;  // cancels once this much input is read (-1: never)
};

// One codec state wired to the three, with its window.
class CodecRun {
public:
    CodecRun() {
        s.Source = &source;
        s.Sink = &sink;
        s.Listener = &listener;
        s.OutputWindow = window.data();
    }
    CodecRun(const CodecRun&) = delete;
    CodecRun& operator=(const CodecRun&) = delete;

    // The input and the entry's sizes, as the entry's extraction sets them.
    void Input(const Bytes& bytes, std::int32_t compressedSize, std::int32_t size = 0, std::uint16_t flags = 0) {
        source.bytes = bytes;
        source.at = 0;
        s.CompressedSize = compressedSize;
        s.UncompressedSize = size;
        s.EntryFlags = flags;
        s.BytesConsumed = 0;
        s.InputExhausted = s.AbortFlag = false;
        s.ResetInput();
    }
    // In an archive more bytes always follow an entry's data (the next header at least),
    // and a bit reader may look a little past the data's end: here they are zeros.
    int Decode(int method, const Bytes& packed, std::int32_t size, std::uint16_t flags = 0) {
        Bytes followed = packed;
        followed.resize(packed.size() + FollowingBytes);
        Input(followed, static_cast<std::int32_t>(packed.size()), size, flags);
        std::fill(window.begin(), window.end(), 0);
        return unzip::Decode(method, s);
    }

    static constexpr std::size_t FollowingBytes = 30;
    unzip::CodecState s;
    MemorySource source;
    VectorSink sink;
    RecordingListener listener;
    std::vector<std::uint8_t> window = std::vector<std::uint8_t>(unzip::WindowSize);
};

}  // namespace unzip_test
