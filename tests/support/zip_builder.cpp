/*
 * Assembles ZIP archives byte by byte in memory. Build walks the items in order, writing each
 * local header, packed data and optional descriptor to the output while collecting the matching
 * central directory entry in a second buffer, then appends that directory and the end record. The
 * optional fields crc, packed and localPackedSize let a test make headers disagree with the data.
 * Each Build records the file positions of the local headers again, counting the prefix.
 */
#include "support/zip_builder.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/little_endian_writer.h"

namespace testsupport {
namespace {

void PutText(Bytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

Bytes PackedOf(const ZipItem& item) {
    // Given packed bytes win over the method, so any method number can be stored; without them
    // only 0 (copy) and 8 (deflate) work.
    if (item.packed) return *item.packed;
    if (item.method == 0) return item.data;
    if (item.method == 8) return RawDeflate(item.data);
    throw std::invalid_argument("ZipItem needs packed bytes for method " + std::to_string(item.method));
}

}  // namespace

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::uint32_t Crc32(const Bytes& data) {
    // zlib's CRC-32 started from 0; empty data gives 0.
    return static_cast<std::uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
}

Bytes RawDeflate(const Bytes& data, int level, int strategy) {
    z_stream zs{};
    // Window bits of -15 give a raw stream with no zlib header or trailer, as method 8 stores it;
    // 8 is the memory level.
    if (deflateInit2(&zs, level, Z_DEFLATED, -15, 8, strategy) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound is the worst case for one Z_FINISH call, plus slack, so a single deflate call
    // must end the stream; anything else throws.
    Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + 16);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    // Freed before the check so the stream is released on both paths.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(zs.total_out);
    return out;
}

ZipBuilder& ZipBuilder::Add(ZipItem item) {
    items_.push_back(std::move(item));
    return *this;
}

ZipBuilder& ZipBuilder::AddStored(const std::string& name, const std::string& content) {
    ZipItem item;
    item.name = name;
    item.data = ToBytes(content);
    return Add(std::move(item));
}

ZipBuilder& ZipBuilder::AddDeflated(const std::string& name, const std::string& content, int level) {
    ZipItem item;
    item.name = name;
    item.method = 8;
    item.data = ToBytes(content);
    // Packed here at the chosen level, so PackedOf's default of level 6 is not used.
    item.packed = RawDeflate(item.data, level);
    return Add(std::move(item));
}

ZipBuilder& ZipBuilder::AddFolder(const std::string& name) {
    ZipItem item;
    item.name = name;
    // 0x10 is the MS-DOS folder attribute; with no data, CRC and sizes are 0.
    item.externalAttributes = 0x10;
    return Add(std::move(item));
}

ZipBuilder& ZipBuilder::Prefix(Bytes stub) {
    prefix_ = std::move(stub);
    return *this;
}

ZipBuilder& ZipBuilder::ArchiveComment(std::string comment) {
    comment_ = std::move(comment);
    return *this;
}

Bytes ZipBuilder::Build() {
    Bytes out = prefix_;
    Bytes central;
    // Cleared each time, so a second Build gives the same offsets rather than appending.
    offsets_.clear();
    for (const ZipItem& item : items_) {
        const Bytes packed = PackedOf(item);
        // The CRC comes from data, not the packed bytes, so overridden packed bytes still carry
        // the CRC of the claimed content unless crc is set.
        const std::uint32_t crc = item.crc.value_or(Crc32(item.data));
        const std::uint16_t flags = item.flags | (item.dataDescriptor ? 8 : 0);
        const auto packedSize = static_cast<std::uint32_t>(packed.size());
        const auto size = static_cast<std::uint32_t>(item.data.size());
        // The offset counts the prefix, so offsets are file positions for a self-extractor; all
        // sizes and offsets are cut to 32 bits.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        offsets_.push_back(offset);

        // Local header, then the data, then the optional descriptor.
        PutLe32(out, 0x04034B50);
        // 20 is version 2.0 needed to extract.
        PutLe16(out, 20);
        PutLe16(out, flags);
        PutLe16(out, item.method);
        PutLe32(out, item.dosDateTime);
        PutLe32(out, item.dataDescriptor ? 0 : crc);
        // localPackedSize wins even with a descriptor, where the size would otherwise be 0.
        PutLe32(out, item.localPackedSize.value_or(item.dataDescriptor ? 0 : packedSize));
        PutLe32(out, item.dataDescriptor ? 0 : size);
        PutLe16(out, static_cast<std::uint32_t>(item.name.size()));
        PutLe16(out, static_cast<std::uint32_t>(item.extra.size()));
        PutText(out, item.name);
        out.insert(out.end(), item.extra.begin(), item.extra.end());
        out.insert(out.end(), packed.begin(), packed.end());
        if (item.dataDescriptor) {
            PutLe32(out, 0x08074B50);
            PutLe32(out, crc);
            PutLe32(out, packedSize);
            PutLe32(out, size);
        }

        PutLe32(central, 0x02014B50);
        // Version made by: low byte 20, high byte the host system, which tells readers how to read
        // externalAttributes.
        central.push_back(20);
        central.push_back(item.hostSystem);
        PutLe16(central, 20);
        PutLe16(central, flags);
        PutLe16(central, item.method);
        PutLe32(central, item.dosDateTime);
        PutLe32(central, crc);
        PutLe32(central, packedSize);
        PutLe32(central, size);
        PutLe16(central, static_cast<std::uint32_t>(item.name.size()));
        PutLe16(central, static_cast<std::uint32_t>(item.extra.size()));
        PutLe16(central, static_cast<std::uint32_t>(item.comment.size()));
        PutLe16(central, 0);  // disk number
        PutLe16(central, 0);  // internal attributes
        PutLe32(central, item.externalAttributes);
        // Points back to the local header by file position.
        PutLe32(central, offset);
        PutText(central, item.name);
        central.insert(central.end(), item.extra.begin(), item.extra.end());
        PutText(central, item.comment);
    }
    const auto centralStart = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    // End record: disk numbers 0, then the entry count on this disk and in total, both
    // items_.size().
    PutLe32(out, 0x06054B50);
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, static_cast<std::uint32_t>(items_.size()));
    PutLe16(out, static_cast<std::uint32_t>(items_.size()));
    PutLe32(out, static_cast<std::uint32_t>(central.size()));
    // A file position after the prefix and every entry's data.
    PutLe32(out, centralStart);
    PutLe16(out, static_cast<std::uint32_t>(comment_.size()));
    PutText(out, comment_);
    return out;
}

void ZipBuilder::WriteTo(const std::string& hostPath) { WriteFileBytes(hostPath, Build()); }

}  // namespace testsupport
