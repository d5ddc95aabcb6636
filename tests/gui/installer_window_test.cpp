// kodrix-setup with its windows, on a private X server, driven with xdotool and looked
// at through screenshots. The screenshots stay in the build folder's screenshots/.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/wine/prefix.h"

#include "support/machine_record.h"

#include "app/config_expected.h"
#include "support/host_files.h"
#include "support/payload_check.h"
#include "support/wine_prefix.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;

const std::string MainWindow = "^Instalacja: Kodrix v2\\.5$";
const std::string Chooser = "^Katalog\\.\\.\\.$";
const std::string ErrorBox = "^Instalator$";

// Client positions of the main window's controls (pixels at 96 dpi).
struct Point {
    int x, y;
};
constexpr Point NextButton{440, 164}, CancelButton{349, 164}, BrowseButton{432, 78}, FolderBox{268, 78},
    HomePageLink{126, 158};
// The folder chooser's.
constexpr Point ChooserOk{173, 287}, ChooserCancel{69, 287};
constexpr int RowHeight = 16, ListTop = 2;

constexpr gui::Rgb Face{212, 208, 200}, PictureFrame{16, 42, 96}, Navy{0, 0, 128}, LightBlue{130, 130, 238},
    Highlight{10, 36, 106}, White{255, 255, 255};

int CountColour(const gui::Image& image, gui::Rgb colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += image.At(x, y) == colour;
    return n;
}

// The finish page's bold line lies where the install page has nothing: between the
// folder box and the status line; left of it, where the welcome page's memo has text, it
// has nothing.
bool ShowsFinishPage(const gui::Image& shot) {
    return shot.CountDark(168, 90, 420, 96) > 20 && shot.CountDark(100, 100, 160, 140) < 5;
}

// The progress bar on the install page: 337 x 6 at client 120, 127 (24, 87 in the page),
// a one-pixel sunken edge around 335 x 4 that fills from the left.
constexpr int BarLeft = 96 + 24, BarTop = 40 + 87, BarWidth = 337, BarHeight = 6, BarInside = BarWidth - 2;

int BarFill(const gui::Image& shot) {
    return CountColour(shot, Highlight, BarLeft + 1, BarTop + 3, BarLeft + 1 + BarInside, BarTop + 4);
}
constexpr int FillAt(int permille) { return BarInside * permille / 1000; }

// The install page's controls in place: the bar's edge and its filled part from the left,
// the folder box's frame, and dark pixels (text, frames, the bar) only inside the
// controls, none between them or spilling out of the labels. Empty when all is well.
std::string InstallPageFaults(const gui::Image& shot) {
    std::string faults;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok) faults += what + "; ";
    };
    constexpr gui::Rgb Shadow{128, 128, 128};
    const int r = BarLeft + BarWidth - 1, b = BarTop + BarHeight - 1;
    expect(shot.At(BarLeft, BarTop) == Shadow && shot.At(r - 1, BarTop) == Shadow && shot.At(BarLeft, b - 1) == Shadow,
           "the bar's top and left edge");
    expect(shot.At(r, b) == White && shot.At(BarLeft, b) == White && shot.At(r, BarTop) == White,
           "the bar's bottom and right edge");
    expect(shot.At(BarLeft - 1, BarTop) == Face && shot.At(BarLeft, BarTop - 1) == Face &&
               shot.At(r + 1, b) == Face && shot.At(r, b + 1) == Face,
           "the face around the bar");
    const int fill = BarFill(shot);
    for (int y = BarTop + 1; y < b; ++y)
        expect(CountColour(shot, Highlight, BarLeft + 1, y, BarLeft + 1 + fill, y + 1) == fill &&
                   CountColour(shot, Face, BarLeft + 1 + fill, y, r, y + 1) == BarInside - fill,
               "bar row " + std::to_string(y) + " is not filled from the left");
    expect(shot.At(168, 68) == Shadow && shot.At(168 + 248, 68 + 20) == White, "the folder box's frame");
    struct Box {
        int left, top, width, height;
    };
    // Folder caption and box, browse button, status line, progress line and bar (client
    // positions).
    constexpr Box Controls[] = {{120, 72, 39, 13},
                                {168, 68, 249, 21},
                                {420, 68, 25, 21},
                                {120, 96, 337, 13},
                                {147, 112, 294, 13},
                                {BarLeft, BarTop, BarWidth, BarHeight}};
    auto inside = [&](int x, int y) {
        for (const Box& c : Controls)
            if (x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height) return true;
        return false;
    };
    int stray = 0;
    for (int y = 40 + 14; y < 40 + 94; ++y)  // below the page's caption, above its frame's bottom
        for (int x = 96 + 2; x < 96 + 383; ++x) stray += !inside(x, y) && shot.CountDark(x, y, x + 1, y + 1);
    expect(stray == 0, std::to_string(stray) + " dark pixels outside the controls");
    return faults;
}

