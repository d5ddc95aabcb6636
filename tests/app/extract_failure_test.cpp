// The message that stops the install on failed entries: the first name and the count go
// into their fields, and nothing of the name is read as a field.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/extract_failure.h"
#include "unzip/unzip.h"

namespace {

using ziparchive::FailedEntry;

const std::string EntryFailed = "B\xB3\xB9" "d! Nie uda\xB3" "o si\xEA rozpakowa\xE6 pliku ";
const std::string Count = " (b\xB3\xEA" "dnych plik\xF3w: ";
const std::string ArchiveDamaged = "B\xB3\xB9" "d! Archiwum instalacyjne jest uszkodzone (b\xB3\xEA" "dnych plik\xF3w: ";

TEST(ExtractFailureMessage, NamesTheFirstEntryAndCountsThemAll) {
    const FailedEntry crc{"Help\\b.txt", unzip::ExtractCrcMismatch};
    const FailedEntry damaged{"", unzip::ExtractBadData, unzip::FailureReason::DirectoryDamaged};
    struct Case {
        std::vector<FailedEntry> failed;
        std::string message;
    };
    const Case cases[] = {
        {{crc}, EntryFailed + "Help\\b.txt" + Count + "1)!"},
        {{crc, {"c.txt", unzip::ExtractBadData}}, EntryFailed + "Help\\b.txt" + Count + "2)!"},
        // The name's own "%d" and "%s" stay as they are.
        {{{"a%d.txt", unzip::ExtractBadData}, crc}, EntryFailed + "a%d.txt" + Count + "2)!"},
        {{{"%s%d%%", unzip::ExtractCrcMismatch}}, EntryFailed + "%s%d%%" + Count + "1)!"},
        {{{"100%", unzip::ExtractCrcMismatch}}, EntryFailed + "100%" + Count + "1)!"},
        // An entry with an empty name is still an entry.
        {{{"", unzip::ExtractBadData, unzip::FailureReason::UnsafeName}}, EntryFailed + Count + "1)!"},
        {{{"", unzip::ExtractBadData, unzip::FailureReason::UnsafeName}, damaged}, EntryFailed + Count + "2)!"},
        // Only the marked record stands for a damaged directory.
        {{damaged}, ArchiveDamaged + "1)!"},
        {{crc, damaged}, EntryFailed + "Help\\b.txt" + Count + "2)!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(app::ExtractFailureMessage(c.failed), c.message);
    }
}

TEST(FillFields, ReplacesTheFieldsInOrderInOnePass) {
    struct Case {
        const char* pattern;
        std::vector<std::string_view> values;
        const char* filled;
    };
    const Case cases[] = {
        {"file %s (%d)", {"a", "2"}, "file a (2)"},
        {"file %s (%d)", {"%d", "2"}, "file %d (2)"},
        {"file %s (%d)", {"%s", "%d"}, "file %s (%d)"},
        {"%d of %d", {"1", "3"}, "1 of 3"},
        {"no fields", {"x"}, "no fields"},
        {"%s and %s", {"one"}, "one and %s"},  // a field without a value stays
        {"50% %x %", {"v"}, "50% %x %"},        // no other sequence is a field
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(app::FillFields(c.pattern, c.values), c.filled);
    }
}

}  // namespace
