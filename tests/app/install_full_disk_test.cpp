// The install onto a full disk: a small tmpfs mounted on the Linux host.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "install_fixture.h"
#include "support/host_files.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using apptest::InstallTest;
using testsupport::ZipBuilder;

// partly written file is gone, and so is the temporary archive.
class FullDiskTest : public InstallTest {
protected:
    void SetUp() override {
        InstallTest::SetUp();
        mount_ = temp_.Host("small");
        fs::create_directories(mount_);
        const std::string command = "mount -t tmpfs -o size=256k tmpfs '" + mount_ + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) {
            mount_.clear();
            GTEST_SKIP() << "cannot mount a small file system here";
        }
        plat::MapDrive('S', mount_);
    }
    void TearDown() override {
        if (!mount_.empty()) std::system(("umount -l '" + mount_ + "'").c_str());
        InstallTest::TearDown();
    }
    std::string mount_;
};

TEST_F(FullDiskTest, TheLogListsWhatIsOnDisk) {
    // Random bytes do not compress: each entry takes its full size on the disk.
    auto noise = [](std::size_t n, unsigned seed) {
        std::string s(n, '\0');
        for (char& ch : s) {
            seed = seed * 1103515245u + 12345u;
            ch = static_cast<char>(seed >> 16);
        }
        return s;
    };
    ZipBuilder zip;
    zip.AddFolder("Data/");
    for (int i = 0; i < 12; ++i) zip.AddDeflated("Data/f" + std::to_string(i) + ".bin", noise(40000, unsigned(i)));
    UsePayload(zip.Build());
    const std::string message = Install("S:\\K");
    EXPECT_NE(message, "");
    const std::string log = ReadHost("S:\\K\\uninstall.dat");
    ASSERT_EQ(log.compare(0, Head().size(), Head()), 0);
    // Every listed file exists whole; every file on disk is listed (but the installer's own).
    std::vector<std::string> listed;
    for (std::size_t at = Head().size(); at < log.size();) {
        const std::size_t end = log.find("\r\n", at);
        listed.push_back(log.substr(at, end - at));
        at = end + 2;
    }
    std::vector<std::string> onDisk;
    for (const std::string& name : testsupport::ListTree(Host("S:\\K")))
        if (name != "uninstall.dat" && name != "uninstall.rec") onDisk.push_back("S:\\K\\" + name);
    for (std::string& name : onDisk) {
        std::replace(name.begin(), name.end(), '/', '\\');
        if (fs::is_directory(Host(name))) {
            name += '\\';
        } else {
            EXPECT_EQ(fs::file_size(Host(name)), 40000u) << name;
        }
    }
    std::sort(listed.begin(), listed.end());
    std::sort(onDisk.begin(), onDisk.end());
    EXPECT_EQ(listed, onDisk);
    EXPECT_LT(listed.size(), 13u);
    EXPECT_FALSE(Exists("C:\\kodrix.tmp"));
}

TEST_F(FullDiskTest, AFullDiskForTheTemporaryArchiveRemovesIt) {
    ASSERT_EQ(plat::SetCurrentDir("S:\\"), 0);
    UsePayload(ZipBuilder().AddStored("big.bin", std::string(400000, 'b')).Build());
    const std::string message = Install("C:\\K");
    EXPECT_NE(message.find("Disk full"), std::string::npos) << message;
    EXPECT_FALSE(Exists("S:\\kodrix.tmp"));
    EXPECT_EQ(form->Installation.FailureDetail(), "S:\\kodrix.tmp: no space left on device");
}


}  // namespace
