// Extract-all: the names taken, failures handed back, unsafe names, limits, folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/extractall.h"
#include "archive/folder_path.h"
#include "archive/zipread.h"
#include "archive_env.h"
#include "platform/textcodec.h"

namespace ziparchive {
// gtest finds this PrintTo by argument-dependent lookup in the type's namespace, so a failed
// comparison of FailedEntry vectors prints each entry's name, result and reason; the
// hostile-archive tests declare it and share this definition.
void PrintTo(const FailedEntry& f, std::ostream* os) {
    *os << "{" << f.Name << ", " << f.Result << ", " << unzip::DescribeFailure(f.Reason);
    // The host part is printed only when a reason was recorded, which keeps failures without host
    // detail short.
    if (!f.Host.Reason.empty()) *os << ", " << plat::Describe(f.Host);
    *os << "}";
}
}  // namespace ziparchive

namespace archivetest {
namespace {

using testsupport::Bytes;
using testsupport::ToBytes;
using testsupport::ZipBuilder;
using testsupport::ZipItem;
using namespace ziparchive;
using Why = unzip::FailureReason;
namespace fs = std::filesystem;

// Hears each entry as it is taken.
struct TakenEntries final : ExtractionListener {
    // Paths in the order EntryTaken was called; tests compare them with the report's Names to show
    // the listener hears the same sequence.
    std::vector<std::string> paths;
    void EntryTaken(const std::string& fullPath) override { paths.push_back(fullPath); }
};

// Adds a Run helper over ExtractAll and readers of the extracted tree to the drive fixture.
class ExtractAllTest : public DriveTest {
protected:
    // The failures; names receives the names taken, and so does the listener.
    std::vector<FailedEntry> Run(const std::string& archive, const std::string& target, std::size_t limit = 3000) {
        // Some tests call Run several times in one fixture, so the listener's paths are cleared to
        // hold only the latest run.
        heard.paths.clear();
        // Designated initializers set only the name limit and listener; every other option keeps
        // its default.
        ExtractionReport report = ExtractAll(archive, target, {.NameLimit = limit, .Listener = &heard});
        // The names are kept in the fixture while the failures become the return value, so one
        // call serves both kinds of check.
        names = std::move(report.Names);
        return std::move(report.Failed);
    }
    std::string Content(const std::string& name) const { return testsupport::ReadFileText(Host(name)); }
    // The content of a file below a host folder, named in UTF-8 as either host shows it.
    std::string ContentOfUtf8Name(const std::string& folder, const std::string& name) const {
        // The name is turned into a u8string path so its bytes are read as UTF-8; a missing file
        // opens nothing and reads as an empty string, which then fails the content check.
        std::ifstream in(fs::path(Host(folder)) / fs::path(std::u8string(name.begin(), name.end())), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every file and folder below a host folder, relative, with "/" separators.
    std::vector<std::string> Tree(const std::string& folder) const { return testsupport::ListTree(Host(folder)); }

    std::vector<std::string> names;
    TakenEntries heard;
};

// Folder entries keep their trailing backslash, slashes in entry names become backslashes, and
// each name is prefixed by the target.
TEST_F(ExtractAllTest, RecordsEveryEntryInDirectoryOrder) {
    ZipBuilder zip;
    zip.AddFolder("docs/").AddDeflated("docs/a.txt", "alpha alpha alpha").AddStored("b.txt", "beta");
    zip.WriteTo(Host("a.zip"));

    EXPECT_TRUE(Run("T:\\a.zip", "T:\\T\\").empty());
    EXPECT_EQ(names, (std::vector<std::string>{"T:\\T\\docs\\", "T:\\T\\docs\\a.txt", "T:\\T\\b.txt"}));
    EXPECT_EQ(heard.paths, names);
    EXPECT_EQ(Content("T/docs/a.txt"), "alpha alpha alpha");
    EXPECT_EQ(Content("T/b.txt"), "beta");
}

// The target "T:\x" has no backslash at its end, yet the names come out as "T:\x\one", not
// "T:\xone".
TEST_F(ExtractAllTest, TargetWithoutItsBackslashGainsOne) {
    ZipBuilder zip;
    zip.AddStored("one", "1").AddStored("two", "2");
    zip.WriteTo(Host("a.zip"));
    EXPECT_TRUE(Run("T:\\a.zip", "T:\\x").empty());
    EXPECT_EQ(names, (std::vector<std::string>{"T:\\x\\one", "T:\\x\\two"}));
    EXPECT_EQ(Content("x/two"), "2");
}

// A file that is no archive yields neither failures nor names, but both levels of the target
// folder still get made.
TEST_F(ExtractAllTest, FileThatIsNoArchiveOnlyMakesTheTarget) {
    Write("plain.txt", ToBytes("nothing to see here"));
    EXPECT_TRUE(Run("T:\\plain.txt", "T:\\one\\two\\").empty());
    EXPECT_TRUE(fs::is_directory(Host("one/two")));
    EXPECT_EQ(names, std::vector<std::string>{});
    EXPECT_EQ(heard.paths, std::vector<std::string>{});
}

// A deflated entry whose recorded CRC-32 differs from its data; the entries on both sides must
// still come out whole.
TEST_F(ExtractAllTest, FailedEntryIsRecordedAndReportedAndTheRestExtracted) {
    ZipItem damaged;
    damaged.name = "b.txt";
    damaged.method = 8;
    damaged.data = ToBytes("bravo bravo bravo");
    damaged.crc = 0x12345678;
    ZipBuilder zip;
    zip.AddStored("a.txt", "alpha").Add(damaged).AddDeflated("c.txt", "charlie");
    zip.WriteTo(Host("d.zip"));

    EXPECT_EQ(Run("T:\\d.zip", "T:\\out\\"),
              (std::vector<FailedEntry>{{"b.txt", unzip::ExtractCrcMismatch, Why::CrcMismatch}}));
    // The failed entry stays among the names taken, in its directory position, while the tree
    // shows its file was not left behind.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1], "T:\\out\\b.txt");
    EXPECT_EQ(Tree("out"), (std::vector<std::string>{"a.txt", "c.txt"}));
}

// Two entries share one name; both are recorded with the same full path and the file holds the
// later content.
TEST_F(ExtractAllTest, LaterEntryOfTheSameNameWins) {
    ZipBuilder zip;
    zip.AddStored("same.txt", "first").AddDeflated("same.txt", "second");
    zip.WriteTo(Host("s.zip"));
    EXPECT_TRUE(Run("T:\\s.zip", "T:\\out\\").empty());
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], names[1]);
    EXPECT_EQ(Content("out/same.txt"), "second");
}

// An error that cuts the run short leaves the entries before the one in hand made, and
// the caller has heard of each of them and of the one in hand.
TEST_F(ExtractAllTest, RunCutShortByAnErrorLeavesTheEntriesTakenBeforeIt) {
    // A listener that throws on its third call stops the run from inside ExtractAll.
    struct Failing final : ExtractionListener {
        std::vector<std::string> paths;
        void EntryTaken(const std::string& fullPath) override {
            paths.push_back(fullPath);
            if (paths.size() == 3) throw std::runtime_error("stop");
        }
    } listener;
    ZipBuilder zip;
    zip.AddStored("one", "1").AddDeflated("two", "2").AddStored("three", "3").AddStored("four", "4");
    zip.WriteTo(Host("a.zip"));
    ASSERT_EQ(plat::SetCurrentDir("T:\\"), 0);

    // The relative archive and target resolve against "T:\", and the names keep that relative
    // form, as in "out\one".
    EXPECT_THROW(ExtractAll("a.zip", "out", {.Listener = &listener}), std::runtime_error);
    EXPECT_EQ(listener.paths, (std::vector<std::string>{"out\\one", "out\\two", "out\\three"}));
    // The third entry was heard but its file is absent, so the listener is told before the file is
    // made.
    EXPECT_EQ(Tree("out"), (std::vector<std::string>{"one", "two"}));
    // Even when left by an exception, the run leaves the current directory where it was.
    EXPECT_EQ(plat::GetCurrentDir(), "T:\\");
}

// Without a folder entry the folders of a file are made on the way; with a relative
// archive path every later entry must still reach the archive.
TEST_F(ExtractAllTest, RelativeArchivePathSurvivesMissingFolderEntries) {
    // No folder entries at all: "sub", "sub\deep" and "other" must be made on the way to their
    // files.
    ZipBuilder zip;
    zip.AddStored("sub/deep/x.txt", "x").AddStored("y.txt", "y").AddDeflated("other/z.txt", "zzzz");
    fs::create_directories(Host("work"));
    zip.WriteTo(Host("work/rel.zip"));
    // Both the archive "rel.zip" and the target "out\" are relative to "T:\work" from here on.
    ASSERT_EQ(plat::SetCurrentDir("T:\\work"), 0);

    EXPECT_TRUE(Run("rel.zip", "out\\").empty());
    // The run ends with the current directory unchanged, so relative paths name the same places
    // afterwards.
    EXPECT_EQ(plat::GetCurrentDir(), "T:\\work");
    EXPECT_EQ(Tree("work/out"), (std::vector<std::string>{"other", "other/z.txt", "sub", "sub/deep", "sub/deep/x.txt",
                                                          "y.txt"}));
    EXPECT_EQ(names[0], "out\\sub\\deep\\x.txt");
}

TEST_F(ExtractAllTest, SelfExtractorIsExtracted) {
    ZipBuilder zip;
    // 1536 zero bytes marked with MZ and a page count; the entry must still be found behind these
    // leading bytes.
    Bytes stub(1536, 0);
    stub[0] = 'M';
    stub[1] = 'Z';
    stub[4] = 3;  // 3 pages, full last page: the image ends at 1536
    zip.Prefix(stub).AddDeflated("inside.txt", "from behind the stub");
    zip.WriteTo(Host("setup.exe"));
    EXPECT_TRUE(Run("T:\\setup.exe", "T:\\out\\").empty());
    EXPECT_EQ(Content("out/inside.txt"), "from behind the stub");
}

// Hostile names next to a good entry: nothing is made outside the target folder, the
// name never enters the table, and the entry is reported.
TEST_F(ExtractAllTest, UnsafeNamesAreNeitherExtractedNorRecorded) {
    // Each hostile name is tried alone beside one good entry, in a fresh archive.
    const std::vector<std::string> hostile = {
        "../evil.txt", "a/../../evil.txt", "/abs.txt", "\\abs.txt", "C:/evil.txt", "C:evil.txt", "a:b.txt", "",
        "/", "..", "../", "./x", "...", "a//b.txt", "line\r\nT:\\evil", "nul.txt", "CON", "com1/x", "ask?.txt"};
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name);
        ZipItem bad;
        bad.name = name;
        bad.data = ToBytes("evil");
        ZipBuilder zip;
        zip.Add(bad).AddStored("good.txt", "good");
        zip.WriteTo(Host("h.zip"));
        // Names are reported with backslashes, so "a/../../evil.txt" is expected as
        // "a\..\..\evil.txt".
        std::string walked = name;
        std::replace(walked.begin(), walked.end(), '/', '\\');

