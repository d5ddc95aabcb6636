// The windows' page logic and the error box text, without a display.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/error_box.h"
#include "app/instalator.h"
#include "app/unit2.h"
#include "platform/dialogs.h"
#include "machine_fixture.h"
#include "platform/winpath.h"

namespace {

// A period is added only when the message's last byte compares above '.' (0x2E) as an unsigned
// byte. '3' (0x33) and the byte 0xE6 are above it, so they get one. '!' (0x21) and ')' (0x29) are
// below it, and a trailing '.' is equal, so those messages stay as they are. An empty message
// stays empty.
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

TEST(ErrorBox, ShowsAStopBoxCaptionedInstalator) {
    std::string text, caption;
    unsigned flags = 0;
    // The handler stands in for the message box and answers as if OK were pressed. The previous
    // handler comes back right after the call, so later tests get it again.
    auto previous = plat::SetMessageBoxHandler([&](const std::string& t, const std::string& c, unsigned f) {
        text = t, caption = c, flags = f;
        return plat::IdOk;
    });
    app::ShowException(std::runtime_error("File access denied"));
    plat::SetMessageBoxHandler(previous);
    EXPECT_EQ(text, "File access denied.");
    EXPECT_EQ(caption, "Instalator");
    EXPECT_EQ(flags, plat::MbOk | plat::MbIconError);
}

// The product folder is appended unless the chosen path already contains its name, compared with
// case. A trailing separator of either kind is not doubled: "D:\\" gives "D:\\" plus the name, and
// "D:/" gives "D:/" plus the name.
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

// The chooser starts at the current directory. Cancel (BitBtn1) closes it without touching the
// folder box. OK (BitBtn2) writes the box through the product-folder rule above. The Default and
// Cancel flags make Enter press OK and Escape press Cancel.
TEST(FolderChooser, OkWritesTheFolderBoxAndCancelLeavesIt) {
    app::Control edit;
    edit.Text = "C:\\Kodrixv2.5";
    app::TForm2 chooser(edit);
    EXPECT_EQ(chooser.Caption, "Katalog...");
    EXPECT_EQ(chooser.DirListFolder, plat::GetCurrentDir());

    chooser.ShowModal();
    chooser.DirListFolder = "C:\\Program Files";
    chooser.BitBtn1Click();  // Anuluj
    EXPECT_TRUE(chooser.Closed());
    EXPECT_EQ(edit.Text, "C:\\Kodrixv2.5");

    chooser.ShowModal();  // opens where it was left, Cancel or not
    EXPECT_FALSE(chooser.Closed());
    EXPECT_EQ(chooser.DirListFolder, "C:\\Program Files");
    chooser.BitBtn2Click();  // OK
    EXPECT_TRUE(chooser.Closed());
    EXPECT_EQ(edit.Text, "C:\\Program Files\\Kodrixv2.5");
    EXPECT_TRUE(chooser.BitBtn2.Default);
    EXPECT_TRUE(chooser.BitBtn1.Cancel);
}

// The application on a machine of its own: creating it reads the machine's registry.
class MainWindow : public apptest::MachineTest {
protected:
    // A new Application is made for each test. TearDown destroys it before the machine fixture
    // tears down.
    void SetUp() override {
        MachineTest::SetUp();
        application = std::make_unique<app::Application>();
    }
    void TearDown() override {
        application.reset();
        MachineTest::TearDown();
    }
    std::unique_ptr<app::Application> application;
};

TEST_F(MainWindow, StartsOnTheWelcomePage) {
    app::TForm1& form = *application->Form1;
    EXPECT_EQ(application->Title, "Instalator");
    EXPECT_EQ(form.Caption, "Instalacja: Kodrix v2.5");
    EXPECT_TRUE(form.Memo1.Showing());
    EXPECT_FALSE(form.GroupBox1.Showing());
    EXPECT_FALSE(form.GroupBox2.Showing());
    EXPECT_FALSE(form.Edit1.Showing());
    EXPECT_EQ(form.Edit1.Text, "C:\\Kodrixv2.5");
    EXPECT_EQ(form.Status.Text, "");
    EXPECT_EQ(form.Label5.Text, "");
    EXPECT_FALSE(form.Timer1.Enabled);
    // The timer starts disabled and ticks every 5 ms once enabled.
    EXPECT_EQ(form.Timer1.IntervalMs, 5u);
    EXPECT_EQ(form.Memo1.Lines.size(), 22u);
    EXPECT_EQ(form.BitBtn1.Text, "&Dalej");
    EXPECT_EQ(form.BitBtn2.Text, "&Anuluj");
    EXPECT_EQ(form.Link.FileName, "Kodrix.exe");
    EXPECT_EQ(form.Link.LinkName, "Kodrix");
    // The shortcut goes to the desktop, Send To and the Start menu, and to no other place.
    EXPECT_TRUE(form.Link._Desktop && form.Link._SendTo && form.Link._MenuStart);
    EXPECT_FALSE(form.Link._Programs || form.Link._StartUp || form.Link._Favorites);
    // Label6 lies over Label1, 3 pixels right and 1 lower: created later, drawn on top.
    const auto& controls = form.Controls();
    // A control's position in Controls() is its creation order.
    auto index = [&](const app::Control& c) { return std::find(controls.begin(), controls.end(), &c) - controls.begin(); };
    EXPECT_LT(index(form.Label1), index(form.Label6));
    EXPECT_EQ(form.Label6.Left - form.Label1.Left, 3);
    EXPECT_EQ(form.Label6.Top - form.Label1.Top, 1);
    // Status belongs to GroupBox1, the install page's group.
    EXPECT_EQ(form.Status.Parent, &form.GroupBox1);
}

TEST_F(MainWindow, HandlersOfTheLinkTheTimerAndTheBrowseButton) {
    app::TForm1& form = *application->Form1;
    std::vector<std::string> opened;
    form.OnOpenUrl = [&](const std::string& url) { opened.push_back(url); };
    // Clicking the link label opens its own text as the address.
    form.Label4Click();
    EXPECT_EQ(opened, std::vector<std::string>{form.Label4.Text});

    std::vector<std::string> painted;
    form.OnRepaint = [&](app::Control& c) { painted.push_back(c.Name + "=" + c.Text); };
    form.CurrentItem = "C:\\Kodrixv2.5\\Data\\Pal1.pal";
    // A tick copies CurrentItem into Label5 and repaints only that control.
    form.Timer1Timer();
    EXPECT_EQ(form.Label5.Text, form.CurrentItem);
    EXPECT_EQ(painted, std::vector<std::string>{"Label5=C:\\Kodrixv2.5\\Data\\Pal1.pal"});
    // Cleared so later calls no longer write into the local vector.
    form.OnRepaint = nullptr;

    // The browse button shows the chooser modally; its OK writes the folder box.
    application->Form2->OnShowModal = [&] {
        application->Form2->DirListFolder = "D:\\Programy";
        application->Form2->BitBtn2Click();
    };
    form.BitBtn3Click();
    EXPECT_EQ(form.Edit1.Text, "D:\\Programy\\Kodrixv2.5");
    application->Form2->OnShowModal = nullptr;
    form.Edit1.Text = "C:\\Kodrixv2.5";
}

// On the welcome page Next hides the memo, shows the install page and focuses the folder box.
// Cancel runs OnClose and marks the form closed.
TEST_F(MainWindow, NextGoesToTheInstallPageAndCancelCloses) {
    app::TForm1& form = *application->Form1;
    form.BitBtn1Click();
    EXPECT_FALSE(form.Memo1.Showing());
    EXPECT_TRUE(form.GroupBox1.Showing());
    EXPECT_TRUE(form.Edit1.Showing());
    EXPECT_EQ(form.Focused(), &form.Edit1);
    EXPECT_FALSE(form.Closed());
    bool closed = false;
    form.OnClose = [&] { closed = true; };
    form.BitBtn2Click();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(form.Closed());
    form.OnClose = nullptr;
}

TEST_F(MainWindow, TheFinishPageClosesOnNext) {
    app::TForm1& form = *application->Form1;
    // The page is chosen from which group is visible, so making GroupBox2 the only visible one
    // puts the form on the finish page.
    form.Memo1.Visible = false;
    form.GroupBox1.Visible = false;
    form.GroupBox2.Visible = true;
    form.BitBtn1Click();  // would install on the install page; closes here
    EXPECT_TRUE(form.Closed());
    // Finishing does not start the timer.
    EXPECT_FALSE(form.Timer1.Enabled);
}

TEST(CommandLine, Options) {
    // The folder given with --dir is kept as written, here a host path.
    auto o = app::ParseOptions({"--silent", "--dir=/opt/k"});
    EXPECT_TRUE(o.Silent);
    EXPECT_EQ(o.Folder, std::optional<std::string>("/opt/k"));
    EXPECT_TRUE(o.Error.empty());
    EXPECT_TRUE(app::ParseOptions({"--help"}).Help);
    EXPECT_FALSE(app::ParseOptions({"--bogus"}).Error.empty());
    EXPECT_FALSE(app::ParseOptions({"--dir=C:\\x"}).Error.empty());  // only with --silent
    EXPECT_FALSE(app::ParseOptions({}).Silent);
}

}  // namespace
