/*
 * Tests the Windows-style wildcard matcher on folded names and the FindFile enumeration over drive
 * T:. A search starts with First, which takes a pattern and an attribute mask, and goes on with
 * Next until it returns IoFileNotFound. Each FoundFile carries a name, attributes, a size and a
 * DOS time. The mask decides whether folders, the dot entries, hidden files and system files are
 * listed, while plain and read-only files appear under every mask tried here. A pattern may be
 * absolute, relative to the current folder, or relative to a drive's current folder.
 */
#include <map>
#include <vector>

#include "platform/file.h"
#include "platform/fileinfo.h"
#include "platform/io_error.h"
#include "platform/wildcard.h"
#include "platform/wine/namefold.h"
#include "platform_env.h"

namespace {

using platformtest::DriveT;

// Both sides go through FoldName first, so matching ignores case, Polish letters included.
bool Matches(const char* pattern, const char* name) {
    return plat::MatchWildcard(*plat::FoldName(pattern), *plat::FoldName(name));
}

TEST(WildcardTest, WindowsSemantics) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "readme", true},       {"*.*", "a.b.c", true},          {"*", "x", true},
        {"*.exe", "PHP.EXE", true},    {"*.exe", "php.exe.bak", false}, {"*.exe", "exe", false},
        {"php*.exe", "php-cgi.exe", true}, {"p?p.exe", "php.exe", true}, {"p?p.exe", "pp.exe", false},
        {"ab??", "ab", true},          {"ab??", "abcde", false},        {"readme.*", "README", true},
        {"readme.*", "readme.txt", true}, {"readme.*", "readmes", false}, {"*.", "noext", true},
        {"*.", "has.ext", false},      {"a*b*c", "aXXbYYc", true},      {"a*b*c", "aXXbYY", false},
        {"źdźbło.*", "ŹDŹBŁO.TXT", true}, {"exact", "EXACT", true},      {"exact", "exactly", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Matches(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

class FindTest : public DriveT {
protected:
    // Names (Windows-1250) that an enumeration reports, in order.
    std::vector<std::string> List(const char* pattern, std::uint32_t mask, int* firstResult = nullptr) {
        std::vector<std::string> names;
        plat::FindFile find;
        plat::FoundFile found;
        // The result of First is passed out before anything else, so a caller can tell a failed
        // start from an empty list.
        int r = find.First(pattern, mask, found);
        if (firstResult) *firstResult = r;
        if (r != plat::IoOk) return names;
        while (r == plat::IoOk) {
            names.push_back(found.Name);
            r = find.Next(found);
        }
        // Any enumeration that started must end with IoFileNotFound rather than some other
        // failure.
        EXPECT_EQ(r, plat::IoFileNotFound);
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(FindTest, MaskDecidesFoldersHiddenAndSystem) {
    MakeHostDir("Root/sub");
    WriteHost("Root/b.txt");
    WriteHost("Root/A.exe");
    WriteHost("Root/.hidden");
    WriteHost("Root/sys");
    WriteHost("Root/ro");
    ASSERT_TRUE(plat::WriteAttributes("T:\\Root\\ro", plat::AttrReadOnly));
    // System is stored only where the host keeps extended attributes. Without them, sys is a plain
    // file and the expectations include it.
    const bool xattrs = plat::WriteAttributes("T:\\Root\\sys", plat::AttrSystem) &&
                        plat::ReadAttributes("T:\\Root\\sys") & plat::AttrSystem;
    const Names plain = xattrs ? Names{"A.exe", "b.txt", "ro"} : Names{"A.exe", "b.txt", "ro", "sys"};
    // The lower-case "root" finds host folder "Root". A zero mask lists the plain and read-only
    // files but no folder, hidden or system entry.
    EXPECT_EQ(List("T:\\root\\*.*", 0), plain);
    EXPECT_EQ(List("T:\\root\\*.*", plat::AttrReadOnly | plat::AttrArchive), plain);
    // The directory bit adds the two dot entries and sub.
    EXPECT_EQ(List("T:\\root\\*.*", plat::AttrDirectory), (Names{".", "..", "A.exe", "b.txt", "ro", "sub"}));
    // The hidden bit adds only .hidden, and "*" matches the same names as "*.*".
    EXPECT_EQ(List("T:\\root\\*", plat::AttrHidden), (Names{".hidden", "A.exe", "b.txt", "ro"}));
    if (xattrs) {
        EXPECT_EQ(List("T:\\root\\*", plat::AttrSystem), (Names{"A.exe", "b.txt", "ro", "sys"}));
    }
    // With every bit set, all eight entries are listed: the two dots, sub, .hidden, sys, ro, A.exe
    // and b.txt.
    EXPECT_EQ(List("T:\\root\\*.*", 63).size(), 8u);
    // An extension in capitals still matches A.exe.
    EXPECT_EQ(List("T:\\root\\*.EXE", 63), (Names{"A.exe"}));
}

TEST_F(FindTest, EntryDetails) {
    MakeHostDir("d/sub");
    WriteHost("d/data.bin", std::string(1234, 'x'));
    plat::File f;
    ASSERT_EQ(f.OpenWrite("T:\\d\\data.bin"), plat::IoOk);
    // The stamp is 2001-06-30 12:34:56: year field 21 counts from 1980, and 28 halved seconds make
    // 56.
    const std::uint32_t stamp = (21u << 25) | (6u << 21) | (30u << 16) | (12u << 11) | (34u << 5) | 28u;
    ASSERT_EQ(f.SetDosTime(stamp), plat::IoOk);
    f.Close();
    plat::FindFile find;
    plat::FoundFile found;
    // A name without wildcards, given in any case, finds the one file with the host's spelling,
    // its size and the stamp just set. Next then has nothing more.
    ASSERT_EQ(find.First("T:\\D\\DATA.BIN", 0, found), plat::IoOk);
    EXPECT_EQ(found.Name, "data.bin");
    EXPECT_EQ(found.Attr, plat::AttrArchive);
    EXPECT_EQ(found.Size, 1234);
    EXPECT_EQ(found.DosTime, stamp);
    EXPECT_EQ(find.Next(found), plat::IoFileNotFound);
    ASSERT_EQ(find.First("T:\\d\\s*", plat::AttrDirectory, found), plat::IoOk);
    EXPECT_EQ(found.Name, "sub");
    EXPECT_EQ(found.Attr, plat::AttrDirectory);
}

TEST_F(FindTest, OrderAndPatternsWithDots) {
    MakeHostDir("d");
    for (const char* name : {"b.txt", "-first", "A", "noext", "c.TXT", "z.txt.bak"}) WriteHost(std::string("d/") + name);
    EXPECT_EQ(List("T:\\d\\*.*", plat::AttrDirectory),
              (Names{".", "..", "-first", "A", "b.txt", "c.TXT", "noext", "z.txt.bak"}));
    // "*." keeps only names with no dot, so b.txt, c.TXT and z.txt.bak drop out.
    EXPECT_EQ(List("T:\\d\\*.", 0), (Names{"-first", "A", "noext"}));
    // "*.txt" matches c.TXT too, but not z.txt.bak, whose last extension is bak.
    EXPECT_EQ(List("T:\\d\\*.txt", 0), (Names{"b.txt", "c.TXT"}));
    ASSERT_EQ(plat::SetCurrentDir("T:\\d"), plat::IoOk);
    // With T:\d current, "T:?.txt" is relative to the drive's current folder, and "?" matches the
    // single letters b and c.
    EXPECT_EQ(List("T:?.txt", 0), (Names{"b.txt", "c.TXT"}));
    // A pattern may climb with .. and come back into the same folder.
    EXPECT_EQ(List("..\\d\\n*", 0), (Names{"noext"}));
}

TEST_F(FindTest, DotsOnlyBelowTheRoot) {
    MakeHostDir("sub");
    // The drive root lists no dot entries even with every bit set. An empty subfolder lists only
    // its two dots, and they carry the directory bit.
    EXPECT_EQ(List("T:\\*.*", 63), (Names{"sub"}));
    EXPECT_EQ(List("T:\\sub\\*.*", 63), (Names{".", ".."}));
    plat::FindFile find;
    plat::FoundFile found;
    ASSERT_EQ(find.First("T:\\sub\\*.*", plat::AttrDirectory, found), plat::IoOk);
    EXPECT_EQ(found.Attr, plat::AttrDirectory);
}

TEST_F(FindTest, RelativePatternAndMissingFolders) {
    MakeHostDir("Work");
    WriteHost("Work/one.txt");
    ASSERT_EQ(plat::SetCurrentDir("T:\\work"), plat::IoOk);
    EXPECT_EQ(List("*.txt", 0), (Names{"one.txt"}));
    int r = -1;
    // A relative pattern with no match fails at First with IoFileNotFound, while a missing folder
    // or an unmapped drive gives IoPathNotFound.
    EXPECT_TRUE(List("*.exe", 0, &r).empty());
    EXPECT_EQ(r, plat::IoFileNotFound);
    EXPECT_TRUE(List("T:\\missing\\*.*", 63, &r).empty());
    EXPECT_EQ(r, plat::IoPathNotFound);
    EXPECT_TRUE(List("Q:\\*.*", 63, &r).empty());
    EXPECT_EQ(r, plat::IoPathNotFound);
    plat::FindFile unopened;
    plat::FoundFile found;
    // Next on a FindFile that was never started just reports the end.
    EXPECT_EQ(unopened.Next(found), plat::IoFileNotFound);
}

TEST_F(FindTest, LinksReportedAsReparsePoints) {
    MakeHostDir("d/real");
    WriteHost("d/file");
    std::filesystem::create_directory_symlink(Host("d/real"), Host("d/dirlink"));
    std::filesystem::create_symlink(Host("d/file"), Host("d/filelink"));
    std::filesystem::create_symlink(Host("d/none"), Host("d/dangling"));
    plat::FindFile find;
    plat::FoundFile found;
    std::map<std::string, std::uint32_t> attrs;
    // Attributes are collected by name, so the checks do not depend on listing order.
    for (int r = find.First("T:\\d\\*", plat::AttrDirectory, found); r == plat::IoOk; r = find.Next(found))
        attrs[found.Name] = found.Attr;
    EXPECT_EQ(attrs["dirlink"], plat::AttrReparsePoint | plat::AttrDirectory);
    EXPECT_EQ(attrs["filelink"], plat::AttrReparsePoint | plat::AttrArchive);
    EXPECT_EQ(attrs["dangling"], plat::AttrReparsePoint | plat::AttrArchive);
    EXPECT_EQ(attrs["real"], plat::AttrDirectory);
    // Without the folder bit a link to a folder is skipped like the folder.
    EXPECT_EQ(List("T:\\d\\*", 0), (Names{"dangling", "file", "filelink"}));
}

TEST_F(FindTest, HostNamesComeBackInTheCodePage) {
    MakeHostDir("p");
    WriteHost("p/Zażółć.txt");
    WriteHost("p/日本.txt");  // no place in Windows-1250
    // The pattern is given in the code page and must match the host's UTF-8 name without regard to
    // case. The name comes back converted to the code page.
    EXPECT_EQ(List("T:\\P\\ZA\xAF*", 0), (Names{"Za\xBF\xF3\xB3\xE6.txt"}));
    EXPECT_EQ(List("T:\\p\\??.txt", 0), (Names{"??.txt"}));
}

}  // namespace
