// The unattended install's output, fed the install sequence's calls by hand: on a terminal
// one line rewritten in place, in a pipe one line per entry and per drive.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/terminal_observer.h"

namespace {

using app::InstallProgress;
using app::TerminalObserver;

// The observer's input texts use single-byte encoding, while the expected outputs hold the same
// characters as UTF-8. Every case therefore also checks the conversion.
const std::string Copying = "Kopiowanie plik\xF3w...";
const std::string Unpacking = "Dekompresuje pliki...Prosze czeka\xE6!";
const std::string Searching = "Wyszukiwanie sk\xB3" "adnik\xF3w...";
const std::string Configuring = "Konfigurowanie...";
const std::string Turtle = "C:\\K\\\xBF\xF3\xB3w.txt";  // żółw.txt

// What the install sequence does to the observer, with the clock and the progress it reads.
struct Harness {
    // The steps change the progress and the clock that Play's lambdas read, by reference.
    TerminalObserver& observer;
    InstallProgress& progress;
    TerminalObserver::Clock::time_point& now;
};
using Step = std::function<void(Harness&)>;

Step Status(const std::string& text) {
    return [text](Harness& h) { h.observer.StatusChanged(text); };
}
Step ExtractionStarted() {
    return [](Harness& h) { h.observer.ExtractionStarted(); };
}
// The engine lets messages through while the entry is unpacked (two entries in all).
Step Entry(const std::string& item, int permille, int done) {
    // The progress is set before Pump, because the observer reads it through Progress when it
    // prints the entry.
    return [=](Harness& h) {
        h.progress = {.Permille = permille, .Entries = done, .TotalEntries = 2};
        h.observer.Pump(item);
    };
}
// The search enters a folder, and lets messages through there.
Step Folder(const std::string& folder, int permille) {
    return [=](Harness& h) {
        h.progress = {.Permille = permille, .Entries = 2, .TotalEntries = 2};
        h.observer.ProgressChanged(folder);
        h.observer.Pump(folder);
    };
}
Step Drive(const std::string& root, std::uint64_t folders) {
    return [=](Harness& h) { h.observer.DriveSearched(root, folders); };
}
// Only Wait moves the fake clock. Throttling therefore depends only on the Waits in a sequence,
// since all other steps happen at the same instant.
Step Wait(int milliseconds) {
    return [=](Harness& h) { h.now += std::chrono::milliseconds(milliseconds); };
}
Step Finished() {
    return [](Harness& h) { h.observer.InstallFinished(); };
}
Step Failed(const std::string& message) {
    return [message](Harness& h) { h.observer.InstallFailed(message); };
}
Step Withdrawn() {
    return [](Harness& h) { h.observer.ChangesWithdrawn({}); };
}

struct Output {
    std::string out, err;
};

// The Progress and Now lambdas capture locals by reference. This holds because the observer never
// outlives Play. Each call builds a fresh observer and buffers.
Output Play(bool live, bool verbose, int columns, const std::vector<Step>& steps) {
    app::TextBuffer out, err;
    app::Options options;
    options.LiveProgress = live;
    options.Verbose = verbose;
    TerminalObserver observer(out, err, options);
    InstallProgress progress;
    TerminalObserver::Clock::time_point now{};
    observer.Progress = [&] { return progress; };
    observer.Now = [&] { return now; };
    observer.Columns = columns;
    Harness harness{observer, progress, now};
    for (const Step& step : steps) step(harness);
    return {out.Text(), err.Text()};
}

// A whole install: two entries, then two drives searched, the second after a pause.
const std::vector<Step> Install = {
    Status(Copying), Entry("C:\\K\\early.txt", 0, 0),  // no entry is shown before the unpacking
    Status(Unpacking), ExtractionStarted(),
    Entry("C:\\K\\a.txt", 0, 0), Entry("C:\\K\\a.txt", 0, 0), Wait(50), Entry(Turtle, 400, 1),
    Status(Searching),
    Folder("c:\\a\\", 800), Folder("c:\\a\\b\\", 800), Drive("c:\\", 2),
    Wait(60), Folder("d:\\x\\", 860), Drive("d:\\", 1),
    Status(Configuring), Finished(),
};

// a.txt appears once even though it is pumped twice, and early.txt does not appear, because it
// came before ExtractionStarted.
const std::string PipedHead =
    "Kopiowanie plik\xC3\xB3w...\nDekompresuje pliki...Prosze czeka\xC4\x87!\n"
    "  C:\\K\\a.txt\n  C:\\K\\\xC5\xBC\xC3\xB3\xC5\x82w.txt\nWyszukiwanie sk\xC5\x82" "adnik\xC3\xB3w...\n";
// Each update starts with a carriage return and an erase to end of line. The percent is permille /
// 10 in five columns, for example 400 becomes "   40". The second a.txt is not printed. The turtle
// entry comes exactly 50 ms later and is printed. Drive results are not printed live. A status
// line ends the live line with a newline.
const std::string LiveInstall =
    "Kopiowanie plik\xC3\xB3w...\nDekompresuje pliki...Prosze czeka\xC4\x87!\n"
    "\r\033[K    0%  0/2  C:\\K\\a.txt"
    "\r\033[K   40%  1/2  C:\\K\\\xC5\xBC\xC3\xB3\xC5\x82w.txt"
    "\r\033[KWyszukiwanie sk\xC5\x82" "adnik\xC3\xB3w...\n"
    "\r\033[K   80%  2/2  c:\\a\\"  // c:\a\b\ came too soon after it
    "\r\033[K   86%  2/2  d:\\x\\"
    "\r\033[KKonfigurowanie...\n";

struct Case {
    const char* name;
    bool live, verbose;
    int columns;
    std::vector<Step> steps;
    std::string out, err;
};

// The width-30 case keeps the line to 29 characters. The prefix "   40%  1/2  " takes 13, leaving
// 16 for "..." plus "Help\żółw.htm". Errors go to stderr, prefixed and ending in a period, after
// the live line is erased on stdout.
const Case Cases[] = {
    {"piped: an entry a line, a drive a line", false, false, 80, Install,
     PipedHead + "  c:\\  2 folders searched\n  d:\\  1 folder searched\nKonfigurowanie...\n", ""},
    {"piped and verbose: every folder too", false, true, 80, Install,
     PipedHead + "  c:\\a\\\n  c:\\a\\b\\\n  c:\\  2 folders searched\n  d:\\x\\\n  d:\\  1 folder searched\n"
                 "Konfigurowanie...\n",
     ""},
    {"live: one line rewritten, at most every 50 ms", true, false, 80, Install, LiveInstall, ""},
    {"live: verbose changes nothing", true, true, 80, Install, LiveInstall, ""},
    {"live: the path gives way at its start to fit the width, a character a column", true, false, 30,
     {ExtractionStarted(), Entry("C:\\Kodrixv2.5\\Help\\\xBF\xF3\xB3w.htm", 400, 1)},
     "\r\033[K   40%  1/2  ...Help\\\xC5\xBC\xC3\xB3\xC5\x82w.htm", ""},
    {"live: ended before the summary", true, false, 80, {ExtractionStarted(), Entry("C:\\K\\a.txt", 0, 0), Finished()},
     "\r\033[K    0%  0/2  C:\\K\\a.txt\r\033[K", ""},
    {"live: ended before an error and the undo's report", true, false, 80,
     {ExtractionStarted(), Entry("C:\\K\\a.txt", 0, 0), Failed("Disk full"), Withdrawn()},
     "\r\033[K    0%  0/2  C:\\K\\a.txt\r\033[K",
     "kodrix-setup: Disk full.\nkodrix-setup: Zmiany zosta\xC5\x82y wycofane.\n"},
    {"live: a status after the line ends it, the next line comes at once", true, false, 80,
     {Status(Searching), Folder("c:\\a\\", 800), Status(Configuring), Folder("c:\\b\\", 800)},
     "Wyszukiwanie sk\xC5\x82" "adnik\xC3\xB3w...\n\r\033[K   80%  2/2  c:\\a\\\r\033[KKonfigurowanie...\n"
     "\r\033[K   80%  2/2  c:\\b\\",
     ""},
    {"piped: an error", false, false, 80, {ExtractionStarted(), Entry("C:\\K\\a.txt", 0, 0), Failed("Disk full")},
     "  C:\\K\\a.txt\n", "kodrix-setup: Disk full.\n"},
};

TEST(TerminalObserver, PrintsTheInstallForATerminalOrAPipe) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        const Output output = Play(c.live, c.verbose, c.columns, c.steps);
        EXPECT_EQ(output.out, c.out);
        EXPECT_EQ(output.err, c.err);
    }
}

