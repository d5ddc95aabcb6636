// ExtractEntry: header checks and result codes, output files and folders, data
// descriptors, the guard of each decoder, progress messages, and the shared fixture
// archives. Calls through unzip::ExtractEntry run on the thread's own decoder.
#include <filesystem>
#include <fstream>

#include "archive/extractall.h"
#include "engine_fixture.h"
#include "support/host_files.h"
#include "platform/clock.h"
#include "platform/fileinfo.h"
#include "platform/io_error.h"
#include "test_data.h"
#include "unzip/little_endian.h"

namespace unzip_test {
namespace {

using namespace unzip;
using testsupport::ToBytes;
using testsupport::ZipBuilder;
using testsupport::ZipItem;

ZipItem Item(const std::string& name, std::uint16_t method, const Bytes& data) {
    ZipItem item;
    item.name = name;
    item.method = method;
    item.data = data;
    return item;
}

class DecoderTest : public EngineTest {
protected:
    // One-entry archive C:\a.zip; answers the header offset.
    std::int32_t Archive(ZipItem item) {
        // The stored entry ahead of the one under test puts the tested header at a nonzero offset,
        // which is why index 1 of the header offsets is answered.
        ZipBuilder zip;
        zip.AddStored("before", "something before the entry");
        zip.Add(std::move(item));
        return static_cast<std::int32_t>(WriteArchive(zip)[1]);
    }
};

struct ResultCase {
    const char* name;
    std::uint16_t method;
    std::uint16_t flags;
    std::int32_t offsetShift;  // added to the entry's header offset
    int expected;
};

// Shifts of 1 and 1000000 miss the local header signature. Encrypted method 7 still gives
// unsupported, so an unknown method is reported ahead of encryption.
TEST_F(DecoderTest, HeaderResults) {
    const ResultCase cases[] = {
        {"stored", 0, 0, 0, ExtractOk},
        {"deflated", 8, 0, 0, ExtractOk},
        {"offset off the signature", 8, 0, 1, ExtractBadData},
        {"offset beyond the end", 8, 0, 1000000, ExtractBadData},
        {"method 7", 7, 0, 0, ExtractUnsupported},
        {"method 12", 12, 0, 0, ExtractUnsupported},
        {"method 99", 99, 0, 0, ExtractUnsupported},
        {"encrypted deflated", 8, 1, 0, ExtractEncrypted},
        {"encrypted stored", 0, 1, 0, ExtractEncrypted},
        {"encrypted method 7", 7, 1, 0, ExtractUnsupported},
    };
    const Bytes data = ToBytes("hello, hello, hello");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZipItem item = Item("e", c.method, data);
        item.flags = c.flags;
        // Methods other than 0 and 8 get 40 bytes of 0x55 as packed data; these cases expect the
        // entry to be refused whatever the bytes hold.
        if (c.method != 0 && c.method != 8) item.packed = Bytes(40, 0x55);
        const std::int32_t offset = Archive(item) + c.offsetShift;
        EXPECT_EQ(Extract(offset), c.expected);
        // The output file exists only after success; every failing case leaves none.
        EXPECT_EQ(HostExists("out.bin"), c.expected == ExtractOk);
        if (c.expected == ExtractOk) {
            EXPECT_EQ(Output(), data);
        }
        // Removing the output keeps one case's file from satisfying the next case's check.
        std::filesystem::remove(Host("out.bin"));
    }
    // A negative offset gives bad data as well, and afterwards the guard is released.
    EXPECT_EQ(Extract(-5), ExtractBadData);
    EXPECT_FALSE(decoder_.InUse());
}

TEST_F(DecoderTest, MissingArchiveGivesReadFailureAndNoOutput) {
    // When the archive cannot be opened the output's folder sub is not made, and the thread's
    // decoder releases its guard.
    EXPECT_EQ(unzip::ExtractEntry("C:\\none.zip", "C:\\sub\\out.bin", 0, 0, 0, 0), ExtractReadFailed);
    EXPECT_FALSE(HostExists("sub"));
    EXPECT_FALSE(ThisThreadDecoder().InUse());
}

TEST_F(DecoderTest, CrcMismatchLeavesNoFile) {
    for (std::uint16_t method : {0, 8}) {
        ZipItem item = Item("e", method, MakeContent(Content::Text, 5000));
        // A recorded CRC of 0x12345678 does not match the text's, for both stored and deflated;
        // the file written so far is removed.
        item.crc = 0x12345678;
        EXPECT_EQ(Extract(Archive(item)), ExtractCrcMismatch) << method;
        EXPECT_FALSE(HostExists("out.bin"));
    }
}

// A test of an entry runs the extraction's checks and writes nothing: no output file, no
// folder, whatever the result.
TEST_F(DecoderTest, TestEntryChecksTheDataAndWritesNothing) {
    const Bytes text = MakeContent(Content::Text, 70000);
    ZipItem badCrc = Item("Data/bad.txt", 8, text);
    badCrc.crc = 0x12345678;
    ZipItem cut = Item("Data/cut.txt", 8, text);
    // Half of the deflate stream runs out of input before its end, which the test expects to be
    // reported as a read failure.
    Bytes packed = testsupport::RawDeflate(text);
    packed.resize(packed.size() / 2);
    cut.packed = packed;
    struct Case {
        const char* what;
        ZipItem item;
        int expected;
    };
    const Case cases[] = {
        {"stored", Item("Data/a.txt", 0, text), ExtractOk},
        {"deflated", Item("Data/b.txt", 8, text), ExtractOk},
        {"a folder", Item("Data/Sub/", 0, {}), ExtractOk},
        {"a CRC that does not match", badCrc, ExtractCrcMismatch},
        {"deflated data cut in half", cut, ExtractReadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZipBuilder zip;
        zip.Add(c.item);
        WriteArchive(zip);
        std::vector<ziparchive::ZipEntry> list;
        ASSERT_EQ(ziparchive::ListEntries("C:\\a.zip", list), ziparchive::ListResult::Complete);
        EXPECT_EQ(decoder_.TestEntry("C:\\a.zip", list.at(0)).Result, c.expected);
        // After each case the drive holds only the archive: TestEntry made neither the Data folder
        // nor any file.
        EXPECT_EQ(testsupport::ListTree(Host()), std::vector<std::string>{"a.zip"});
    }
    // The decoder extracts as before afterwards.
    EXPECT_EQ(Extract(Archive(Item("e", 8, text))), ExtractOk);
    EXPECT_EQ(Output(), text);
}

TEST_F(DecoderTest, EmptyStoredEntryGivesEmptyFile) {
    // An entry with no data still creates its output file, empty.
    EXPECT_EQ(Extract(Archive(Item("e", 0, {}))), ExtractOk);
    ASSERT_TRUE(HostExists("out.bin"));
    EXPECT_TRUE(Output().empty());
}

TEST_F(DecoderTest, LargeStoredEntryCopiesInBlocks) {
    // 100000 stored bytes span several 32768-byte windows, so the copy runs over more than one
    // block.
    const Bytes data = MakeContent(Content::Binary, 100000, 8);
    EXPECT_EQ(Extract(Archive(Item("e", 0, data))), ExtractOk);
    EXPECT_EQ(Output(), data);
}

TEST_F(DecoderTest, DataDescriptorsGiveTheCrc) {
    const Bytes data = MakeContent(Content::Text, 70000, 6);
    for (std::uint16_t method : {0, 8}) {
        for (bool goodCrc : {true, false}) {
            SCOPED_TRACE(std::to_string(method) + (goodCrc ? " good" : " bad"));
            ZipItem item = Item("e", method, data);
            item.dataDescriptor = true;
            // A stored entry keeps its size in the local header.
            if (method == 0) item.localPackedSize = static_cast<std::uint32_t>(data.size());
            // Flipping the lowest CRC bit makes the recorded value wrong; only then is out.bin
            // missing.
            if (!goodCrc) item.crc = testsupport::Crc32(data) ^ 1;
            EXPECT_EQ(Extract(Archive(item)), goodCrc ? ExtractOk : ExtractCrcMismatch);
            EXPECT_EQ(HostExists("out.bin"), goodCrc);
        }
    }
}

TEST_F(DecoderTest, FolderEntriesMakeFoldersOnly) {
    const std::int32_t offset = Archive(Item("d/", 0, {}));
    // A path ending in a backslash makes a folder. The second call passes attribute 0x10 with no
    // trailing backslash and also makes one. Neither changes the current directory from C:\.
    EXPECT_EQ(unzip::ExtractEntry("C:\\a.zip", "C:\\one\\two\\", 0, offset, 0, 0), ExtractOk);
    EXPECT_TRUE(std::filesystem::is_directory(Host("one/two")));
    EXPECT_EQ(unzip::ExtractEntry("C:\\a.zip", "C:\\one\\three", 0x10, offset, 0, 0), ExtractOk);
    EXPECT_TRUE(std::filesystem::is_directory(Host("one/three")));
    EXPECT_EQ(plat::GetCurrentDir(), "C:\\");
}

TEST_F(DecoderTest, MissingFoldersAreMadeAndTheCurrentDirectoryStays) {
    std::filesystem::create_directories(Host("work"));
    ASSERT_EQ(plat::SetCurrentDir("C:\\work"), 0);
    ZipBuilder zip;
    zip.AddStored("f1", "first").AddStored("f2", "second");
    zip.WriteTo(Host("work/a.zip"));
    const auto offsets = zip.HeaderOffsets();
    // Relative archive and output paths keep working entry after entry.
    EXPECT_EQ(unzip::ExtractEntry("a.zip", "deep\\f1.txt", 0, std::int32_t(offsets[0]), 0, 0), ExtractOk);
    // Each call, even one that makes folders, leaves the current directory at C:\work.
    EXPECT_EQ(plat::GetCurrentDir(), "C:\\work");
    EXPECT_EQ(unzip::ExtractEntry("a.zip", "deep\\er\\f2.txt", 0, std::int32_t(offsets[1]), 0, 0), ExtractOk);
    EXPECT_EQ(plat::GetCurrentDir(), "C:\\work");
    EXPECT_EQ(testsupport::ReadFileBytes(Host("work/deep/f1.txt")), ToBytes("first"));
    EXPECT_EQ(testsupport::ReadFileBytes(Host("work/deep/er/f2.txt")), ToBytes("second"));
    // A full path with a drive, walked from the root.
    EXPECT_EQ(unzip::ExtractEntry("a.zip", "C:\\x\\y\\f1.txt", 0, std::int32_t(offsets[0]), 0, 0), ExtractOk);
    // The drive-rooted path lands at the root of C:, not under work.
    EXPECT_TRUE(HostExists("x/y/f1.txt"));
    EXPECT_EQ(plat::GetCurrentDir(), "C:\\work");
}

TEST_F(DecoderTest, FolderThatCannotBeMadeFailsTheEntry) {
    // A file named blocker occupies the place of a folder the output path needs.
    std::ofstream(Host("blocker")) << "a file where a folder should go";
    const std::int32_t offset = Archive(Item("e", 0, ToBytes("x")));
    EXPECT_EQ(unzip::ExtractEntry("C:\\a.zip", "C:\\blocker\\sub\\f.txt", 0, offset, 0, 0), ExtractWriteFailed);
    std::filesystem::create_directories(Host("isfolder"));
    // An output path naming an existing folder cannot be opened as a file.
    EXPECT_EQ(unzip::ExtractEntry("C:\\a.zip", "C:\\isfolder", 0, offset, 0, 0), ExtractWriteFailed);
    // A drive that is not there: nothing is made, not even below the current directory.
    EXPECT_EQ(unzip::ExtractEntry("C:\\a.zip", "Q:\\lost\\f.txt", 0, offset, 0, 0), ExtractWriteFailed);
    EXPECT_FALSE(HostExists("lost"));
    // The guard is released after each of the three failures.
    EXPECT_FALSE(ThisThreadDecoder().InUse());
}

TEST_F(DecoderTest, OutputPathsOverTheLimitFailCleanly) {
    const std::int32_t offset = Archive(Item("e", 0, ToBytes("x")));
    // "C:\" + four folders of 50 characters with their backslashes = 207; the name fills up.
    std::string folders = "C:\\";
    for (int k = 0; k < 4; ++k) folders += std::string(50, char('a' + k)) + "\\";
    // at259 is 259 characters long and succeeds; at260, one character longer, fails with a write
    // error.
    const std::string at259 = folders + std::string(259 - folders.size(), 'n');
    const std::string at260 = folders + std::string(260 - folders.size(), 'n');
    EXPECT_EQ(unzip::ExtractEntry("C:\\a.zip", at259.c_str(), 0, offset, 0, 0), ExtractOk);
    EXPECT_EQ(unzip::ExtractEntry("C:\\a.zip", at260.c_str(), 0, offset, 0, 0), ExtractWriteFailed);
    // A folder whose appended backslash takes it over the limit.
    const std::string folder259 = folders + std::string(259 - folders.size(), 'f');
    // Attribute 0x10 marks a folder, whose appended backslash makes the 259-character path 260
    // long; the failure leaves no such folder behind.
    EXPECT_EQ(unzip::ExtractEntry("C:\\a.zip", folder259.c_str(), 0x10, offset, 0, 0), ExtractWriteFailed);
    EXPECT_EQ(plat::ReadAttributes(folder259), plat::InvalidFileAttributes);
    const std::string huge(5000, 'z');
    // A 5000-character path fails the same way, and the guard is released.
    EXPECT_EQ(unzip::ExtractEntry("C:\\a.zip", huge.c_str(), 0, offset, 0, 0), ExtractWriteFailed);
    EXPECT_FALSE(ThisThreadDecoder().InUse());
}

TEST_F(DecoderTest, TimeAndAttributesAreApplied) {
    ZipItem item = Item("e", 8, ToBytes("stamped"));
    // A DOS date and time packed as: year since 1980 (21) at bit 25, month 7 at bit 21, day 15 at
    // bit 16, hour 13 at bit 11, minute 45 at bit 5, and 10 in the low field, which counts
    // two-second units, so 20 seconds.
    item.dosDateTime = (std::uint32_t(2001 - 1980) << 25 | 7u << 21 | 15u << 16) | (13u << 11 | 45u << 5 | 10u);
    const std::int32_t offset = Archive(item);
    // The attributes argument carries the read-only flag onto the extracted file.
    EXPECT_EQ(Extract(offset, "out.bin", plat::AttrReadOnly), ExtractOk);
    EXPECT_TRUE(plat::ReadAttributes("C:\\out.bin") & plat::AttrReadOnly);
    plat::FindFile find;
    plat::FoundFile found;
    ASSERT_EQ(find.First("C:\\out.bin", 0, found), 0);
    // The stamp read back through FindFile must equal the packed value the entry holds.
    EXPECT_EQ(found.DosTime, item.dosDateTime);
}

// The attributes given replace those of a file that the output overwrites; a file that
// fails its check is removed before any are set.
TEST_F(DecoderTest, AttributesReplaceThoseOfAnOverwrittenFile) {
    ZipItem item = Item("e", 8, ToBytes("over and over and over"));
    const std::int32_t offset = Archive(item);
    // Only read-only, hidden and system are compared; the archive bit is outside the mask.
    const std::uint32_t kept = plat::AttrReadOnly | plat::AttrHidden | plat::AttrSystem;
    // Each case starts from a hidden, system file. Given 0 clears both, given hidden leaves hidden
    // alone, and given system with archive reads back as system, since archive is masked off.
    const struct {
        std::uint16_t given;
        std::uint32_t read;
    } cases[] = {
        {0, 0},
        {plat::AttrHidden, plat::AttrHidden},
        {plat::AttrSystem | plat::AttrArchive, plat::AttrSystem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        std::filesystem::remove(Host("out.bin"));
        WriteRaw("out.bin", ToBytes("old"));
        // Hosts that cannot keep these attributes on a file skip the test instead of failing it.
        if (!plat::WriteAttributes("C:\\out.bin", plat::AttrHidden | plat::AttrSystem) ||
            (plat::ReadAttributes("C:\\out.bin") & kept) != (plat::AttrHidden | plat::AttrSystem))
            GTEST_SKIP() << "no user extended attributes here";
        EXPECT_EQ(Extract(offset, "out.bin", c.given), ExtractOk);
        EXPECT_EQ(plat::ReadAttributes("C:\\out.bin") & kept, c.read);
    }
    // A recorded CRC of 1 cannot match the data, so the rewritten archive's entry fails its check.
    item.crc = 1;
    const std::int32_t damaged = Archive(item);
    EXPECT_EQ(Extract(damaged, "out.bin", plat::AttrHidden), ExtractCrcMismatch);
    EXPECT_FALSE(HostExists("out.bin"));
}

TEST_F(DecoderTest, ProgressMessagesFromZeroToHundred) {
    const Bytes data = MakeContent(Content::Binary, 200000, 3);
    const std::int32_t offset = Archive(Item("e", 8, data));
    std::vector<std::int16_t> seen;
    // The third hook receives each progress message; window 42 and id 7 are the values passed to
    // Extract.
    plat::SetEventHooks({nullptr, nullptr, [&](std::uint16_t window, std::int16_t id, std::int16_t* value) {
                             EXPECT_EQ(window, 42);
                             EXPECT_EQ(id, 7);
                             seen.push_back(*value);
                         }});
    EXPECT_EQ(Extract(offset, "out.bin", 0, 42, 7), ExtractOk);
    // 200000 bytes must give more than ten messages, running from 0 to 100 and never going down.
    ASSERT_GT(seen.size(), 10u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(DecoderTest, StoredCopyCanBeAborted) {
    const std::int32_t offset = Archive(Item("e", 0, MakeContent(Content::Binary, 200000, 3)));
    // The second hook answers true on every call, and the stored copy then stops as aborted and
    // removes its partial output.
    plat::SetEventHooks({nullptr, [](int) { return true; }, nullptr});
    EXPECT_EQ(Extract(offset, "out.bin", 0, 0, 0x1B), ExtractAborted);
    EXPECT_FALSE(HostExists("out.bin"));
}

TEST_F(DecoderTest, CallFromAMessagePumpIsTurnedAwayByTheSameDecoder) {
    const Bytes data = MakeContent(Content::Text, 100000, 1);
    const std::int32_t offset = Archive(Item("e", 8, data));
    // The test's own decoder, and the thread's behind unzip::ExtractEntry.
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "own decoder" : "the thread's decoder");
        // Both decoders are exercised: the fixture's decoder_ and the one unzip::ExtractEntry uses
        // on this thread.
        Decoder& decoder = own ? decoder_ : ThisThreadDecoder();
        auto extract = [&](const char* output) {
            const std::string path = std::string("C:\\") + output;
            return own ? decoder_.ExtractEntry("C:\\a.zip", path.c_str(), 0, offset, 0, 0)
                       : unzip::ExtractEntry("C:\\a.zip", path.c_str(), 0, offset, 0, 0);
        };
        std::vector<int> nested;
        // The first hook runs while the outer extraction pumps messages; each nested call on the
        // same decoder must come back busy.
        plat::SetEventHooks({[&] {
                                 nested.push_back(extract("other.bin"));
                                 // Even a stale tick: still busy.
                                 decoder.Progress().SetLastPumpTick(plat::GetTickCount() - 120000);
                                 // A 120-second-old tick is past the one-minute takeover shown
                                 // below, yet a guard held by a running extraction is still not
                                 // taken.
                                 nested.push_back(extract("other.bin"));
                             },
                             nullptr, nullptr});
        EXPECT_EQ(extract("out.bin"), ExtractOk);
        plat::SetEventHooks({});
        EXPECT_EQ(Output(), data);
        ASSERT_FALSE(nested.empty());
        for (int r : nested) EXPECT_EQ(r, ExtractBusy);
        // The nested calls make no file, and the guard ends released.
        EXPECT_FALSE(HostExists("other.bin"));
        EXPECT_FALSE(decoder.InUse());
        std::filesystem::remove(Host("out.bin"));
    }
}

TEST_F(DecoderTest, AnotherDecoderRunsFromAMessagePumpAndTheFirstGoesOn) {
    const Bytes data = MakeContent(Content::Text, 100000, 1);
    const std::int32_t offset = Archive(Item("e", 8, data));
    // A second Decoder has its own guard, so it can run a whole extraction inside the first one's
    // message pump.
    Decoder other;
    // -100 marks that the inner extraction has not run yet; together with inside, it keeps the
    // hook from starting it twice or within itself.
    int inner = -100;
    bool inside = false;
    plat::SetEventHooks({[&] {
                             // Once, some way into the outer extraction.
                             if (inside || inner != -100 || decoder_.State().BytesConsumed < 4096) return;
                             inside = true;
                             inner = other.ExtractEntry("C:\\a.zip", "C:\\other.bin", 0, offset, 0, 0);
                             inside = false;
                         },
                         nullptr, nullptr});
    // Both extractions finish with the full data, and both guards end released.
    EXPECT_EQ(Extract(offset), ExtractOk);
    EXPECT_EQ(inner, ExtractOk);
    EXPECT_EQ(Output(), data);
    EXPECT_EQ(Output("other.bin"), data);
    EXPECT_FALSE(decoder_.InUse());
    EXPECT_FALSE(other.InUse());
}

TEST_F(DecoderTest, GuardLeftByAnUncaughtErrorIsTakenOverAfterAMinute) {
    const std::int32_t offset = Archive(Item("e", 8, MakeContent(Content::Text, 50000, 1)));
    // The hook throws from inside the extraction, and the exception leaves the guard set.
    plat::SetEventHooks({[] { throw std::runtime_error("window procedure failed"); }, nullptr, nullptr});
    EXPECT_THROW(Extract(offset), std::runtime_error);
    EXPECT_TRUE(decoder_.InUse());
    EXPECT_FALSE(HostExists("out.bin"));
    plat::SetEventHooks({});

    // With the guard still set and a recent last pump tick, the call is busy. A tick 59 seconds
    // back is still busy, while 61 seconds back lets the call take the guard over and succeed.
    EXPECT_EQ(Extract(offset), ExtractBusy);
    decoder_.Progress().SetLastPumpTick(plat::GetTickCount() - 59000);
    EXPECT_EQ(Extract(offset), ExtractBusy);
    decoder_.Progress().SetLastPumpTick(plat::GetTickCount() - 61000);
    EXPECT_EQ(Extract(offset), ExtractOk);
    EXPECT_FALSE(decoder_.InUse());
}

TEST_F(DecoderTest, FailedDeletionOfPartialOutputIsRaised) {
    ZipItem item = Item("e", 8, MakeContent(Content::Text, 50000, 1));
    // 20000 bytes of 0xFF do not decode, so the extraction fails and deletes its partial output.
    item.packed = Bytes(20000, 0xFF);  // invalid data
    const std::int32_t offset = Archive(item);
    // The hook deletes out.bin first, so the decoder's own deletion finds no file; that error is
    // raised as plat::IoError with IoFileNotFound.
    plat::SetEventHooks({[&] { std::filesystem::remove(Host("out.bin")); }, nullptr, nullptr});
    try {
        Extract(offset);
        ADD_FAILURE() << "no error raised";
    } catch (const plat::IoError& e) {
        EXPECT_EQ(e.Code(), plat::IoFileNotFound);
    }
    // Even while the error is raised, the guard is released and the output window is cleared.
    EXPECT_FALSE(decoder_.InUse());
    EXPECT_EQ(decoder_.State().OutputWindow, nullptr);
}

// --- The shared fixture archives -------------------------------------------------------

struct CentralEntry {
    std::string name;
    std::uint16_t method;
    // crc and size are those of the uncompressed data, as the central directory records them.
    std::uint32_t crc, size;
    std::int32_t localHeader;  // found by name: some writers record offsets off by a descriptor
    bool storedWithoutSize;    // stored, sizes only in a descriptor: the engine cannot know them
};

// Reads the central directory of a raw archive. It finds the end record, walks each central
// header, and locates each entry's local header by its name.
std::vector<CentralEntry> CentralDirectory(const Bytes& zip) {
    auto u16 = [&](std::size_t p) { return std::uint32_t(ReadLe16(&zip[p])); };
    auto u32 = [&](std::size_t p) { return ReadLe32(&zip[p]); };
    auto localHeaderOf = [&](const std::string& name) {
        // Scans every position for the local header signature with a matching name length at +26
        // and the name at +30; a name that is never matched answers offset 0.
        for (std::size_t p = 0; p + 30 + name.size() <= zip.size(); ++p) {
            if (u32(p) == 0x04034B50 && u16(p + 26) == name.size() &&
                std::equal(name.begin(), name.end(), zip.begin() + std::ptrdiff_t(p + 30)))
                return p;
        }
        return std::size_t(0);
    };
    // The end record is 22 bytes plus a comment, so its signature is searched backward from the
    // last place it can start.
    std::size_t end = zip.size() - 22;
    while (u32(end) != 0x06054B50) --end;
    std::vector<CentralEntry> entries;
    // The directory is taken to end where the end record starts; +12 holds the directory's size
    // and +10 the entry count.
    std::size_t p = end - u32(end + 12);
    for (std::uint32_t k = 0; k < u16(end + 10); ++k) {
        // The name, extra and comment lengths at +28, +30 and +32, added to the 46 fixed bytes,
        // give the distance to the next header.
        const std::uint32_t n = u16(p + 28), m = u16(p + 30), c = u16(p + 32);
        CentralEntry e;
        e.name.assign(zip.begin() + std::ptrdiff_t(p + 46), zip.begin() + std::ptrdiff_t(p + 46 + n));
        e.method = static_cast<std::uint16_t>(u16(p + 10));
        e.crc = u32(p + 16);
        e.size = u32(p + 24);
        const std::size_t local = localHeaderOf(e.name);
        e.localHeader = static_cast<std::int32_t>(local);
        // Bit 3 of the local flags means the sizes follow in a descriptor. A stored entry with a
        // zero local size and nonempty data cannot be sized, which the test expects to end as a
        // CRC mismatch.
        e.storedWithoutSize = e.method == 0 && (u16(local + 6) & 8) && u32(local + 18) == 0 && e.size != 0;
        entries.push_back(e);
        p += 46 + n + m + c;
    }
    return entries;
}

TEST_F(DecoderTest, FixtureArchivesExtractWithTheirCrcAndSize) {
    int files = 0;
    // Each fixture archive is copied onto C: as fixture.zip before its entries are extracted.
    for (const auto& fixture : std::filesystem::directory_iterator(std::string(KX_FIXTURES_DIR) + "/zip")) {
        const std::string name = fixture.path().filename().string();
        SCOPED_TRACE(name);
        const Bytes zip = testsupport::ReadFileBytes(fixture.path().string());
        WriteRaw("fixture.zip", zip);
        for (const CentralEntry& entry : CentralDirectory(zip)) {
            SCOPED_TRACE(entry.name);
            std::string output = "C:\\o\\" + entry.name;
            // Entry names use forward slashes; the output path uses backslashes, so folder entries
            // end in one.
            for (char& ch : output) if (ch == '/') ch = '\\';
            // Method 7 is unsupported, paths over 259 characters fail to write, and stored entries
            // without local sizes fail their CRC; every other entry must extract.
            const int expected = entry.method == 7            ? ExtractUnsupported
                                 : output.size() > 259         ? ExtractWriteFailed
                                 : entry.storedWithoutSize     ? ExtractCrcMismatch
                                                               : ExtractOk;
            EXPECT_EQ(unzip::ExtractEntry("C:\\fixture.zip", output.c_str(), 0, entry.localHeader, 0, 0), expected);
            // Failures and folder entries have no file to compare.
            if (expected != ExtractOk || output.back() == '\\') continue;
            const Bytes out = testsupport::ReadFileBytes(Host("o/" + entry.name));
            EXPECT_EQ(out.size(), entry.size);
            EXPECT_EQ(testsupport::Crc32(out), entry.crc);
            ++files;
        }
        std::filesystem::remove_all(Host("o"));
    }
    // More than 30 files must have been compared, so an empty or unread fixture folder fails the
    // test.
    EXPECT_GT(files, 30);
}

}  // namespace
}  // namespace unzip_test
