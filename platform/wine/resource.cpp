/*
 * Reads and appends resources kept as raw bytes followed by a fixed trailer at the end of a host
 * file, answering Windows-style resource calls. FindResourceA walks the trailers backwards from
 * the file's end, using each resource's offset as the end of the one before, until the id and type
 * match or a trailer fails its checks. LoadResource then reads the recorded byte range.
 * WriteFileResource appends the bytes plus a trailer from MakeResourceTrailer, recording the old
 * file size as the offset. Module's host path is read here through ResourceAccess.
 */
#include "platform/resource.h"

#include "platform/io_error.h"
#include "platform/textcodec.h"
#include "platform/winpath.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace plat {

namespace {

// Trailer that follows each appended resource, all numbers little-endian:
//
//   offset  size  field
//        0    16  type text, ASCII, padded with zero bytes
//       16     4  identifier
//       20     8  offset of the resource's first byte from the start of the file
//       28     8  size of the resource in bytes (at most 2^32 - 1)
//       36     8  magic "KXRSRC1\0"
//
// The resource's bytes end where its trailer begins. A file may carry several: walking
// backwards, the trailer of the one before ends where the next one's bytes begin.
struct TrailerLayout {
    static constexpr std::size_t Type = 0;
    static constexpr std::size_t Id = 16;
    static constexpr std::size_t Offset = 20;
    static constexpr std::size_t Size = 28;
    static constexpr std::size_t Magic = 36;
};
constexpr std::array<unsigned char, 8> Magic = {'K', 'X', 'R', 'S', 'R', 'C', '1', 0};
// These asserts tie the layout to the header's constants: the trailer is 44 bytes and the type
// field is exactly ResourceTypeMax bytes wide.
static_assert(TrailerLayout::Magic + Magic.size() == ResourceTrailerSize);
static_assert(TrailerLayout::Id - TrailerLayout::Type == ResourceTypeMax);

using Trailer = std::array<unsigned char, ResourceTrailerSize>;

std::uint64_t GetLe(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    // Reads from the last byte down, so the first byte ends up least significant: bytes 01 02 give
    // 0x0201.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void PutLe(unsigned char* p, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i, v >>= 8) p[i] = static_cast<unsigned char>(v);
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Case folding is ASCII only, so bytes outside a-z and A-Z, such as Windows-1250 letters, must
// match exactly.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// The resource described by the trailer that ends at `end`, if it is a sound one.
std::optional<Resource> ReadTrailer(std::ifstream& in, std::uint64_t end) {
    if (end < ResourceTrailerSize) return std::nullopt;
    Trailer t{};
    // An earlier read may have left eof or fail set, and seekg does nothing while the stream is
    // failed.
    in.clear();
    in.seekg(static_cast<std::streamoff>(end - ResourceTrailerSize));
    if (!in.read(reinterpret_cast<char*>(t.data()), t.size())) return std::nullopt;
    if (std::memcmp(t.data() + TrailerLayout::Magic, Magic.data(), Magic.size()) != 0) return std::nullopt;

    Resource r;
    const char* type = reinterpret_cast<const char*>(t.data() + TrailerLayout::Type);
    // strnlen stops at the first zero or after 16 bytes, so a type that fills the field needs no
    // terminator.
    r.Type.assign(type, strnlen(type, ResourceTypeMax));
    r.Id = static_cast<std::uint32_t>(GetLe(t.data() + TrailerLayout::Id, 4));
    r.Offset = GetLe(t.data() + TrailerLayout::Offset, 8);
    // Example: 100 bytes appended to a 900-byte file make it 1044 bytes, so the trailer starts at
    // 1000 and offset 900 plus size 100 must equal 1000. Testing the offset first keeps the sum
    // from wrapping.
    std::uint64_t size = GetLe(t.data() + TrailerLayout::Size, 8);
    // The bytes must end exactly where the trailer starts.
    if (size > 0xFFFFFFFFu || r.Offset > end - ResourceTrailerSize ||
        r.Offset + size != end - ResourceTrailerSize)
        return std::nullopt;
    r.Size = static_cast<std::uint32_t>(size);
    return r;
}

std::string RunningProgramHostPath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string HostFileName(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

struct ResourceAccess {
    static const std::string& HostFile(const Module& m) { return m.hostFile_; }
};

// The host name is UTF-8; it is converted to Windows-1250, and characters without a mapping are
// lost.
std::string Module::FileName() const { return Utf8ToCp1250Lossy(HostFileName(hostFile_)); }

std::optional<Module> GetModuleHandleA(std::string_view fileName) {
    std::string self = RunningProgramHostPath();
    if (self.empty()) return std::nullopt;
    Module m(self);
    // An empty name means the running program itself; any other name must equal its file name,
    // ignoring ASCII case.
    if (!fileName.empty() && !SameText(fileName, m.FileName())) return std::nullopt;
    return m;
}

std::optional<Module> LoadModuleForResources(std::string_view winPath) {
    auto host = ToHostPath(winPath);
    if (!host) return std::nullopt;
    std::error_code ec;
    // Only checks that a regular file exists; nothing is opened until a resource is looked for.
    if (!std::filesystem::is_regular_file(*host, ec)) return std::nullopt;
    return Module(*host);
}

std::optional<Resource> FindResourceA(const Module& module, std::uint32_t id, std::string_view type) {
    std::ifstream in(ResourceAccess::HostFile(module), std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    auto end = static_cast<std::uint64_t>(in.tellg());
    // The walk always ends, because each step sets end to an offset at least 44 bytes lower. A
    // file with no valid trailer ends it at once.
    while (auto r = ReadTrailer(in, end)) {
        if (r->Id == id && SameText(r->Type, type)) return r;
        end = r->Offset;
    }
    return std::nullopt;
}

std::uint32_t SizeofResource(const Resource& resource) { return resource.Size; }

int LoadResource(const Module& module, const Resource& resource, std::vector<unsigned char>& data) {
    std::ifstream in(ResourceAccess::HostFile(module), std::ios::binary);
    if (!in) return IoFileNotFound;
    // On a short read the buffer is emptied and IoReadBeyondEnd is returned; an unopenable file
    // gives IoFileNotFound.
    data.resize(resource.Size);
    in.seekg(static_cast<std::streamoff>(resource.Offset));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
        data.clear();
        return IoReadBeyondEnd;
    }
    return IoOk;
}

std::optional<std::vector<unsigned char>> MakeResourceTrailer(std::string_view type, std::uint32_t id,
                                                              std::uint64_t offset, std::uint32_t size) {
    if (type.empty() || type.size() > ResourceTypeMax) return std::nullopt;
    // The buffer starts zero-filled, which pads the type field.
    std::vector<unsigned char> t(ResourceTrailerSize, 0);
    std::memcpy(t.data() + TrailerLayout::Type, type.data(), type.size());
    PutLe(t.data() + TrailerLayout::Id, id, 4);
    PutLe(t.data() + TrailerLayout::Offset, offset, 8);
    PutLe(t.data() + TrailerLayout::Size, size, 8);
    std::memcpy(t.data() + TrailerLayout::Magic, Magic.data(), Magic.size());
    return t;
}

std::string WriteFileResource(const std::string& hostFile, std::string_view type, std::uint32_t id,
                              const std::vector<unsigned char>& data) {
    if (data.size() > 0xFFFFFFFFu) return "the resource is larger than 4 GB";
    std::error_code ec;
    // Appended bytes start at the current end of the file, so its size becomes the resource's
    // offset.
    const auto offset = std::filesystem::file_size(hostFile, ec);
    if (ec) return "cannot read " + hostFile + ": " + ec.message();
    const auto trailer = MakeResourceTrailer(type, id, offset, static_cast<std::uint32_t>(data.size()));
    if (!trailer) return "the resource type must have 1 to 16 characters";
    std::ofstream out(hostFile, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.write(reinterpret_cast<const char*>(trailer->data()), static_cast<std::streamsize>(trailer->size()));
    out.close();
    // An empty string means success. close flushes, so a failed write shows in out's state here.
    return out ? "" : "cannot write " + hostFile;
}

}  // namespace plat
