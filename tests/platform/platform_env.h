// A drive T: over a fresh temporary folder, the current directory at its root.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"
#include "platform/winpath.h"
#include "support/host_files.h"
#include "support/temp_dir.h"

namespace platformtest {

class DriveT : public ::testing::Test {
protected:
    void SetUp() override {
        plat::MapDrive('T', tmp.Path().string());
        ASSERT_EQ(plat::SetCurrentDir("T:\\"), 0);
    }

    // Host path under the temporary folder (UTF-8, "/" separators).
    std::string Host(const std::string& relative = "") const { return tmp.Host(relative); }
    void WriteHost(const std::string& relative, const std::string& content = "x") const {
        testsupport::WriteFileText(Host(relative), content);
    }
    void MakeHostDir(const std::string& relative) const;

    testsupport::TempDir tmp;
    const plat::Host host_;
};

inline void DriveT::MakeHostDir(const std::string& relative) const {
    std::filesystem::create_directories(Host(relative));
}

}  // namespace platformtest
