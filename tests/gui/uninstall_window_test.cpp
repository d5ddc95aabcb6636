// kodrix-uninstall with its boxes, on a private X server over a prefix that
// kodrix-setup --silent installed into: the question answered Nie, then Tak; the
// screenshots stay in the build folder's screenshots/.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/installer_process.h"
#include "support/host_files.h"
#include "support/wine_prefix.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;

const std::string Box = "^Deinstalator$";
const std::string ProgressWindow = "^Deinstalacja: Kodrix v2\\.5$";

constexpr int ExitDone = 0, ExitCancelled = 2;

// The configuration and the entry in the list of installed programs.
const char* const InstalledKeys[] = {"HKCU\\Software\\Velmor\\Kodrix2.5",
                            "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kodrix2.5"};

// The question's and the information's icon: a blue disc.
int IconPixels(const gui::Image& shot) {
    int n = 0;
    for (int y = 0; y < std::min(shot.Height, 48); ++y)
        for (int x = 0; x < std::min(shot.Width, 48); ++x) n += shot.At(x, y) == gui::Rgb{0, 80, 200};
    return n;
}

class UninstallWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/import", "/usr/bin/convert"})
            if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed";
        if (!testsupport::WinePrefix::Available()) GTEST_SKIP() << "wine64 is not installed";
        ASSERT_TRUE(fs::exists(e2e::InstallerPath()) && fs::exists(Uninstaller()))
            << "build the kodrix-setup and kodrix-uninstall targets first";
        x = std::make_unique<gui::XServer>();
        ASSERT_TRUE(x->Running()) << "Xvfb did not start";
        screen = std::make_unique<gui::Screen>(x->Display());
        wine = std::make_unique<testsupport::WinePrefix>();
        fs::create_directories(Shots());

        // Z: is the host's root: the tool search would walk the whole machine.
        const fs::path z = fs::path(wine->Path()) / "dosdevices" / "z:";
        wine->Stop();
        fs::remove(z);
        const auto install = e2e::RunInstaller(DriveC().string(), {"--silent"}, wine->Environment());
        fs::create_directory_symlink("/", z);
        ASSERT_EQ(install.status, 0) << install.out << install.err;
        ASSERT_TRUE(fs::exists(Log()));
    }

    static std::string Uninstaller() { return std::string(KX_BIN_DIR) + "/kodrix-uninstall"; }
    static fs::path Shots() { return fs::path(KX_BIN_DIR).parent_path() / "screenshots"; }
    fs::path DriveC() const { return fs::path(wine->Path()) / "drive_c"; }
    fs::path Folder() const { return DriveC() / "Kodrixv2.5"; }
    fs::path Log() const { return Folder() / "uninstall.dat"; }
    std::string Output() const {
        const std::string state = uninstaller && uninstaller->Running() ? "kodrix-uninstall still runs\n" : "";
        return testsupport::ReadFileTextOrEmpty(fs::path(wine->Path()) / "uninstall.log") + "\n" + state + x->Report();
    }

    // kodrix-uninstall with no options, on the display; answers its question box. No
    // wineserver runs meanwhile: it would hold the registry files.
    std::string Start() {
        wine->Stop();
        std::vector<std::string> env = wine->Environment();
        env.push_back("DISPLAY=" + x->Display());
        uninstaller = std::make_unique<gui::Process>(Uninstaller(), std::vector<std::string>{}, DriveC().string(), env,
                                                     std::vector<std::string>{"WAYLAND_DISPLAY"},
                                                     (fs::path(wine->Path()) / "uninstall.log").string());
        return screen->WaitForWindow(Box, 30);
    }
    bool WaitUntilGone(const std::string& window) {
        for (int i = 0; i < 100; ++i) {
            if (screen->Xdo({"getwindowname", window}).empty()) return true;
            gui::Pause(0.1);
        }
        return false;
    }
    gui::Image Shot(const std::string& window, const std::string& name) {
        return screen->Shot(window, (Shots() / (name + ".png")).string());
    }

    std::unique_ptr<gui::XServer> x;
    std::unique_ptr<gui::Screen> screen;
    std::unique_ptr<testsupport::WinePrefix> wine;
    std::unique_ptr<gui::Process> uninstaller;  // declared last: ends first
};

TEST_F(UninstallWindow, NieRemovesNothingAndTakRemovesTheInstall) {
    // Escape answers Nie: the install stays whole.
    std::string question = Start();
    ASSERT_FALSE(question.empty()) << Output();
    const gui::Image asked = Shot(question, "uninstall_question");
    EXPECT_GT(IconPixels(asked), 200) << "the question's icon";
    EXPECT_GT(asked.CountDark(62, 12, asked.Width, 50), 100) << "the question's text";
    screen->Keys({"Escape"});
    EXPECT_EQ(uninstaller->Wait(30), ExitCancelled) << Output();
    EXPECT_TRUE(fs::exists(Log()));
    EXPECT_TRUE(fs::exists(Folder() / "Kodrix.exe"));
    for (const char* key : InstalledKeys) EXPECT_EQ(wine->Reg({"query", key}).status, 0) << key;

    // Enter answers Tak: the progress line, then the closing box, which Enter closes.
    question = Start();
    ASSERT_FALSE(question.empty()) << Output();
    screen->Keys({"Return"});
    ASSERT_TRUE(WaitUntilGone(question)) << "Enter did not close the question box";
    // The removal takes a moment: the progress window is shot when it is caught.
    std::string closing;
    bool progressShot = false;
    for (int i = 0; i < 600 && closing.empty() && uninstaller->Running(); ++i) {
        std::istringstream progress(screen->Xdo({"search", "--onlyvisible", "--name", ProgressWindow}));
        if (std::string window; !progressShot && progress >> window) {
            Shot(window, "uninstall_progress");
            progressShot = true;
        }
        std::istringstream box(screen->Xdo({"search", "--onlyvisible", "--name", Box}));
        box >> closing;
        gui::Pause(0.05);
    }
    ASSERT_FALSE(closing.empty()) << Output();
    gui::Pause(0.3);  // let the first drawing finish
    EXPECT_FALSE(screen->WindowExists(ProgressWindow)) << "the progress window stays under the closing box";
    const gui::Image told = Shot(closing, "uninstall_done");
    EXPECT_GT(IconPixels(told), 200) << "the information icon";
    EXPECT_GT(told.CountDark(62, 12, told.Width, 50), 100) << "the closing text";
    screen->Keys({"Return"});
    EXPECT_EQ(uninstaller->Wait(30), ExitDone) << Output();
    EXPECT_FALSE(fs::exists(Folder()));
    for (const char* key : InstalledKeys) EXPECT_NE(wine->Reg({"query", key}).status, 0) << key;
}

}  // namespace