// The folder box's text, left of where the blinking cursor may stand, and its empty right part.
bool SameFolderText(const gui::Image& a, const gui::Image& b) {
    return a.SameRegion(b, 168, 68, 230, 89) && a.SameRegion(b, 246, 68, 417, 89);
}

class InstallerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/import", "/usr/bin/convert"})
            if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed";
        if (!testsupport::WinePrefix::Available()) GTEST_SKIP() << "wine64 is not installed";
        ASSERT_TRUE(fs::exists(Installer())) << "build the kodrix-setup target first";
        x = std::make_unique<gui::XServer>();
        ASSERT_TRUE(x->Running()) << "Xvfb did not start";
        screen = std::make_unique<gui::Screen>(x->Display());
        wine = std::make_unique<testsupport::WinePrefix>();
        // Z: is the host's root: the tool search would walk the whole machine.
        fs::remove(fs::path(wine->Path()) / "dosdevices" / "z:");
        fs::create_directories(DriveC() / "work" / "alpha");
        fs::create_directories(DriveC() / "work" / "beta");
        // The desktop's opener, replaced by one that notes what it was asked to open.
        fs::create_directories(Bin());
        std::ofstream opener(Bin() / "xdg-open");
        opener << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (Bin() / "opened").string() << "'\n";
        opener.close();
        fs::permissions(Bin() / "xdg-open", fs::perms::owner_all);
        fs::create_directories(Shots());
    }

    static std::string Installer() { return std::string(KX_BIN_DIR) + "/kodrix-setup"; }
    static fs::path Shots() { return fs::path(KX_BIN_DIR).parent_path() / "screenshots"; }
    fs::path DriveC() const { return fs::path(wine->Path()) / "drive_c"; }
    fs::path Bin() const { return fs::path(wine->Path()) / "fakebin"; }

    // Starts the installer with no options in C:\work; answers its main window.
    std::string Start() {
        std::vector<std::string> env = wine->Environment();
        env.push_back("DISPLAY=" + x->Display());
        env.push_back("PATH=" + Bin().string() + ":" + std::getenv("PATH"));
        installer = std::make_unique<gui::Process>(Installer(), std::vector<std::string>{}, (DriveC() / "work").string(),
                                                   env, std::vector<std::string>{"WAYLAND_DISPLAY"},
                                                   (fs::path(wine->Path()) / "installer.log").string());
        return screen->WaitForWindow(MainWindow, 30);
    }
    // The installer's output and the X server's state.
    std::string Log() const { return testsupport::ReadFileTextOrEmpty(fs::path(wine->Path()) / "installer.log") + "\n" + x->Report(); }

    gui::Image Shot(const std::string& window, const std::string& name) {
        return screen->Shot(window, (Shots() / (name + ".png")).string());
    }

    // Polls screenshots until the finish page shows.
    bool WaitForFinishPage(const std::string& window) {
        for (int i = 0; i < 600 && installer->Running(); ++i) {
            if (ShowsFinishPage(screen->Shot(window, (Shots() / "poll.png").string()))) return true;
            gui::Pause(0.2);
        }
        return false;
    }

    std::unique_ptr<gui::XServer> x;
    std::unique_ptr<gui::Screen> screen;
    std::unique_ptr<testsupport::WinePrefix> wine;
    const plat::Host host_;
    std::unique_ptr<gui::Process> installer;  // declared last: ends first
};

