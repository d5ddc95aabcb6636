// Archives made by other tools with methods 1, 5 and 6: every entry extracts with result
// 0 (so its CRC-32 matches) and has the size that the central directory records.
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/extractall.h"
#include "archive/zipread.h"
#include "legacy_env.h"
#include "unzip/results.h"

namespace legacytest {
namespace {

// FixturePath gives a host path; WinOfHost later turns it into the Windows path that the archive
// reader and decoder take, while first.txt is read from this host folder directly.
const std::string FixtureDir = testsupport::FixturePath("legacy/");

struct FixtureCase {
    std::string file;
    int entries;
    bool isFirstText;  // the single entry holds first.txt
};

const FixtureCase Fixtures[] = {
    {"shrink.zip", 1, true},
    {"reduce-factor4.zip", 1, true},
    {"implode-lit8.zip", 1, true},
    {"SHRUNK.ZIP", 2, false},
    {"imploding-4Kdict-2trees.zip", 1, false},
    {"imploding-8Kdict-3trees.zip", 1, false},
    {"lorem-ipsum-implode.zip", 1, false},
    {"moby-imploded.zip", 135, false},
};

class Fixture : public LegacyTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(Fixture, EveryEntryExtractsWithItsRecordedSize) {
    const FixtureCase& c = GetParam();
    const std::string archive = WinOfHost(FixtureDir + c.file);
    ziparchive::DirectoryWalk walk;
    const unzip::ZipEntry& entry = walk.Entry;
    // OpenFirstEntry and ReadNextEntry fill walk.Entry in place, and entry is a reference to it,
    // so each pass sees the current entry; the walk stops at the first step that is not WalkEntry.
    int step = ziparchive::OpenFirstEntry(archive, walk);
    int files = 0;
    for (; step == ziparchive::WalkEntry; step = ziparchive::ReadNextEntry(walk)) {
        const std::string name = entry.Name;
        // A name ending in a backslash is a folder entry: it is neither counted nor extracted.
        if (!name.empty() && name.back() == '\\') continue;
        ++files;
        // Extracting by local-header offset runs the decoder on this one entry, so a failure names
        // the entry and its method.
        const Extracted e = ExtractAt(archive, entry.HeaderOffset);
        EXPECT_EQ(e.result, unzip::ExtractOk) << name << " method " << entry.Method;
        EXPECT_EQ(e.content.size(), entry.Size) << name;
        if (c.isFirstText) {
            EXPECT_TRUE(e.content == testsupport::ReadFileBytes(FixtureDir + "first.txt"));
        }
    }
    EXPECT_EQ(files, c.entries);
}

INSTANTIATE_TEST_SUITE_P(Legacy, Fixture, ::testing::ValuesIn(Fixtures),
                         [](const ::testing::TestParamInfo<FixtureCase>& info) {
                             // Test names allow only letters, digits and underscores, so
                             // "reduce-factor4.zip" becomes "reduce_factor4_zip".
                             std::string n = info.param.file;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Extract-all over the archive with 134 imploded entries and a shrunk one.
TEST_F(LegacyTest, ExtractAllHandlesAnArchiveOfImplodedAndShrunkEntries) {
    const auto report = ziparchive::ExtractAll(WinOfHost(FixtureDir + "moby-imploded.zip"), Win("out"));
    // gtest builds the message only when the expectation fails, so front() is reached only with a
    // nonempty list.
    EXPECT_TRUE(report.Failed.empty()) << report.Failed.front().Name << ": " << report.Failed.front().Result;
    EXPECT_GE(report.Names.size(), 135u);
    std::uintmax_t total = 0;
    // Host("out") is the host side of T:\out, where ExtractAll wrote; only regular files add to
    // the total.
    for (const auto& f : std::filesystem::recursive_directory_iterator(Host("out")))
        if (f.is_regular_file()) total += f.file_size();
    EXPECT_GT(total, 1000000u);
}

}  // namespace
}  // namespace legacytest
