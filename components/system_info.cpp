/*
 * Fills SystemInfo's text fields once, at construction, from the platform's version, folder,
 * memory and drive queries and from the registry's owner values. Memory figures and the drive's
 * sizes are grouped with the user's thousands separator, with C as the starting drive. SetDrive
 * later switches the drive and measures again, writing plain kilobyte texts. The CPU speed is
 * measured only when it is first asked for. A failed drive query reads Invalid, and an owner value
 * that could not be read reads Failure.
 */
#include "components/system_info.h"

#include "components/clock_rate.h"
#include "components/registry_sections.h"
#include "components/system_info_format.h"
#include "platform/drives.h"
#include "platform/host_locale.h"
#include "platform/sysinfo.h"
#include "platform/textcodec.h"

#include <optional>

namespace components {
namespace {

constexpr char StartDrive = 'C';
constexpr const char* Failure = "Failure";
constexpr const char* Invalid = "Invalid";
constexpr const char* WindowsNT = "Windows NT";

const char* PlatformName(std::uint32_t platformId) {
    switch (platformId) {
        case plat::PlatformWin32s: return "Windows 3.1";
        case plat::PlatformWin32Windows: return "Windows 95";
        case plat::PlatformWin32NT: return WindowsNT;
        // An unlisted platform gives an empty name, which also makes GatherOwner choose the non-NT
        // key.
        default: return "";
    }
}

const char* ProcessorName(std::uint32_t processorType) {
    switch (processorType) {
        case 386: return "Intel 386";
        case 486: return "Intel 486";
        // Both 586 and 686 are shown as Pentium, and any other type gives an empty name.
        case 586:
        case 686: return "Intel Pentium";
        default: return "";
    }
}

// The user's thousands separator: the locale override in the user's registry, else the
// host locale's, else the comma of the default (US English) locale.
std::string ThousandsSeparator() {
    // A registry error is swallowed here so the host locale is tried next.
    try {
        plat::TRegistry reg;
        if (reg.OpenKeyReadOnly("\\Control Panel\\International") && reg.ValueExists("sThousand"))
            return reg.ReadString("sThousand");
    } catch (const plat::ERegistryException&) {
    }
    const std::string separator = plat::HostThousandsSeparator();
    if (separator.empty()) return ",";
    // The host gives the separator in UTF-8. When it has no Windows-1250 form, the fixed byte
    // below is returned instead.
    if (auto cp1250 = plat::Utf8ToCp1250(separator)) return *cp1250;
    return "\xA0";  // a narrow no-break space, say: the code page's no-break space
}

std::string RootOf(std::int32_t driveNumber) {
    if (driveNumber < 1 || driveNumber > 26) return {};
    return std::string(1, static_cast<char>('A' + driveNumber - 1)) + ":\\";
}

// Total size (or free space available to the user) of a drive; nullopt when it fails.
std::optional<std::uint64_t> DriveBytes(std::int32_t driveNumber, bool free) {
    const std::string root = RootOf(driveNumber);
    plat::DiskSpace space;
    if (root.empty() || !plat::GetDiskFreeSpaceExA(root, space)) return std::nullopt;
    return free ? space.FreeBytesAvailable : space.TotalBytes;
}

std::string GroupedDriveText(std::int32_t driveNumber, bool free, const std::string& separator) {
    const auto bytes = DriveBytes(driveNumber, free);
    return bytes ? GroupedKilobytes(static_cast<double>(*bytes), separator) : Invalid;
}

std::string PlainDriveText(std::int32_t driveNumber, bool free) {
    const auto bytes = DriveBytes(driveNumber, free);
    return bytes ? PlainKilobytes(*bytes) : Invalid;
}

}  // namespace

double SystemInfo::CPUSpeed() const {
    // The speed is measured on the first call and then kept, so later calls return the same value
    // without measuring again.
    if (!cpuSpeed_) cpuSpeed_ = MeasureClockRate();
    return *cpuSpeed_;
}

SystemInfo::SystemInfo() {
    const plat::OsVersionInfo version = plat::GetVersionExA();
    sysVersion_ = PlatformName(version.PlatformId);
    // GatherOwner reads sysVersion_ to choose its key, so the platform name must be set before
    // this call.
    GatherOwner();
    cpu_ = ProcessorName(plat::GetProcessorType());
    winVersion_ = std::to_string(version.MajorVersion) + "." + std::to_string(version.MinorVersion);
    // Only the low 16 bits of the build number are shown.
    winBuild_ = std::to_string(version.BuildNumber & 0xFFFF);

    winDir_ = FolderText(plat::GetWindowsDirectoryA());
    sysDir_ = FolderText(plat::GetSystemDirectoryA());
    appDir_ = FolderText(plat::ProgramFolder());
    currentDir_ = FolderText(plat::CurrentFolder());

    const std::string separator = ThousandsSeparator();
    const plat::MemoryStatus memory = plat::GlobalMemoryStatus();
    memorySize_ = GroupedKilobytes(static_cast<double>(memory.TotalPhys), separator);

    drive_ = StartDrive;
    driveNumber_ = DriveNumberOf(StartDrive);
    // Here the thousands are grouped with the separator; SetDrive below uses the plain kilobyte
    // form instead.
    driveSize_ = GroupedDriveText(driveNumber_, false, separator);
    driveFree_ = GroupedDriveText(driveNumber_, true, separator);

    memoryFree_ = GroupedKilobytes(static_cast<double>(memory.AvailPhys), separator);
    resourcesFree_ = GroupedKilobytes(static_cast<double>(memory.AvailVirtual), separator);
    resourcesSize_ = GroupedKilobytes(static_cast<double>(memory.TotalVirtual), separator);
}

// The registered owner and organisation, from the CurrentVersion key of the platform.
void SystemInfo::GatherOwner() {
    // Both fields start as Failure, so a thrown registry error leaves that text in place.
    networkOwner_ = networkUser_ = Failure;
    const char* key = sysVersion_ == WindowsNT ? "\\SOFTWARE\\Microsoft\\Windows NT" : "\\SOFTWARE\\Microsoft\\Windows";
    try {
        RegistrySections reg(key, plat::RegistryRoot::LocalMachine);
        networkOwner_ = reg.ReadString("CurrentVersion", "RegisteredOrganization", Failure);
        networkUser_ = reg.ReadString("CurrentVersion", "RegisteredOwner", Failure);
    } catch (const plat::ERegistryException&) {
        // A registry that cannot be opened or saved leaves "Failure" where nothing was read.
    }
}

void SystemInfo::SetDrive(char letter) {
    drive_ = letter;
    driveNumber_ = DriveNumberOf(letter);
    driveSize_ = PlainDriveText(driveNumber_, false);
    driveFree_ = PlainDriveText(driveNumber_, true);
}

// The given text is ignored, and the value is measured again for the current drive.
void SystemInfo::SetDriveSize(const std::string&) { driveSize_ = PlainDriveText(driveNumber_, false); }

void SystemInfo::SetDriveFree(const std::string&) { driveFree_ = PlainDriveText(driveNumber_, true); }

}  // namespace components