TEST_F(InstallerWindow, KeyboardAndMouseInstallWithTheLayoutInPlace) {
    const std::string window = Start();
    ASSERT_FALSE(window.empty()) << Log();

    // Client area 487 x 186, centred on the screen.
    const gui::Geometry g = screen->WindowGeometry(window);
    EXPECT_EQ(g.Width, 487);
    EXPECT_EQ(g.Height, 186);
    EXPECT_EQ(g.X, (gui::XServer::ScreenWidth - 487) / 2);
    EXPECT_EQ(g.Y, (gui::XServer::ScreenHeight - 186) / 2);

    const gui::Image welcome = Shot(window, "welcome");
    ASSERT_EQ(welcome.Width, 487);
    // The side picture's 77 x 159 frame at 8, 8, on the button face.
    EXPECT_EQ(welcome.At(8, 8), PictureFrame);
    EXPECT_EQ(welcome.At(8 + 76, 8 + 158), PictureFrame);
    EXPECT_EQ(welcome.At(7, 8), Face);
    EXPECT_EQ(welcome.At(8 + 77, 8 + 158), Face);
    // The navy title over its light-blue copy, which shows only as an edge.
    const int navy = CountColour(welcome, Navy, 256, 0, 487, 40);
    const int light = CountColour(welcome, LightBlue, 256, 0, 487, 40);
    EXPECT_GT(navy, 200);
    EXPECT_GT(light, 20);
    EXPECT_LT(light, navy);
    // The default button's black frame at 400, 152, 81 x 25.
    EXPECT_EQ(welcome.At(400, 152), (gui::Rgb{0, 0, 0}));
    EXPECT_EQ(welcome.At(480, 176), (gui::Rgb{0, 0, 0}));
    EXPECT_EQ(welcome.At(399, 152), Face);
    EXPECT_FALSE(ShowsFinishPage(welcome));

    screen->Click(window, NextButton.x, NextButton.y);
    gui::Image page = Shot(window, "install_page_default");
    // The folder box: 249 x 21 at 168, 68 with a sunken frame around a white inside.
    EXPECT_EQ(page.At(168, 68), (gui::Rgb{128, 128, 128}));
    EXPECT_EQ(page.At(170, 70), White);
    EXPECT_EQ(page.At(167, 68), Face);
    EXPECT_FALSE(ShowsFinishPage(page));

    // The focus is in the folder box: select all, type, Enter.
    screen->Keys({"ctrl+a"});
    screen->Type("C:\\work\\Kodrix");
    Shot(window, "install_page");
    screen->Keys({"Return"});
    ASSERT_TRUE(WaitForFinishPage(window)) << Log();
    const gui::Image finish = Shot(window, "finish_page");
    EXPECT_EQ(finish.At(170, 70), Face);  // the folder box has gone with its page

    screen->Click(window, NextButton.x, NextButton.y);  // Zakończ
    EXPECT_EQ(installer->Wait(30), 0) << Log();

    // What the unattended install makes: the payload, the log, configuration,
    // associations and shortcuts.
    const fs::path installed = DriveC() / "work" / "Kodrix";
    EXPECT_EQ(testsupport::ExpectPayloadInstalled(installed), 142);
    const std::string log = testsupport::ReadFileTextOrEmpty(installed / "uninstall.dat");
    EXPECT_EQ(log.rfind("Software\\Velmor\\Kodrix2.5\\\r\n", 0), 0u);
    EXPECT_NE(log.find("C:\\work\\Kodrix\\Kodrix.exe\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(DriveC() / "work" / "kodrix.tmp"));

    auto config = wine->Reg({"query", "HKCU\\Software\\Velmor\\Kodrix2.5"});
    ASSERT_EQ(config.status, 0) << config.err;
    int values = 0;
    std::istringstream lines(config.out);
    for (std::string line; std::getline(lines, line);) values += line.rfind("    ", 0) == 0 && line.find("    REG_") != std::string::npos;
    EXPECT_EQ(values, static_cast<int>(std::size(apptest::ConfigValuesInOrder)));
    auto php = wine->Reg({"query", "HKCR\\.php", "/ve"});
    EXPECT_NE(php.out.find("KodrixFile"), std::string::npos) << php.out;
    auto command = wine->Reg({"query", "HKCR\\KodrixFile\\shell\\open\\command", "/ve"});
    EXPECT_NE(command.out.find("\"C:\\work\\Kodrix\\Kodrix.exe\" \"%1\""), std::string::npos) << command.out;
    std::vector<std::string> folders;
    for (const fs::path entry : testsupport::ListTree(DriveC() / "users"))
        if (entry.filename() == "Kodrix.lnk") folders.push_back(entry.parent_path().filename().string());
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"Desktop", "SendTo", "Start Menu"}));
}

