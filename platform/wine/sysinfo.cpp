/*
 * Answers Windows system queries from the prefix's registry and from Linux /proc files.
 * GetVersionExA tries the NT CurrentVersion key, then the older VersionNumber key, and otherwise
 * falls back to a fixed 6.1 build 7601 answer. MachineText turns every registry failure into
 * nullopt, so callers only choose defaults. Directory queries start from SystemRoot, memory
 * figures come from /proc/meminfo and /proc/self/status, and the program path is /proc/self/exe
 * mapped back to a Windows path.
 */
#include "platform/sysinfo.h"

#include "platform/pathtext.h"
#include "platform/registry.h"
#include "platform/winpath.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace plat {

namespace {

constexpr const char* NtCurrentVersionKey = "\\Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* WinCurrentVersionKey = "\\Software\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* DefaultWindowsDir = "C:\\windows";
constexpr OsVersionInfo DefaultVersion() { return {6, 1, 7601, PlatformWin32NT, "Service Pack 1"}; }

// A 32-bit process sees 2 GB of user address space less the 64 KB guard areas at
// either end.
constexpr std::uint64_t Win32TotalVirtual = 0x7FFE0000u;

// Text value of an HKLM key; nullopt when the key or the value is absent or not text, or
// the registry cannot be read (as the system's answers do not fail).
std::optional<std::string> MachineText(const char* key, const char* name) {
    try {
        TRegistry reg;
        reg.SetRootKey(RegistryRoot::LocalMachine);
        if (!reg.OpenKeyReadOnly(key)) return std::nullopt;
        auto type = reg.GetDataType(name);
        // Values of other types, such as numbers, count as absent.
        if (type != rdString && type != rdExpandString) return std::nullopt;
        return reg.ReadString(name);
    } catch (const ERegistryException&) {
        return std::nullopt;
    }
}

// Up to `count` dot-separated decimal numbers ("6.1", "4.10.2222"); missing ones are 0.
std::vector<std::uint32_t> VersionNumbers(std::string_view text, std::size_t count) {
    std::vector<std::uint32_t> numbers(count, 0);
    const char* p = text.data();
    const char* end = p + text.size();
    // Example: "4.10.2222" with count 3 gives {4, 10, 2222}, and "6.1" gives {6, 1, 0}. A
    // non-digit stops parsing, and the remaining entries stay 0.
    for (std::size_t i = 0; i < count && p < end; ++i) {
        auto [next, ec] = std::from_chars(p, end, numbers[i]);
        if (ec != std::errc()) break;
        // Any character other than '.' after a number ends the parse.
        p = (next < end && *next == '.') ? next + 1 : end;
    }
    return numbers;
}

// Figures of /proc/meminfo, in bytes (the file gives kB).
std::uint64_t MemInfo(const std::string& meminfo, const char* field) {
    const std::string key = std::string(field) + ":";
    auto at = meminfo.find(key);
    // A missing field reads as 0, and callers treat 0 as unknown.
    if (at == std::string::npos) return 0;
    std::istringstream in(meminfo.substr(at + key.size()));
    std::uint64_t kb = 0;
    in >> kb;
    // Example: "MemTotal: 8048000 kB" gives 8241152000 bytes.
    return kb * 1024;
}

std::string ReadProcFile(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drops the last component of a full Windows path; a root keeps its backslash.
std::string FolderOf(const std::string& path) {
    std::string folder(FolderPart(path));
    // Only results longer than a drive root lose their last character, so "C:\" keeps its
    // backslash.
    if (folder.size() > 3) folder.pop_back();
    return folder;
}

}  // namespace

OsVersionInfo GetVersionExA() {
    if (auto nt = MachineText(NtCurrentVersionKey, "CurrentVersion")) {
        OsVersionInfo v;
        auto numbers = VersionNumbers(*nt, 2);
        v.MajorVersion = numbers[0];
        v.MinorVersion = numbers[1];
        auto build = MachineText(NtCurrentVersionKey, "CurrentBuildNumber");
        if (!build) build = MachineText(NtCurrentVersionKey, "CurrentBuild");
        // Without either build value the number is 0.
        v.BuildNumber = VersionNumbers(build.value_or(""), 1)[0];
        v.PlatformId = PlatformWin32NT;
        v.CSDVersion = MachineText(NtCurrentVersionKey, "CSDVersion").value_or("");
        return v;
    }
    if (auto w9x = MachineText(WinCurrentVersionKey, "VersionNumber")) {
        OsVersionInfo v;
        auto numbers = VersionNumbers(*w9x, 3);
        v.MajorVersion = numbers[0];
        v.MinorVersion = numbers[1];
        // The 95 family carries the version in the build number's high word.
        v.BuildNumber = (numbers[0] << 24) | (numbers[1] << 16) | (numbers[2] & 0xFFFF);
        v.PlatformId = PlatformWin32Windows;
        v.CSDVersion = MachineText(WinCurrentVersionKey, "SubVersionNumber").value_or("");
        return v;
    }
    return DefaultVersion();
}

std::uint32_t GetProcessorType() {
#if defined(__i386__) || defined(__x86_64__)
    return 586;
#else
    return 0;
#endif
}

std::string GetWindowsDirectoryA() {
    std::string dir = MachineText(NtCurrentVersionKey, "SystemRoot").value_or("");
    if (dir.empty()) dir = DefaultWindowsDir;
    while (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
    return dir;
}

std::string GetSystemDirectoryA() {
    std::string dir = GetWindowsDirectoryA();
    // dir is never empty here, because GetWindowsDirectoryA falls back to the default.
    return dir + (dir.back() == '\\' ? "" : "\\") + "system32";
}

MemoryStatus GlobalMemoryStatus() {
    const std::string meminfo = ReadProcFile("/proc/meminfo");
    const std::string self = ReadProcFile("/proc/self/status");
    MemoryStatus m;
    m.TotalPhys = MemInfo(meminfo, "MemTotal");
    m.AvailPhys = MemInfo(meminfo, "MemAvailable");
    if (m.AvailPhys == 0) m.AvailPhys = MemInfo(meminfo, "MemFree");  // kernels before 3.14
    m.TotalPageFile = m.TotalPhys + MemInfo(meminfo, "SwapTotal");
    m.AvailPageFile = m.AvailPhys + MemInfo(meminfo, "SwapFree");
    m.TotalVirtual = Win32TotalVirtual;
    const std::uint64_t used = MemInfo(self, "VmRSS");
    // Resident memory is taken as the used share of the 32-bit space; the result stops at 0 rather
    // than wrapping.
    m.AvailVirtual = used < Win32TotalVirtual ? Win32TotalVirtual - used : 0;
    // The guard avoids dividing by zero and a negative load. Example: 8 GB total with 2 GB free
    // gives 75.
    if (m.TotalPhys > 0 && m.AvailPhys <= m.TotalPhys)
        m.MemoryLoad = static_cast<std::uint32_t>(100 - m.AvailPhys * 100 / m.TotalPhys);
    return m;
}

std::string GetModuleFileNameA() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    // Empty when the link cannot be read or the host path has no Windows form.
    return FromHostPath(self.string()).value_or("");
}

std::string ProgramFolder() { return FolderOf(GetModuleFileNameA()); }

std::string CurrentFolder() { return GetCurrentDir(); }

}  // namespace plat
