// Drives of the machine: which letters have a root folder, of what type, how large.
//
// Letters come from the drive table (platform/winpath.h), which OpenMachine fills from
// the prefix's dosdevices links. Types follow Wine: fixed unless
// HKLM\Software\Wine\Drives names another for the letter ("a:"="floppy" and so on).
#pragma once
#include <cstdint>
#include <string_view>

namespace plat {

// GetDriveTypeA's answers, with their Windows numbers.
enum DriveType : std::uint32_t {
    DriveUnknown = 0,
    DriveNoRootDir = 1,  // no such drive, or its folder is missing
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4,
    DriveCdrom = 5,
    DriveRamdisk = 6,
};

// Type of the drive whose root folder is given: "c:\", "C:" or "c:/"; an empty text
// asks for the drive of the current directory. Any other text is no root folder.
std::uint32_t GetDriveTypeA(std::string_view rootPath);

// Bit 0 for A: up to bit 25 for Z:, set for every drive that has a root folder.
std::uint32_t GetLogicalDrives();

struct DiskSpace {
    std::uint64_t FreeBytesAvailable = 0;  // free space that this user may fill
    std::uint64_t TotalBytes = 0;
    std::uint64_t TotalFreeBytes = 0;
};

// Sizes of the drive of a Windows path (a root folder or any path on the drive),
// taken from the host file system under the drive's folder. False when the drive has
// no root folder.
bool GetDiskFreeSpaceExA(std::string_view path, DiskSpace& space);

}  // namespace plat
