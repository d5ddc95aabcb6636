// kxzip end to end: the program is run as a user would run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/host_files.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"
#include "support/zip_builder.h"

namespace {

using testsupport::Bytes;
using testsupport::ProcessResult;
using testsupport::ToBytes;
using testsupport::ZipBuilder;
using testsupport::ZipItem;
namespace fs = std::filesystem;

// Fixture for running the kxzip binary on archives built or copied into a fresh temporary folder,
// with helpers that map names inside that folder to host paths and read back what kxzip wrote.
class KxzipTest : public ::testing::Test {
protected:
    // Runs kxzip with any temporary file kept inside this test's folder.
    ProcessResult Kxzip(const std::vector<std::string>& args, const std::string& tmp = "tmp") const {
        // The "tmp" folder is made on every call, even when TMPDIR points elsewhere, so the
        // fixture tests can check afterwards that it was left empty.
        fs::create_directories(dir_.Host("tmp"));
        // TMPDIR is set to the folder named by tmp; passing the name of a file instead, as the
        // damaged-entry test does, leaves kxzip no folder it could create temporary files in.
        return testsupport::RunProcess(std::string(KX_BIN_DIR) + "/kxzip", args, {"TMPDIR=" + dir_.Host(tmp)});
    }
    std::string Host(const std::string& name) const { return dir_.Host(name); }
    std::string Content(const std::string& name) const { return testsupport::ReadFileText(Host(name)); }
    std::vector<std::string> Tree(const std::string& folder) const { return testsupport::ListTree(Host(folder)); }

