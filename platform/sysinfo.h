// Facts about the machine and the running program: what Windows reports of its version,
// owner, folders and memory, here taken from the prefix's registry and from the host.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// Platform identifiers of the version query, with their Windows numbers.
enum PlatformId : std::uint32_t {
    PlatformWin32s = 0,
    PlatformWin32Windows = 1,  // the 95 family
    PlatformWin32NT = 2,
};

struct OsVersionInfo {
    std::uint32_t MajorVersion = 0;
    std::uint32_t MinorVersion = 0;
    std::uint32_t BuildNumber = 0;
    std::uint32_t PlatformId = 0;
    std::string CSDVersion;  // service pack text, Windows-1250
};

// From HKLM "Software\Microsoft\Windows NT\CurrentVersion" ("CurrentVersion" such as
// "6.1", "CurrentBuildNumber"): the NT platform. Without it, from
// "Software\Microsoft\Windows\CurrentVersion" "VersionNumber" ("4.10.2222"): the 95
// family. Without either, Windows 7 SP1 (6.1, build 7601), as Wine answers by default.
OsVersionInfo GetVersionExA();

// Processor type of the system information: 586 (a Pentium) on x86 processors, 0 on
// others.
std::uint32_t GetProcessorType();

// The Windows folder ("SystemRoot" of the NT CurrentVersion key, else C:\windows) and
// its system folder (its "system32"), without a closing backslash.
std::string GetWindowsDirectoryA();
std::string GetSystemDirectoryA();

// Global memory status; the virtual figures are those of a 32-bit process (2 GB of
// address space, of which the process's resident memory counts as used).
struct MemoryStatus {
    std::uint32_t MemoryLoad = 0;  // percent of physical memory in use
    std::uint64_t TotalPhys = 0;
    std::uint64_t AvailPhys = 0;
    std::uint64_t TotalPageFile = 0;
    std::uint64_t AvailPageFile = 0;
    std::uint64_t TotalVirtual = 0;
    std::uint64_t AvailVirtual = 0;
};
MemoryStatus GlobalMemoryStatus();

// Full Windows path of the running program's file ("" when no drive covers it), and
// its folder without a closing backslash (except at a drive's root).
std::string GetModuleFileNameA();
std::string ProgramFolder();
// The process's current directory as a Windows path.
std::string CurrentFolder();

}  // namespace plat