        // The target is nested one level below "box", so a name that climbs out would show up in
        // box's tree.
        EXPECT_EQ(Run("T:\\h.zip", "T:\\box\\in\\"),
                  (std::vector<FailedEntry>{{walked, unzip::ExtractBadData, Why::UnsafeName}}));
        EXPECT_EQ(names, std::vector<std::string>{"T:\\box\\in\\good.txt"});
        EXPECT_EQ(Tree("box"), (std::vector<std::string>{"in", "in/good.txt"}));
        // The folder is removed so the next name's checks start from nothing.
        fs::remove_all(Host("box"));
    }
}

// Names that only look odd must all come through: seven entries, seven names, no failures.
TEST_F(ExtractAllTest, OddButHarmlessNamesAreExtracted) {
    ZipBuilder zip;
    for (const char* name : {"..a", "a..b.txt", ".hidden", "dir.d/f", "console.txt", "com10", "\xB9\x9C.txt"})
        zip.AddStored(name, "ok");
    zip.WriteTo(Host("o.zip"));
    EXPECT_TRUE(Run("T:\\o.zip", "T:\\out\\").empty());
    EXPECT_EQ(names.size(), 7u);
}

// A name flagged as UTF-8 is written in Windows-1250 (which the host shows as UTF-8 again);
// the same bytes without the flag are written byte for byte. A flagged name that is
// malformed or holds a character outside Windows-1250 is refused with a reason of its
// own, and the decoded name meets the other checks as any name does.
TEST_F(ExtractAllTest, NamesFlaggedAsUtf8AreWrittenInWindows1250) {
    const std::string polish = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84 "
                               "\xC5\x9A\xC5\xB9\xC4\x84\xC5\x81\xC3\x93\xC5\xBB \xC3\xA9.txt";
    // The first 120 pairs go to z120 and the last 6 to z126, which then becomes z120 plus those 6:
    // 126 pairs, 252 bytes.
    std::string z120, z126;  // z with dot above, 2 bytes each
    for (int i = 0; i < 126; ++i) (i < 120 ? z120 : z126) += "\xC5\xBC";
    z126 = z120 + z126;
    struct Case {
        const char* what;
        std::string stored;
        std::uint16_t flags;
        std::string name;      // as recorded and refused, Windows-1250
        std::string hostName;  // of the file made, as the host names it; empty when refused
        unzip::ExtractOutcome expected;
    };
    // Shared by every case whose UTF-8 cannot be decoded into Windows-1250.
    const unzip::ExtractOutcome undecodable = {unzip::UndecodableNameResult, Why::UndecodableName};
    // The 481-byte case decodes to 120 + 1 + 120 = 241 characters, and "T:\out\" adds 7 for 248;
    // the 253-character case makes 7 + 253 = 260, one past the limit, so it fails as too long.
    const Case cases[] = {
        {"Polish letters and e acute", polish, 0x0800,
         "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \x8C\x8F\xA5\xA3\xD3\xAF \xE9.txt", polish, {}},
        {"e acute without the flag", "\xC3\xA9.txt", 0, "\xC3\xA9.txt", "\xC4\x82\xC2\xA9.txt", {}},
        {"Polish letters without the flag", polish, 0, polish, plat::Cp1250ToUtf8(polish), {}},
        {"ASCII", "docs/read me.txt", 0x0800, "docs\\read me.txt", "docs/read me.txt", {}},
        {"241 characters of 481 bytes", z120 + "/" + z120, 0x0800,
         std::string(120, '\xBF') + "\\" + std::string(120, '\xBF'), z120 + "/" + z120, {}},
        {"a cut sequence", "bad\xC3.txt", 0x0800, "bad?.txt", "", undecodable},
        {"a byte that starts no character", "bad\xFF.txt", 0x0800, "bad?.txt", "", undecodable},
        {"an overlong slash", "..\xC0\xAF" "evil.txt", 0x0800, "..?evil.txt", "", undecodable},
        {"CJK characters", "\xE6\xBC\xA2\xE5\xAD\x97.txt", 0x0800, "??.txt", "", undecodable},
        {"an emoji", "smile\xF0\x9F\x98\x80.txt", 0x0800, "smile?.txt", "", undecodable},
        {"a Polish name that leaves the folder", "../\xC5\xBC.txt", 0x0800, "..\\\xBF.txt", "",
         {unzip::ExtractBadData, Why::UnsafeName}},
        {"253 characters, too long behind the target", z126 + "/" + z126, 0x0800,
         std::string(126, '\xBF') + "\\" + std::string(126, '\xBF'), "", {unzip::ExtractWriteFailed, Why::PathTooLong}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZipItem item;
        item.name = c.stored;
        item.flags = c.flags;
        item.data = ToBytes("content");
        ZipBuilder zip;
        zip.Add(item);
        zip.WriteTo(Host("u.zip"));

        // An empty outcome {} leaves Result zero, which marks a case expected to succeed.
        if (c.expected.Result != 0) {
            EXPECT_EQ(Run("T:\\u.zip", "T:\\out\\"),
                      (std::vector<FailedEntry>{{c.name, c.expected.Result, c.expected.Reason}}));
            // A refused name is never recorded and makes no file, not even a folder under out.
            EXPECT_EQ(names, std::vector<std::string>{});
            EXPECT_EQ(Tree("out"), std::vector<std::string>{});
        } else {
            EXPECT_EQ(Run("T:\\u.zip", "T:\\out\\"), std::vector<FailedEntry>{});
            // The recorded name is the Windows-1250 form behind the target.
            EXPECT_EQ(names, std::vector<std::string>{"T:\\out\\" + c.name});
            // The host names the file in UTF-8, so it is looked up by hostName rather than by the
            // recorded name.
            EXPECT_EQ(ContentOfUtf8Name("out", c.hostName), "content");
        }
        // Clearing out keeps one case's file from being found by the next.
        fs::remove_all(Host("out"));
    }
}

// "T:\L\" and a name make the full path: 259 characters are the most the engine takes.
TEST_F(ExtractAllTest, FullPathOver259CharactersFailsCleanly) {
    // "T:\L\" is 5 characters: 5 + 254 = 259 just fits, and 5 + 255 = 260 is refused.
    const std::string fits(254, 'f');
    const std::string tooLong(255, 'g');
    ZipBuilder zip;
    zip.AddStored(fits, "fits").AddStored(tooLong, "too long");
    zip.WriteTo(Host("l.zip"));

    EXPECT_EQ(Run("T:\\l.zip", "T:\\L\\"),
              (std::vector<FailedEntry>{{tooLong, unzip::ExtractWriteFailed, Why::PathTooLong}}));
    ASSERT_EQ(names.size(), 1u);
    // The one name taken is exactly the 259-character path.
    EXPECT_EQ(names[0].size(), 259u);
    EXPECT_EQ(Tree("L"), std::vector<std::string>{fits});
}

// With a limit of 3, only e1 to e3 are written and heard; e4 and e5 fail as a full table.
TEST_F(ExtractAllTest, EntriesBeyondTheNameLimitAreReportedNotWritten) {
    ZipBuilder zip;
    for (int i = 1; i <= 5; ++i) zip.AddStored("e" + std::to_string(i), "x");
    zip.WriteTo(Host("m.zip"));

    EXPECT_EQ(Run("T:\\m.zip", "T:\\out\\", 3),
              (std::vector<FailedEntry>{{"e4", unzip::ExtractWriteFailed, Why::TableFull},
                                        {"e5", unzip::ExtractWriteFailed, Why::TableFull}}));
    EXPECT_EQ(names, (std::vector<std::string>{"T:\\out\\e1", "T:\\out\\e2", "T:\\out\\e3"}));
    EXPECT_EQ(heard.paths, names);
    EXPECT_EQ(Tree("out"), (std::vector<std::string>{"e1", "e2", "e3"}));
}

// A plain file named blocker stands where the folder must go, so making the folder fails.
TEST_F(ExtractAllTest, FolderThatCannotBeMadeIsReported) {
    ZipBuilder zip;
    zip.AddFolder("blocker/").AddStored("after.txt", "after");
    zip.WriteTo(Host("f.zip"));
    fs::create_directories(Host("out"));
    Write("out/blocker", ToBytes("a file in the way"));

    const std::vector<FailedEntry> failed = Run("T:\\f.zip", "T:\\out\\");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].Name, "blocker\\");
    EXPECT_EQ(failed[0].Result, unzip::ExtractWriteFailed);
    EXPECT_EQ(failed[0].Reason, Why::FolderNotMade);
    // The host path has no trailing backslash even though the entry name has one.
    EXPECT_EQ(failed[0].Host.Path, "T:\\out\\blocker") << "the host's reason travels with the failure";
    EXPECT_FALSE(failed[0].Host.Reason.empty());
    // The failed folder entry still counts among the names taken, and the entry after it is
    // extracted.
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(Content("out/after.txt"), "after");
}

