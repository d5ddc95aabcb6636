// Attribute bits kept where Wine keeps them: what one side sets, the other reads.
#include <map>

#include "platform/file.h"
#include "platform/fileinfo.h"
#include "platform/winpath.h"
#include "platform_env.h"
#include "support/wine_prefix.h"

namespace {

// Runs a cmd line whose first command is `attrib pattern`; answers the letters that
// it shows for each file, by upper-case Windows path.
std::map<std::string, std::string> WineAttrib(const testsupport::WinePrefix& wine, const std::string& line) {
    // Splits Wine's output into lines and keys each line on its text from "C:\" onward,
    // upper-cased. The letters are the part before the path with the spaces removed. For example,
    // "A    H   C:\kx\f.txt" gives key "C:\KX\F.TXT" with letters "AH". Lines with no "C:\" are
    // skipped.
    std::map<std::string, std::string> flags;
    const auto r = wine.Wine({"cmd", "/c", line});
    std::size_t start = 0;
    while (start < r.out.size()) {
        std::size_t end = r.out.find('\n', start);
        if (end == std::string::npos) end = r.out.size();
        std::string line = r.out.substr(start, end - start);
        start = end + 1;
        // A line ending CR LF would otherwise keep its CR at the end of the key.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t path = line.find("C:\\");
        if (path == std::string::npos) continue;
        std::string name = line.substr(path);
        // Upper-cased so that lookups do not depend on the case in which Wine prints names.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string letters;
        for (char c : line.substr(0, path))
            if (c != ' ') letters += c;
        flags[name] = letters;
    }
    return flags;
}

bool Has(const std::string& letters, char c) { return letters.find(c) != std::string::npos; }

TEST(WineAttribTest, BothSidesReadWhatTheOtherSet) {
    if (!testsupport::WinePrefix::Available()) GTEST_SKIP() << "no wine64";
    testsupport::WinePrefix wine;
    const plat::Host host;
    plat::MapDrive('C', wine.Path() + "/drive_c");
    ASSERT_EQ(plat::MakeDir("C:\\kx"), 0);
    // Four empty files: hs and ro get bits from this side, wine.txt gets them from Wine, and
    // plain.txt keeps only what creation gives it.
    for (const char* name : {"C:\\kx\\hs.txt", "C:\\kx\\ro.txt", "C:\\kx\\plain.txt", "C:\\kx\\wine.txt"}) {
        plat::File f;
        ASSERT_EQ(f.Create(name), 0);
    }
    ASSERT_TRUE(plat::WriteAttributes("C:\\kx\\hs.txt", plat::AttrHidden | plat::AttrSystem));
    ASSERT_TRUE(plat::WriteAttributes("C:\\kx\\ro.txt", plat::AttrReadOnly));
    // If the hidden bit did not stick on the host, the bits cannot be stored there, and the cross
    // checks would fail for that reason alone.
    if (!(plat::ReadAttributes("C:\\kx\\hs.txt") & plat::AttrHidden)) GTEST_SKIP() << "no extended attributes";

    // One Wine start: list, then change attributes the other way round.
    auto flags = WineAttrib(wine,
                            "attrib C:\\kx\\* & attrib +h C:\\kx\\wine.txt & attrib +r C:\\kx\\wine.txt"
                            " & attrib -h C:\\kx\\hs.txt & attrib -s C:\\kx\\hs.txt");
    EXPECT_TRUE(Has(flags["C:\\KX\\HS.TXT"], 'H') && Has(flags["C:\\KX\\HS.TXT"], 'S')) << flags["C:\\KX\\HS.TXT"];
    EXPECT_FALSE(Has(flags["C:\\KX\\HS.TXT"], 'R'));
    EXPECT_TRUE(Has(flags["C:\\KX\\RO.TXT"], 'R')) << flags["C:\\KX\\RO.TXT"];
    EXPECT_FALSE(Has(flags["C:\\KX\\RO.TXT"], 'H'));
    // Creation alone leaves exactly the archive bit.
    EXPECT_EQ(flags["C:\\KX\\PLAIN.TXT"], "A");

    // Waits for the Wine process so that its attrib changes are finished before this side reads
    // them.
    wine.Wait();
    EXPECT_EQ(plat::ReadAttributes("C:\\kx\\wine.txt"), plat::AttrHidden | plat::AttrReadOnly | plat::AttrArchive);
    // Wine cleared hidden and system, and archive remains.
    EXPECT_EQ(plat::ReadAttributes("C:\\kx\\hs.txt"), plat::AttrArchive);
}

}  // namespace
