// Archives whose local headers lie about their entries, written byte by byte: each is
// refused with the data-error result and leaves nothing behind, while the odd but honest
// archives that real tools write still extract.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "archive/extractall.h"
#include "archive_env.h"
#include "platform/host_failure.h"
#include "support/little_endian_writer.h"

namespace ziparchive {
void PrintTo(const FailedEntry& f, std::ostream* os);
}  // namespace ziparchive

namespace archivetest {
namespace {

using testsupport::Bytes;
using testsupport::Crc32;
using testsupport::PutLe16;
using testsupport::PutLe32;
using testsupport::RawDeflate;
using testsupport::ToBytes;
using namespace ziparchive;
namespace fs = std::filesystem;

// One header's fields, local or central.
struct Fields {
    std::string name;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t crc = 0;
    std::uint32_t packed = 0;
    std::uint32_t size = 0;
    Bytes extra = {};
};

Fields StoredFields(const std::string& name, const std::string& content) {
    const Bytes data = ToBytes(content);
    return {name, 0, 0, Crc32(data), static_cast<std::uint32_t>(data.size()), static_cast<std::uint32_t>(data.size())};
}

Fields DeflatedFields(const std::string& name, const Bytes& data, const Bytes& packed) {
    return {name, 8, 0, Crc32(data), static_cast<std::uint32_t>(packed.size()), static_cast<std::uint32_t>(data.size())};
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

void PutCommon(Bytes& out, const Fields& f) {
    PutLe16(out, f.flags);
    PutLe16(out, f.method);
    PutLe32(out, 0x5A8C6000);  // DOS date and time
    PutLe32(out, f.crc);
    PutLe32(out, f.packed);
    PutLe32(out, f.size);
    PutLe16(out, static_cast<std::uint32_t>(f.name.size()));
    PutLe16(out, static_cast<std::uint32_t>(f.extra.size()));
}

Bytes LocalHeader(const Fields& f) {
    Bytes out = {0x50, 0x4B, 0x03, 0x04, 20, 0};
    PutCommon(out, f);
    Append(out, ToBytes(f.name));
    Append(out, f.extra);
    return out;
}

Bytes CentralHeader(const Fields& f, std::uint32_t headerOffset) {
    Bytes out = {0x50, 0x4B, 0x01, 0x02, 20, 0, 20, 0};
    PutCommon(out, f);
    PutLe16(out, 0);  // comment length
    PutLe16(out, 0);  // disk
    PutLe16(out, 0);  // internal attributes
    PutLe32(out, 0);  // external attributes
    PutLe32(out, headerOffset);
    Append(out, ToBytes(f.name));
    Append(out, f.extra);
    return out;
}

// Appends the directory (the given central headers) and the end record to out.
void FinishArchive(Bytes& out, const std::vector<Bytes>& centrals) {
    const auto start = static_cast<std::uint32_t>(out.size());
    for (const Bytes& c : centrals) Append(out, c);
    const auto size = static_cast<std::uint32_t>(out.size()) - start;
    Append(out, {0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0});
    PutLe16(out, static_cast<std::uint32_t>(centrals.size()));
    PutLe16(out, static_cast<std::uint32_t>(centrals.size()));
    PutLe32(out, size);
    PutLe32(out, start);
    PutLe16(out, 0);
}

// One entry whose local header is `local` and whose directory record is `central`.
Bytes SingleEntry(const Fields& local, const Fields& central, const Bytes& data) {
    Bytes out = LocalHeader(local);
    Append(out, data);
    FinishArchive(out, {CentralHeader(central, 0)});
    return out;
}

Bytes StoredMismatch(const std::function<void(Fields&)>& change) {
    const Fields central = StoredFields("a.txt", "honest content");
    Fields local = central;
    change(local);
    return SingleEntry(local, central, ToBytes("honest content"));
}

// As StoredMismatch, for an entry whose directory record names it in UTF-8 (e acute).
Bytes Utf8NameMismatch(const std::function<void(Fields&)>& change) {
    Fields central = StoredFields("\xC3\xA9.txt", "honest content");
    central.flags = 0x0800;
    Fields local = central;
    change(local);
    return SingleEntry(local, central, ToBytes("honest content"));
}

// An entry listed as visible.txt whose header offset points at a forged local header
// inside the data of cover.bin; the forged header is followed by other content.
Bytes ForgedHeaderInsideAnotherEntry() {
    const Bytes secret = ToBytes("content of another entry, 38 bytes....");
    const Bytes secretPacked = RawDeflate(secret);
    Fields forged = DeflatedFields("visible.txt", ToBytes("8 bytes!"), secretPacked);
    Bytes coverData = ToBytes("cover data ");
    const auto forgedAt = static_cast<std::uint32_t>(30 + 9 + coverData.size());
    Append(coverData, LocalHeader(forged));
    Append(coverData, secretPacked);
    Append(coverData, ToBytes(" more cover"));

    const Fields cover = {"cover.bin", 0, 0, Crc32(coverData), static_cast<std::uint32_t>(coverData.size()),
                          static_cast<std::uint32_t>(coverData.size())};
    Bytes out = LocalHeader(cover);
    Append(out, coverData);
    FinishArchive(out, {CentralHeader(cover, 0), CentralHeader(forged, forgedAt)});
    return out;
}

// Declared as 100 bytes (in both headers), inflates to a mebibyte.
Bytes DeclaredSmallInflatesLarge() {
    const Bytes big(1 << 20, 'z');
    const Bytes packed = RawDeflate(big, 9);
    Fields f = DeflatedFields("small.txt", big, packed);
    f.size = 100;
    return SingleEntry(f, f, packed);
}

// Twenty directory records, all pointing at one local header.
Bytes ManyEntriesShareOneHeader() {
    const Bytes data(4096, 'x');
    const Bytes packed = RawDeflate(data, 9);
    const Fields f = DeflatedFields("x.txt", data, packed);
    Bytes out = LocalHeader(f);
    Append(out, packed);
    std::vector<Bytes> centrals;
    for (int i = 0; i < 20; ++i) {
        Fields named = f;
        named.name = "x" + std::to_string(i / 10) + std::to_string(i % 10) + ".txt";  // lengths differ from x.txt
        centrals.push_back(CentralHeader(i == 0 ? f : named, 0));
    }
    FinishArchive(out, centrals);
    return out;
}

// A stored entry whose declared data runs past the directory and the file's end.
Bytes DataBeyondTheEnd() {
    Fields f = StoredFields("long.txt", "short");
    f.packed = f.size = 5000;
    return SingleEntry(f, f, ToBytes("short"));
}

// A header offset far behind the end of the file.
Bytes HeaderBeyondTheEnd() {
    const Fields f = StoredFields("far.txt", "far");
    Bytes out = LocalHeader(f);
    Append(out, ToBytes("far"));
    FinishArchive(out, {CentralHeader(f, 0x7FFF0000)});
    return out;
}

struct HostileCase {
    const char* label;
    std::function<Bytes()> archive;
    std::vector<FailedEntry> failed;
};

using Why = unzip::FailureReason;

// The entries refused as damaged data, for one reason.
std::vector<FailedEntry> BadData(Why reason, std::initializer_list<const char*> names) {
    std::vector<FailedEntry> out;
    for (const char* n : names) out.push_back({n, unzip::ExtractBadData, reason});
    return out;
}

std::vector<FailedEntry> SharedHeaderFailures() {
    std::vector<FailedEntry> out = BadData(Why::Overlap, {"x.txt"});
    for (int i = 1; i < 20; ++i)
        out.push_back(
            {"x" + std::to_string(i / 10) + std::to_string(i % 10) + ".txt", unzip::ExtractBadData, Why::Overlap});
    return out;
}

const HostileCase HostileCases[] = {
    {"ForgedHeaderInsideAnotherEntry", ForgedHeaderInsideAnotherEntry,
     BadData(Why::Overlap, {"cover.bin", "visible.txt"})},
    {"DeclaredSmallInflatesLarge", DeclaredSmallInflatesLarge, BadData(Why::OutputOverrun, {"small.txt"})},
    {"ManyEntriesShareOneHeader", ManyEntriesShareOneHeader, SharedHeaderFailures()},
    {"LocalNameDiffers", [] { return StoredMismatch([](Fields& f) { f.name = "b.txt"; }); },
     BadData(Why::HeaderMismatch, {"a.txt"})},
    {"LocalNameLonger", [] { return StoredMismatch([](Fields& f) { f.name = "a.txt.exe"; }); },
     BadData(Why::HeaderMismatch, {"a.txt"})},
    {"LocalMethodDiffers", [] { return StoredMismatch([](Fields& f) { f.method = 8; }); },
     BadData(Why::HeaderMismatch, {"a.txt"})},
    {"LocalFlagsDiffer", [] { return StoredMismatch([](Fields& f) { f.flags = 0x0800; }); },
     BadData(Why::HeaderMismatch, {"a.txt"})},
    // The same name in Windows-1250 without the UTF-8 flag: the flags disagree, and the
    // shorter local name leaves the declared data reaching into the directory.
    {"LocalNameInAnotherEncoding",
     [] { return Utf8NameMismatch([](Fields& f) { f.name = "\xE9.txt"; f.flags = 0; }); },
     BadData(Why::Overlap, {"\xE9.txt"})},
    {"LocalUtf8NameDiffers", [] { return Utf8NameMismatch([](Fields& f) { f.name = "\xC3\xB3.txt"; }); },
     BadData(Why::HeaderMismatch, {"\xE9.txt"})},
    {"LocalUtf8NameMalformed", [] { return Utf8NameMismatch([](Fields& f) { f.name = "\xC3\xC3.txt"; }); },
     BadData(Why::HeaderMismatch, {"\xE9.txt"})},
    {"LocalSizeDiffers", [] { return StoredMismatch([](Fields& f) { f.size = 5; }); },
     BadData(Why::HeaderMismatch, {"a.txt"})},
    {"LocalPackedSizeDiffers", [] { return StoredMismatch([](Fields& f) { f.packed = 5; }); },
     BadData(Why::HeaderMismatch, {"a.txt"})},
    {"LocalCrcDiffers", [] { return StoredMismatch([](Fields& f) { f.crc ^= 1; }); },
     BadData(Why::HeaderMismatch, {"a.txt"})},
    {"DataBeyondTheEnd", DataBeyondTheEnd, BadData(Why::Overlap, {"long.txt"})},
    {"HeaderBeyondTheEnd", HeaderBeyondTheEnd, BadData(Why::Overlap, {"far.txt"})},
};

// Every file below the drive outside the target, with its content.
std::map<std::string, std::string> Outside(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).generic_string();
        if (rel == "out" || rel.starts_with("out/")) continue;
        out[rel] = e.is_regular_file() ? testsupport::ReadFileText(e.path().string()) : "<folder>";
    }
    return out;
}

class HostileArchiveTest : public DriveTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileArchiveTest, IsRefusedAndWritesNothing) {
    Write("h.zip", GetParam().archive());
    Write("bystander.txt", ToBytes("stays as it is"));
    const auto before = Outside(Host(""));