TEST_F(ExtractAllTest, DamagedDirectoryIsReportedAfterTheEntriesBeforeIt) {
    ZipBuilder zip;
    zip.AddStored("one", "1").AddStored("two", "2");
    Bytes bytes = zip.Build();
    // Counting back from the end: a 22-byte end record, then a 46-byte central header and the 3
    // bytes of the name "two".
    bytes[bytes.size() - 22 - 46 - 3] = 'X';  // signature of the last header
    Write("d.zip", bytes);
    EXPECT_EQ(Run("T:\\d.zip", "T:\\out\\"),
              (std::vector<FailedEntry>{{"", unzip::ExtractBadData, Why::DirectoryDamaged}}));
    // The first entry is extracted before the damage is met; the damage itself is reported with an
    // empty name.
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(Tree("out"), std::vector<std::string>{"one"});
}

// This archive records its directory 16 bytes before where the directory stands; the
// walk takes the recorded position, meets no header there and lists nothing.
TEST_F(ExtractAllTest, MisplacedDirectoryIsReportedAsDamaged) {
    fs::copy_file(testsupport::FixturePath("zip/bla-stored-dd.zip"), Host("f.zip"));
    EXPECT_EQ(Run("T:\\f.zip", "T:\\f\\"),
              (std::vector<FailedEntry>{{"", unzip::ExtractBadData, Why::DirectoryDamaged}}));
    EXPECT_EQ(names, std::vector<std::string>{});
}

