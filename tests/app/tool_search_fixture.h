// Tool discovery over drive C: mapped to a temporary folder.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tool_search.h"
#include "platform/host.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"

namespace apptest {

class ToolSearchTest : public ::testing::Test {
protected:
    void SetUp() override { plat::MapDrive('C', drive_.Host()); }

    // Host file (or folder, when the name ends with "/") below the drive's root.
    void Make(const std::string& relative) {
        std::filesystem::path p = drive_.Path() / relative;
        if (relative.back() == '/') {
            std::filesystem::create_directories(p);
        } else {
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << "exe";
        }
    }

    app::ToolFields Search(app::ToolWalk tables, std::vector<std::string>* entered = nullptr) {
        app::ToolFields fields;
        app::SearchTools("c:\\", tables, fields, [&](const std::string& folder) {
            if (entered) entered->push_back(folder);
        });
        return fields;
    }

    testsupport::TempDir drive_;
    const plat::Host host_;
};

constexpr app::ToolWalk Both{.Server = true, .Desktop = true};

}  // namespace apptest