// Every live line, whatever the width, keeps within it and ends as the path ends, or,
// too narrow for that, begins as the line would.
TEST(TerminalObserver, TheLiveLineKeepsWithinTheTerminal) {
    const std::string path = "C:\\Kodrixv2.5\\Pomoc\\\xBF\xF3\xB3te \xBF\xF3\xB3wie\\index.htm";
    const std::string utf8 = "C:\\Kodrixv2.5\\Pomoc\\\xC5\xBC\xC3\xB3\xC5\x82te \xC5\xBC\xC3\xB3\xC5\x82wie\\index.htm";
    for (int columns = 2; columns <= 70; ++columns) {
        SCOPED_TRACE(columns);
        const std::string out = Play(true, false, columns, {ExtractionStarted(), Entry(path, 1000, 2)}).out;
        // The line must start with the 4-byte erase prefix. What follows is the visible text.
        ASSERT_EQ(out.rfind("\r\033[K", 0), 0u);
        const std::string line = out.substr(4);
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the other bytes
        // counts characters.
        const auto characters = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(characters, columns - 1 > 0 ? columns - 1 : 1);
        // The full line counts 55 characters, which the limit allows only from 56 columns up.
        const std::string full = "  100%  2/2  " + utf8;
        if (line == full) continue;
        // The prefix and "..." are 16 ASCII bytes. What follows them must be the path's last
        // bytes. Too narrow even for that, the line must be a prefix of the full line.
        if (line.rfind("  100%  2/2  ...", 0) == 0)
            EXPECT_EQ(utf8.substr(utf8.size() - (line.size() - 16)), line.substr(16));
        else
            EXPECT_EQ(full.rfind(line, 0), 0u) << line;
    }
}

}  // namespace