// Absolute, relative, root-only and empty paths are all accepted, and the current directory is
// left as it was.
TEST_F(DriveTest, MakeFolderPathMakesEveryMissingLevel) {
    ASSERT_EQ(plat::SetCurrentDir("T:\\"), 0);
    MakeFolderPath("T:\\a\\b\\c\\");
    MakeFolderPath("rel\\x\\");
    MakeFolderPath("T:\\");
    MakeFolderPath("");
    EXPECT_TRUE(plat::FolderExists("T:\\a\\b\\c"));
    EXPECT_TRUE(plat::FolderExists("T:\\rel\\x"));
    Write("file.txt", ToBytes("x"));
    // A file of that name does not count as a folder.
    EXPECT_FALSE(plat::FolderExists("T:\\file.txt"));
    EXPECT_FALSE(plat::FolderExists("T:\\missing"));
    EXPECT_EQ(plat::GetCurrentDir(), "T:\\");
}

// --- Archives made by other tools ------------------------------------------------------------

struct FixtureCase {
    const char* file;
    // Either zero for success or the result every file entry must fail with.
    int expected;  // result of every file entry
};

// Inherits Run and the fixture state from ExtractAllTest, with a FixtureCase as parameter.
class FixtureTest : public ExtractAllTest, public ::testing::WithParamInterface<FixtureCase> {};

