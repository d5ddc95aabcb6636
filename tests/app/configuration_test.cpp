// The editor's configuration as written: 86 values under the current user's key, the
// tool paths found on the fixed and network drives among them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/config_defaults.h"
#include "app/config_expected.h"
#include "app/main_window.h"
#include "configuration_fixture.h"
#include "platform/registry.h"

namespace {

using apptest::ConfigurationTest;
using apptest::ConfigValuesInOrder;

// The table is compared entry by entry with the expected list, by name, kind and value. A text
// entry has a tool to search for (Found) exactly when its expected value starts with '@'. Integers
// and flags compare their number as decimal text. The counts, 21 + 12 + 53 = 86, add up to the
// whole table.
TEST_F(ConfigurationTest, TheTableHoldsTheValuesInWritingOrder) {
    const auto table = app::ConfigTable();
    // Stops here when the sizes differ, so the loop never indexes past either list.
    ASSERT_EQ(table.size(), std::size(ConfigValuesInOrder));
    int texts = 0, integers = 0, flags = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(ConfigValuesInOrder[i].name);
        EXPECT_STREQ(table[i].Name, ConfigValuesInOrder[i].name);
        const std::string kind = ConfigValuesInOrder[i].kind;
        if (kind == "text") {
            ++texts;
            EXPECT_EQ(table[i].Kind, app::ValueKind::Text);
            EXPECT_EQ(table[i].Found.has_value(), ConfigValuesInOrder[i].value[0] == '@');
        } else {
            ++(kind == "flag" ? flags : integers);
            EXPECT_EQ(table[i].Kind, kind == "flag" ? app::ValueKind::Flag : app::ValueKind::Integer);
            EXPECT_EQ(std::to_string(table[i].Number), ConfigValuesInOrder[i].value);
        }
    }
    EXPECT_EQ(texts, 21);
    EXPECT_EQ(integers, 12);
    EXPECT_EQ(flags, 53);
}

// Every searched tool lies in C:\Tools. Two values are stored beforehand: Konf_Own is not in the
// table and must survive, while Konf_TAB is checked below against its table value like every other
// entry.
TEST_F(ConfigurationTest, WritesTheEightySixValuesWithTheFoundTools) {
    for (const char* tool : {"php.exe", "perl.exe", "mysql.exe", "apache.exe", "winword.exe", "excel.exe",
                             "notepad.exe", "wordpad.exe", "calc.exe", "pro.exe", "ga_main.exe",
                             "photoshp.exe", "webstyle.exe"})
        Touch(std::string("C:\\Tools\\") + tool);
    {
        plat::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Velmor\\Kodrix2.5", true));
        reg.WriteString("Konf_Own", "kept");
        reg.WriteInteger("Konf_TAB", 2);
        reg.CloseKey();
    }
    std::vector<std::string> statuses;
    // Collects the status line's text on each of its repaints; exactly two are expected, in this
    // order.
    form->OnRepaint = [&](app::Control& c) {
        if (&c == &form->StatusLine) statuses.push_back(c.Text);
    };
    form->Installation.WriteConfiguration();
    EXPECT_EQ(statuses, (std::vector<std::string>{"Wyszukiwanie sk\xB3" "adnik\xF3w...", "Konfigurowanie..."}));
    // When writing ends, the progress line shows the last item that was handled.
    EXPECT_EQ(form->ProgressLine.Text, form->Installation.CurrentItem());
    EXPECT_FALSE(form->Installation.CurrentItem().empty());

    auto key = ConfigKey();
    plat::TRegistry& reg = *key;
    for (const apptest::Expected& v : ConfigValuesInOrder) {
        SCOPED_TRACE(v.name);
        std::uint32_t type = 0;
        std::string data;
        ASSERT_TRUE(reg.ReadRaw(v.name, type, data));
        const std::string kind = v.kind;
        if (kind == "text") {
            EXPECT_EQ(type, plat::ValueType::String);
            std::string expected = v.value;
            // An '@' value expects a found tool. For a value "@x.exe", a Konf_Path_ name expects
            // the folder alone, "c:\\Tools\\", and any other name expects "c:\\Tools\\x.exe".
            // Either way the drive letter is lowercase.
            if (!expected.empty() && expected[0] == '@') {
                const bool folderOnly = std::string(v.name).rfind("Konf_Path_", 0) == 0;
                expected = "c:\\Tools\\" + (folderOnly ? std::string() : expected.substr(1));
            }
            EXPECT_EQ(reg.ReadString(v.name), expected);
        } else {
            // Integers and flags are both stored as 32-bit numbers.
            EXPECT_EQ(type, plat::ValueType::Number32);
            EXPECT_EQ(std::to_string(reg.ReadInteger(v.name)), v.value);
        }
    }
    EXPECT_EQ(reg.ReadString("Konf_Own"), "kept");
}

// After the file is removed, a second run writes the path empty, so a tool found earlier is not
// kept once it is gone.
TEST_F(ConfigurationTest, InstallingAgainForgetsToolsThatAreGone) {
    Touch("C:\\Tools\\php.exe");
    form->Installation.WriteConfiguration();
    EXPECT_EQ(ConfigKey()->ReadString("Konf_Path_PHP"), "c:\\Tools\\");
    std::filesystem::remove(Host("C:\\Tools\\php.exe"));
    form->Installation.WriteConfiguration();
    EXPECT_EQ(ConfigKey()->ReadString("Konf_Path_PHP"), "");
}

}  // namespace