    EXPECT_EQ(ExtractAll("T:\\h.zip", "T:\\out\\").Failed, GetParam().failed);
    EXPECT_EQ(testsupport::ListTree(Host("out")), std::vector<std::string>{}) << "no partial output remains";
    EXPECT_EQ(Outside(Host("")), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileArchiveTest, ::testing::ValuesIn(HostileCases),
                         [](const auto& info) { return std::string(info.param.label); });

// What honest tools write: each extracts in full.
struct HonestCase {
    const char* label;
    std::function<Bytes()> archive;
};

Bytes WithDataDescriptor(std::uint16_t method) {
    testsupport::ZipBuilder zip;
    testsupport::ZipItem item;
    item.name = "d.txt";
    item.method = method;
    item.data = ToBytes("described afterwards");
    item.dataDescriptor = true;
    zip.Add(item);
    return zip.Build();
}

// Sizes and CRC-32 written locally too, although bit 3 says they follow the data.
Bytes DescriptorWithLocalSizes() {
    const Bytes data = ToBytes("described afterwards");
    const Bytes packed = RawDeflate(data);
    Fields f = DeflatedFields("d.txt", data, packed);
    f.flags = 0x0008;
    Bytes out = LocalHeader(f);
    Append(out, packed);
    Append(out, {0x50, 0x4B, 0x07, 0x08});
    PutLe32(out, f.crc);
    PutLe32(out, f.packed);
    PutLe32(out, f.size);
    FinishArchive(out, {CentralHeader(f, 0)});
    return out;
}

Bytes LocalExtraDiffers() {
    const Fields central = StoredFields("d.txt", "described afterwards");
    Fields local = central;
    local.extra = {0x55, 0x54, 5, 0, 1, 0x60, 0x8C, 0x5A, 0};  // a time stamp only the local header carries
    return SingleEntry(local, central, ToBytes("described afterwards"));
}

Bytes BehindAStub() {
    Bytes stub = {'M', 'Z', 100, 0, 3, 0};
    stub.resize(1124, 0);
    testsupport::ZipBuilder zip;
    zip.Prefix(stub).AddDeflated("d.txt", "described afterwards");
    return zip.Build();
}

const HonestCase HonestCases[] = {
    {"DeflatedWithDataDescriptor", [] { return WithDataDescriptor(8); }},
    {"StoredWithDataDescriptor", [] { return WithDataDescriptor(0); }},
    {"DescriptorWithLocalSizes", DescriptorWithLocalSizes},
    {"LocalExtraDiffers", LocalExtraDiffers},
    {"BehindAStub", BehindAStub},
};

class HonestArchiveTest : public DriveTest, public ::testing::WithParamInterface<HonestCase> {};

TEST_P(HonestArchiveTest, IsExtracted) {
    Write("h.zip", GetParam().archive());
    EXPECT_EQ(ExtractAll("T:\\h.zip", "T:\\out\\").Failed, std::vector<FailedEntry>{});
    EXPECT_EQ(testsupport::ReadFileText(Host("out/d.txt")), "described afterwards");
}

INSTANTIATE_TEST_SUITE_P(Cases, HonestArchiveTest, ::testing::ValuesIn(HonestCases),
                         [](const auto& info) { return std::string(info.param.label); });

// An entry's data that lies between two other entries is not mistaken for an overlap,
// whatever the order of the directory.
TEST_F(DriveTest, EntriesListedOutOfFileOrderExtract) {
    const Fields a = StoredFields("a.txt", "first");
    const Fields b = StoredFields("b.txt", "second");
    Bytes out = LocalHeader(a);
    Append(out, ToBytes("first"));
    const auto bAt = static_cast<std::uint32_t>(out.size());
    Append(out, LocalHeader(b));
    Append(out, ToBytes("second"));
    FinishArchive(out, {CentralHeader(b, bAt), CentralHeader(a, 0)});
    Write("o.zip", out);
    EXPECT_EQ(ExtractAll("T:\\o.zip", "T:\\out\\").Failed, std::vector<FailedEntry>{});
    EXPECT_EQ(testsupport::ReadFileText(Host("out/a.txt")), "first");
    EXPECT_EQ(testsupport::ReadFileText(Host("out/b.txt")), "second");
}

// Decoding on two threads changes nothing that is reported: the names taken and the
// failures keep the directory's order, and every file has its content.
TEST_F(DriveTest, TwoThreadsRecordWhatOneThreadRecords) {
    testsupport::ZipBuilder zip;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        zip.AddFolder("d" + n + "/").AddDeflated("d" + n + "/f" + n + ".txt", std::string(1000 + i * 97, char('a' + i % 26)));
        if (i % 9 == 0) zip.AddStored("../out" + n, "unsafe");
        if (i % 11 == 0) {
            testsupport::ZipItem bad;
            bad.name = "bad" + n;
            bad.data = ToBytes("content");
            bad.crc = 1234;
            zip.Add(bad);
        }
    }
    zip.WriteTo(Host("m.zip"));
    const ExtractionReport one = ExtractAll("T:\\m.zip", "T:\\one\\", {.Threads = 1});
    const ExtractionReport two = ExtractAll("T:\\m.zip", "T:\\two\\", {.Threads = 2});
    ASSERT_EQ(one.Failed.size(), 9u);  // five unsafe names, four bad CRC-32s
    EXPECT_EQ(two.Failed, one.Failed);
    ASSERT_EQ(two.Names.size(), one.Names.size());
    for (std::size_t i = 0; i < one.Names.size(); ++i) EXPECT_EQ(two.Names[i].substr(7), one.Names[i].substr(7));
    EXPECT_EQ(testsupport::ListTree(Host("two")), testsupport::ListTree(Host("one")));
    for (int i = 0; i < 40; ++i) {
        const std::string f = "d" + std::to_string(i) + "/f" + std::to_string(i) + ".txt";
        EXPECT_EQ(testsupport::ReadFileText(Host("two/" + f)), testsupport::ReadFileText(Host("one/" + f)));
    }
}

