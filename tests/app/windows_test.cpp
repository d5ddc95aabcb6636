// The windows' page logic and the error box text, without a display.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/error_box.h"
#include "app/application.h"
#include "app/folder_chooser.h"
#include "platform/dialogs.h"
#include "machine_fixture.h"
#include "platform/winpath.h"

namespace {

// ErrorBoxText adds "." only when the last byte, taken as unsigned, sorts after "." (0x2E). "l"
// and "3" do, "!" (0x21) and ")" (0x29) do not, and 0xE6 does; an empty text stays empty.
TEST(ErrorBox, PeriodOnlyAfterALastCharacterThatSortsAfterIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"Disk full", "Disk full."},
        {"I/O error 103", "I/O error 103."},
        {"B\xB3\xB9" "d!", "B\xB3\xB9" "d!"},   // "!" sorts before "."
        {"Done.", "Done."},
        {"(x)", "(x)"},
        {"za\xBF\xF3\xB3\xE6", "za\xBF\xF3\xB3\xE6."},  // a Windows-1250 letter sorts after "."
        {"", ""},
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(app::ErrorBoxText(message), shown) << message;
}

// Swaps in a message box handler that records text, caption and flags, so nothing is shown; the
// previous handler is restored before the checks.
TEST(ErrorBox, ShowsAStopBoxCaptionedInstalator) {
    std::string text, caption;
    unsigned flags = 0;
    // Returns IdOk as if the user pressed OK.
    auto previous = plat::SetMessageBoxHandler([&](const std::string& t, const std::string& c, unsigned f) {
        text = t, caption = c, flags = f;
        return plat::IdOk;
    });
    // The exception's text ends in "d", which sorts after ".", so the box adds the period.
    app::ShowException(std::runtime_error("File access denied"));
    plat::SetMessageBoxHandler(previous);
    EXPECT_EQ(text, "File access denied.");
    EXPECT_EQ(caption, "Instalator");
    EXPECT_EQ(flags, plat::MbOk | plat::MbIconError);
}

// The cases fit a case-sensitive search for "Kodrixv2.5" anywhere in the choice; otherwise the
// name is joined on, and no second separator is added after a root such as "D:\\" or "D:/".
TEST(FolderChooser, AppendsTheProductFolderUnlessTheChoiceNamesIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Program Files", "C:\\Program Files\\Kodrixv2.5"},
        {"D:\\", "D:\\Kodrixv2.5"},
        {"D:/", "D:/Kodrixv2.5"},
        {"C:\\Kodrixv2.5", "C:\\Kodrixv2.5"},
        {"C:\\Kodrixv2.5\\bin", "C:\\Kodrixv2.5\\bin"},
        {"D:\\Old\\Kodrixv2.5-test", "D:\\Old\\Kodrixv2.5-test"},
        {"E:\\KODRIXV2.5", "E:\\KODRIXV2.5\\Kodrixv2.5"},  // the test is case-sensitive
    };
    for (const auto& [chosen, result] : cases) EXPECT_EQ(app::InstallFolderFor(chosen), result) << chosen;
}

// The chooser is bound to the edit control it writes to; only OK may change that control's text.
TEST(FolderChooser, OkWritesTheFolderBoxAndCancelLeavesIt) {
    app::Control edit;
    edit.Text = "C:\\Kodrixv2.5";
    app::FolderChooser chooser(edit);
    EXPECT_EQ(chooser.Caption, "Katalog...");
    // Before its first use the chooser opens at the current directory.
    EXPECT_EQ(chooser.OpenFolder, plat::GetCurrentDir());

    chooser.ShowModal();
    chooser.OpenFolder = "C:\\Program Files";
    // Cancel closes the chooser and leaves the edit's text as it was.
    chooser.CancelClick();  // Anuluj
    EXPECT_TRUE(chooser.Closed());
    EXPECT_EQ(edit.Text, "C:\\Kodrixv2.5");

    chooser.ShowModal();  // opens where it was left, Cancel or not
    EXPECT_FALSE(chooser.Closed());
    EXPECT_EQ(chooser.OpenFolder, "C:\\Program Files");
    // OK writes InstallFolderFor of the open folder, which adds the product folder name.
    chooser.OkClick();  // OK
    EXPECT_TRUE(chooser.Closed());
    EXPECT_EQ(edit.Text, "C:\\Program Files\\Kodrixv2.5");
    EXPECT_TRUE(chooser.OkButton.Default);
    EXPECT_TRUE(chooser.CancelButton.Cancel);
}

