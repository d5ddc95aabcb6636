// Facts about the machine and the running program, from Windows itself.
#include "platform/sysinfo.h"

#include "platform/win32/text.h"
#include <windows.h>
#include "platform/winpath.h"

namespace plat {

namespace {

// A folder that a Windows function wrote into a buffer of MAX_PATH characters.
template <typename Query>
std::string FolderFrom(Query query) {
    wchar_t buffer[MAX_PATH + 1];
    const UINT n = query(buffer, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return "";
    std::string folder = win32::Cp1250FromWideLossy({buffer, n});
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

// Drops the last component of a Windows path; a root keeps its backslash.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('\\');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash == 2 ? 3 : slash);
}

}  // namespace

// The version that Windows tells a program without a manifest that claims newer ones.
OsVersionInfo GetVersionExA() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const bool known = ::GetVersionExW(&info);
#pragma GCC diagnostic pop
    if (!known) return {};
    OsVersionInfo v;
    v.MajorVersion = info.dwMajorVersion;
    v.MinorVersion = info.dwMinorVersion;
    v.BuildNumber = info.dwBuildNumber;
    v.PlatformId = info.dwPlatformId;
    v.CSDVersion = win32::Cp1250FromWideLossy(info.szCSDVersion);
    return v;
}

std::uint32_t GetProcessorType() {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return info.dwProcessorType;
}

std::string GetWindowsDirectoryA() {
    return FolderFrom([](wchar_t* b, UINT n) { return ::GetWindowsDirectoryW(b, n); });
}

std::string GetSystemDirectoryA() {
    return FolderFrom([](wchar_t* b, UINT n) { return ::GetSystemDirectoryW(b, n); });
}

MemoryStatus GlobalMemoryStatus() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    MemoryStatus m;
    if (!::GlobalMemoryStatusEx(&status)) return m;
    m.MemoryLoad = status.dwMemoryLoad;
    m.TotalPhys = status.ullTotalPhys;
    m.AvailPhys = status.ullAvailPhys;
    m.TotalPageFile = status.ullTotalPageFile;
    m.AvailPageFile = status.ullAvailPageFile;
    m.TotalVirtual = status.ullTotalVirtual;
    m.AvailVirtual = status.ullAvailVirtual;
    return m;
}

std::string GetModuleFileNameA() {
    wchar_t buffer[32768];
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    if (n == 0 || n >= std::size(buffer)) return "";
    return FromHostPath(win32::Utf8FromWide({buffer, n})).value_or("");
}

std::string ProgramFolder() { return FolderOf(GetModuleFileNameA()); }

std::string CurrentFolder() { return GetCurrentDir(); }

}  // namespace plat
