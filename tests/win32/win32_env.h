// A temporary folder as drive T:, the current directory, for tests of the Win32 backend.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"

namespace win32test {

class DriveT : public ::testing::Test {
protected:
    void SetUp() override {
        plat::MapDrive('T', dir_.Path().string());
        ASSERT_EQ(plat::SetCurrentDir("T:\\"), 0);
    }
    // The real Windows path of a name under T:, as UTF-16.
    std::wstring Real(const std::wstring& name) const { return dir_.Path().wstring() + L"\\" + name; }

    testsupport::TempDir dir_;
    const plat::Host host_;
};

}  // namespace win32test
