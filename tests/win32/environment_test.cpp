// The process's environment, and the %NAME% expansion of texts with it.
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <windows.h>

namespace {

// SetUp clears KX_NOT_SET so that it is surely unset. TearDown removes the two variables SetUp
// created.
class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::SetEnvironmentVariableW(L"KX_FOLDER", L"C:\\users\\kx");
        ::SetEnvironmentVariableW(L"KX_POLISH", L"\x017C\x00F3\x0142w");  // żółw
        ::SetEnvironmentVariableW(L"KX_NOT_SET", nullptr);
    }
    void TearDown() override {
        ::SetEnvironmentVariableW(L"KX_FOLDER", nullptr);
        ::SetEnvironmentVariableW(L"KX_POLISH", nullptr);
    }
};

TEST_F(EnvironmentTest, TextsExpandWithTheProcessVariables) {
    struct Case {
        std::string text;
        std::optional<std::string> expanded;
    };
    // Names match regardless of case. One unset variable makes the whole expansion nullopt rather
    // than leaving the text in place. A doubled or lone % with no variable name stays as written,
    // and an empty text expands to itself.
    const Case cases[] = {
        {"%KX_FOLDER%\\Desktop", "C:\\users\\kx\\Desktop"},
        {"%kx_folder%\\Desktop", "C:\\users\\kx\\Desktop"},
        {"%KX_POLISH%", "\xBF\xF3\xB3w"},
        {"%KX_NOT_SET%\\Desktop", std::nullopt},
        {"100%% sure", "100%% sure"},
        {"50% off", "50% off"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::ExpandEnvironmentText(c.text), c.expanded) << c.text;
    EXPECT_EQ(plat::EnvironmentVariable("KX_NOT_SET"), std::nullopt);
}

}  // namespace
