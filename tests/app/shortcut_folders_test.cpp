// Where the shortcut component puts a link, on both backends: the folder as the registry
// gives it ("Shell Folders", else "User Shell Folders" with its variables expanded), never
// a drive's root, and every selected folder reported as written or failed where Plan said.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/shortcuts.h"
#include "machine_fixture.h"
#include "platform/environment.h"
#include "platform/fileinfo.h"
#include "platform/registry.h"
#include "platform/textcodec.h"
#include "support/host_files.h"

namespace {

namespace fs = std::filesystem;
using components::FailedShortcut;
using components::PlannedShortcut;
using components::Shortcuts;

// Both keys start with a backslash and end with one, so each section name is appended straight
// after it. The tests write and check only the "Desktop" value under the two keys built here.
const std::string Explorer = std::string("\\") + components::ExplorerKey + "\\";
const std::string ShellFolders = Explorer + components::ShellFoldersSection;
const std::string UserShellFolders = Explorer + components::UserShellFoldersSection;

// A registry value as it was before the test, put back when the test ends (on Windows the
// registry is the machine's own).
class KeptValue {
public:
    // had_ is true only when the key opens read-only and the value reads, with its raw type code
    // and bytes. The destructor then writes those bytes back, or deletes whatever value a test
    // left where none was before. If the value was there but the key no longer opens, nothing is
    // restored.
    KeptValue(std::string key, std::string name) : key_(std::move(key)), name_(std::move(name)) {
        plat::TRegistry reg;
        had_ = reg.OpenKeyReadOnly(key_) && reg.ReadRaw(name_, type_, data_);
    }
    ~KeptValue() {
        plat::TRegistry reg;
        if (had_ && reg.OpenKey(key_, true))
            reg.WriteRaw(name_, type_, data_);
        else if (!had_ && reg.OpenKeyReadOnly(key_))
            reg.DeleteValue(name_);
    }
    // A copy would run the restore a second time, possibly over a value that a later test has
    // stored.
    KeptValue(const KeptValue&) = delete;
    KeptValue& operator=(const KeptValue&) = delete;

private:
    std::string key_, name_;
    bool had_ = false;
    std::uint32_t type_ = 0;
    std::string data_;
};

// Store encodes the text the same way for every type, so String and ExpandableString values differ
// only in their type code.
struct StoredText {
    std::uint32_t type;
    std::string text;
};

// Text data as the registry stores it: UTF-16LE with its terminating zero.
std::string RegistryText(const std::string& text) {
    // Each UTF-16 unit is split low byte first: "C:" becomes 'C',0,':',0, followed by two zero
    // bytes. Empty text therefore stores a value that holds only the terminator, not an absent
    // value.
    std::string data;
    for (char16_t c : plat::Cp1250ToUtf16(text)) {
        data += static_cast<char>(c & 0xFF);
        data += static_cast<char>(c >> 8);
    }
    return data + std::string(2, '\0');
}

// The old value is deleted first, so nullopt leaves the name absent. A failed ASSERT_TRUE returns
// from Store only, and the calling test goes on.
void Store(const std::string& key, const std::string& name, const std::optional<StoredText>& value) {
    plat::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.DeleteValue(name);
    if (value) reg.WriteRaw(name, value->type, RegistryText(value->text));
}

// Each selected folder ends where Plan said: written at its path, or failed under its path
// or, when it has none, under its folder's name with Plan's error.
void ExpectCreateFollowsPlan(const std::vector<PlannedShortcut>& plan, const Shortcuts& link) {
    // Written paths and failed names are compared as sorted lists. Order does not matter, but each
    // planned folder must appear exactly once. A planned folder with no path is expected under its
    // name.
    std::vector<std::string> planned, reported = link.Written;
    for (const PlannedShortcut& place : plan) planned.push_back(place.Path.empty() ? place.Folder : place.Path);
    for (const FailedShortcut& failed : link.Failed) reported.push_back(failed.What);
    std::sort(planned.begin(), planned.end());
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, planned);
    // For folders that Plan could not place, the failure must also carry Plan's exact error. This
    // relies on FailedShortcut comparing equal by both fields.
    for (const PlannedShortcut& place : plan) {
        if (!place.Path.empty()) continue;
        const FailedShortcut failed{place.Folder, place.Error};
        EXPECT_NE(std::find(link.Failed.begin(), link.Failed.end(), failed), link.Failed.end()) << place.Folder;
    }
}