// Every entry either extracts to a file whose size and CRC-32 match the directory, or
// fails with the expected result.
TEST_P(FixtureTest, ExtractsEveryEntryIntact) {
    const std::string source = testsupport::FixturePath(GetParam().file);
    fs::copy_file(source, Host("f.zip"));
    std::vector<FailedEntry> failed = Run("T:\\f.zip", "T:\\f\\");

    // The directory is walked a second time, apart from the extraction, to learn each entry's size
    // and CRC-32.
    DirectoryWalk walk;
    int files = 0;
    for (int r = OpenFirstEntry("T:\\f.zip", walk); r == WalkEntry; r = ReadNextEntry(walk)) {
        const std::string name = walk.Entry.Name;
        // Folder entries end in a backslash and have no content to compare.
        if (name.back() == '\\') continue;
        ++files;
        // Maps the Windows path back to the host path where the file should be.
        const auto host = plat::ToHostPath("T:\\f\\" + name);
        ASSERT_TRUE(host);
        // When failure is expected, the file must not exist at all, not even in part.
        if (GetParam().expected != 0) {
            EXPECT_FALSE(fs::exists(*host)) << name;
            continue;
        }
        const Bytes data = testsupport::ReadFileBytes(*host);
        EXPECT_EQ(data.size(), walk.Entry.Size) << name;
        EXPECT_EQ(testsupport::Crc32(data), walk.Entry.Crc) << name;
    }
    EXPECT_GT(files, 0);
    // Either no entry fails, or every file entry fails.
    EXPECT_EQ(failed.size(), GetParam().expected == 0 ? 0u : static_cast<std::size_t>(files));
    for (const FailedEntry& f : failed) EXPECT_EQ(f.Result, GetParam().expected) << f.Name;
}

