// The configuration values' writing order, as the Linux host's registry keeps it (Wine's
// live registry, in which the Windows build's tests run, lists a key's values by name).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/config_expected.h"
#include "configuration_fixture.h"
#include "platform/registry.h"

namespace {

using apptest::ConfigurationTest;

TEST_F(ConfigurationTest, WritesTheValuesInTableOrderAfterThoseThatWereThere) {
    {
        plat::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Velmor\\Kodrix2.5", true));
        reg.WriteString("Konf_Own", "kept");
        reg.WriteInteger("Konf_TAB", 2);
        reg.CloseKey();
    }
    form->Installation.WriteConfiguration();
    std::vector<std::string> names;
    for (const apptest::Expected& v : apptest::ConfigValuesInOrder) names.push_back(v.name);
    std::vector<std::string> stored = ConfigKey()->GetValueNames();
    std::erase(stored, "Konf_Own");
    std::erase(stored, "Konf_TAB");
    std::erase(names, "Konf_TAB");
    EXPECT_EQ(stored, names);
}

}  // namespace