// Each entry whose file cannot be written carries the host's reason with its failure, on
// whichever thread it was decoded.
TEST_F(DriveTest, EachFailedWriteCarriesTheHostsReasonOnAnyThread) {
    testsupport::ZipBuilder zip;
    for (int i = 0; i < 40; ++i) zip.AddDeflated("f" + std::to_string(i) + ".txt", std::string(3000, 'x'));
    zip.WriteTo(Host("r.zip"));
    for (const char* target : {"one", "two"}) {
        std::filesystem::create_directories(Host(target));
        for (int i = 0; i < 40; i += 3) {  // read-only files in the way, the last one f39
            const std::string file = Host(std::string(target) + "/f" + std::to_string(i) + ".txt");
            testsupport::WriteFileText(file, "kept");
            std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        }
    }
    for (const auto& [target, threads] : {std::pair{"one", 1u}, std::pair{"two", 2u}}) {
        SCOPED_TRACE(target);
        const std::string folder = std::string("T:\\") + target + "\\";
        const auto failed = ExtractAll("T:\\r.zip", folder, {.Threads = threads}).Failed;
        ASSERT_EQ(failed.size(), 14u);
        for (const FailedEntry& f : failed) {
            EXPECT_EQ(f.Reason, Why::WriteFailed);
            EXPECT_EQ(f.Host.Path, folder + f.Name);
            EXPECT_FALSE(f.Host.Reason.empty()) << f.Name;
        }
        EXPECT_EQ(testsupport::ReadFileText(Host(std::string(target) + "/f39.txt")), "kept");
    }
}

