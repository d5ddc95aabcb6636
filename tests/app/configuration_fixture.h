// The editor's configuration written on a fresh machine by the installer of a main window.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "machine_fixture.h"
#include "platform/registry.h"
#include "support/temp_dir.h"

namespace apptest {

class ConfigurationTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        form = std::make_unique<app::MainWindow>();
        Touch("C:\\0first");  // the root's first entry, which the search passes over
    }
    void TearDown() override {
        form.reset();
        MachineTest::TearDown();
    }
    // A drive letter on a temporary folder whose root lists "0first" first.
    void MapTemp(char letter, const std::vector<std::string>& files) {
        auto& dir = drives.emplace_back(std::make_unique<testsupport::TempDir>());
        plat::MapDrive(letter, dir->Host());
        Touch(std::string(1, letter) + ":\\0first");
        for (const auto& f : files) Touch(std::string(1, letter) + ":\\" + f);
    }
    static std::unique_ptr<plat::TRegistry> ConfigKey() {
        auto reg = std::make_unique<plat::TRegistry>();
        EXPECT_TRUE(reg->OpenKey("Software\\Velmor\\Kodrix2.5", false));
        return reg;
    }

    std::unique_ptr<app::MainWindow> form;
    std::vector<std::unique_ptr<testsupport::TempDir>> drives;
};

}  // namespace apptest