// Fixtures from other tools: modern ones, one expected to be unsupported, and legacy compression
// methods.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureTest,
    ::testing::Values(FixtureCase{"zip/mixed.zip", 0}, FixtureCase{"zip/ordertest.zip", 0},
                      FixtureCase{"zip/data_descriptor.zip", 0},
                      FixtureCase{"zip/files_and_dirs.zip", 0}, FixtureCase{"zip/minotaur-longpath.zip", 0},
                      FixtureCase{"zip/moby.zip", unzip::ExtractUnsupported}, FixtureCase{"legacy/shrink.zip", 0},
                      FixtureCase{"legacy/reduce-factor4.zip", 0}, FixtureCase{"legacy/implode-lit8.zip", 0},
                      FixtureCase{"legacy/SHRUNK.ZIP", 0}, FixtureCase{"legacy/imploding-4Kdict-2trees.zip", 0},
                      FixtureCase{"legacy/imploding-8Kdict-3trees.zip", 0},
                      FixtureCase{"legacy/lorem-ipsum-implode.zip", 0},
                      FixtureCase{"legacy/moby-imploded.zip", 0}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in test names, so "zip/mixed.zip"
        // becomes "zip_mixed_zip"; "legacy/SHRUNK.ZIP" and "legacy/shrink.zip" stay apart because
        // case is kept.
        std::string name = info.param.file;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
}  // namespace archivetest
