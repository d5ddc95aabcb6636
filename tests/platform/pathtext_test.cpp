/*
 * Checks the text helpers for Windows paths. SplitPath breaks only at backslashes and drops empty
 * names, so doubled, leading and trailing separators vanish. FolderPart keeps everything up to the
 * last backslash.
 */
#include "platform/pathtext.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using Names = std::vector<std::string_view>;

TEST(PathTextTest, SplitLeavesOutEmptyNames) {
    const struct {
        std::string_view path;
        Names names;
    } cases[] = {
        {"", {}},
        {"\\", {}},
        {"C:\\", {"C:"}},
        {"C:\\a\\\\b\\", {"C:", "a", "b"}},
        {"\\Software\\Classes\\.txt", {"Software", "Classes", ".txt"}},
        {"a/b", {"a/b"}},  // only the backslash separates
    };
    for (const auto& c : cases) EXPECT_EQ(plat::SplitPath(c.path), c.names) << c.path;
}

TEST(PathTextTest, FolderPartEndsAtTheLastBackslashOrDrive) {
    EXPECT_EQ(plat::FolderPart("C:\\dir\\file.txt"), "C:\\dir\\");
    EXPECT_EQ(plat::FolderPart("C:\\dir\\"), "C:\\dir\\");
    // With no backslash, the drive prefix is the folder part, and a bare name has an empty one.
    EXPECT_EQ(plat::FolderPart("C:file"), "C:");
    EXPECT_EQ(plat::FolderPart("file"), "");
}

}  // namespace
