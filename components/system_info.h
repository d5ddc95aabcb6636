// SystemInfo: facts about the machine, gathered once when the component is created:
// the measured processor clock, the Windows platform, version and build, the registered
// owner, memory figures, the sizes of one drive and four folders. The figures are
// read-only, except for Drive, whose writing (like that of DriveSize and DriveFree)
// recomputes the drive's sizes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace components {

class SystemInfo {
public:
    // Gathers everything but the clock, which is measured when it is first read.
    SystemInfo();

    // Published properties, in published order. Texts are Windows-1250.
    // MHz. The first reading blocks for about 510 ms while the clock is measured: no
    // install reads it, so none waits for it.
    double CPUSpeed() const;
    const std::string& NetworkOwner() const { return networkOwner_; }
    const std::string& NetworkUser() const { return networkUser_; }
    const std::string& CPU() const { return cpu_; }
    const std::string& SysVersion() const { return sysVersion_; }
    const std::string& WinVersion() const { return winVersion_; }
    const std::string& WinBuild() const { return winBuild_; }
    const std::string& MemorySize() const { return memorySize_; }
    const std::string& MemoryFree() const { return memoryFree_; }
    const std::string& ResourcesFree() const { return resourcesFree_; }
    const std::string& ResourcesSize() const { return resourcesSize_; }
    char Drive() const { return drive_; }
    void SetDrive(char letter);  // also recomputes DriveSize and DriveFree ("%d KB")
    const std::string& DriveSize() const { return driveSize_; }
    void SetDriveSize(const std::string&);  // recomputes for the current drive ("%d KB")
    const std::string& DriveFree() const { return driveFree_; }
    void SetDriveFree(const std::string&);  // recomputes for the current drive ("%d KB")
    const std::string& SysDir() const { return sysDir_; }  // folders: upper case, "\" at the end
    const std::string& WinDir() const { return winDir_; }
    const std::string& AppDir() const { return appDir_; }
    const std::string& CurrentDir() const { return currentDir_; }

    // 1..26 for the letters A..Z, -1 when Drive is not a letter.
    std::int32_t DriveNumber() const { return driveNumber_; }

private:
    void GatherOwner();

    mutable std::optional<double> cpuSpeed_;
    std::string networkOwner_;
    std::string winDir_;
    std::string appDir_;
    std::string memoryFree_;
    std::string resourcesFree_;
    std::string resourcesSize_;
    std::string currentDir_;
    std::int32_t driveNumber_ = 0;
    char drive_ = '\0';
    std::string driveSize_;
    std::string driveFree_;
    std::string sysDir_;
    std::string networkUser_;
    std::string cpu_;
    std::string sysVersion_;
    std::string winVersion_;
    std::string winBuild_;
    std::string memorySize_;
};

}  // namespace components
