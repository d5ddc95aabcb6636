// The tool search's choice of drives by their type, which the Linux host's machine takes
// from the Wine prefix's own registry key of drive types.
#include <string>

#include <gtest/gtest.h>

#include "configuration_fixture.h"
#include "platform/registry.h"

namespace {

using apptest::ConfigurationTest;

void SetDriveType(const char* name, const char* type) {
    plat::TRegistry reg;
    reg.SetRootKey(plat::RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("Software\\Wine\\Drives", true));
    reg.WriteString(name, type);
    reg.CloseKey();
}

TEST_F(ConfigurationTest, SearchesOnlyFixedAndNetworkDrivesInLetterOrder) {
    SetDriveType("d:", "cdrom");
    SetDriveType("e:", "network");
    SetDriveType("f:", "floppy");
    SetDriveType("g:", "ramdisk");
    MapTemp('D', {"bin\\php.exe"});
    MapTemp('E', {"bin\\perl.exe"});
    MapTemp('F', {"bin\\mysql.exe"});
    MapTemp('G', {"bin\\apache.exe"});
    MapTemp('H', {"Srv\\apache.exe", "Srv\\perl.exe", "Win\\Calc.exe"});  // not listed: fixed
    form->Installation.WriteConfiguration();

    auto key = ConfigKey();
    plat::TRegistry& reg = *key;
    EXPECT_EQ(reg.ReadString("Konf_Path_PHP"), "");
    EXPECT_EQ(reg.ReadString("Konf_Path_PERL"), "e:\\bin\\");  // e: before h:
    EXPECT_EQ(reg.ReadString("Konf_Path_MYSQL"), "");
    EXPECT_EQ(reg.ReadString("Konf_Path_APACHE"), "h:\\Srv\\");
    EXPECT_EQ(reg.ReadString("Konf_D_Calc"), "h:\\Win\\CALC.EXE");
    EXPECT_EQ(reg.ReadString("Konf_D_Word"), "");
}

}  // namespace
