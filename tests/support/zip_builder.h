// Builds ZIP archives in memory for tests: any method number, raw packed bytes or
// deflate by zlib, data descriptors, comments, a stub in front (self-extractor).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/host_files.h"

namespace testsupport {

Bytes ToBytes(const std::string& text);
std::uint32_t Crc32(const Bytes& data);
// Raw deflate stream (no zlib header) of data.
Bytes RawDeflate(const Bytes& data, int level = 6, int strategy = 0 /* Z_DEFAULT_STRATEGY */);

struct ZipItem {
    std::string name;                 // as stored, with forward slashes
    std::uint16_t method = 0;
    Bytes data;                       // uncompressed content: gives CRC-32 and size
    std::optional<Bytes> packed;      // compressed bytes; default: data (method 0) or RawDeflate(data) (method 8)
    std::uint16_t flags = 0;
    std::uint32_t dosDateTime = 0x5A8C6000;  // 2025-04-12 12:00:00
    std::uint8_t hostSystem = 0;      // 0 = MS-DOS
    std::uint32_t externalAttributes = 0;
    bool dataDescriptor = false;      // flag bit 3: zero CRC and sizes locally, descriptor after the data
    Bytes extra;
    std::string comment;
    std::optional<std::uint32_t> crc;             // overrides the computed CRC-32 in both headers
    std::optional<std::uint32_t> localPackedSize;  // overrides the local header's compressed size
};

class ZipBuilder {
public:
    ZipBuilder& Add(ZipItem item);
    ZipBuilder& AddStored(const std::string& name, const std::string& content);
    ZipBuilder& AddDeflated(const std::string& name, const std::string& content, int level = 6);
    ZipBuilder& AddFolder(const std::string& name);  // name ends with "/"

    // Bytes placed before the archive; header offsets count from the file's start.
    ZipBuilder& Prefix(Bytes stub);
    ZipBuilder& ArchiveComment(std::string comment);

    Bytes Build();
    void WriteTo(const std::string& hostPath);
    // File positions of the local headers, in item order (valid after Build).
    const std::vector<std::uint32_t>& HeaderOffsets() const { return offsets_; }
    const std::vector<ZipItem>& Items() const { return items_; }

private:
    std::vector<ZipItem> items_;
    std::vector<std::uint32_t> offsets_;
    Bytes prefix_;
    std::string comment_;
};

}  // namespace testsupport
