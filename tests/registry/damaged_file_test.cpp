// Registry files that are not registry files: each is reported as the registry's error, with
// the file and the reason, by every way in; the machine is not opened; nothing is changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/sysinfo.h"
#include "platform/wine/prefix.h"
#include "platform/wine/prefix_create.h"
#include "support/temp_dir.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Writes the bytes as given; binary mode keeps line ends unchanged, and the stream is a temporary,
// so the file is closed and flushed before the function returns.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Reads the whole file as raw bytes; a path that cannot be opened yields an empty range and so an
// empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A healthy machine file that starts with the signature the damaged cases lack; the truncated case
// keeps only its first ten characters, which all lie inside that first line.
const std::string kSystem =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
    "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1700000000\n#time=1da1a5b2c3d4e5f\n"
    "\"CurrentVersion\"=\"10.0\"\n\"RegisteredOwner\"=\"Jan Kowalski\"\n";
// The healthy user file; the user.reg cases replace it, while the system.reg cases leave it intact
// next to the damaged machine file.
const std::string kUser =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n"
    "[Control Panel\\\\International] 1700000000\n#time=1da1a5b2c3d4e5f\n\"sThousand\"=\" \"\n";

// A fixed seed gives the same 4096 bytes on every run, so the case and its expected reason stay
// stable.
std::string RandomBytes() {
    std::mt19937 rng(2024);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    bytes[0] = '\x97';  // not the signature's first letter, whatever the seed gives
    return bytes;
}

// Builds a key path of 601 parts, the first "Level" plus 600 more, which is above the 512-level
// limit named in the expected reason; the doubled backslash is the file's escaped separator.
std::string DeepKeys() {
    std::string path = "Level";
    for (int i = 0; i < 600; ++i) path += "\\\\Level";
    return kUser + "\n[" + path + "] 1700000000\n\"x\"=dword:00000001\n";
}

struct DamagedCase {
    const char* name;
    const char* file;    // the file that is damaged
    // Turns the healthy file at the given path into the damaged one; SetUp calls it only after
    // both files are written.
    std::function<void(const fs::path&)> damage;
    const char* reason;  // in the message, after the file's path
};

// A reason that starts with an apostrophe is appended directly after the path; any other reason is
// appended after "' ", as ExpectRegistryError builds it.
const DamagedCase kCases[] = {
    {"empty", "system.reg", [](const fs::path& f) { WriteFile(f, ""); }, "is not a registry file: it is empty"},
    {"random bytes", "system.reg", [](const fs::path& f) { WriteFile(f, RandomBytes()); },
     "is not a registry file: it does not begin with \"WINE REGISTRY Version 2\""},
    {"truncated in its first line", "system.reg", [](const fs::path& f) { WriteFile(f, kSystem.substr(0, 10)); },
     "is not a registry file: it does not begin with"},
    {"a folder in its place", "user.reg",
     [](const fs::path& f) {
         // The file must be removed before a folder can take its path; the file written inside
         // keeps the folder non-empty.
         fs::remove(f);
         fs::create_directory(f);
         WriteFile(f / "inside", "x");
     },
     "': Is a directory"},
    {"a pipe in its place", "user.reg",
     [](const fs::path& f) {
         fs::remove(f);
         // A fatal assertion inside this void lambda returns only from the lambda, so SetUp goes
         // on even if the fifo could not be made.
         ASSERT_EQ(mkfifo(f.c_str(), 0644), 0);
     },
     "': not a regular file"},
    {"keys nested deeper than Windows allows", "user.reg", [](const fs::path& f) { WriteFile(f, DeepKeys()); },
     "is not a registry file: its keys nest deeper than 512 levels"},
};

// Every entry below the folder: its kind, size, time and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keys are paths relative to the folder, so two snapshots of one folder are equal only when no
    // entry was added, removed or touched.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat st{};
        // lstat describes a fifo or link itself without opening it; only regular files are read,
        // because opening a fifo with no writer would block.
        lstat(entry.path().c_str(), &st);
        // The nanosecond modification time is included, so rewriting a file with identical bytes
        // still shows up as a change.
        std::string facts = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        if (S_ISREG(st.st_mode)) facts += " " + ReadFile(entry.path());
        entries[fs::relative(entry.path(), folder).string()] = facts;
    }
    return entries;
}

