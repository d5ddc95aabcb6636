// A fresh machine for one test: a prefix made from nothing in a temporary folder (no
// Wine needed), its drives mapped, without Z: (the host's root, which no test walks).
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"

namespace apptest {

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetPrefixPath(temp_.Host("prefix"));
        plat::OpenMachine();
        plat::UnmapDrive('Z');
        ASSERT_EQ(plat::SetCurrentDir("C:\\"), 0);
    }
    void TearDown() override { plat::ClearDrives(); }

    std::string Prefix() const { return temp_.Host("prefix"); }
    // Host path of a Windows path on the machine.
    static std::string Host(const std::string& winPath) { return plat::ToHostPath(winPath).value(); }
    static void Touch(const std::string& winPath, const std::string& content = "x") {
        std::filesystem::path p = Host(winPath);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

    testsupport::TempDir temp_;
};

}  // namespace apptest
