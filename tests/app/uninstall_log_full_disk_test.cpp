// The uninstall log on a full disk: a drive on the Linux host's /dev, whose "full"
// refuses every write.
#include <gtest/gtest.h>

#include "app/uninstall_log.h"
#include "platform/host.h"
#include "platform/io_error.h"
#include "platform/winpath.h"

namespace {

TEST(UninstallLog, AFullDiskFailsTheLine) {
    const plat::Host host;
    plat::MapDrive('F', "/dev");
    app::TextFile log;
    log.Rewrite("F:\\full");
    try {
        log.WriteLine("Software\\Velmor\\Kodrix2.5\\");
        FAIL() << "no error";
    } catch (const plat::IoError& e) {
        EXPECT_STREQ(e.what(), "Disk full");
    }
}

}  // namespace
