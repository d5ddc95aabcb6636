// Another case of a name in a folder that is looked up again and again while the folder
// changes under it, by this process and by others: every answer is the one a fresh
// listing gives.
#include "platform/wine/folder_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One change to the tree, with the lookup result expected after it. nullopt means no name of
// another case exists.
struct Step {
    const char* What;
    std::function<void(const fs::path& root)> Change;
    std::optional<std::string> Expected;  // for "readme.txt" in root/top/docs
};

// Creates or overwrites a one-byte file.
void Touch(const fs::path& p) { std::ofstream(p).put('x'); }

TEST(FolderNames, FollowEveryChangeOfTheFolder) {
    testsupport::TempDir dir;
    const fs::path root = dir.Path();
    const fs::path docs = root / "top" / "docs";
    fs::create_directories(docs);
    // The path string is fixed once and reused while the folder at that path is replaced, moved
    // and made again.
    const std::string folder = docs.string();

    // The steps change the tree cumulatively, so each relies on what the ones before left. When
    // two spellings exist, the least in byte order wins: README.TXT stays ahead of ReadMe.txt
    // because 'E' (0x45) sorts before 'e' (0x65).
    const Step steps[] = {
        {"empty folder", [](const fs::path&) {}, std::nullopt},
        {"a file of another name", [](const fs::path& r) { Touch(r / "top/docs/readme.md"); }, std::nullopt},
        {"one case", [](const fs::path& r) { Touch(r / "top/docs/README.TXT"); }, "README.TXT"},
        {"a second case: the least in byte order",
         [](const fs::path& r) { Touch(r / "top/docs/ReadMe.txt"); }, "README.TXT"},
        {"the first removed", [](const fs::path& r) { fs::remove(r / "top/docs/README.TXT"); }, "ReadMe.txt"},
        {"renamed away", [](const fs::path& r) { fs::rename(r / "top/docs/ReadMe.txt", r / "top/docs/old.txt"); },
         std::nullopt},
        {"renamed in from elsewhere",
         [](const fs::path& r) {
             Touch(r / "elsewhere.txt");
             // A file renamed into the folder from elsewhere must be seen just as one created
             // there.
             fs::rename(r / "elsewhere.txt", r / "top/docs/readme.TXT");
         },
         "readme.TXT"},
        {"changed by another process",
         [](const fs::path& r) {
             const std::string folder = (r / "top/docs").string();
             // Running mv through a shell changes the folder from a separate process.
             ASSERT_EQ(std::system(("mv '" + folder + "/readme.TXT' '" + folder + "/READme.txt'").c_str()), 0);
         },
         "READme.txt"},
        {"a folder of that name", [](const fs::path& r) {
             fs::remove(r / "top/docs/READme.txt");
             // A folder with the name counts as a match just as a file does.
             fs::create_directory(r / "top/docs/README.txt");
         },
         "README.txt"},
        {"the folder replaced by another",
         [](const fs::path& r) {
             // Once the old folder is renamed away, the path names a new folder, and only the new
             // folder's contents count.
             fs::rename(r / "top/docs", r / "top/docs-old");
             fs::create_directory(r / "top/docs");
             Touch(r / "top/docs/Readme.Txt");
         },
         "Readme.Txt"},
        {"the folder removed", [](const fs::path& r) { fs::remove_all(r / "top/docs"); }, std::nullopt},
        {"made again, empty", [](const fs::path& r) { fs::create_directory(r / "top/docs"); }, std::nullopt},
        {"the folder above moved away and the path made again",
         [](const fs::path& r) {
             // The README.txt made here goes away with top when top is renamed.
             Touch(r / "top/docs/README.txt");
             fs::rename(r / "top", r / "top-old");
             fs::create_directories(r / "top/docs");
             Touch(r / "top/docs/ReadMe.TXT");
         },
         "ReadMe.TXT"},
        {"the moved folder changes, not the one at the path",
         [](const fs::path& r) { Touch(r / "top-old/docs/README.TXT"); }, "ReadMe.TXT"},
    };
    for (const Step& step : steps) {
        step.Change(root);
        // Each change is applied, then the lookup for readme.txt is made again on the same folder
        // path.
        EXPECT_EQ(plat::FindOtherCase(folder, "readme.txt"), step.Expected) << step.What;
    }
}

// The same folder gives the same answers by its real path and through a symbolic link, and the
// Polish capitals fold to their small letters.
TEST(FolderNames, OneFolderByTwoPathsAndPolishLetters) {
    testsupport::TempDir dir;
    fs::create_directory(dir.Path() / "real");
    fs::create_directory_symlink(dir.Path() / "real", dir.Path() / "link");
    const std::string real = (dir.Path() / "real").string(), link = (dir.Path() / "link").string();

    EXPECT_EQ(plat::FindOtherCase(real, "zażółć"), std::nullopt);
    EXPECT_EQ(plat::FindOtherCase(link, "zażółć"), std::nullopt);
    // A file made through the real path is seen through the link.
    Touch(dir.Path() / "real/ZAŻÓŁĆ");
    EXPECT_EQ(plat::FindOtherCase(link, "zażółć"), "ZAŻÓŁĆ");
    EXPECT_EQ(plat::FindOtherCase(real, "Zażółć"), "ZAŻÓŁĆ");
    fs::remove(dir.Path() / "real/ZAŻÓŁĆ");
    EXPECT_EQ(plat::FindOtherCase(real, "zażółć"), std::nullopt);
    EXPECT_EQ(plat::FindOtherCase(link, "zażółć"), std::nullopt);

    // A folder that does not exist has no match.
    EXPECT_EQ(plat::FindOtherCase((dir.Path() / "missing").string(), "a"), std::nullopt);
}

}  // namespace