TEST_F(InstallerWindow, FolderChooserKeepsItsFolderAndWritesTheBoxOnlyOnOk) {
    const std::string window = Start();
    ASSERT_FALSE(window.empty()) << Log();
    screen->Keys({"Return"});  // Dalej from the welcome page
    const gui::Image before = Shot(window, "chooser_before");
    ASSERT_EQ(before.At(170, 70), White) << "not on the install page";

    screen->Click(window, BrowseButton.x, BrowseButton.y);
    std::string chooser = screen->WaitForWindow(Chooser, 10);
    ASSERT_FALSE(chooser.empty());
    const gui::Geometry g = screen->WindowGeometry(chooser);
    EXPECT_EQ(g.Width, 250);
    EXPECT_EQ(g.Height, 308);
    // Rows: c:\, work (the current folder, highlighted), alpha, beta.
    const gui::Image first = Shot(chooser, "folder_chooser");
    EXPECT_EQ(first.At(150, ListTop + RowHeight + 8), Highlight);
    EXPECT_EQ(first.At(150, ListTop + 2 * RowHeight + 8), White);

    // A double click opens alpha; Anuluj leaves the folder box as it was.
    screen->Click(chooser, 60, ListTop + 2 * RowHeight + 8, 2);
    EXPECT_EQ(Shot(chooser, "folder_chooser_alpha").At(150, ListTop + 2 * RowHeight + 8), Highlight);
    screen->Click(chooser, ChooserCancel.x, ChooserCancel.y);
    EXPECT_FALSE(screen->WindowExists(Chooser));
    const gui::Image afterCancel = Shot(window, "chooser_after_cancel");
    EXPECT_TRUE(SameFolderText(afterCancel, before));

    // Shown again, it starts where it was left; OK writes C:\work\alpha\Kodrixv2.5.
    screen->Click(window, BrowseButton.x, BrowseButton.y);
    chooser = screen->WaitForWindow(Chooser, 10);
    ASSERT_FALSE(chooser.empty());
    EXPECT_EQ(Shot(chooser, "folder_chooser_again").At(150, ListTop + 2 * RowHeight + 8), Highlight);
    screen->Click(chooser, ChooserOk.x, ChooserOk.y);
    EXPECT_FALSE(screen->WindowExists(Chooser));
    EXPECT_FALSE(SameFolderText(Shot(window, "chooser_after_ok"), before));

    screen->Click(window, NextButton.x, NextButton.y);
    ASSERT_TRUE(WaitForFinishPage(window)) << Log();
    EXPECT_TRUE(fs::exists(DriveC() / "work" / "alpha" / "Kodrixv2.5" / "uninstall.dat"));
    EXPECT_FALSE(fs::exists(DriveC() / "Kodrixv2.5"));
    screen->Keys({"Return"});  // Zakończ is the default button
    EXPECT_EQ(installer->Wait(30), 0) << Log();
}