class ShortcutFoldersTest : public apptest::MachineTest {
protected:
    // The Desktop values are kept before any Store, on the fresh C: that MachineTest::SetUp
    // mapped. Both expected link folders are then created, so a case fails only because of the
    // registry.
    void SetUp() override {
        MachineTest::SetUp();
        shellDesktop_.emplace(ShellFolders, "Desktop");
        userDesktop_.emplace(UserShellFolders, "Desktop");
        profile_ = UserProfile();
        fs::create_directories(Host("C:\\Pulpit"));
        fs::create_directories(Host(profile_ + "\\Desktop"));
    }
    void TearDown() override {
        // The values are restored in reverse order of creation, before MachineTest::TearDown runs.
        volatileProfile_.reset();
        userDesktop_.reset();
        shellDesktop_.reset();
        MachineTest::TearDown();
    }

    // Windows sets the variable for every program; a prefix that Wine has not started
    // yet has none, and gets one here as Wine would give it.
    std::string UserProfile() {
        // The value is kept before anything is stored, so the Store below is undone at teardown.
        // The returned path is what %USERPROFILE% means in the expected links.
        volatileProfile_.emplace("\\Volatile Environment", "USERPROFILE");
        if (std::optional<std::string> profile = plat::EnvironmentVariable("USERPROFILE")) return *profile;
        Store("\\Volatile Environment", "USERPROFILE", StoredText{plat::ValueType::String, "C:\\users\\kx"});
        return "C:\\users\\kx";
    }

    // Only the desktop is selected, so Plan yields exactly one entry, which the test asserts.
    static Shortcuts DesktopLink() {
        Shortcuts link;
        link.FileName = "C:\\Kodrixv2.5\\Kodrix.exe";
        link.LinkName = "Kodrix";
        link.Desktop = true;
        return link;
    }

    std::optional<KeptValue> shellDesktop_, userDesktop_, volatileProfile_;
    std::string profile_;
};