// The application on a machine of its own: creating it reads the machine's registry.
class MainWindowTest : public apptest::MachineTest {
protected:
    // A new Application per test, made after the machine is set up, because creating it reads that
    // machine's registry.
    void SetUp() override {
        MachineTest::SetUp();
        application = std::make_unique<app::Application>();
    }
    // The application goes first, while the machine it was made on still exists.
    void TearDown() override {
        application.reset();
        MachineTest::TearDown();
    }
    std::unique_ptr<app::Application> application;
};

TEST_F(MainWindowTest, StartsOnTheWelcomePage) {
    app::MainWindow& form = *application->Main;
    EXPECT_EQ(application->Title, "Instalator");
    EXPECT_EQ(form.Caption, "Instalacja: Kodrix v2.5");
    EXPECT_TRUE(form.WelcomeText.Showing());
    EXPECT_FALSE(form.InstallPage.Showing());
    EXPECT_FALSE(form.FinishPage.Showing());
    EXPECT_FALSE(form.FolderBox.Showing());
    EXPECT_EQ(form.FolderBox.Text, "C:\\Kodrixv2.5");
    EXPECT_EQ(form.StatusLine.Text, "");
    EXPECT_EQ(form.ProgressLine.Text, "");
    EXPECT_FALSE(form.ProgressTimer.Enabled);
    // The progress timer starts off, with a 5 ms interval.
    EXPECT_EQ(form.ProgressTimer.IntervalMs, 5u);
    EXPECT_EQ(form.WelcomeText.Lines.size(), 22u);
    EXPECT_EQ(form.NextButton.Text, "&Dalej");
    EXPECT_EQ(form.CancelButton.Text, "&Anuluj");
    EXPECT_EQ(form.Installation.Shortcuts().FileName, "Kodrix.exe");
    EXPECT_EQ(form.Installation.Shortcuts().LinkName, "Kodrix");
    const components::Shortcuts& links = form.Installation.Shortcuts();
    EXPECT_TRUE(links.Desktop && links.SendTo && links.StartMenu);
    EXPECT_FALSE(links.Programs || links.StartUp || links.Favorites);
    // The title lies over its shadow, 3 pixels right and 1 lower: created later, drawn on top.
    const auto& controls = form.Controls();
    // A control's position in Controls follows creation order, and later controls are drawn on
    // top.
    auto index = [&](const app::Control& c) { return std::find(controls.begin(), controls.end(), &c) - controls.begin(); };
    EXPECT_LT(index(form.TitleShadow), index(form.Title));
    EXPECT_EQ(form.Title.Left - form.TitleShadow.Left, 3);
    EXPECT_EQ(form.Title.Top - form.TitleShadow.Top, 1);
    // The status line belongs to the install page, so it is shown and hidden with that page.
    EXPECT_EQ(form.StatusLine.Parent, &form.InstallPage);
}

