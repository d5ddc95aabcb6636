// The install sequence in process, on a fresh machine, with payloads built by the test:
// a main window on its install page, the error box caught, the host's files read back.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "machine_fixture.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/registry.h"
#include "support/host_files.h"
#include "support/zip_builder.h"

namespace apptest {

class InstallTest : public apptest::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        Touch("C:\\0first");
        NewWindow();
        UsePayload(testsupport::ZipBuilder()
                       .AddFolder("Data/")
                       .AddDeflated("Data/Pal1.pal", std::string(3000, 'p'))
                       .AddStored("Kodrix.exe", "MZ editor")
                       .Build());
    }
    // A main window on its install page.
    void NewWindow() {
        form = std::make_unique<app::MainWindow>();
        form->OnBeep = [this] { ++beeps; };
        form->OnRepaint = [this](app::Control& c) {
            if (&c == &form->StatusLine) statuses.push_back(c.Text);
        };
        form->NextClick();  // to the install page
        if (!payload_.empty()) UsePayload(payload_);
    }
    void TearDown() override {
        form.reset();
        MachineTest::TearDown();
    }
    void UsePayload(testsupport::Bytes zip) {
        payload_ = zip;
        form->Installation.LoadPayload = [zip] { return std::vector<unsigned char>(zip.begin(), zip.end()); };
    }
    // Runs the install and answers the text of the error box that ended it ("" for none).
    std::string Install(const std::string& folder) {
        form->FolderBox.Text = folder;
        std::vector<std::string> boxes;
        const plat::MessageBoxHandler previous =
            plat::SetMessageBoxHandler([&](const std::string& text, const std::string& caption, unsigned flags) {
                EXPECT_EQ(caption, "Instalator");
                EXPECT_EQ(flags, plat::MbOk | plat::MbIconError);
                boxes.push_back(text);
                return plat::IdOk;
            });
        form->NextClick();
        plat::SetMessageBoxHandler(previous);
        EXPECT_LE(boxes.size(), 1u);
        return boxes.empty() ? "" : boxes.front();
    }
    static std::string ReadHost(const std::string& winPath) {
        testsupport::Bytes b = testsupport::ReadFileBytes(Host(winPath));
        return std::string(b.begin(), b.end());
    }
    static bool Exists(const std::string& winPath) { return std::filesystem::exists(Host(winPath)); }
    std::string Head() const {
        const std::string w = form->Installation.System().WinDir();
        return "Software\\Velmor\\Kodrix2.5\\\r\n" + w + "sendto\\kodrix.lnk\r\n" + w + "pulpit\\kodrix.lnk\r\n" +
               w + "ulubione\\kodrix.lnk\r\n" + w + "menu start\\kodrix.lnk\r\n" + w +
               "menu start\\programy\\kodrix.lnk\r\n" + w + "menu start\\programy\\autostart\\kodrix.lnk\r\n";
    }
    static bool ConfigWritten() {
        plat::TRegistry reg;
        return reg.KeyExists("Software\\Velmor\\Kodrix2.5");
    }
    // After a failure: the install page, its controls disabled.
    void ExpectStoppedOnTheInstallPage() { ExpectOnTheInstallPage(false); }
    // After a refusal: the page as before the click, for another try.
    void ExpectReadyToTryAgain() { ExpectOnTheInstallPage(true); }
    void ExpectOnTheInstallPage(bool controlsEnabled) {
        EXPECT_TRUE(form->InstallPage.Visible);
        EXPECT_FALSE(form->FinishPage.Visible);
        for (app::Control* c : {&form->FolderBox, &form->FolderCaption, &form->NextButton, &form->CancelButton,
                                &form->BrowseButton, &form->InstallPage})
            EXPECT_EQ(c->Enabled, controlsEnabled) << c->Name;
        EXPECT_EQ(beeps, 0);
    }

    std::unique_ptr<app::MainWindow> form;
    testsupport::Bytes payload_;  // the last one used, for every new window
    std::vector<std::string> statuses;
    int beeps = 0;
};

}  // namespace apptest
