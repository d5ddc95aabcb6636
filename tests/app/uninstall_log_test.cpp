// The uninstall log's writer: fixed head lines, CR LF endings, errors at the failing line.
#include <string>

#include <gtest/gtest.h>

#include "app/uninstall_log.h"
#include "platform/host.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"

namespace {

// The Windows folder is given with its trailing backslash and joined straight on; after the fixed
// registry key line come six shortcut paths under it, in this order.
TEST(UninstallLog, HeadLinesFollowTheWindowsFolder) {
    const auto lines = app::UninstallHeadLines("D:\\WIN98\\");
    const std::array<std::string, 7> expected = {
        "Software\\Velmor\\Kodrix2.5\\",
        "D:\\WIN98\\sendto\\kodrix.lnk",
        "D:\\WIN98\\pulpit\\kodrix.lnk",
        "D:\\WIN98\\ulubione\\kodrix.lnk",
        "D:\\WIN98\\menu start\\kodrix.lnk",
        "D:\\WIN98\\menu start\\programy\\kodrix.lnk",
        "D:\\WIN98\\menu start\\programy\\autostart\\kodrix.lnk",
    };
    EXPECT_EQ(lines, expected);
}

TEST(UninstallLog, WritesWindows1250LinesWithCrLf) {
    testsupport::TempDir dir;
    const plat::Host host;
    plat::MapDrive('C', dir.Host());
    {
        // The log lives in an inner scope so that it is closed and gone before the file's bytes
        // are read back.
        app::TextFile log;
        log.Rewrite("C:\\uninstall.dat");
        // The byte 0xB3 must reach the file unchanged, so nothing may re-encode the line on its
        // way out.
        log.WriteLine("C:\\Kodrixv2.5\\Zak\xB3" "adki\\");
        // An empty line still gets its own CR LF, which makes the file end with two of them.
        log.WriteLine("");
        log.Close();
    }
    auto bytes = testsupport::ReadFileBytes(dir.Host("uninstall.dat"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "C:\\Kodrixv2.5\\Zak\xB3" "adki\\\r\n\r\n");
}

}  // namespace