TEST_F(InstallerWindow, EscapeOnTheInstallPageEndsWithoutInstalling) {
    const std::string window = Start();
    ASSERT_FALSE(window.empty()) << Log();

    // The home page link goes to the desktop's opener.
    screen->Click(window, HomePageLink.x, HomePageLink.y);
    for (int i = 0; i < 50 && !fs::exists(Bin() / "opened"); ++i) gui::Pause(0.1);
    EXPECT_EQ(testsupport::ReadFileTextOrEmpty(Bin() / "opened"), "http://www.kodrix.velmor.pl/\n");

    screen->Click(window, NextButton.x, NextButton.y);
    ASSERT_EQ(Shot(window, "escape_install_page").At(170, 70), White);
    screen->Keys({"Escape"});
    EXPECT_EQ(installer->Wait(30), 0) << Log();
    EXPECT_FALSE(fs::exists(DriveC() / "Kodrixv2.5"));
    auto config = wine->Reg({"query", "HKCU\\Software\\Velmor\\Kodrix2.5"});
    EXPECT_NE(config.status, 0) << config.out;
}

TEST_F(InstallerWindow, AnInstallErrorShowsInItsMessageBox) {
    const std::string window = Start();
    ASSERT_FALSE(window.empty()) << Log();
    screen->Keys({"Return"});  // Dalej
    screen->Click(window, FolderBox.x, FolderBox.y);
    screen->Keys({"ctrl+a"});
    screen->Type("C:\\brak\\Kodrix");  // no such parent folder: refused before anything is written
    screen->Keys({"Return"});

    const std::string box = screen->WaitForWindow(ErrorBox, 30);
    ASSERT_FALSE(box.empty()) << Log();
    const gui::Image shot = Shot(box, "error_box");
    int red = 0;
    for (int y = 0; y < shot.Height; ++y)
        for (int x = 0; x < shot.Width; ++x) {
            const gui::Rgb p = shot.At(x, y);
            red += p.r > 150 && p.g < 60 && p.b < 60;
        }
    EXPECT_GT(red, 100) << "the stop icon";
    screen->Keys({"Return"});
    for (int i = 0; i < 50 && screen->WindowExists(ErrorBox); ++i) gui::Pause(0.1);
    EXPECT_FALSE(screen->WindowExists(ErrorBox));

    // Nothing was changed: the page is ready for another try, which installs.
    EXPECT_TRUE(installer->Running());
    const gui::Image after = Shot(window, "after_error");
    EXPECT_EQ(after.At(170, 70), White) << "the folder box is enabled again";
    EXPECT_FALSE(ShowsFinishPage(after));
    EXPECT_FALSE(fs::exists(DriveC() / "brak"));
    screen->Click(window, FolderBox.x, FolderBox.y);
    screen->Keys({"ctrl+a"});
    screen->Type("C:\\Kodrix");
    screen->Keys({"Return"});
    EXPECT_TRUE(WaitForFinishPage(window)) << Log();
    EXPECT_TRUE(fs::exists(DriveC() / "Kodrix" / "uninstall.dat"));
}