class DamagedRegistryFile : public ::testing::TestWithParam<DamagedCase> {
protected:
    // Order matters: both files are written, one is damaged, the prefix is set, and only then is
    // the snapshot taken, so the test must leave the damaged state exactly as it is.
    void SetUp() override {
        prefix_ = dir_.Path() / "prefix";
        fs::create_directories(prefix_);
        WriteFile(prefix_ / "system.reg", kSystem);
        WriteFile(prefix_ / "user.reg", kUser);
        GetParam().damage(prefix_ / GetParam().file);
        SetPrefixPath(prefix_.string());
        before_ = Snapshot(prefix_);
    }

    // Runs step, which must raise the registry's error naming the damaged file and why.
    void ExpectRegistryError(const char* what, const std::function<void()>& step) {
        // For example, "/tmp/t/prefix/system.reg" with "is not a registry file: it is empty" gives
        // "/tmp/t/prefix/system.reg' is not a registry file: it is empty", and "': Is a directory"
        // is joined to the path directly.
        const std::string expected = (prefix_ / GetParam().file).string() + (GetParam().reason[0] == '\'' ? "" : "' ") +
                                     GetParam().reason;
        // Three outcomes are told apart: no throw, the registry's exception with the message
        // checked, and any other std::exception, each reported under the step's name.
        try {
            step();
            ADD_FAILURE() << what << ": no error";
        } catch (const ERegistryException& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << what << ": " << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": not the registry's error: " << e.what();
        }
    }

    testsupport::TempDir dir_;
    const plat::Host host_;
    fs::path prefix_;
    // The prefix's state after the damage, which the test compares with the state left at its end.
    std::map<std::string, std::string> before_;
};

TEST_P(DamagedRegistryFile, IsTheRegistrysErrorAndChangesNothing) {
    // user.reg cases go through CurrentUser and system.reg cases through LocalMachine, so the
    // reading and writing steps both reach the damaged file.
    const RegistryRoot root = std::string(GetParam().file) == "user.reg" ? RegistryRoot::CurrentUser : RegistryRoot::LocalMachine;
    ExpectRegistryError("loading", [] { LoadRegistry(); });
    ExpectRegistryError("reading", [root] {
        TRegistry reg;
        reg.SetRootKey(root);
        reg.OpenKeyReadOnly("Software");
    });
    // Creating a key and writing a value must both fail before anything is written.
    ExpectRegistryError("writing", [root] {
        TRegistry reg;
        reg.SetRootKey(root);
        reg.OpenKey("Software\\Velmor\\Kodrix2.5", true);
        reg.WriteString("Konf_TAB", "8");
    });
    // Flushing after the failed writes would put any pending change on disk, where the final
    // snapshot comparison would catch it.
    FlushRegistry();

    // The machine is not opened, and says which file stopped it.
    try {
        OpenMachine();
        ADD_FAILURE() << "the machine was opened";
    } catch (const MachineError& e) {
        EXPECT_NE(std::string(e.what()).find((prefix_ / GetParam().file).string()), std::string::npos) << e.what();
        // rethrow_if_nested throws the nested exception only if e carries one, so this passes only
        // when the registry's error is nested inside the MachineError.
        EXPECT_THROW(std::rethrow_if_nested(e), ERegistryException);
    }
    // The system's answers read a damaged machine file as one without the values.
    EXPECT_NO_THROW(GetVersionExA());

    // Every entry's kind, size, time and bytes must match the snapshot taken in SetUp.
    EXPECT_EQ(Snapshot(prefix_), before_);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_',
// e.g. "a pipe in its place" becomes "a_pipe_in_its_place".
INSTANTIATE_TEST_SUITE_P(Cases, DamagedRegistryFile, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

}  // namespace
