// A program without standard error (on Windows: started from the desktop) shows what it
// would have printed in one message box at the end: the errors, or the usage asked for.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/application.h"
#include "platform/dialogs.h"
#include "platform/host.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"

namespace {

struct Box {
    std::string text, caption;
    unsigned flags = 0;
};

// Standard error closed for the lifetime of the object; message boxes recorded.
class WithoutErrorStream {
public:
    WithoutErrorStream() : saved_(dup(STDERR_FILENO)) {
        close(STDERR_FILENO);
        previous_ = plat::SetMessageBoxHandler([this](const std::string& text, const std::string& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            return int(plat::IdOk);
        });
    }
    ~WithoutErrorStream() {
        plat::SetMessageBoxHandler(std::move(previous_));
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    std::vector<Box> boxes;

private:
    int saved_;
    plat::MessageBoxHandler previous_;
};

// The boxes that app::Main shows with standard error closed.
std::vector<Box> BoxesWithoutErrorStream(const std::vector<std::string>& args, int& status) {
    WithoutErrorStream noStderr;
    status = app::Main(args);
    return noStderr.boxes;
}

TEST(NoConsole, WhatWouldHaveBeenPrintedIsShownInOneBox) {
    struct Case {
        std::vector<std::string> args;
        int status;
        unsigned icon;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{"--no-such-option"}, 1, plat::MbIconError, {"kodrix-setup: ", "--no-such-option", "/SILENT"}},
        {{"/?"}, 0, plat::MbIconInformation, {"/SILENT", "/D=FOLDER"}},
    };
    for (const Case& c : cases) {
        int status = -1;
        const std::vector<Box> boxes = BoxesWithoutErrorStream(c.args, status);
        EXPECT_EQ(status, c.status) << c.args[0];
        ASSERT_EQ(boxes.size(), 1u) << c.args[0];
        EXPECT_EQ(boxes[0].caption, "Instalator");
        EXPECT_EQ(boxes[0].flags, c.icon) << c.args[0];
        for (const std::string& text : c.shown) EXPECT_NE(boxes[0].text.find(text), std::string::npos) << text << " in " << boxes[0].text;
    }
}

// An unattended run never waits for a person: its failure is in the exit status alone.
TEST(NoConsole, AnUnattendedFailureShowsNoBox) {
    testsupport::TempDir temp;
    const plat::Host host;
    plat::SetPrefixPath(temp.Host("prefix"));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--silent", "--dir=C:\\Nowy\\Pod"},
                                                 {"/S", "/D=C:\\Nowy\\Pod"}}) {
        int status = -1;
        EXPECT_TRUE(BoxesWithoutErrorStream(args, status).empty()) << args[0];
        EXPECT_EQ(status, 3) << args[0];
    }
}

TEST(NoConsole, WithStandardErrorNoBoxIsShown) {
    std::vector<Box> boxes;
    auto previous = plat::SetMessageBoxHandler([&](const std::string& text, const std::string& caption, unsigned flags) {
        boxes.push_back({text, caption, flags});
        return int(plat::IdOk);
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::Main({"--no-such-option"}), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    plat::SetMessageBoxHandler(std::move(previous));
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(printed.find("--no-such-option"), std::string::npos) << printed;
}

}  // namespace
