// A program that removes itself: started from a folder of its own and waited for, it
// gives its waiter its own exit status, and soon after its file and, when nothing else
// is in it, its folder are gone, with no copy of it left in the temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <windows.h>
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kHelper = fs::path(KX_BIN_DIR) / "kx-self-removal-helper.exe";

bool Exists(const fs::path& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The copies that the removal leaves in the temporary folder while it works.
std::set<std::wstring> CopiesInTemp() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE find = ::FindFirstFileW((std::wstring(temp, n) + L"kx-remove-*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.insert(found.cFileName);
    while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return names;
}

// Runs the program as "start /wait" would and answers its exit status.
DWORD RunAndWait(const fs::path& exe) {
    std::wstring line = L"\"" + exe.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return ::GetLastError() + 1000;
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
}

// Polls (at most 30 s) until done() holds.
template <typename Done>
bool Eventually(Done done) {
    for (int i = 0; i < 300; ++i) {
        if (done()) return true;
        ::Sleep(100);
    }
    return done();
}

struct RemovalCase {
    const char* name;
    bool otherFileInFolder;  // then the folder stays
    bool readOnlyProgram;
};

const RemovalCase kCases[] = {
    {"folder holds only the program", false, false},
    {"folder holds another file", true, false},
    {"the program is read-only", false, true},
};

TEST(SelfRemoval, ProgramThenItsEmptyFolderGoAfterItEnds) {
    for (const RemovalCase& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const fs::path folder = dir.Path() / L"Za\u017C\u00F3\u0142\u0107";  // "Zażółć"
        const fs::path exe = folder / L"Uninstall.exe";
        ASSERT_TRUE(fs::create_directory(folder));
        ASSERT_TRUE(::CopyFileW(kHelper.c_str(), exe.c_str(), TRUE)) << kHelper;
        if (c.otherFileInFolder) std::ofstream(folder / L"notes.txt") << "x";
        if (c.readOnlyProgram) ::SetFileAttributesW(exe.c_str(), FILE_ATTRIBUTE_READONLY);
        const std::set<std::wstring> copiesBefore = CopiesInTemp();

        EXPECT_EQ(RunAndWait(exe), 42u);
        EXPECT_TRUE(Eventually([&] {
            return !Exists(exe) && Exists(folder) == c.otherFileInFolder && CopiesInTemp() == copiesBefore;
        }));
        EXPECT_FALSE(Exists(exe));
        EXPECT_EQ(Exists(folder), c.otherFileInFolder);
        EXPECT_EQ(CopiesInTemp(), copiesBefore);
    }
}

}  // namespace
