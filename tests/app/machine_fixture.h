// A fresh machine for one test: drive C: on an empty temporary folder and no other drive
// (no walk of the tool search leaves the test's own files), C:\ the current directory,
// nothing of the product in the registry. Each backend makes it its own way
// (machine_fixture_wine.cpp, machine_fixture_win32.cpp).
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"

namespace apptest {

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of a Windows path on the machine.
    static std::string Host(const std::string& winPath) { return plat::ToHostPath(winPath).value(); }
    static void Touch(const std::string& winPath, const std::string& content = "x") {
        std::filesystem::path p = Host(winPath);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

    testsupport::TempDir temp_;
    const plat::Host host_;
};

}  // namespace apptest
