// The payload resource: the trailer format, finding and loading, and kxpack end to end
// (this test program packed with an archive must find that archive in its own file).
#include "platform/host.h"
#include "platform/resource.h"
#include "platform/winpath.h"
#include "support/host_files.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the characters byte for byte; no terminating zero is added.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Appends a resource and its trailer, as kxpack does.
void Append(Bytes& file, const std::string& type, std::uint32_t id, const Bytes& data) {
    // The data starts where the file currently ends, so the offset is the size before the insert;
    // for "MZ" followed by 11 bytes, the offset is 2 and the size is 11.
    std::uint64_t offset = file.size();
    file.insert(file.end(), data.begin(), data.end());
    auto trailer = plat::MakeResourceTrailer(type, id, offset, static_cast<std::uint32_t>(data.size()));
    ASSERT_TRUE(trailer);
    // The trailer follows its data, so the newest trailer always ends the file.
    file.insert(file.end(), trailer->begin(), trailer->end());
}

class ResourceFile : public ::testing::Test {
protected:
    // Z: covers the host root, so the temporary file's host path has a Windows form for
    // LoadModuleResource to open.
    void SetUp() override { plat::MapDrive('Z', "/"); }

    // Writes the bytes as a file and opens it for its resources.
    plat::Module Open(const Bytes& file) {
        const std::string host = dir_.Host("prog.exe");
        WriteFileBytes(host, file);
        auto winPath = plat::FromHostPath(host);
        EXPECT_TRUE(winPath);
        // On a failed conversion the EXPECT records it, and an empty path is passed on instead of
        // stopping.
        auto module = plat::LoadModuleForResources(winPath.value_or(""));
        EXPECT_TRUE(module);
        return *module;
    }

    testsupport::TempDir dir_;
    const plat::Host host_;
};

TEST_F(ResourceFile, FindsAndLoadsEachResourceOfAChain) {
    Bytes file = Text("MZ program bytes");
    const Bytes zip = Text("PK\x03\x04 the payload"), icon = Text("icon"), empty;
    Append(file, "ZIP", 1, zip);
    Append(file, "ICON", 7, icon);
    Append(file, "EMPTY", 3, empty);
    plat::Module m = Open(file);

    // The type matches without regard to case ("zip" finds "ZIP"); a shorter type or another id
    // finds nothing, and an empty resource is found with size 0.
    struct Case { const char* type; std::uint32_t id; const Bytes* expected; } cases[] = {
        {"ZIP", 1, &zip}, {"zip", 1, &zip}, {"ICON", 7, &icon}, {"EMPTY", 3, &empty},
        {"ZIP", 2, nullptr}, {"ZI", 1, nullptr}, {"ICON", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.id));
        auto r = plat::FindResourceA(m, c.id, c.type);
        ASSERT_EQ(r.has_value(), c.expected != nullptr);
        if (!r) continue;
        EXPECT_EQ(plat::SizeofResource(*r), c.expected->size());
        // Filled in advance so the check proves LoadResource replaces the contents rather than
        // appending to them; 0 means success.
        Bytes data{1, 2, 3};
        ASSERT_EQ(plat::LoadResource(m, *r, data), 0);
        EXPECT_EQ(data, *c.expected);
    }
}

// Two resources share type and id; the one appended later, nearer the end of the file, is the one
// found.
TEST_F(ResourceFile, ResourceAppendedLastWins) {
    Bytes file = Text("MZ");
    Append(file, "ZIP", 1, Text("old archive"));
    Append(file, "ZIP", 1, Text("new one"));
    plat::Module m = Open(file);
    auto r = plat::FindResourceA(m, 1, "ZIP");
    ASSERT_TRUE(r);
    Bytes data;
    ASSERT_EQ(plat::LoadResource(m, *r, data), 0);
    EXPECT_EQ(data, Text("new one"));
}