TEST_F(ShortcutFoldersTest, TheDesktopLinkGoesWhereTheRegistrySaysAndNeverToTheRoot) {
    using plat::ValueType::ExpandableString;
    using plat::ValueType::String;
    struct Case {
        const char* name;
        std::optional<StoredText> shellFolders, userShellFolders;
        std::string link;  // "" for a failure; %USERPROFILE% stands for the user's profile
    };
    // Shell Folders wins when it holds a usable path. An empty Shell Folders value falls through
    // to User Shell Folders, and the lower-case variable name still expands. A root, a path that
    // climbs to a root, a relative path and a drive-relative path are all refused.
    const std::vector<Case> cases = {
        {"Shell Folders names it", StoredText{String, "C:\\Pulpit"}, std::nullopt, "C:\\Pulpit\\Kodrix.lnk"},
        {"with a closing backslash", StoredText{String, "C:\\Pulpit\\"}, std::nullopt, "C:\\Pulpit\\Kodrix.lnk"},
        {"Shell Folders first", StoredText{String, "C:\\Pulpit"}, StoredText{ExpandableString, "%USERPROFILE%\\Desktop"},
         "C:\\Pulpit\\Kodrix.lnk"},
        {"only User Shell Folders, expanded", std::nullopt, StoredText{ExpandableString, "%USERPROFILE%\\Desktop"},
         "%USERPROFILE%\\Desktop\\Kodrix.lnk"},
        {"empty Shell Folders value", StoredText{String, ""}, StoredText{ExpandableString, "%userprofile%\\Desktop"},
         "%USERPROFILE%\\Desktop\\Kodrix.lnk"},
        {"User Shell Folders as plain text", std::nullopt, StoredText{String, "C:\\Pulpit"}, "C:\\Pulpit\\Kodrix.lnk"},
        {"neither", std::nullopt, std::nullopt, ""},
        {"both empty", StoredText{String, ""}, StoredText{ExpandableString, ""}, ""},
        {"a variable that is not set", std::nullopt, StoredText{ExpandableString, "%KX_NOT_SET%\\Desktop"}, ""},
        {"a drive's root", StoredText{String, "C:\\"}, std::nullopt, ""},
        {"a root through dots", StoredText{String, "C:\\Pulpit\\.."}, std::nullopt, ""},
        {"a relative folder", StoredText{String, "Pulpit"}, std::nullopt, ""},
        {"a drive-relative folder", StoredText{String, "C:Pulpit"}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(ShellFolders, "Desktop", c.shellFolders);
        Store(UserShellFolders, "Desktop", c.userShellFolders);
        std::string expected = c.link;
        if (expected.starts_with("%USERPROFILE%")) expected.replace(0, 13, profile_);

        Shortcuts link = DesktopLink();
        // Plan is taken against the same registry state that Create then sees, so the two can be
        // compared.
        const std::vector<PlannedShortcut> plan = link.Plan();
        link.Create();

        // An ASSERT here ends the whole test, so the remaining cases do not run.
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_EQ(plan[0].Folder, "Desktop");
        EXPECT_EQ(plan[0].Path, expected);
        EXPECT_EQ(plan[0].Error.empty(), !expected.empty()) << plan[0].Error;
        ExpectCreateFollowsPlan(plan, link);
        if (expected.empty()) {
            EXPECT_TRUE(link.Written.empty());
        } else {
            EXPECT_EQ(link.Written, std::vector<std::string>{expected});
            // gtest streams the message only when the check fails, which is when Failed has a
            // first entry.
            EXPECT_TRUE(link.Failed.empty()) << link.Failed[0].What << ": " << link.Failed[0].Reason;
            EXPECT_TRUE(fs::exists(Host(expected)));
            // Each case starts with no link in the folders, so a later case finds nothing left
            // behind.
            fs::remove(Host(expected));
        }
        // Every case, including each failure, must leave the root of C: without a link.
        EXPECT_FALSE(fs::exists(Host("C:\\Kodrix.lnk")));
    }
}

// A read-only file at the link's path must be reported as "read-only file", left unwritten and
// keep its content.
TEST_F(ShortcutFoldersTest, AReadOnlyFileAtTheLinkIsAFailureAndStaysAsItWas) {
    Store(ShellFolders, "Desktop", StoredText{plat::ValueType::String, "C:\\Pulpit"});
    Touch("C:\\Pulpit\\Kodrix.lnk", "keep");
    ASSERT_TRUE(plat::WriteAttributes("C:\\Pulpit\\Kodrix.lnk", plat::AttrReadOnly));

    Shortcuts link = DesktopLink();
    const std::vector<PlannedShortcut> plan = link.Plan();
    link.Create();

    ExpectCreateFollowsPlan(plan, link);
    EXPECT_EQ(link.Failed, (std::vector<FailedShortcut>{{"C:\\Pulpit\\Kodrix.lnk", "read-only file"}}));
    EXPECT_TRUE(link.Written.empty());
    EXPECT_EQ(testsupport::ReadFileText(Host("C:\\Pulpit\\Kodrix.lnk")), "keep");
    // This resets the read-only flag set above. It is skipped only if the ASSERT at the start
    // fails.
    plat::WriteAttributes("C:\\Pulpit\\Kodrix.lnk", 0);
}

}  // namespace