// The bar on the install page fills with the install: empty before it, then as the
// unpacking goes, then drive by drive in the tool search (two slow drives, C: and D:),
// the other controls in place throughout. The screenshots stay as progress_*.png.
TEST_F(InstallerWindow, TheProgressBarFollowsTheInstall) {
    // Folders for the search on C: (outside the install's folder) and on a second fixed
    // drive, D:, so that each drive's share of the bar shows for a while. The search
    // passes over a root's first entry: D: has many.
    const fs::path driveD = fs::path(wine->Path()) / "drive_d";
    for (int i = 0; i < 6000; ++i) {
        fs::create_directories(DriveC() / "many" / std::to_string(i / 100) / std::to_string(i % 100));
        fs::create_directories(driveD / std::to_string(i / 100) / std::to_string(i % 100));
    }
    const fs::path letterD = fs::path(wine->Path()) / "dosdevices" / "d:";
    fs::remove(letterD);
    fs::create_directory_symlink(driveD, letterD);

    const std::string window = Start();
    ASSERT_FALSE(window.empty()) << Log();
    screen->Keys({"Return"});  // Dalej
    const gui::Image empty = Shot(window, "progress_empty");
    ASSERT_EQ(empty.At(170, 70), White) << "not on the install page";
    EXPECT_EQ(BarFill(empty), 0);
    EXPECT_EQ(InstallPageFaults(empty), "");

    screen->Keys({"Return"});  // the install, into the folder the box offers
    // Each new fill of the bar, in the order seen, until the finish page shows (the first
    // shot may come before the install has begun).
    std::vector<int> fills;
    bool finished = false;
    for (int i = 0; i < 2000 && installer->Running() && !finished; ++i) {
        const fs::path poll = Shots() / "poll.png";
        const gui::Image shot = screen->Shot(window, poll.string());
        finished = ShowsFinishPage(shot);
        if (finished || shot.Width == 0) continue;
        const int fill = BarFill(shot);
        if (!fills.empty() && fill == fills.back()) continue;
        fills.push_back(fill);
        const std::string name = "progress_" + std::to_string(fills.size());
        fs::copy_file(poll, Shots() / (name + ".png"), fs::copy_options::overwrite_existing);
        EXPECT_EQ(InstallPageFaults(shot), "") << name;
    }
    ASSERT_TRUE(finished) << Log();
    std::string seen;
    for (int fill : fills) seen += std::to_string(fill) + " ";
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << seen;
    // The search holds the bar from 800 to 920 per mille, a step per drive: C: shows at
    // 800, D: at 860.
    EXPECT_NE(std::find(fills.begin(), fills.end(), FillAt(800)), fills.end()) << seen;
    EXPECT_NE(std::find(fills.begin(), fills.end(), FillAt(860)), fills.end()) << seen;
    EXPECT_LT(fills.back(), BarInside) << seen;  // full only when the finish page has replaced it

    screen->Keys({"Return"});  // Zakończ
    EXPECT_EQ(installer->Wait(30), 0) << Log();
    EXPECT_TRUE(fs::exists(DriveC() / "Kodrixv2.5" / "uninstall.dat"));
}

// The close box during the install asks whether to stop; Tak stops it, takes back what
// it did and closes the window: the registry and drive C: as before.
TEST_F(InstallerWindow, TheCloseBoxDuringTheInstallAsksAndTakesEverythingBack) {
    // Folders for the tool search to walk: the install takes long enough to be caught.
    for (int i = 0; i < 3000; ++i) fs::create_directories(DriveC() / "work" / "many" / std::to_string(i));
    plat::SetPrefixPath(wine->Path());
    const std::string before = testsupport::RecordRegistry() + testsupport::RecordFiles(DriveC());
    const std::string window = Start();
    ASSERT_FALSE(window.empty()) << Log();
    screen->Keys({"Return"});  // Dalej
    screen->Xdo({"key", "Return"});  // the install, into the folder the box offers, and at once
    screen->CloseBox(window);
    const std::string question = screen->WaitForWindow(ErrorBox, 30);
    ASSERT_FALSE(question.empty()) << Log();
    Shot(question, "stop_question");
    screen->Keys({"Return"});  // Tak
    EXPECT_EQ(installer->Wait(60), 0) << Log();
    EXPECT_EQ(testsupport::RecordRegistry() + testsupport::RecordFiles(DriveC()), before);
}

TEST_F(InstallerWindow, WithoutADisplayTheProgramSaysSo) {
    std::vector<std::string> env = wine->Environment();
    gui::Process run(Installer(), {}, (DriveC() / "work").string(), env, {"DISPLAY", "WAYLAND_DISPLAY"},
                     (fs::path(wine->Path()) / "installer.log").string());
    EXPECT_EQ(run.Wait(30), 1);
    EXPECT_NE(Log().find("cannot show the installer window"), std::string::npos) << Log();
    EXPECT_NE(Log().find("--silent"), std::string::npos) << Log();
}

}  // namespace
