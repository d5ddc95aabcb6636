// Tool discovery past symbolic links made with the Linux host's own calls (the Windows
// build's file system library makes none, and this machine's Wine makes none).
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

TEST_F(ToolSearchTest, DoesNotFollowLinksToFolders) {
    Make("0first");
    Make("real/apache.exe");
    fs::create_directory_symlink(drive_.Path(), drive_.Path() / "loop");  // c:\loop -> c:\ .
    fs::create_directory_symlink(drive_.Path() / "real", drive_.Path() / "alias");
    std::vector<std::string> entered;
    const app::ToolFields fields = Search(Both, &entered);
    EXPECT_EQ(entered, std::vector<std::string>{"c:\\real\\"});
    EXPECT_EQ(Field(fields, Tool::PathAPACHE), "c:\\real\\");  // not c:\alias\ , which sorts first
}

TEST_F(ToolSearchTest, LinksToFilesStillMatch) {
    Make("0first");
    Make("bin/real-perl");
    fs::create_symlink(drive_.Path() / "bin" / "real-perl", drive_.Path() / "bin" / "perl.exe");
    EXPECT_EQ(Field(Search(Both), Tool::PathPERL), "c:\\bin\\");
}

}  // namespace
