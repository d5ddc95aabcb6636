// The install onto a full disk: a small tmpfs mounted on the Linux host.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "install_fixture.h"
#include "platform/machine.h"
#include "platform/wine/prefix.h"
#include "support/host_files.h"
#include "support/machine_record.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using apptest::InstallTest;
using testsupport::ZipBuilder;

// A small tmpfs on the Linux host, mounted for the test and gone after it.
class SmallDiskTest : public InstallTest {
protected:
    // Mounts one of size (as mount's "size=" takes it) at the test's folder name; false
    // where mounting is not allowed.
    bool Mount(const std::string& name, const std::string& size) {
        const std::string folder = temp_.Host(name);
        fs::create_directories(folder);
        const std::string command = "mount -t tmpfs -o size=" + size + " tmpfs '" + folder + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return false;
        mount_ = folder;
        return true;
    }
    // The same, as drive S:.
    bool MountAsDriveS(const std::string& name, const std::string& size) {
        if (!Mount(name, size)) return false;
        plat::MapDrive('S', mount_);
        return true;
    }
    void TearDown() override {
        InstallTest::TearDown();
        if (!mount_.empty()) std::system(("umount -l '" + mount_ + "'").c_str());
    }
    // Fills what is left of the disk, as another program would.
    void Fill() const {
        std::ofstream filler(mount_ + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
    }
    std::string mount_;
};

// A disk of 256 KB, smaller than any payload here.
class FullDiskTest : public SmallDiskTest {
protected:
    void SetUp() override {
        InstallTest::SetUp();
        if (!MountAsDriveS("small", "256k")) GTEST_SKIP() << "cannot mount a small file system here";
    }
};

// Random bytes do not compress: each entry takes its full size on the disk.
std::string Noise(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (char& ch : s) {
        seed = seed * 1103515245u + 12345u;
        ch = static_cast<char>(seed >> 16);
    }
    return s;
}

testsupport::Bytes TwelveEntries() {
    ZipBuilder zip;
    zip.AddFolder("Data/");
    for (int i = 0; i < 12; ++i) zip.AddDeflated("Data/f" + std::to_string(i) + ".bin", Noise(40000, unsigned(i)));
    return zip.Build();
}

// A disk too small for the payload is refused before anything is written.
TEST_F(FullDiskTest, TooLittleSpaceIsRefusedUpFront) {
    UsePayload(TwelveEntries());
    const std::string files = testsupport::RecordFiles(mount_);
    const std::string message = Install("S:\\K");
    EXPECT_EQ(message.rfind("Za ma\xB3o miejsca na dysku S:\\: potrzeba 4,5 MB, wolne 0,", 0), 0u) << message;
    EXPECT_EQ(testsupport::RecordFiles(mount_), files);
    EXPECT_EQ(form->Installation.Outcome(), app::InstallOutcome::Refused);
}

// Another program fills the disk while the payload is unpacked, at the first, a middle
// or the last entry: the install fails and is undone, down to the folder it made.
class FilledDiskTest : public SmallDiskTest {
protected:
    void SetUp() override {
        InstallTest::SetUp();
        if (!MountAsDriveS("filled", "8m")) GTEST_SKIP() << "cannot mount a small file system here";
    }
};

TEST_F(FilledDiskTest, AFullDiskDuringTheUnpackingIsUndone) {
    for (const char* entry : {"S:\\K\\Data\\f0.bin", "S:\\K\\Data\\f5.bin", "S:\\K\\Data\\f11.bin"}) {
        SCOPED_TRACE(entry);
        NewWindow();
        UsePayload(TwelveEntries());
        fs::remove(mount_ + "/filler");
        const std::string registry = testsupport::RecordRegistry();
        const std::string files = testsupport::RecordFiles(mount_);
        bool filled = false;
        plat::EventHooks hooks;
        hooks.pump = [&] {
            if (!filled && form->Installation.CurrentItem() == entry) {
                Fill();
                filled = true;
            }
        };
        plat::SetEventHooks(hooks);
        const std::string message = Install("S:\\K");
        plat::SetEventHooks({});
        EXPECT_TRUE(filled);
        EXPECT_EQ(message.rfind("B\xB3\xB9" "d! Nie uda\xB3" "o si\xEA rozpakowa\xE6 pliku Data\\f", 0), 0u) << message;
        fs::remove(mount_ + "/filler");
        EXPECT_EQ(testsupport::RecordFiles(mount_), files);
        EXPECT_EQ(testsupport::RecordRegistry(), registry);
        EXPECT_EQ(form->Installation.Outcome(), app::InstallOutcome::Withdrawn);
        EXPECT_EQ(form->StatusLine.Text, "Zmiany zosta\xB3y wycofane.");
        EXPECT_FALSE(Exists("C:\\kodrix.tmp"));
    }
}

TEST_F(FullDiskTest, AFullDiskForTheTemporaryArchiveRemovesIt) {
    ASSERT_EQ(plat::SetCurrentDir("S:\\"), 0);
    UsePayload(ZipBuilder().AddStored("big.bin", std::string(400000, 'b')).Build());
    const std::string message = Install("C:\\K");
    EXPECT_NE(message.find("Disk full"), std::string::npos) << message;
    EXPECT_FALSE(Exists("S:\\kodrix.tmp"));
    EXPECT_EQ(form->Installation.FailureDetail(), "S:\\kodrix.tmp: no space left on device");
}


// The prefix's own disk is full: the registry files cannot be saved, while drive C: has
// room. The install fails at its first save and is undone; the files on the disk never
// changed, so nothing of the registry needs saving to be as before.
class FullRegistryDiskTest : public SmallDiskTest {
protected:
    void SetUp() override {
        InstallTest::SetUp();
        if (!Mount("registry", "1m")) GTEST_SKIP() << "cannot mount a small file system here";
        const std::string driveC = Host("C:\\");
        plat::SetPrefixPath(mount_ + "/prefix");
        plat::OpenMachine();
        plat::ClearDrives();
        plat::MapDrive('C', driveC);
        ASSERT_EQ(plat::SetCurrentDir("C:\\"), 0);
        NewWindow();
        plat::TRegistry classes;  // a foreign owner of .php, to be moved aside and back
        classes.SetRootKey(plat::RegistryRoot::ClassesRoot);
        ASSERT_TRUE(classes.OpenKey(".php", true));
        classes.WriteString("", "phpfile");
        classes.CloseKey();
        Fill();
    }
};

TEST_F(FullRegistryDiskTest, ARegistryThatCannotBeSavedIsUndone) {
    const std::string registryFiles = testsupport::ReadFileText(mount_ + "/prefix/user.reg") +
                                      testsupport::ReadFileText(mount_ + "/prefix/system.reg");
    const std::string registry = testsupport::RecordRegistry();
    const std::string files = testsupport::RecordFiles(Host("C:\\"));
    EXPECT_EQ(Install("C:\\K"), "B\xB3\xB9" "d! Wyst\xB9pi\xB3 b\xB3\xB9" "d przy rejestracji plik\xF3w!");
    EXPECT_NE(form->Installation.FailureDetail().find("Cannot save the registry file"), std::string::npos)
        << form->Installation.FailureDetail();
    EXPECT_EQ(form->Installation.Outcome(), app::InstallOutcome::Withdrawn);
    EXPECT_EQ(form->StatusLine.Text, "Zmiany zosta\xB3y wycofane.");
    EXPECT_EQ(testsupport::ReadFileText(mount_ + "/prefix/user.reg") +
                  testsupport::ReadFileText(mount_ + "/prefix/system.reg"),
              registryFiles);
    EXPECT_EQ(testsupport::RecordRegistry(), registry);
    EXPECT_EQ(testsupport::RecordFiles(Host("C:\\")), files);
}

}  // namespace
