// Archives of more than 65 535 entries, as Python's zipfile writes them (Linux host only:
// the archive is made by a Python process).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/extractall.h"
#include "archive_env.h"
#include "support/wine_prefix.h"

namespace archivetest {
namespace {

using testsupport::Bytes;
using namespace ziparchive;

// More than 65 535 entries: Python's zipfile writes a ZIP64 end record and locator, and
// the end record's count is only a placeholder.
class Zip64CountTest : public DriveTest {
protected:
    static constexpr int Entries = 70000;
    void WriteWithPython(const std::string& hostPath) const {
        const auto python = testsupport::RunProcess(
            "/usr/bin/python3",
            {"-c",
             "import sys, zipfile\n"
             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
             "    for i in range(70000): z.writestr('e%05d' % i, b'')\n",
             hostPath});
        ASSERT_EQ(python.status, 0) << python.err;
    }
    std::vector<ZipEntry> ListAll(ListResult expected) const {
        std::vector<ZipEntry> list;
        EXPECT_EQ(ListEntries("T:\\z.zip", list), expected);
        return list;
    }
};

TEST_F(Zip64CountTest, EveryEntryIsListedAndTheDirectoryIsWhole) {
    WriteWithPython(Host("z.zip"));
    const auto list = ListAll(ListResult::Complete);
    ASSERT_EQ(list.size(), std::size_t(Entries));
    EXPECT_EQ(list.back().Name, "e69999");
    EXPECT_FALSE(list.back().Overlaps);
}

// An end record that leaves the directory's position to the ZIP64 record.
TEST_F(Zip64CountTest, DirectoryPositionComesFromTheZip64Record) {
    WriteWithPython(Host("z.zip"));
    Bytes bytes = testsupport::ReadFileBytes(Host("z.zip"));
    const std::size_t endRecord = bytes.size() - 22;
    ASSERT_EQ(bytes[endRecord + 3], 6);
    for (int k = 0; k < 4; ++k) bytes[endRecord + 16 + k] = 0xFF;
    Write("z.zip", bytes);
    EXPECT_EQ(ListAll(ListResult::Complete).size(), std::size_t(Entries));
}

// A locator that points anywhere but at a ZIP64 end record is not believed.
TEST_F(Zip64CountTest, LocatorPointingElsewhereIsIgnored) {
    WriteWithPython(Host("z.zip"));
    Bytes bytes = testsupport::ReadFileBytes(Host("z.zip"));
    const std::size_t locator = bytes.size() - 22 - 20;
    ASSERT_EQ(bytes[locator + 3], 7);
    bytes[locator + 8] ^= 0x10;
    Write("z.zip", bytes);
    // The end record's own position still finds the directory, which ends at the ZIP64
    // end record as at any end record.
    EXPECT_EQ(ListAll(ListResult::Complete).size(), std::size_t(Entries));
}

}  // namespace
}  // namespace archivetest
