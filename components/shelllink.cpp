/*
 * Fills a ShellLinkFile through the setters and writes it out. SetPath resolves the target to its
 * full form and, when the file system finds it, records its attributes, low size bits, last write
 * time and drive type. Save hands the fields to the system's link object where there is one;
 * otherwise it encodes them with EncodeShellLink and writes the bytes through a platform file.
 */
#include "components/shelllink.h"

#include "platform/drives.h"
#include "platform/file.h"
#include "platform/fileinfo.h"
#include "platform/shell_link.h"
#include "platform/winpath.h"

#include <ctime>

namespace components {
namespace {

// Packed DOS date-time (local) to a FILETIME (100 ns units since 1601, UTC); 0 if invalid.
std::uint64_t DosTimeToFileTime(std::uint32_t dos) {
    // The packed fields hold the year counted from 1980, the month, day, hour, minute and halved
    // seconds. A year field of 20 gives tm_year 100, which is 2000.
    std::tm tm{};
    tm.tm_year = static_cast<int>(dos >> 25) + 80;
    tm.tm_mon = static_cast<int>((dos >> 21) & 0x0F) - 1;
    tm.tm_mday = static_cast<int>((dos >> 16) & 0x1F);
    tm.tm_hour = static_cast<int>((dos >> 11) & 0x1F);
    tm.tm_min = static_cast<int>((dos >> 5) & 0x3F);
    tm.tm_sec = static_cast<int>(dos & 0x1F) * 2;
    tm.tm_isdst = -1;
    // A zero day or month means the DOS value carries no date, so no write time is stored.
    if (tm.tm_mday == 0 || tm.tm_mon < 0) return 0;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return 0;
    constexpr std::int64_t SecondsFrom1601To1970 = 11644473600;
    // Seconds since 1970 are moved to the 1601 epoch and then scaled to 100 ns units.
    return static_cast<std::uint64_t>((static_cast<std::int64_t>(t) + SecondsFrom1601To1970) * 10000000);
}

}  // namespace

void ShellLink::SetArguments(std::string_view arguments) { link_.Arguments = arguments; }

void ShellLink::SetWorkingDirectory(std::string_view folder) { link_.WorkingDirectory = folder; }

void ShellLink::SetPath(std::string_view path) {
    const auto full = plat::FullWindowsPath(path);
    link_.TargetPath = full ? *full : std::string(path);
    // Resetting first stops a previous target's details from staying when the new target is not
    // found.
    link_.TargetAttributes = 0;
    link_.TargetSize = 0;
    link_.TargetWriteTime = 0;
    link_.DriveType = plat::DriveFixed;
    if (link_.TargetPath.empty()) return;

    // The first three characters are the drive root, such as C:\. An unknown or rootless answer
    // keeps the fixed default.
    const std::uint32_t driveType = plat::GetDriveTypeA(link_.TargetPath.substr(0, 3));
    if (driveType != plat::DriveUnknown && driveType != plat::DriveNoRootDir) link_.DriveType = driveType;

    plat::FindFile find;
    plat::FoundFile found;
    // The mask lets directories and hidden, system and read-only entries match as well, so any
    // existing target gets described.
    const std::uint32_t anyEntry = plat::AttrDirectory | plat::AttrHidden | plat::AttrSystem | plat::AttrReadOnly;
    if (find.First(link_.TargetPath, anyEntry, found) == 0) {
        link_.TargetAttributes = found.Attr;
        link_.TargetSize = static_cast<std::uint32_t>(found.Size);
        link_.TargetWriteTime = DosTimeToFileTime(found.DosTime);
    }
}

// Where the system has a link object of its own, it writes the file as it reads it.
bool ShellLink::Save(std::string_view winPath) const {
    if (plat::HasSystemShortcuts())
        return plat::SaveShortcut({link_.TargetPath, link_.Arguments, link_.WorkingDirectory, ""}, winPath);
    const std::vector<std::uint8_t> bytes = EncodeShellLink(link_);
    plat::File file;
    if (file.Create(winPath) != 0) return false;
    if (file.Write(bytes.data(), bytes.size()) != 0) return false;
    // Close's result counts too, so a failure while closing also gives false.
    return file.Close() == 0;
}

}  // namespace components