// Empty names and names that begin with a zero byte are unsafe names, not damage.
TEST_F(DriveTest, EmptyAndZeroLeadingNamesAreUnsafeNotDamage) {
    const Fields empty = StoredFields("", "x");
    const Fields zero = StoredFields(std::string("\0evil", 5), "y");
    const Fields fine = StoredFields("fine.txt", "z");
    Bytes out = LocalHeader(empty);
    Append(out, ToBytes("x"));
    const auto zeroAt = static_cast<std::uint32_t>(out.size());
    Append(out, LocalHeader(zero));
    Append(out, ToBytes("y"));
    const auto fineAt = static_cast<std::uint32_t>(out.size());
    Append(out, LocalHeader(fine));
    Append(out, ToBytes("z"));
    FinishArchive(out, {CentralHeader(empty, 0), CentralHeader(zero, zeroAt), CentralHeader(fine, fineAt)});
    Write("n.zip", out);
    EXPECT_EQ(ExtractAll("T:\\n.zip", "T:\\out\\").Failed,
              (std::vector<FailedEntry>{{"", unzip::ExtractBadData, Why::UnsafeName},
                                        {"", unzip::ExtractBadData, Why::UnsafeName}}));
    EXPECT_EQ(testsupport::ListTree(Host("out")), std::vector<std::string>{"fine.txt"});
}

}  // namespace
}  // namespace archivetest
