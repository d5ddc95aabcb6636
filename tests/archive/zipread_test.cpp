// Detection and the central-directory walk over archives built at test time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/zipread.h"
#include "archive_env.h"
#include "support/little_endian_writer.h"

namespace archivetest {
namespace {

using testsupport::Bytes;
using testsupport::ToBytes;
using testsupport::ZipBuilder;
using testsupport::ZipItem;
using namespace ziparchive;

// Builds a 22-byte end record: the signature, twelve zero bytes (disk numbers, entry counts and
// directory size), then the directory start and the comment length appended little-endian. No
// comment bytes follow, so a nonzero commentLength makes the record claim more bytes than the file
// holds.
Bytes EndRecord(std::uint32_t directoryStart, std::uint16_t commentLength = 0) {
    Bytes r = {0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    testsupport::PutLe32(r, directoryStart);
    testsupport::PutLe16(r, commentLength);
    return r;
}

// a is taken by value, so the caller's vector is left as it was and b is appended to the copy.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 'x' is 0x78, so filler never holds a byte of the "PK" signatures and cannot be taken for a
// record.
Bytes Filler(std::size_t n) { return Bytes(n, 'x'); }

// Every name the walk yields, in order.
std::vector<std::string> Walk(const std::string& path) {
    // Every result other than WalkEntry ends the loop, so the list alone does not tell whether the
    // walk ended with WalkEnd, WalkNoDirectory or WalkUnreadable.
    std::vector<std::string> names;
    DirectoryWalk walk;
    for (int r = OpenFirstEntry(path, walk); r == WalkEntry; r = ReadNextEntry(walk)) names.push_back(walk.Entry.Name);
    return names;
}

// --- The end-record search --------------------------------------------------------------

struct OpenCase {
    // Used as the test name, after the generator below turns it into letters, digits and
    // underscores.
    const char* what;
    Bytes file;
    // The result OpenFirstEntry must return for this file.
    int expected;
};

class OpenFirstEntryTest : public DriveTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFirstEntryTest, AnswersByTheEndRecord) {
    Write("t.zip", GetParam().file);
    DirectoryWalk walk;
    EXPECT_EQ(OpenFirstEntry(Win("t.zip"), walk), GetParam().expected);
    // Whenever the open gives no entry, the walk must hold no directory buffer, so a failed open
    // needs no CloseDirectory.
    if (GetParam().expected != WalkEntry) {
        EXPECT_EQ(walk.Buffer, nullptr);
    }
}

// Built once and shared by the open cases, the walk-release test and the detection cases.
const Bytes OneEntry = ZipBuilder().AddStored("a.txt", "hello").Build();

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFirstEntryTest,
    ::testing::Values(
        OpenCase{"empty file", {}, WalkUnreadable},
        OpenCase{"21 bytes", Filler(21), WalkUnreadable},
        OpenCase{"no signature in 9000 bytes", Filler(9000), WalkUnreadable},
        // The last 21 bytes of a file are never tested.
        OpenCase{"signature too near the end", Concat(Filler(9), Bytes{0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), WalkUnreadable},
        OpenCase{"archive without entries", EndRecord(0), WalkNoDirectory},
        OpenCase{"end record at 45", Concat(Filler(45), EndRecord(45)), WalkNoDirectory},
        OpenCase{"end record at 46, empty directory", Concat(Filler(46), EndRecord(46)), WalkEnd},
        OpenCase{"directory start behind the end record", Concat(Filler(100), EndRecord(500)), WalkEnd},
        OpenCase{"damaged first header", Concat(Filler(100), EndRecord(10)), WalkEnd},
        OpenCase{"one entry", OneEntry, WalkEntry}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so "end record at
        // 46, empty directory" becomes "end_record_at_46__empty_directory". The cast to unsigned
        // char keeps isalnum defined for bytes above 127.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(DriveTest, MissingFileIsUnreadable) {
    DirectoryWalk walk;
    // A file that cannot be opened gets the same answer as one too short to hold an end record.
    EXPECT_EQ(OpenFirstEntry(Win("none.zip"), walk), WalkUnreadable);
}

// Archive comments put the end record at every distance from the end, across the
// boundaries of the 4096-byte search windows, which overlap by 22 bytes.
TEST_F(DriveTest, EndRecordFoundBehindCommentsOfAnyLength) {
    // An end record behind a comment of length c lies c to c+22 bytes from the end. With windows
    // of 4096 bytes overlapping by 22, 4074 is the longest comment that keeps the record inside
    // the first window and 8148 the longest for the second, so each triple steps across a
    // boundary. 65535 is the largest length a 16-bit field allows.
    for (std::size_t comment : {0u, 4074u, 4075u, 4076u, 4096u, 8147u, 8148u, 8149u, 65535u}) {
        SCOPED_TRACE(comment);
        ZipBuilder zip;
        zip.AddStored("a.txt", "hello").ArchiveComment(std::string(comment, 'c'));
        zip.WriteTo(Host("c.zip"));
        EXPECT_EQ(Walk(Win("c.zip")), std::vector<std::string>{"a.txt"});
    }
}

TEST_F(DriveTest, EndRecordNearestTheEndWins) {
    // A complete archive is put in front of the second one, so the file holds two end records.
    // Only the later one may be used, so "first.txt" must not be listed.
    const Bytes first = ZipBuilder().AddStored("first.txt", "1").Build();
    ZipBuilder second;
    second.Prefix(first).AddStored("second.txt", "2");
    second.WriteTo(Host("two.zip"));
    EXPECT_EQ(Walk(Win("two.zip")), std::vector<std::string>{"second.txt"});
}

// --- Reading entries ------------------------------------------------------------------------

TEST_F(DriveTest, EntryFieldsComeFromTheCentralHeader) {
    // An entry with the builder's default host system, whose attribute byte is kept.
    ZipItem dos;
    dos.name = "a/b/c.txt";
    dos.method = 8;
    dos.data = ToBytes("some text some text some text");
    dos.flags = 2;
    dos.dosDateTime = 0x12345678;
    dos.externalAttributes = 0x81A40021;  // only the low byte counts
    // The same entry with host system 3. Its attributes must read as 0 because only the default
    // host's attributes are taken.
    ZipItem unix = dos;
    unix.hostSystem = 3;
    ZipBuilder zip;
    zip.Add(dos).Add(unix);
    zip.WriteTo(Host("f.zip"));
    // The expected packed size assumes the builder compresses with this same raw deflate.
    const Bytes packed = testsupport::RawDeflate(dos.data);

    DirectoryWalk walk;
    ASSERT_EQ(OpenFirstEntry(Win("f.zip"), walk), WalkEntry);
    // Forward slashes in stored names come back as backslashes.
    EXPECT_EQ(walk.Entry.Name, "a\\b\\c.txt");
    EXPECT_EQ(walk.Entry.Attributes, 0x21);
    EXPECT_EQ(walk.Entry.Method, 8);
    EXPECT_EQ(walk.Entry.Flags, 2);
    EXPECT_EQ(walk.Entry.DateTime, 0x12345678u);
    EXPECT_EQ(walk.Entry.Crc, testsupport::Crc32(dos.data));
    EXPECT_EQ(walk.Entry.Size, dos.data.size());
    EXPECT_EQ(walk.Entry.PackedSize, packed.size());
    // HeaderOffset is the local header's position as the builder recorded it while writing.
    EXPECT_EQ(walk.Entry.HeaderOffset, zip.HeaderOffsets()[0]);
    ASSERT_EQ(ReadNextEntry(walk), WalkEntry);
    EXPECT_EQ(walk.Entry.Attributes, 0) << "made on another host system";
    EXPECT_EQ(walk.Entry.HeaderOffset, zip.HeaderOffsets()[1]);
}

TEST_F(DriveTest, NamesAreCutAt259AndAtAZeroByte) {
    const std::string longName(300, 'n');
    ZipBuilder zip;
    // The name of 300 bytes is cut to 259, the zero byte ends "ab", and the folder's trailing
    // slash becomes a trailing backslash.
    zip.AddStored(longName, "").AddStored(std::string("ab\0cd", 5), "").AddFolder("docs/");
    zip.WriteTo(Host("n.zip"));
    EXPECT_EQ(Walk(Win("n.zip")), (std::vector<std::string>{longName.substr(0, 259), "ab", "docs\\"}));
}

// A name flagged as UTF-8 (bit 11) is decoded into Windows-1250 whole, before the cut at
// 259 characters, and up to a zero byte; the same bytes without the flag are taken as they
// are. A flagged name that is malformed or holds a character outside Windows-1250 is
// marked, with "?" in the place of what cannot be decoded.
TEST_F(DriveTest, NamesFlaggedAsUtf8AreDecoded) {
    // Each two-byte sequence decodes to the single byte 0xBF, so 600 stored bytes become 300
    // characters, cut to 259.
    std::string z300;
    for (int i = 0; i < 300; ++i) z300 += "\xC5\xBC";  // 300 times z with dot above, 600 bytes
    const std::string polish = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87/g\xC4\x99\xC5\x9Bl\xC4\x85 \xC3\xA9.txt";
    struct Case {
        const char* what;
        std::string stored;
        std::uint16_t flags;
        std::string name;
        bool undecodable;
    };
    // Each case is stored as one entry without data, in table order, so the walk must give the
    // names back in the same order.
    const Case cases[] = {
        {"Polish letters and e acute", polish, 0x0800, "Za\xBF\xF3\xB3\xE6\\g\xEA\x9Cl\xB9 \xE9.txt", false},
        {"the same bytes without the flag",
         polish, 0, "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\\g\xC4\x99\xC5\x9Bl\xC4\x85 \xC3\xA9.txt", false},
        {"ASCII", "docs/read me.txt", 0x0800, "docs\\read me.txt", false},
        {"600 bytes, 300 characters", z300, 0x0800, std::string(259, '\xBF'), false},
        {"bytes behind a zero byte", std::string("a\xC3\xA9\0\xFF", 5), 0x0800, "a\xE9", false},
        {"a cut sequence", "bad\xC3.txt", 0x0800, "bad?.txt", true},
        {"an overlong slash", "..\xC0\xAF" "evil", 0x0800, "..?evil", true},
        {"a CJK character", "\xE6\xBC\xA2.txt", 0x0800, "?.txt", true},
        {"an emoji", "\xF0\x9F\x98\x80.txt", 0x0800, "?.txt", true},
    };
    ZipBuilder zip;
    for (const Case& c : cases) {
        ZipItem item;
        item.name = c.stored;
        item.flags = c.flags;
        zip.Add(item);
    }
    zip.WriteTo(Host("u.zip"));

    DirectoryWalk walk;
    int r = OpenFirstEntry(Win("u.zip"), walk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(r, WalkEntry);
        EXPECT_EQ(walk.Entry.Name, c.name);
        EXPECT_EQ(walk.Entry.NameUndecodable, c.undecodable);
        // NameLength is the stored byte count, not the decoded length. For the 300-character case
        // it is 600 while Name holds 259 characters.
        EXPECT_EQ(walk.Entry.NameLength, c.stored.size());
        r = ReadNextEntry(walk);
    }
    // After the nine entries the walk must report the end and not a damaged header.
    EXPECT_EQ(r, WalkEnd);
}

// The first header carries a 300-byte extra field and a 1000-byte comment. The walk reaches
// "second" only if it steps over both by their lengths.
TEST_F(DriveTest, CommentsAndExtraFieldsAreSteppedOver) {
    ZipItem first;
    first.name = "first";
    first.comment = std::string(1000, 'k');
    first.extra = Bytes(300, 0xEE);
    ZipBuilder zip;
    zip.Add(first).AddStored("second", "2");
    zip.WriteTo(Host("k.zip"));
    EXPECT_EQ(Walk(Win("k.zip")), (std::vector<std::string>{"first", "second"}));
}

TEST_F(DriveTest, AfterTheLastEntryTheDirectoryIsReleased) {
    Write("one.zip", OneEntry);
    DirectoryWalk walk;
    ASSERT_EQ(OpenFirstEntry(Win("one.zip"), walk), WalkEntry);
    EXPECT_EQ(ReadNextEntry(walk), WalkEnd);
    // Reaching the end frees the buffer on its own. A further read then finds no directory, and
    // repeated CloseDirectory calls must be harmless.
    EXPECT_EQ(walk.Buffer, nullptr);
    EXPECT_EQ(ReadNextEntry(walk), WalkNoDirectory);
    CloseDirectory(walk);
    CloseDirectory(walk);
}

TEST_F(DriveTest, DamagedHeaderEndsTheWalkAfterTheEntriesBeforeIt) {
    ZipBuilder zip;
    zip.AddStored("one", "1").AddStored("two", "2").AddStored("three", "3");
    Bytes bytes = zip.Build();
    // The file ends with the 22-byte end record. Before it lie three 46-byte fixed headers and 11
    // name bytes (3 + 3 + 5), so this is where the directory starts.
    const std::size_t directory = bytes.size() - 22 - 3 * 46 - 11;
    bytes[directory + 46 + 3 + 1] = 'X';  // signature of the second header
    Write("d.zip", bytes);
    // The walk still yields the entry before the damaged header and stops there.
    EXPECT_EQ(Walk(Win("d.zip")), std::vector<std::string>{"one"});
}

TEST_F(DriveTest, HeaderRunningPastTheDirectoryEndsTheWalk) {
    ZipBuilder zip;
    zip.AddStored("one", "1").AddStored("two", "2");
    Bytes bytes = zip.Build();
    // The last header starts 22 + 46 + 3 bytes ("two") before the end. Its byte 32 is the low byte
    // of the comment length.
    const std::size_t second = bytes.size() - 22 - 46 - 3;
    bytes[second + 32] = 0xFF;  // comment length of the last header
    Write("p.zip", bytes);
    // Although the name of "two" is intact, a header whose comment would run past the directory is
    // not yielded.
    EXPECT_EQ(Walk(Win("p.zip")), std::vector<std::string>{"one"});
}

// --- Directories of 64000 bytes and more --------------------------------------------------

// Two entries, "a" with a comment and "b", whose headers make a directory of the given size.
void WriteDirectoryOfSize(const std::string& host, std::size_t directorySize) {
    ZipItem item;
    item.name = "a";
    // Each header is 46 fixed bytes plus the one-byte name, 47 in all, so the comment of "a" fills
    // the rest. For example, 63996 - 94 gives 63902 comment bytes.
    item.comment = std::string(directorySize - 2 * 47, 'k');
    ZipBuilder zip;
    zip.Add(item).AddStored("b", "");
    zip.WriteTo(host);
}

TEST_F(DriveTest, DirectoryOf63996BytesIsStreamed) {
    // For both sizes the buffer holds four bytes more than the directory, and the larger size
    // brings it to exactly 64000.
    for (auto [size, held] : {std::pair{63995u, 63999u}, std::pair{63996u, 64000u}}) {
        SCOPED_TRACE(size);
        WriteDirectoryOfSize(Host("cap.zip"), size);
        DirectoryWalk walk;
        ASSERT_EQ(OpenFirstEntry(Win("cap.zip"), walk), WalkEntry);
        EXPECT_EQ(walk.BufferSize, held);
        EXPECT_EQ(walk.Entry.Name, "a");
        ASSERT_EQ(ReadNextEntry(walk), WalkEntry);
        EXPECT_EQ(walk.Entry.Name, "b");
        EXPECT_EQ(ReadNextEntry(walk), WalkEnd);
    }
}

TEST_F(DriveTest, LargeDirectoryIsStreamedEntryByEntry) {
    ZipBuilder zip;
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        ZipItem item;
        // Names vary in length by i % 97, so headers fall at every alignment against the buffer's
        // refills.
        item.name = "folder/entry-" + std::to_string(i) + std::string(i % 97, 'q') + ".txt";
        item.data = ToBytes(std::to_string(i));
        if (i % 500 == 7) item.comment = std::string(40000, 'k');  // headers that cross the buffer's end
        zip.Add(item);
        std::string name = item.name;
        // Index 6 is the slash after "folder", which the walk gives back as a backslash.
        name[6] = '\\';
        expected.push_back(name);
    }
    zip.WriteTo(Host("big.zip"));

    DirectoryWalk walk;
    std::vector<std::string> names;
    std::size_t i = 0;
    // i advances with each read, so every entry's offset is checked against the one the builder
    // recorded in the same position.
    for (int r = OpenFirstEntry(Win("big.zip"), walk); r == WalkEntry; r = ReadNextEntry(walk), ++i) {
        names.push_back(walk.Entry.Name);
        ASSERT_EQ(walk.Entry.HeaderOffset, zip.HeaderOffsets()[i]);
    }
    EXPECT_EQ(names, expected);
}

TEST_F(DriveTest, StreamedHeaderLargerThanTheBufferEndsTheWalk) {
    ZipItem huge;
    huge.name = "huge";
    // 30000 extra bytes and 40000 comment bytes make one header larger than the buffer. The walk
    // stops there and never reaches "after".
    huge.extra = Bytes(30000, 0);
    huge.comment = std::string(40000, 'k');
    ZipBuilder zip;
    zip.AddStored("before", "").Add(huge).AddStored("after", "");
    zip.WriteTo(Host("h.zip"));
    EXPECT_EQ(Walk(Win("h.zip")), std::vector<std::string>{"before"});
}

// A streamed directory whose last header claims more bytes than the file holds: the walk
// must not take stale buffer bytes for directory data.
TEST_F(DriveTest, StreamedHeaderPastTheEndOfTheFileEndsTheWalk) {
    ZipItem first, second;
    first.name = "first";
    first.comment = std::string(40000, 'k');
    second.name = "second";
    second.comment = std::string(40000, 'k');
    ZipBuilder zip;
    zip.Add(first).Add(second).AddStored("third", "");
    Bytes bytes = zip.Build();
    // The third header starts 22 + 46 + 5 bytes ("third") before the end, and byte 32 is its
    // comment length. Its real comment is empty, so 100 bytes would run over the end record and
    // beyond the file.
    const std::size_t third = bytes.size() - 22 - 46 - 5;
    bytes[third + 32] = 100;  // comment length: 100 bytes more than the file holds
    Write("t.zip", bytes);
    EXPECT_EQ(Walk(Win("t.zip")), (std::vector<std::string>{"first", "second"}));
}

TEST_F(DriveTest, IndependentWalksDoNotDisturbEachOther) {
    ZipBuilder a, b;
    a.AddStored("a1", "").AddStored("a2", "");
    b.AddStored("b1", "").AddStored("b2", "");
    a.WriteTo(Host("a.zip"));
    b.WriteTo(Host("b.zip"));
    // Each DirectoryWalk keeps its own position and buffer, so interleaved reads of two archives
    // must not mix.
    DirectoryWalk x, y;
    ASSERT_EQ(OpenFirstEntry(Win("a.zip"), x), WalkEntry);
    ASSERT_EQ(OpenFirstEntry(Win("b.zip"), y), WalkEntry);
    ASSERT_EQ(ReadNextEntry(x), WalkEntry);
    ASSERT_EQ(ReadNextEntry(y), WalkEntry);
    EXPECT_EQ(x.Entry.Name, "a2");
    EXPECT_EQ(y.Entry.Name, "b2");
}

// --- Detection ---------------------------------------------------------------------------------

Bytes Executable(std::uint16_t pages, std::uint16_t lastPageBytes, std::size_t signatureAt, std::size_t length) {
    // After "MZ" come the bytes on the last page and then the page count. Three pages with 100
    // bytes on the last end at (3 - 1) * 512 + 100 = 1124. With 0 on the last page the image is
    // three full pages, 3 * 512 = 1536. The local signature is written at signatureAt, cut short
    // where the file ends.
    Bytes exe = {'M', 'Z'};
    testsupport::PutLe16(exe, lastPageBytes);
    testsupport::PutLe16(exe, pages);
    exe.resize(length, 0);
    const std::uint8_t local[4] = {0x50, 0x4B, 0x03, 0x04};
    for (std::size_t i = 0; i < 4 && signatureAt + i < length; ++i) exe[signatureAt + i] = local[i];
    return exe;
}

// Lies beyond every test file's length, so Executable writes no signature at all.
constexpr std::size_t NoSignature = 1u << 30;

struct DetectCase {
    const char* what;
    const char* name;
    Bytes file;
    // Whether DetectArchive must call the file an archive. The file name counts too, since a path
    // without a dot is refused.
    bool expected;
};

class DetectArchiveTest : public DriveTest, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(DetectArchiveTest, RecognisesArchivesByTheirStart) {
    Write(GetParam().name, GetParam().file);
    EXPECT_EQ(DetectArchive(Win(GetParam().name)), GetParam().expected);
}

// A local-header signature and six zero bytes. Ten bytes are accepted, and nine are not.
const Bytes Local10 = {0x50, 0x4B, 0x03, 0x04, 0, 0, 0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, DetectArchiveTest,
    ::testing::Values(
        DetectCase{"archive", "a.zip", OneEntry, true},
        DetectCase{"ten bytes", "a.zip", Local10, true},
        DetectCase{"nine bytes", "a.zip", Bytes(Local10.begin(), Local10.begin() + 9), false},
        DetectCase{"no dot in the path", "archive", OneEntry, false},
        DetectCase{"empty archive", "e.zip", EndRecord(0), false},
        DetectCase{"text", "a.txt", ToBytes("just some text here"), false},
        DetectCase{"MZ only", "a.exe", ToBytes("MZ"), false},
        DetectCase{"image end 1124", "a.exe", Executable(3, 100, 1124, 2000), true},
        DetectCase{"one byte further", "a.exe", Executable(3, 100, 1125, 2000), true},
        DetectCase{"two bytes further", "a.exe", Executable(3, 100, 1126, 2000), false},
        DetectCase{"one byte early", "a.exe", Executable(3, 100, 1123, 2000), false},
        DetectCase{"full last page 1536", "a.exe", Executable(3, 0, 1536, 2000), true},
        DetectCase{"image end 0", "a.exe", Executable(0, 0, NoSignature, 2000), false},
        DetectCase{"image end before the start", "a.exe", Executable(0, 100, NoSignature, 2000), false},
        DetectCase{"file ends inside the signature", "a.exe", Executable(3, 100, 1124, 1127), false},
        DetectCase{"image end past the file", "a.exe", Executable(9, 0, NoSignature, 2000), false}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(DriveTest, SelfExtractorIsWalkedWithAbsoluteOffsets) {
    ZipBuilder zip;
    // The 1124-byte prefix ends exactly at its image end, with no signature inside it, so the
    // archive's first local header follows at 1124.
    zip.Prefix(Executable(3, 100, 2000, 1124)).AddStored("inside.txt", "x");
    zip.WriteTo(Host("setup.exe"));
    EXPECT_TRUE(DetectArchive(Win("setup.exe")));
    DirectoryWalk walk;
    ASSERT_EQ(OpenFirstEntry(Win("setup.exe"), walk), WalkEntry);
    // Offsets are counted from the start of the whole file, not from the start of the embedded
    // archive.
    EXPECT_EQ(walk.Entry.HeaderOffset, 1124u);
}

TEST_F(DriveTest, FolderIsNoArchiveAndTheCurrentDirectoryStays) {
    std::filesystem::create_directories(Host("sub/dir.zip"));
    ASSERT_EQ(plat::SetCurrentDir("T:\\sub"), 0);
    // A folder named like an archive is refused, by full path and by a relative path with a
    // trailing backslash, and neither check may move the current directory.
    EXPECT_FALSE(DetectArchive("T:\\sub\\dir.zip"));
    EXPECT_FALSE(DetectArchive("dir.zip\\"));
    EXPECT_EQ(plat::GetCurrentDir(), "T:\\sub");
}

TEST_F(DriveTest, MissingFileIsNoArchive) { EXPECT_FALSE(DetectArchive(Win("missing.zip"))); }

}  // namespace
}  // namespace archivetest