TEST_F(ResourceFile, DamagedOrMissingTrailersFindNothing) {
    Bytes good = Text("MZ program");
    Append(good, "ZIP", 1, Text("payload"));

    // A copy of the good file with one byte of its trailer changed.
    auto damaged = [&good](std::size_t trailerByte, unsigned char value) {
        // The index counts from the trailer's first byte, which lies ResourceTrailerSize bytes
        // before the end of the file.
        Bytes file = good;
        file.at(file.size() - plat::ResourceTrailerSize + trailerByte) = value;
        return file;
    };
    const std::size_t last = plat::ResourceTrailerSize - 1;
    Bytes badMagic = damaged(last - 1, 'x');
    // Adds one to that byte of the trailer; the unsigned char cast wraps 255 to 0.
    Bytes badSize = damaged(28, static_cast<unsigned char>(good.at(good.size() - plat::ResourceTrailerSize + 28) + 1));
    Bytes badOffset = damaged(27, 0x7F);  // the data would start past the trailer
    // Only the last ResourceTrailerSize - 1 bytes are kept, so no whole trailer fits in the file.
    Bytes truncated(good.end() - plat::ResourceTrailerSize + 1, good.end());

    struct Case { const char* name; Bytes file; } cases[] = {
        {"no trailer", Text("MZ a plain program without resources")},
        {"empty file", {}},
        {"shorter than a trailer", truncated},
        {"damaged magic", badMagic},
        {"size beyond the data", badSize},
        {"offset beyond the trailer", badOffset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same prog.exe before it is opened.
        EXPECT_FALSE(plat::FindResourceA(Open(c.file), 1, "ZIP"));
    }
}

// The type must be 1 to 16 characters long: the empty and the 17-character names are refused, and
// a 16-character name gives a trailer of the fixed size.
TEST(ResourceTrailer, TypeMustFitItsField) {
    EXPECT_FALSE(plat::MakeResourceTrailer("", 1, 0, 0));
    EXPECT_FALSE(plat::MakeResourceTrailer("SEVENTEEN-LETTERS", 1, 0, 0));
    auto t = plat::MakeResourceTrailer("SIXTEEN-LETTERS!", 1, 0, 0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->size(), plat::ResourceTrailerSize);
}

TEST(ResourceModule, RunningProgramAnswersOnlyToItsOwnName) {
    auto self = plat::GetModuleHandleA("");
    ASSERT_TRUE(self);
    std::string name = self->FileName();
    ASSERT_FALSE(name.empty());
    // The upper-cased name must still match, so the module name is compared without regard to
    // case.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(plat::GetModuleHandleA(name));
    EXPECT_FALSE(plat::GetModuleHandleA("other.exe"));
}

// --- kxpack end to end ---------------------------------------------------------------

const char* const ReportVariable = "KX_RESOURCE_REPORT";

// Runs only as the child of the tests below: writes "OK\n" and the payload, or
// "ERROR\n" and the message, into the file named by KX_RESOURCE_REPORT.
TEST(ResourceChild, ReportOwnPayload) {
    const char* report = std::getenv(ReportVariable);
    // Only ChildReport sets the variable; in an ordinary run this test skips and passes.
    if (!report) GTEST_SKIP() << "runs as the child of the kxpack tests";
    Bytes out;
    try {
        // Throws ResourceError when the program carries no such resource; that message follows the
        // ERROR line.
        Bytes payload = plat::LoadModuleResource(1, "ZIP");
        out = Text("OK\n");
        out.insert(out.end(), payload.begin(), payload.end());
    } catch (const plat::ResourceError& e) {
        out = Text(std::string("ERROR\n") + e.what());
    }
    WriteFileBytes(report, out);
}

// The running test binary serves as the stub that kxpack packs.
std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }
const std::string Kxpack = std::string(KX_BIN_DIR) + "/kxpack";
const std::string Fixture = testsupport::FixturePath("zip/mixed.zip");

int Pack(const std::vector<std::string>& args) { return testsupport::RunProcess(Kxpack, args).status; }

// Runs `program` as the reporting child and answers its report.
std::string ChildReport(const testsupport::TempDir& dir, const std::string& program) {
    const std::string report = dir.Host("report");
    // The filter runs only the reporting test in the child, and the environment entry names the
    // report file inside dir.
    auto r = testsupport::RunProcess(program, {"--gtest_filter=ResourceChild.ReportOwnPayload"},
                                     {std::string(ReportVariable) + "=" + report});
    // The status is 0 even for an ERROR report, because the child test catches the error and still
    // passes.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    Bytes b = ReadFileBytes(report);
    return std::string(b.begin(), b.end());
}

TEST(Kxpack, PackedProgramFindsItsArchive) {
    testsupport::TempDir dir;
    const std::string packed = dir.Host("setup");
    // This test program is packed with the fixture archive; running the result must find the
    // archive in its own file.
    ASSERT_EQ(Pack({SelfPath(), Fixture, "-o", packed}), 0);

    Bytes archive = ReadFileBytes(Fixture);
    ASSERT_FALSE(archive.empty());
    std::string expected = "OK\n" + std::string(archive.begin(), archive.end());
    EXPECT_EQ(ChildReport(dir, packed), expected);
}

TEST(Kxpack, UnpackedProgramGivesAClearError) {
    testsupport::TempDir dir;
    std::string report = ChildReport(dir, SelfPath());
    // rfind with position 0 matches only at the start, so the report must begin with ERROR.
    EXPECT_EQ(report.rfind("ERROR\n", 0), 0u) << report;
    EXPECT_NE(report.find("\"ZIP\" 1"), std::string::npos) << report;
}

// Every case also checks that no output file remains; all cases share one output path, so a file
// left by one refusal would make each later case fail.
TEST(Kxpack, RefusesWhatItCannotPack) {
    testsupport::TempDir dir;
    WriteFileBytes(dir.Host("notzip"), Text("just some text, no archive"));
    WriteFileBytes(dir.Host("empty"), {});
    const std::string out = dir.Host("setup");
    struct Case { const char* name; std::vector<std::string> args; } cases[] = {
        {"archive is not a ZIP", {SelfPath(), dir.Host("notzip"), "-o", out}},
        {"missing stub", {dir.Host("nostub"), Fixture, "-o", out}},
        {"empty stub", {dir.Host("empty"), Fixture, "-o", out}},
        {"missing archive", {SelfPath(), dir.Host("nozip"), "-o", out}},
        {"no output named", {SelfPath(), Fixture}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(Pack(c.args), 0);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
