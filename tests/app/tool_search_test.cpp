// Tool discovery over a drive mapped to a temporary folder.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool_search_fixture.h"

namespace {

namespace fs = std::filesystem;
using apptest::Both;
using apptest::ToolSearchTest;
using app::Tool;

// One row of the table: a label for SCOPED_TRACE, the entries to create under drive C: in the
// order given, the field to check, and the value that field must hold after the search.
struct Case {
    const char* what;
    std::vector<std::string> files;  // the root's first entry (in name order) is passed over
    Tool field;
    // Empty when nothing may be recorded; server tools record their folder with a trailing
    // backslash, and desktop tools record the full path with the name upper-cased.
    std::string expected;
};

// Each case starts from an empty root, so whatever is found can only come from that case's own
// entries.
TEST_F(ToolSearchTest, RecordsWhatTheWalkFindsFirst) {
    const Case cases[] = {
        {"folder plus name for a server tool", {"0first", "php/php.exe"}, Tool::PathPHP, "c:\\php\\"},
        {"folder plus upper-case name for a desktop tool", {"0first", "Windows/calc.exe"}, Tool::DCalc,
         "c:\\Windows\\CALC.EXE"},
        {"mixed case matches", {"0first", "Tools/Php.Exe"}, Tool::PathPHP, "c:\\Tools\\"},
        {"a folder with a dot is not entered", {"0first", "php-4.0.6/php.exe"}, Tool::PathPHP, ""},
        {"a folder with a dot, deeper", {"0first", "a/My.Tools/winword.exe"}, Tool::DWord, ""},
        {"a folder named like the tool counts", {"0first", "srv/APACHE.EXE/"}, Tool::PathAPACHE, "c:\\srv\\"},
        {"first in walking order wins", {"0first", "apache/php/php.exe", "php/php.exe"}, Tool::PathPHP,
         "c:\\apache\\php\\"},
        {"depth first: a subfolder before later files", {"0first", "b/c/perl.exe", "b/perl.exe"},
         Tool::PathPERL, "c:\\b\\c\\"},
        {"the root's first entry is not examined", {"calc.exe", "zz/"}, Tool::DCalc, ""},
        {"the root's second entry is", {"0first", "notepad.exe"}, Tool::DNotatnik, "c:\\NOTEPAD.EXE"},
        {"the root's first folder is not entered", {"a/excel.exe", "b/"}, Tool::DExel, ""},
        {"a name that only starts like a tool", {"0first", "x/php.exe.bak"}, Tool::PathPHP, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : c.files) Make(f);
        // Both searches both tables in one walk; the recorded value is whatever the walk meets
        // first for the checked field.
        app::ToolFields fields = Search(Both);
        EXPECT_EQ(Field(fields, c.field), c.expected);
        // Clears the root after the check; otherwise an earlier case's files would still be there
        // and could be met first in the next case.
        for (const auto& entry : fs::directory_iterator(drive_.Path())) fs::remove_all(entry.path());
    }
}

// Every field gets its own file, so a field filled from the wrong table would show up as a
// mismatch.
TEST_F(ToolSearchTest, FillsEveryFieldFromItsOwnTable) {
    Make("0first");
    const char* files[] = {"s/php.exe", "s/apache.exe", "s/mysql.exe", "s/perl.exe", "d/notepad.exe",
                           "d/winword.exe", "d/excel.exe", "d/wordpad.exe", "d/ga_main.exe",
                           "d/photoshp.exe", "d/calc.exe", "d/pro.exe", "d/webstyle.exe"};
    for (const char* f : files) Make(f);
    const app::ToolFields fields = Search(Both);
    // All four server tools sit in one folder, so each of them records that same folder,
    // "c:\\s\\".
    for (Tool t : {Tool::PathPHP, Tool::PathAPACHE, Tool::PathMYSQL, Tool::PathPERL})
        EXPECT_EQ(Field(fields, t), "c:\\s\\");
    EXPECT_EQ(Field(fields, Tool::DGIF), "c:\\d\\GA_MAIN.EXE");
    EXPECT_EQ(Field(fields, Tool::DXaraWeb), "c:\\d\\WEBSTYLE.EXE");

    // Each table alone fills only its own fields.
    const app::ToolFields server = Search({.Server = true});
    EXPECT_EQ(Field(server, Tool::PathMYSQL), "c:\\s\\");
    EXPECT_EQ(Field(server, Tool::DCalc), "");
    const app::ToolFields desktop = Search({.Desktop = true});
    EXPECT_EQ(Field(desktop, Tool::PathMYSQL), "");
    EXPECT_EQ(Field(desktop, Tool::DCalc), "c:\\d\\CALC.EXE");
}

// Both SearchTools calls fill the same ToolFields, so once == twice also shows that the desktop
// walk leaves the server fields in place.
TEST_F(ToolSearchTest, OneWalkRecordsWhatTheTwoWalksWould) {
    for (const char* f : {"0first", "a/php.exe", "a/b/calc.exe", "a/b/php.exe", "c/CALC.EXE", "c/Perl.exe",
                          "d.e/notepad.exe", "e/notepad.exe/", "e/f/g/apache.exe"})
        Make(f);
    std::vector<std::string> enteredOnce, enteredFirst, enteredSecond;
    const app::ToolFields once = Search(Both, &enteredOnce);
    app::ToolFields twice;
    app::SearchTools("c:\\", {.Server = true}, twice, [&](const std::string& f) { enteredFirst.push_back(f); });
    app::SearchTools("c:\\", {.Desktop = true}, twice, [&](const std::string& f) { enteredSecond.push_back(f); });
    EXPECT_EQ(once, twice);
    EXPECT_EQ(enteredOnce, enteredFirst);
    EXPECT_EQ(enteredFirst, enteredSecond);
    // "d.e" is never entered because its name has a dot, and neither is the folder
    // "e\\notepad.exe\\"; the root's first entry, "0first", is passed over.
    EXPECT_EQ(enteredOnce, (std::vector<std::string>{"c:\\a\\", "c:\\a\\b\\", "c:\\c\\", "c:\\e\\",
                                                      "c:\\e\\f\\", "c:\\e\\f\\g\\"}));
    // The match comes from the folder "e/notepad.exe/", because the "d.e" folder that sorts before
    // it is never entered.
    EXPECT_EQ(Field(once, Tool::DNotatnik), "c:\\e\\NOTEPAD.EXE");
}

// A missing folder and a missing drive each end their own walk without throwing; the null callback
// means no folders are reported.
TEST_F(ToolSearchTest, AnUnreadableFolderEndsOnlyItsOwnWalk) {
    EXPECT_NO_THROW({
        app::ToolFields fields;
        app::SearchTools("c:\\missing\\", Both, fields, nullptr);
        app::SearchTools("q:\\", Both, fields, nullptr);  // no such drive
    });
}

}  // namespace