TEST_F(MainWindowTest, HandlersOfTheLinkTheTimerAndTheBrowseButton) {
    app::MainWindow& form = *application->Main;
    std::vector<std::string> opened;
    // The hook stands in for opening a browser and records each URL it is given.
    form.OnOpenUrl = [&](const std::string& url) { opened.push_back(url); };
    form.HomePageClick();
    EXPECT_EQ(opened, std::vector<std::string>{form.HomePageLink.Text});

    // The tick copies the installer's current item (here the last folder the tool
    // search entered) to the progress line and shows it at once.
    Touch("C:\\0first");
    // "C:\\0first" is the root's first entry and is passed over, so the install folder is what the
    // search walks into and reports as its current item.
    Touch("C:\\Kodrixv2.5\\Data\\Pal1.pal");
    form.Installation.WriteConfiguration();
    const std::string item = form.Installation.CurrentItem();
    ASSERT_FALSE(item.empty());
    // Cleared first, so the equality below can only hold if the tick copied the item.
    form.ProgressLine.Text.clear();
    std::vector<std::string> painted;
    // Records each repaint as name=text, which shows that exactly one control was repainted,
    // already holding its new text.
    form.OnRepaint = [&](app::Control& c) { painted.push_back(c.Name + "=" + c.Text); };
    form.ProgressTimerTick();
    EXPECT_EQ(form.ProgressLine.Text, item);
    EXPECT_EQ(painted, std::vector<std::string>{"ProgressLine=" + item});
    // Hooks that capture this test's locals are cleared before those locals go out of scope.
    form.OnRepaint = nullptr;

    // The browse button shows the chooser modally; its OK writes the folder box.
    application->Chooser->OnShowModal = [&] {
        // Stands in for the user: picks a folder and presses OK while the chooser is shown
        // modally.
        application->Chooser->OpenFolder = "D:\\Programy";
        application->Chooser->OkClick();
    };
    form.BrowseClick();
    EXPECT_EQ(form.FolderBox.Text, "D:\\Programy\\Kodrixv2.5");
    application->Chooser->OnShowModal = nullptr;
    // Puts the folder box back to its starting value.
    form.FolderBox.Text = "C:\\Kodrixv2.5";
}

TEST_F(MainWindowTest, NextGoesToTheInstallPageAndCancelCloses) {
    app::MainWindow& form = *application->Main;
    form.NextClick();
    EXPECT_FALSE(form.WelcomeText.Showing());
    EXPECT_TRUE(form.InstallPage.Showing());
    EXPECT_TRUE(form.FolderBox.Showing());
    // The install page puts focus on the folder box.
    EXPECT_EQ(form.Focused(), &form.FolderBox);
    EXPECT_FALSE(form.Closed());
    bool closed = false;
    form.OnClose = [&] { closed = true; };
    form.CancelClick();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(form.Closed());
    form.OnClose = nullptr;
}

TEST_F(MainWindowTest, TheFinishPageClosesOnNext) {
    app::MainWindow& form = *application->Main;
    // Sets the page visibility by hand to put the window on its finish page without running an
    // install.
    form.WelcomeText.Visible = false;
    form.InstallPage.Visible = false;
    form.FinishPage.Visible = true;
    form.NextClick();  // would install on the install page; closes here
    EXPECT_TRUE(form.Closed());
    // Closing on the finish page leaves the progress timer off.
    EXPECT_FALSE(form.ProgressTimer.Enabled);
}

TEST(CommandLine, Options) {
    auto o = app::ParseOptions({"--silent", "--dir=/opt/k"});
    EXPECT_TRUE(o.Silent);
    EXPECT_EQ(o.Folder, std::optional<std::string>("/opt/k"));
    EXPECT_TRUE(o.Error.empty());
    EXPECT_TRUE(app::ParseOptions({"--help"}).Help);
    EXPECT_FALSE(app::ParseOptions({"--bogus"}).Error.empty());
    // A folder without --silent is an error.
    EXPECT_FALSE(app::ParseOptions({"--dir=C:\\x"}).Error.empty());  // only with --silent
    EXPECT_FALSE(app::ParseOptions({}).Silent);
}

