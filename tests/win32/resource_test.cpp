// The payload's way into the program: resource "ZIP" 1, read with the resource
// functions, and replaced in a copy of the program through the resource-update ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/resource.h"
#include "platform/sysinfo.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"

namespace {

// The test program carries this as its resource "ZIP" 1 (see windows_tests.cmake).
const std::string kEmbedded = "KODRIX-TEST-RESOURCE\n";

// Bytes as a string, so a mismatch prints readably.
std::string Text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Win32Resource, TheRunningProgramsResourceIsFoundAndRead) {
    EXPECT_EQ(Text(plat::LoadModuleResource(1, "ZIP")), kEmbedded);
    EXPECT_EQ(Text(plat::LoadModuleResource(1, "zip")), kEmbedded);  // type names ignore case
    // The empty name answers the running program itself; the lookup by file name ignores case, and
    // a module that is not loaded gives nothing.
    const auto self = plat::GetModuleHandleA("");
    ASSERT_TRUE(self);
    EXPECT_EQ(self->FileName(), "test_win32.exe");
    EXPECT_TRUE(plat::GetModuleHandleA("TEST_WIN32.EXE"));
    EXPECT_FALSE(plat::GetModuleHandleA("other.exe"));
    const auto found = plat::FindResourceA(*self, 1, "ZIP");
    ASSERT_TRUE(found);
    // The size is exactly the embedded text's, with no padding.
    EXPECT_EQ(plat::SizeofResource(*found), kEmbedded.size());
}

TEST(Win32Resource, AMissingResourceSaysWhichOne) {
    // try/catch rather than EXPECT_THROW, so that the message can be checked.
    try {
        plat::LoadModuleResource(2, "ZIP");
        FAIL() << "no error";
    } catch (const plat::ResourceError& e) {
        // The message names the type and number that were asked for.
        EXPECT_STREQ(e.what(), "Program nie zawiera archiwum instalacyjnego (brak zasobu \"ZIP\" 2)!");
    }
}

TEST(Win32Resource, ReplacedResourceIsTheOnlyOneLeft) {
    testsupport::TempDir dir;
    const auto copy = dir.Path() / "copy.exe";
    // ToHostPath turns the Windows path into one std::filesystem can copy; value() throws if there
    // is none.
    std::filesystem::copy_file(plat::ToHostPath(plat::GetModuleFileNameA()).value(), copy);
    // The small payload written after the large one shows replacement leaves nothing of the old
    // data: the read-back must equal data exactly.
    const std::vector<unsigned char> first(100000, 0x5A), second = {'P', 'K', 5, 6};
    for (const auto& data : {first, second}) {
        // An empty string means success; otherwise it holds the error text.
        ASSERT_EQ(plat::WriteFileResource(copy.string(), "ZIP", 1, data), "");
        // The module is destroyed at the end of each pass, so the copy is not loaded while the
        // next write changes it.
        const auto module = plat::LoadModuleForResources(copy.string());
        ASSERT_TRUE(module);
        const auto found = plat::FindResourceA(*module, 1, "ZIP");
        ASSERT_TRUE(found);
        std::vector<unsigned char> back;
        // LoadResource answers 0 on success.
        ASSERT_EQ(plat::LoadResource(*module, *found, back), 0);
        EXPECT_EQ(back, data);
    }
    // A missing file gives an error text and cannot be loaded.
    EXPECT_NE(plat::WriteFileResource((dir.Path() / "none.exe").string(), "ZIP", 1, second), "");
    EXPECT_FALSE(plat::LoadModuleForResources((dir.Path() / "none.exe").string()));
}

}  // namespace
