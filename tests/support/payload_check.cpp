#include "support/payload_check.h"

#include <gtest/gtest.h>

#include "support/host_files.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// What the build packs for an entry of the payload folder: the file itself, or the
// program built in its place.
fs::path PackedFile(const fs::path& source, const std::string& entry) {
#ifdef KX_PAYLOAD_UNINSTALLER
    if (entry == "Uninstall.exe") return KX_PAYLOAD_UNINSTALLER;
#endif
    return source / entry;
}

}  // namespace

int ExpectPayloadInstalled(const fs::path& installed) {
    const fs::path source = fs::path(KX_SOURCE_DIR) / "resources" / "payload";
    int entries = 0;
    for (const std::string& entry : ListTree(source)) {
        ++entries;
        const fs::path there = installed / entry;
        if (fs::is_directory(source / entry))
            EXPECT_TRUE(fs::is_directory(there)) << there;
        else
            EXPECT_TRUE(fs::exists(there) && ReadFileBytes(there) == ReadFileBytes(PackedFile(source, entry))) << there;
    }
    return entries;
}

}  // namespace testsupport