// The switches of Windows installers; /D= takes the rest of the line, spaces and all.
TEST(CommandLine, WindowsSwitches) {
    struct Case {
        std::vector<std::string> args;
        bool silent;
        std::optional<std::string> folder;
        bool error;
    };
    // "/SILENTLY" shows that a switch must match whole; words after /D= are joined with one space;
    // /D= without /S still yields the folder but sets an error.
    const Case cases[] = {
        {{"/S"}, true, std::nullopt, false},
        {{"/s"}, true, std::nullopt, false},
        {{"/SILENT"}, true, std::nullopt, false},
        {{"/SILENTLY"}, false, std::nullopt, true},
        {{"/S", "/D=C:\\Program", "Files\\Kodrix"}, true, "C:\\Program Files\\Kodrix", false},
        {{"/S", "/D=C:\\a", "/S"}, true, "C:\\a /S", false},  // nothing after /D= is a switch
        {{"/S", "/DIR=C:\\Program Files\\Kodrix"}, true, "C:\\Program Files\\Kodrix", false},
        {{"/D=C:\\a"}, false, "C:\\a", true},  // only with /S
        {{"/X"}, false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // Labels each case with its first two arguments at most.
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const app::Options o = app::ParseOptions(c.args);
        EXPECT_EQ(o.Silent, c.silent);
        EXPECT_EQ(o.Folder, c.folder);
        EXPECT_EQ(!o.Error.empty(), c.error);
    }
    EXPECT_TRUE(app::ParseOptions({"/?"}).Help);
}

// The log switches: a file named, or none (the temporary folder's default); the quotes
// that deployment tools put around a path with spaces go.
TEST(CommandLine, LogSwitches) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> log;
        bool error;
    };
    // "/LOG" alone gives an empty name, meaning the default file; a quoted name loses its quotes;
    // "/LOGS" is an error; without the switch, Log stays empty.
    const Case cases[] = {
        {{"/S", "/LOG"}, "", false},
        {{"/S", "/log=C:\\a b\\x.log"}, "C:\\a b\\x.log", false},
        {{"/S", "/LOG=\"C:\\a b\\x.log\""}, "C:\\a b\\x.log", false},
        {{"--silent", "--log=/var/log/kodrix.log"}, "/var/log/kodrix.log", false},
        {{"/S", "/LOGS"}, std::nullopt, true},
        {{"/S"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const app::Options o = app::ParseOptions(c.args);
        EXPECT_EQ(o.Log, c.log);
        EXPECT_EQ(!o.Error.empty(), c.error);
    }
    EXPECT_TRUE(app::ParseOptions({"--silent", "--verbose"}).Verbose);
}

// /D= takes the rest of the system's own line exactly: runs of spaces stay, quotes go,
// and a switch only counts where a word begins.
TEST(CommandLine, FolderFromTheRawLine) {
    struct Case {
        const char* line;
        std::optional<std::string> folder;
    };
    // Runs of spaces inside quotes stay and trailing spaces go; in the last line but one, the
    // "/D=" inside the /LOG word does not start a word, so only "/D=C:\\K" counts.
    const Case cases[] = {
        {"/S /D=C:\\Program Files\\Kodrix", "C:\\Program Files\\Kodrix"},
        {"/S \"/D=C:\\Program Files\\Kodrix\"", "C:\\Program Files\\Kodrix"},
        {"/S /D=\"C:\\a  b\"  ", "C:\\a  b"},
        {"/S /d=C:\\x", "C:\\x"},
        {"/LOG=C:\\x/D=y.log /D=C:\\K", "C:\\K"},
        {"/S", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(app::FolderAfterSwitch(c.line), c.folder);
    }
    // The argument list splits the folder into "C:\\a" and "b"; the raw line keeps its three
    // spaces, and the folder is taken from it.
    const app::CommonOptions o =
        app::ParseCommonOptions({"/S", "/D=C:\\a", "b"}, std::string("/S   /D=C:\\a   b"));
    EXPECT_EQ(o.Folder, std::optional<std::string>("C:\\a   b"));
}

}  // namespace
