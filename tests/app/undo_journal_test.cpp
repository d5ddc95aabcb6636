// The undo journal: every step reads back as it was written, registry data of any bytes
// included, and a journal that is not whole is refused rather than half obeyed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/text_lines.h"
#include "app/undo_journal.h"
#include "machine_fixture.h"

namespace {

using app::RegistrySnapshot;
using app::UndoStep;

// Adds a helper that writes a journal to drive C: and hands back its raw text lines, so tests can
// parse or tamper with them.
class UndoJournalTest : public apptest::MachineTest {
protected:
    // finished picks Finish or plain Close, so the same steps give a journal with or without its
    // end mark; the read must succeed either way.
    static std::vector<std::string> Lines(const std::vector<UndoStep>& steps, bool finished) {
        app::UndoJournalWriter writer;
        writer.Create("C:\\journal");
        for (const UndoStep& step : steps) writer.Add(step);
        if (finished)
            writer.Finish();
        else
            writer.Close();
        app::TextLines lines = app::ReadTextLines("C:\\journal", 1 << 20);
        EXPECT_EQ(lines.Result, app::LinesResult::Ok);
        return lines.Lines;
    }
};

TEST_F(UndoJournalTest, WhatIsWrittenReadsBack) {
    // Its values hold NUL bytes, a tab, CR LF and 0xFF, and a key name holds bytes above 0x7F, all
    // of which must survive a line-and-tab text format.
    const RegistrySnapshot php{plat::RegistryRoot::ClassesRoot,
                               ".php",
                               true,
                               {{"", {{"", 1, std::string("p\0h\0p\0\0\0", 8)}, {"Content\tType", 3, "\r\n\t\xFF"}}},
                                {"ShellNew\\\xA3\xF3" "d\x9F", {{"NullFile", 1, std::string("\0\0", 2)}}}}};
    // A key recorded as not present, with no subkeys or values, must read back as absent rather
    // than as an empty key.
    const RegistrySnapshot absent{plat::RegistryRoot::CurrentUser, "Software\\Velmor", false, {}};
    const std::vector<UndoStep> steps = {
        app::MadeFolder{"C:\\K\\"}, php, absent, app::MadeFile{"C:\\K\\uninstall.dat"},
        app::SetAside{"C:\\K\\Kodrix.exe", "C:\\K\\Kodrix.exe.kxold"},
    };
    // Runs the round trip for an unfinished and a finished journal, and checks that Finished
    // reports which one it was.
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        const std::optional<app::UndoJournal> journal = app::ParseUndoJournal(Lines(steps, finished));
        ASSERT_TRUE(journal);
        EXPECT_EQ(journal->Steps, steps);
        EXPECT_EQ(journal->Finished, finished);
    }
}

TEST_F(UndoJournalTest, AJournalThatIsNotWholeIsRefused) {
    // good[0] is the head line a real writer produces, so each case below breaks only what comes
    // after it.
    const std::vector<std::string> good = Lines({app::MadeFile{"C:\\K\\a"}}, false);
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"another first line", {"Kodrix undo journal 2", "file\tC:\\K\\a"}},
        {"an unknown step", {good[0], "move\tC:\\K\\a"}},
        {"a step without its path", {good[0], "file\t"}},
        {"an aside without its copy", {good[0], "aside\tC:\\K\\a"}},
        {"a key cut short", {good[0], "tree\tHKCR\t.php\tpresent\t2", "key\t\t0"}},
        {"a key of an unknown root", {good[0], "tree\tHKXX\t.php\tabsent\t0"}},
        {"data that is not hex", {good[0], "tree\tHKCR\t.php\tpresent\t1", "key\t\t1", "value\t\t1\t7z"}},
        {"a mark that is not last", {good[0], "finished", "file\tC:\\K\\a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty optional means the whole journal was refused, not parsed as far as its first
        // bad line.
        EXPECT_FALSE(app::ParseUndoJournal(c.lines));
    }
}

}  // namespace
