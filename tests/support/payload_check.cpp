#include "support/payload_check.h"

#include <gtest/gtest.h>

#include "support/zip_builder.h"

namespace testsupport {

namespace fs = std::filesystem;

int ExpectPayloadInstalled(const fs::path& installed) {
    const fs::path source = fs::path(KX_SOURCE_DIR) / "resources" / "payload";
    int entries = 0;
    for (const auto& e : fs::recursive_directory_iterator(source)) {
        ++entries;
        const fs::path there = installed / fs::relative(e.path(), source);
        if (e.is_directory())
            EXPECT_TRUE(fs::is_directory(there)) << there;
        else
            EXPECT_TRUE(fs::exists(there) && ReadFileBytes(there) == ReadFileBytes(e.path())) << there;
    }
    return entries;
}

}  // namespace testsupport
