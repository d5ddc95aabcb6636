// Which entry names may be written below the target folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/entryname.h"

namespace {

using ziparchive::IsSafeEntryName;

// Each name here must be accepted: dots inside a part or beside other characters, words that only
// resemble reserved device names, inner spaces, and bytes above 0x7F.
TEST(EntryNameTest, NamesThatStayInsideAreSafe) {
    for (const char* name : {"a.txt", "docs\\", "docs\\a.txt", "a\\b\\c\\", "..a", "a..", "a..b", ".hidden",
                             "x.\\y", "console", "com10.txt", "lpt", "nul-file", "with space.txt", "\xB9\x9C.txt"})
        EXPECT_TRUE(IsSafeEntryName(name)) << name;
}

// Each name here must be refused: empty, rooted, UNC or drive forms, stream colons, parts of only
// dots or blanks, doubled separators, control or wildcard characters, and reserved device names in
// any case, with an extension or trailing blank, or as a folder.
TEST(EntryNameTest, NamesThatLeaveOrCannotExistAreUnsafe) {
    const std::vector<std::string> names = {
        "", "\\", "\\\\", "\\a", "\\\\server\\share\\x", "..", "..\\", "..\\a", "a\\..\\..\\b", "a\\..", ".",
        ".\\a", "a\\.\\b", "...", ". .", " ", "a\\ \\b", "a\\\\b", "C:\\a", "C:a", "a:b", "a\\b:stream", "a\nb",
        "a\rb", "tab\there", "\x1b[2J", "del\x7f" "ok\x01", "q?.txt", "st*r", "a|b", "<a>", "\"q\"", "CON",
        "con.txt", "Nul", "aux.tar.gz", "PRN ", "dir\\LPT1\\x", "com9", "CONOUT$"};
    // Streaming the name into the failure message shows which entry of the list was wrongly
    // accepted.
    for (const std::string& name : names) EXPECT_FALSE(IsSafeEntryName(name)) << name;
}

}  // namespace
