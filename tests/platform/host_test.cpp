// A host holds the machine that the platform's services act on: a test builds its own,
// and whatever it changed is gone with it.
#include "platform/host.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/registry.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"
#include "support/host_files.h"
#include "support/temp_dir.h"

namespace {

TEST(HostTest, ANewHostStartsEmptyAndTheOneBeforeComesBack) {
    testsupport::TempDir dir;
    const plat::Host outer;
    plat::MapDrive('T', dir.Host());
    ASSERT_EQ(plat::SetCurrentDir("T:\\"), 0);
    int pumps = 0;
    plat::SetEventHooks({[&] { ++pumps; }, nullptr, nullptr});
    plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return int(plat::IdYes); });
    plat::SetPrefixPath(dir.Host("prefix"));
    {
        const plat::Host inner;
        EXPECT_EQ(plat::DriveHostRoot('T'), std::nullopt);
        EXPECT_EQ(plat::GetCurrentDir(), "C:\\");  // no drive covers the working folder
        plat::PumpEvents();
        EXPECT_EQ(pumps, 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(plat::ShowMessageBox("Usun\xB9\xE6?", "Kodrix", plat::MbYesNo), plat::IdNo);  // nobody saw it
        testing::internal::GetCapturedStderr();
        EXPECT_NE(plat::PrefixPath(), dir.Host("prefix"));
        plat::MapDrive('Q', dir.Host());
    }
    EXPECT_EQ(plat::DriveHostRoot('T'), dir.Host());
    EXPECT_EQ(plat::DriveHostRoot('Q'), std::nullopt);
    EXPECT_EQ(plat::GetCurrentDir(), "T:\\");
    plat::PumpEvents();
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(plat::ShowMessageBox("Usun\xB9\xE6?", "Kodrix", plat::MbYesNo), plat::IdYes);
    EXPECT_EQ(plat::PrefixPath(), dir.Host("prefix"));
}

// The registry files loaded by a host are its own: what it leaves unsaved is saved when it
// goes, as at the end of a process, and the next host reads the files afresh.
TEST(HostTest, RegistryChangesLeftUnsavedAreSavedWhenTheHostGoes) {
    testsupport::TempDir dir;
    const std::string userReg = dir.Host("user.reg");
    {
        const plat::Host host;
        plat::SetPrefixPath(dir.Host());
        const plat::RegistrySaveBatch batch;
        plat::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Velmor", true));
        reg.WriteInteger("Ile", 2);
        reg.CloseKey();
        EXPECT_EQ(testsupport::ReadFileTextOrEmpty(userReg), "");
    }
    EXPECT_NE(testsupport::ReadFileTextOrEmpty(userReg).find("\"Ile\"=dword:00000002"), std::string::npos);

    const plat::Host next;
    plat::SetPrefixPath(dir.Host());
    testsupport::WriteFileText(userReg, "WINE REGISTRY Version 2\n\n#arch=win64\n");
    plat::TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("Software\\Velmor", false));
}

}  // namespace
