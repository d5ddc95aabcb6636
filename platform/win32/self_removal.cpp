// A running program's image cannot be deleted, so a copy of it in the temporary folder
// does the work once the program has ended. The copy is opened with
// FILE_FLAG_DELETE_ON_CLOSE and that handle is inherited by the copy's own process: the
// file goes when the copy ends and the handle with it. Where that cannot be opened the
// copy is left for the next restart (MOVEFILE_DELAY_UNTIL_REBOOT).
#include "platform/self_removal.h"

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/paths.h"
#include "platform/win32/text.h"
#include <windows.h>

namespace plat {

namespace {

constexpr char kSwitch[] = "/kx-remove-after-exit";
// Generous: the program may still wait on its last message box.
constexpr DWORD kWaitForProgramMs = 60 * 60 * 1000;
// An image can stay locked for a moment after its process has been signalled (the
// loader, a virus scanner).
constexpr int kTries = 50;
constexpr DWORD kPauseMs = 100;

class Handle {
public:
    explicit Handle(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~Handle() {
        if (h_) ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    HANDLE h_;
};

// An argument in quotes, as CommandLineToArgvW splits them. Paths hold no quotes: only
// backslashes before the closing quote need doubling.
std::wstring Quoted(std::wstring_view arg) {
    std::wstring quoted = L"\"" + std::wstring(arg);
    for (std::size_t i = arg.size(); i > 0 && arg[i - 1] == L'\\'; --i) quoted += L'\\';
    return quoted + L'"';
}

std::wstring TempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, buffer);
    return n > 0 && n <= MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

// The copy under a name of its own in the temporary folder.
std::optional<std::wstring> CopyToTemp(const std::wstring& program, const std::wstring& folder) {
    const unsigned long long stamp = ::GetTickCount64();
    for (unsigned i = 0; i < 100; ++i) {
        wchar_t name[64];
        std::swprintf(name, 64, L"kx-remove-%lx-%llx.exe", ::GetCurrentProcessId(), stamp + i);
        const std::wstring copy = folder + name;
        if (::CopyFileW(program.c_str(), copy.c_str(), TRUE)) {
            // A read-only copy (of a read-only program) could not be deleted on close.
            ::SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
            return copy;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

// Starts the copy with only the listed handles inherited (not the caller's standard
// streams, which would keep a pipe open). Outside the caller's job where it lets us go,
// so that a tool that waits for the job's processes is not kept waiting.
bool StartCopy(const std::wstring& copy, std::wstring line, const std::wstring& folder, std::vector<HANDLE> inherited) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> storage(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return false;
    const bool listed = ::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                                    inherited.size() * sizeof(HANDLE), nullptr, nullptr);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = listed ? attributes : nullptr;
    const DWORD flags = DETACHED_PROCESS | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
    PROCESS_INFORMATION process{};
    bool started = false;
    for (const DWORD breakaway : {DWORD{CREATE_BREAKAWAY_FROM_JOB}, DWORD{0}}) {
        started = ::CreateProcessW(copy.c_str(), line.data(), nullptr, nullptr, TRUE, flags | breakaway, nullptr,
                                   folder.c_str(), &startup.StartupInfo, &process);
        if (started) break;
    }
    ::DeleteProcThreadAttributeList(attributes);
    if (!started) return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

// Tries again while the failure may pass (the file or folder still in use).
template <typename Call>
void Retry(Call call) {
    for (int i = 0; i < kTries; ++i) {
        if (call()) return;
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIR_NOT_EMPTY) return;
        ::Sleep(kPauseMs);
    }
}

// A folder that has become a link or a junction meanwhile is left alone:
// RemoveDirectoryW would remove the link.
bool RemoveEmptyFolder(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    return ::RemoveDirectoryW(folder.c_str());
}

// args: the switch, the program's process handle (inherited), its file, the folders.
void RemoveAfterProgram(const std::vector<std::string>& args) {
    const auto value = std::strtoull(args[1].c_str(), nullptr, 10);
    const Handle program(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value)));
    if (!program || ::WaitForSingleObject(program.Get(), kWaitForProgramMs) != WAIT_OBJECT_0) return;
    const std::wstring file = win32::WideFromUtf8(args[2]);
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);  // DeleteFileW refuses a read-only file
    Retry([&] { return ::DeleteFileW(file.c_str()); });
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::wstring folder = win32::WideFromUtf8(args[i]);
        Retry([&] { return RemoveEmptyFolder(folder); });
    }
}

}  // namespace

bool RemoveProgramAfterExit(const std::vector<std::string>& foldersIfEmpty) {
    const std::wstring program = win32::ProgramFileWide();
    const std::wstring temp = TempFolder();
    if (program.empty() || temp.empty()) return false;

    HANDLE self = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &self, SYNCHRONIZE,
                           TRUE, 0))
        return false;
    const Handle ownProcess(self);
    std::wstring arguments = win32::WideFromUtf8(kSwitch) + L" " +
                             std::to_wstring(reinterpret_cast<std::uintptr_t>(self)) + L" " + Quoted(program);
    for (const std::string& folder : foldersIfEmpty) {
        auto wide = win32::HostWide(folder);
        if (!wide) return false;
        while (wide->size() > 3 && wide->back() == L'\\') wide->pop_back();
        arguments += L" " + Quoted(*wide);
    }

    const auto copy = CopyToTemp(program, temp);
    if (!copy) return false;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const Handle deleteOnClose(::CreateFileW(copy->c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                             &inheritable, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    std::vector<HANDLE> inherited{self};
    if (deleteOnClose)
        inherited.push_back(deleteOnClose.Get());
    else
        ::MoveFileExW(copy->c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);

    if (StartCopy(*copy, Quoted(*copy) + L" " + arguments, temp, inherited)) return true;
    if (!deleteOnClose) ::DeleteFileW(copy->c_str());
    return false;
}

bool RunRemovalIfAsked(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != kSwitch) return false;
    if (args.size() >= 3) RemoveAfterProgram(args);
    return true;
}

}  // namespace plat