    testsupport::TempDir dir_;
};

// Method 0 is stored and 8 is deflated, as in the ZIP format; only the name, method and plain data
// are set here, and the cases below change the other fields afterwards.
ZipItem Item(const std::string& name, const std::string& data, std::uint16_t method = 0) {
    ZipItem item;
    item.name = name;
    item.method = method;
    item.data = ToBytes(data);
    return item;
}

// A deflated entry whose recorded CRC-32 is wrong.
ZipItem Damaged(const std::string& name) {
    // The data itself is a valid deflate stream, so only the CRC check can make the entry fail.
    ZipItem item = Item(name, "bravo bravo", 8);
    // Overwriting the CRC with 1 makes it disagree with the CRC of "bravo bravo".
    item.crc = 1;
    return item;
}

// Nine bytes hold eight lowercase hex digits and the terminating NUL, e.g. 0x1 gives "00000001",
// the same form as Python's '%08x'.
std::string Hex(std::uint32_t v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

// Each list line is "method size packed crc name": folders show zeros and keep a trailing
// backslash, '/' becomes '\', and a control byte in a name is printed in caret notation, as the
// bell entry shows.
TEST_F(KxzipTest, ListShowsMethodSizesCrcAndName) {
    const std::string text = "text text text text text text";
    ZipBuilder zip;
    zip.AddFolder("docs/").AddDeflated("docs/a.txt", text).AddStored("za\xBF\xF3\xB3\xE6.txt", "pl");
    zip.Add(Item("bell\x07.txt", "b"));
    zip.WriteTo(Host("a.zip"));
    // The expected compressed size is the length of RawDeflate's output for the same text.
    const std::size_t packed = testsupport::RawDeflate(ToBytes(text)).size();

    const ProcessResult r = Kxzip({"list", Host("a.zip")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0 0 0 00000000 docs\\\n"
                     "8 " + std::to_string(text.size()) + " " + std::to_string(packed) + " " +
                         Hex(testsupport::Crc32(ToBytes(text))) + " docs\\a.txt\n"
                     "0 2 2 " + Hex(testsupport::Crc32(ToBytes("pl"))) + " za\u017C\u00F3\u0142\u0107.txt\n"
                     "0 1 1 " + Hex(testsupport::Crc32(ToBytes("b"))) + " bell^G.txt\n");
}

// Python's zipfile as the reference for what the directory holds.
TEST_F(KxzipTest, ListAgreesWithPythonZipfile) {
    const std::string archive = testsupport::FixturePath("zip/ordertest.zip");
    // The Python script prints its fields in kxzip's list order and swaps '/' for '\', so the two
    // outputs can be compared byte for byte.
    const ProcessResult python = testsupport::RunProcess(
        "/usr/bin/python3",
        {"-c", "import sys, zipfile\n"
               "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
               "    print(i.compress_type, i.file_size, i.compress_size, '%08x' % i.CRC, i.filename.replace('/', '\\\\'))",
         archive});
    // A failed Python run stops the test here rather than comparing against empty output.
    ASSERT_EQ(python.status, 0) << python.err;
    const ProcessResult r = Kxzip({"list", archive});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, python.out);
}

// One archive from the fixtures and what "test" should print for it: a result code and name per
// entry, and status 1 when any entry fails.
struct FixtureCase {
    const char* file;
    const char* expectedOut;  // "result name" lines
    int status;
};

// Combines the kxzip helpers with a parameter of FixtureCase, so each archive runs as its own
// test.
class KxzipFixtureTest : public KxzipTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(KxzipFixtureTest, TestGivesEachEntrysResult) {
    const ProcessResult r = Kxzip({"test", testsupport::FixturePath(GetParam().file)});
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    EXPECT_EQ(r.out, GetParam().expectedOut);
    // Whatever kxzip placed in its temporary folder must be gone once it exits.
    EXPECT_TRUE(fs::is_empty(Host("tmp"))) << "the scratch folder is removed";
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, KxzipFixtureTest,
    ::testing::Values(FixtureCase{"zip/mixed.zip", "0 inflated.txt\n0 stored.txt\n", 0},
                      FixtureCase{"zip/files_and_dirs.zip", "0 file0.txt\n0 dir1\\\n0 dir2\\\n", 0},
                      FixtureCase{"zip/data_descriptor.zip", "0 hello.txt\n", 0},
                      FixtureCase{"zip/moby.zip", "6 README\n", 1},
                      FixtureCase{"zip/bla-stored-dd.zip", "", 1},
                      FixtureCase{"legacy/shrink.zip", "0 FIRST.TXT\n", 0},
                      FixtureCase{"legacy/reduce-factor4.zip", "0 first.txt\n", 0},
                      FixtureCase{"legacy/implode-lit8.zip", "0 first.txt\n", 0},
                      FixtureCase{"legacy/lorem-ipsum-implode.zip", "0 LOREM.TXT\n", 0}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "zip/mixed.zip" becomes
        // "zip_mixed_zip".
        std::string name = info.param.file;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Large archives whose entry lists are not spelled out; status 0 stands for every entry passing.
TEST_F(KxzipTest, TestPassesEveryEntryOfLargeFixtures) {
    for (const char* file : {"zip/ordertest.zip", "zip/minotaur-longpath.zip", "legacy/moby-imploded.zip",
                             "legacy/SHRUNK.ZIP", "legacy/imploding-4Kdict-2trees.zip",
                             "legacy/imploding-8Kdict-3trees.zip"}) {
        SCOPED_TRACE(file);
        const ProcessResult r = Kxzip({"test", testsupport::FixturePath(file)});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // The output must begin with '0' followed by a character other than '0', as in "0 name".
        EXPECT_EQ(r.out.find_first_not_of("0"), 1u);
    }
}

TEST_F(KxzipTest, TestReportsADamagedEntry) {
    ZipBuilder zip;
    // The damaged entry sits between two good ones, so the test shows that one failure does not
    // stop the entries after it.
    zip.AddStored("a.txt", "alpha").Add(Damaged("b.txt")).AddStored("c.txt", "charlie");
    zip.WriteTo(Host("d.zip"));
    // A test writes nothing: no temporary folder is needed, and none can be made here.
    const ProcessResult r = Kxzip({"test", Host("d.zip")}, "d.zip");
    // Status 1 reports that at least one entry failed while the archive as a whole could still be
    // read.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "0 a.txt\n1 b.txt\n0 c.txt\n");
}

// Every reason an entry is refused, as extract and test print it: the result code and
// name on the standard output, the reason on the standard error.
TEST_F(KxzipTest, EachRefusalIsPrintedWithItsReason) {
    const std::string text = "content content content content";
    // One refusal: the entry that triggers it, the name kxzip prints, the result code, the reason
    // text, and whether "test" also meets it.
    struct Case {
        const char* what;
        ZipItem item;
        const char* shown;  // the name as printed
        int code;
        const char* reason;
        bool tested;  // test decodes the entry and meets the same refusal
    };
    // A name leaving the folder only matters when writing, so "test" reports that entry as 0;
    // every other case fails the same way under both commands.
    std::vector<Case> cases = {
        {"a name that leaves the folder", Item("../escape.txt", text), "..\\escape.txt", 4,
         "its name would leave the target folder", false},
        {"a CRC-32 that does not match", Damaged("crc.txt"), "crc.txt", 1, "CRC-32 does not match", true},
        {"invalid deflate data", Item("bad.txt", text, 8), "bad.txt", 4, "damaged data", true},
        {"a local header that disagrees", Item("local.txt", text), "local.txt", 4,
         "its local header disagrees with the central directory", true},
        {"more data than declared", Item("big.txt", text, 8), "big.txt", 4,
         "its data gives more bytes than the directory declares", true},
        {"a malformed UTF-8 name", Item("bad\xC3.txt", text), "bad?.txt", 8,
         "a UTF-8 name that is malformed or has characters outside Windows-1250", true},
        {"an unknown method", Item("m9.txt", text, 9), "m9.txt", 6, "compression method not supported", true},
        {"an encrypted entry", Item("secret.txt", text), "secret.txt", 7, "encrypted", true},
    };
    // Forty 0xFF bytes replace the packed data under method 8, which the tests expect to be
    // refused as damaged data.
    cases[2].item.packed = Bytes(40, 0xFF);
    // The local header claims 5 packed bytes while the central directory records the real size.
    cases[3].item.localPackedSize = 5;
    // The packed stream holds the text twice while the declared size is for the text once, so
    // decoding produces more bytes than declared.
    cases[4].item.packed = testsupport::RawDeflate(ToBytes(text + text));
    // Flag 0x0800 marks the name as UTF-8, and the lone \xC3 byte cannot be decoded, so it is
    // printed as "?".
    cases[5].item.flags = 0x0800;
    // Method 9 is given the plain text as its packed bytes, since kxzip is expected to refuse the
    // method before decoding.
    cases[6].item.packed = ToBytes(text);
    // Flag bit 0 marks the entry as encrypted.
    cases[7].item.flags = 0x0001;
    // The same r.zip and out folder are reused; each archive holds only the current case's entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZipBuilder zip;
        zip.Add(c.item);
        zip.WriteTo(Host("r.zip"));
        // Standard output carries only "code name"; the reason goes to standard error prefixed
        // with "kxzip: " and the printed name.
        const std::string line = std::to_string(c.code) + " " + c.shown + "\n";
        const std::string reason = std::string("kxzip: ") + c.shown + ": " + c.reason + "\n";

        const ProcessResult extracted = Kxzip({"extract", Host("r.zip"), "-d", Host("out")});
        EXPECT_EQ(extracted.status, 1);
        EXPECT_EQ(extracted.out, line);
        EXPECT_NE(extracted.err.find(reason), std::string::npos) << extracted.err;

        const ProcessResult tested = Kxzip({"test", Host("r.zip")});
        if (c.tested) {
            EXPECT_EQ(tested.out, line);
            EXPECT_NE(tested.err.find(reason), std::string::npos) << tested.err;
        } else {
            // Without the refusal, "test" decodes the entry and reports result 0 under the same
            // printed name.
            EXPECT_EQ(tested.out, "0 " + std::string(c.shown) + "\n");
        }
    }
}

TEST_F(KxzipTest, ExtractWritesTheTreeAndReportsFailures) {
    ZipBuilder zip;
    zip.AddFolder("docs/").AddDeflated("docs/a.txt", "alpha").Add(Damaged("bad.txt")).AddStored("../escape.txt", "no");
    zip.AddStored("sub/deep/c.txt", "charlie");
    zip.WriteTo(Host("x.zip"));

    // The -d folder does not exist yet; the expected tree shows kxzip creating it along with the
    // entries' folders.
    const ProcessResult r = Kxzip({"extract", Host("x.zip"), "-d", Host("out/here")});
    EXPECT_EQ(r.status, 1);
    // Extract prints lines only for failed entries; the three that succeed stay silent.
    EXPECT_EQ(r.out, "1 bad.txt\n4 ..\\escape.txt\n");
    EXPECT_NE(r.err.find("2 of 5 entries failed"), std::string::npos) << r.err;
    // Neither the damaged entry nor the escaping one leaves a file anywhere in the tree.
    EXPECT_EQ(Tree("out"), (std::vector<std::string>{"here", "here/docs", "here/docs/a.txt", "here/sub",
                                                     "here/sub/deep", "here/sub/deep/c.txt"}));
    EXPECT_EQ(Content("out/here/docs/a.txt"), "alpha");
    EXPECT_EQ(Content("out/here/sub/deep/c.txt"), "charlie");
}

// A name flagged as UTF-8 is decoded into Windows-1250 (and shown in UTF-8 again); one
// that is malformed or holds a character outside Windows-1250 is refused with result 8 by
// test and extract alike, and listed with "?" in the place of what cannot be decoded.
TEST_F(KxzipTest, NamesFlaggedAsUtf8AreDecodedOrRefused) {
    const std::string turtle = "\xC5\xBC\xC3\xB3\xC5\x82w \xC3\xA9.txt";  // z dot, o acute, l stroke, e acute
    ZipBuilder zip;
    // The first flagged name decodes; the second is valid UTF-8 yet lists as "?.txt"; the third
    // holds \xFF, which is never valid UTF-8.
    for (const std::string& name : {turtle, std::string("\xE6\xBC\xA2.txt"), std::string("a\xFF.txt")}) {
        ZipItem item = Item(name, "u");
        item.flags = 0x0800;
        zip.Add(item);
    }
    zip.Add(Item("\xC3\xA9.txt", "r"));  // the same bytes as e acute, unflagged: two Windows-1250 characters
    zip.WriteTo(Host("u.zip"));
    // The three flagged entries all hold "u", so their list lines share this CRC field.
    const std::string u = " " + Hex(testsupport::Crc32(ToBytes("u"))) + " ";

    const ProcessResult list = Kxzip({"list", Host("u.zip")});
    EXPECT_EQ(list.status, 0);
    // Listing does not refuse names: undecodable parts show as "?" and the status stays 0.
    EXPECT_EQ(list.out, "0 1 1" + u + turtle + "\n0 1 1" + u + "?.txt\n0 1 1" + u + "a?.txt\n0 1 1 " +
                            Hex(testsupport::Crc32(ToBytes("r"))) + " \xC4\x82\xC2\xA9.txt\n");
    const ProcessResult test = Kxzip({"test", Host("u.zip")});
    EXPECT_EQ(test.status, 1);
    EXPECT_EQ(test.out, "0 " + turtle + "\n8 ?.txt\n8 a?.txt\n0 \xC4\x82\xC2\xA9.txt\n");
    const ProcessResult extract = Kxzip({"extract", Host("u.zip"), "-d", Host("out")});
    EXPECT_EQ(extract.status, 1);
    // As with test, extract refuses the two names with result 8 but prints no line for the two it
    // writes.
    EXPECT_EQ(extract.out, "8 ?.txt\n8 a?.txt\n");
    EXPECT_NE(extract.err.find("2 of 4 entries failed"), std::string::npos) << extract.err;
    // Ordering compares bytes: the unflagged name starts with 0xC4 and the first flagged name with
    // 0xC5, so the unflagged one comes first.
    EXPECT_EQ(Tree("out"), (std::vector<std::string>{"\xC4\x82\xC2\xA9.txt", turtle}));  // sorted by bytes
}

// Python's zipfile, which flags the names that are not ASCII as UTF-8, as the reference
// for what those names are.
TEST_F(KxzipTest, ListAgreesWithPythonZipfileOnUtf8Names) {
    // Python both writes the archive and lists it, so kxzip is checked against names as Python
    // encoded them.
    const ProcessResult python = testsupport::RunProcess(
        "/usr/bin/python3",
        {"-c", "import sys, zipfile\n"
               "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
               "    for n in ['za\\u017c\\u00f3\\u0142\\u0107.txt', '\\u00c9lan/\\u015a\\u0179\\u0104.txt', 'plain.txt']:\n"
               "        z.writestr(n, n)\n"
               "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
               "    assert i.filename.isascii() or i.flag_bits & 0x800\n"
               "    print(i.compress_type, i.file_size, i.compress_size, '%08x' % i.CRC, i.filename.replace('/', '\\\\'))",
         Host("p.zip")},
        {"PYTHONIOENCODING=utf-8"});
    // The Python script asserts that each non-ASCII name carries flag 0x800; a failed assert ends
    // the test here.
    ASSERT_EQ(python.status, 0) << python.err;
    const ProcessResult r = Kxzip({"list", Host("p.zip")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, python.out);
    // A name inside a folder must come out with its folder part and a backslash separator, not
    // just the bare file name.
    EXPECT_NE(r.out.find(" \xC3\x89lan\\\xC5\x9A\xC5\xB9\xC4\x84.txt\n"), std::string::npos) << r.out;
}

TEST_F(KxzipTest, ExtractNeverGoesThroughALinkInTheTarget) {
    struct Case {
        const char* what;
        const char* linkAt;  // below out/
        const char* linkTo;  // below the test folder
        const char* failed;  // kxzip's lines for the failed entries
        const char* reason;  // the line naming the path and the reason
    };
    // Links named "Data" and "data" both catch the "Data/" and "DATA/" entries, so folder names
    // are matched without regard to case; the reason names the path as "out\DATA".
    const Case cases[] = {
        {"folder link", "Data", "outside/folder", "2 Data\\\n2 Data\\x.txt\n2 DATA\\y.txt\n", "out\\DATA: symbolic link, not followed"},
        {"folder link in another case", "data", "outside/folder", "2 Data\\\n2 Data\\x.txt\n2 DATA\\y.txt\n",
         "out\\DATA: symbolic link, not followed"},
        {"dangling folder link", "Data", "outside/none", "2 Data\\\n2 Data\\x.txt\n2 DATA\\y.txt\n",
         "out\\DATA: symbolic link, not followed"},
        {"file link", "file.txt", "outside/victim", "2 file.txt\n", "out\\file.txt: symbolic link, not followed"},
        {"dangling file link", "file.txt", "outside/created", "2 file.txt\n", "out\\file.txt: symbolic link, not followed"},
    };
    ZipBuilder zip;
    zip.AddFolder("Data/").AddStored("Data/x.txt", "x").AddStored("DATA/y.txt", "y").AddStored("file.txt", "f");
    zip.WriteTo(Host("a.zip"));
    fs::create_directories(Host("outside/folder"));
    testsupport::WriteFileText(Host("outside/victim"), "keep");
    // A snapshot of the outside folder; every case must leave it exactly as it was.
    const std::vector<std::string> outside = Tree("outside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty out folder holding only its own link.
        fs::remove_all(Host("out"));
        fs::create_directories(Host("out"));
        fs::create_symlink(Host(c.linkTo), Host(std::string("out/") + c.linkAt));
        const ProcessResult r = Kxzip({"extract", Host("a.zip"), "-d", Host("out")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.failed);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        // Refusing the entries leaves the link in place rather than replacing it.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Host(std::string("out/") + c.linkAt))));
        EXPECT_EQ(Tree("outside"), outside);
        EXPECT_EQ(Content("outside/victim"), "keep");
    }
    // The folder given with -d may itself be a link.
    fs::remove_all(Host("out"));
    fs::create_directories(Host("chosen"));
    // Unlike links found below it, the -d folder is followed when it is itself a link.
    fs::create_symlink(Host("chosen"), Host("out"));
    const ProcessResult r = Kxzip({"extract", Host("a.zip"), "-d", Host("out")});
    EXPECT_EQ(r.status, 0) << r.err;
    // "DATA/y.txt" lands in the "Data" folder, as case-insensitive folder matching makes the two
    // names one folder.
    EXPECT_EQ(Content("chosen/Data/y.txt"), "y");
}

TEST_F(KxzipTest, ExtractOfAGoodArchiveSucceedsQuietly) {
    const ProcessResult r = Kxzip({"extract", testsupport::FixturePath("zip/minotaur-longpath.zip"), "-d", Host("m")});
    EXPECT_EQ(r.status, 0) << r.err;
    // A fully successful extract prints nothing on standard output.
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::is_empty(Host("m")));
}

// One command line kxzip must reject, with text expected in its single error line.
struct ErrorCase {
    const char* what;
    std::vector<std::string> args;  // "@" stands for the test's folder
    const char* message;
};

class KxzipErrorTest : public KxzipTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(KxzipErrorTest, GivesOneClearLineAndStatus2) {
    testsupport::WriteFileBytes(Host("plain.txt"), ToBytes("not an archive at all"));
    ZipBuilder().AddStored("a", "a").WriteTo(Host("a.zip"));
    std::vector<std::string> args = GetParam().args;
    // rfind('@', 0) == 0 tests for a leading '@'; a lone "@" becomes the test folder itself, as
    // the "folder" case needs.
    for (std::string& a : args)
        if (a.rfind('@', 0) == 0) a = Host(a.substr(1));
    const ProcessResult r = Kxzip(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    // The error must be exactly one line: one newline on standard error.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// Each case name becomes the test name, so these names must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KxzipErrorTest,
    ::testing::Values(ErrorCase{"missing", {"list", "@missing.zip"}, "no such file"},
                      ErrorCase{"not_archive", {"test", "@plain.txt"}, "not a ZIP archive"},
                      ErrorCase{"folder", {"list", "@"}, "is a folder"},
                      ErrorCase{"bad_option", {"list", "-x", "@a.zip"}, "unknown option '-x'"},
                      ErrorCase{"no_command", {}, "no command"},
                      ErrorCase{"bad_command", {"unpack", "@a.zip"}, "unknown command 'unpack'"},
                      ErrorCase{"no_archive", {"list"}, "no archive given"},
                      ErrorCase{"two_archives", {"list", "@a.zip", "@a.zip"}, "unexpected argument"},
                      ErrorCase{"d_without_folder", {"extract", "@a.zip", "-d"}, "-d needs a folder"},
                      ErrorCase{"d_on_list", {"list", "@a.zip", "-d", "@x"}, "unknown option '-d'"},
                      ErrorCase{"j_zero", {"extract", "@a.zip", "-j", "0"}, "-j needs a number of threads"},
                      ErrorCase{"j_not_a_number", {"extract", "@a.zip", "-j", "two"}, "-j needs a number of threads"},
                      ErrorCase{"j_without_number", {"extract", "@a.zip", "-j"}, "-j needs a number of threads"},
                      ErrorCase{"target_is_file", {"extract", "@a.zip", "-d", "@plain.txt"}, "not a folder"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(KxzipTest, HelpDescribesTheCommands) {
    const ProcessResult r = Kxzip({"--help"});
    EXPECT_EQ(r.status, 0);
    // Only checks that each command and the -d option are mentioned, not how the help is worded.
    for (const char* word : {"list", "test", "extract", "-d"}) EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST_F(KxzipTest, EmptyArchiveListsNothing) {
    // An archive with no entries must list with status 0.
    ZipBuilder().WriteTo(Host("e.zip"));
    EXPECT_EQ(Kxzip({"list", Host("e.zip")}).status, 0);
    const ProcessResult r = Kxzip({"extract", Host("e.zip"), "-d", Host("e")});
    EXPECT_EQ(r.status, 0) << r.err;
    // Even with nothing to extract, the -d folder is still created.
    EXPECT_TRUE(fs::is_directory(Host("e")));
}

}  // namespace
