// Shortcuts that the shortcut component writes into a real Wine prefix's shell folders,
// started through Wine's shell: Wine must find the target, the arguments and the working folder.
#include "components/shortcuts.h"
#include "platform/host.h"
#include "platform/registry.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"
#include "support/host_files.h"
#include "support/wine_prefix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFileTextOrEmpty;

TEST(LinkInWine, WineStartsTheProgramInItsFolderWithItsArguments) {
    if (!testsupport::WinePrefix::Available()) GTEST_SKIP() << "wine64 is not installed";
    testsupport::WinePrefix wine;
    const plat::Host host;
    plat::SetPrefixPath(wine.Path());
    plat::MapDrive('C', wine.Path() + "/drive_c");
    ASSERT_EQ(plat::SetCurrentDir("C:\\"), 0);

    components::Shortcuts link;
    link.FileName = "C:\\windows\\system32\\cmd.exe";
    link.LinkName = "Kodrix";
    link.Arguments = "/c cd > C:\\where.txt";
    link.Desktop = link.SendTo = link.StartMenu = true;
    link.Create();

    // All three copies are the same file; Wine starts the one on the desktop.
    plat::TRegIniFile explorer("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer");
    for (const char* folder : {"Desktop", "SendTo", "Start Menu"}) {
        const std::string shellFolder = explorer.ReadString("Shell Folders", folder, "");
        ASSERT_FALSE(shellFolder.empty()) << folder;
        const auto linkHost = plat::ToHostPath(shellFolder + "\\Kodrix.lnk");
        ASSERT_TRUE(linkHost && fs::exists(*linkHost)) << folder;
    }
    const auto desktopLink = plat::ToHostPath(explorer.ReadString("Shell Folders", "Desktop", "") + "\\Kodrix.lnk");
    wine.Wine({"start", "/wait", "/unix", *desktopLink});
    // Wine's start may return before the program it started has written its answer.
    const std::string answer = wine.Path() + "/drive_c/where.txt";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFileTextOrEmpty(answer).size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    wine.Wait();
    EXPECT_EQ(ReadFileTextOrEmpty(answer), "C:\\windows\\system32\r\n");
}

}  // namespace
