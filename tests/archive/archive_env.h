// A temporary host folder mapped as drive T:, which is also the current directory.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"

namespace archivetest {

class DriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::MapDrive('T', dir_.Path().string());
        ASSERT_EQ(plat::SetCurrentDir("T:\\"), 0);
    }

    // Windows path on T: of a relative name written with backslashes.
    static std::string Win(const std::string& name) { return "T:\\" + name; }
    // Host path of a relative name written with forward slashes.
    std::string Host(const std::string& name) const { return dir_.Host(name); }
    void Write(const std::string& name, const testsupport::Bytes& bytes) const {
        testsupport::WriteFileBytes(Host(name), bytes);
    }

    testsupport::TempDir dir_;
    const plat::Host host_;
};

}  // namespace archivetest
