#include "platform/machine.h"

#include "platform/registry.h"
#include "platform/wine/prefix.h"
#include "platform/wine/prefix_create.h"
#include "platform/wine/registry/wineserver.h"
#include "platform/winpath.h"

#include <cctype>
#include <exception>
#include <filesystem>

namespace plat {

namespace fs = std::filesystem;

namespace {

// A drive's entry in dosdevices is a letter and a colon ("c:"); longer names ("d::",
// "com1") are devices.
bool IsDriveEntry(const std::string& name) {
    return name.size() == 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// The folder a drive entry stands for: a link's target (relative targets count from
// dosdevices/), or the entry itself when it is a real folder.
std::string DriveFolder(const fs::directory_entry& entry, const fs::path& dosdevices) {
    std::error_code ec;
    if (!entry.is_symlink(ec)) return entry.path().string();
    fs::path target = fs::read_symlink(entry.path(), ec);
    if (ec) return entry.path().string();
    if (target.is_relative()) target = dosdevices / target;
    return target.lexically_normal().string();
}

}  // namespace

void MapPrefixDrives() {
    ClearDrives();
    const fs::path dosdevices = fs::path(PrefixPath()) / "dosdevices";
    std::error_code ec;
    for (fs::directory_iterator it(dosdevices, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsDriveEntry(name)) MapDrive(name[0], DriveFolder(*it, dosdevices));
    }
}

void CheckMachineFree() {
    const std::string prefix = PrefixPath();
    if (reg::WineserverHoldsPrefix(prefix))
        throw MachineError("Wine is running on the prefix '" + prefix +
                           "'; close all Wine programs first (or run 'wineserver -k')");
}

bool OpenMachine() {
    const bool create = !PrefixExists();
    if (create) CreatePrefix();
    MapPrefixDrives();
    try {
        LoadRegistry();
    } catch (const ERegistryException& e) {
        std::throw_with_nested(MachineError("Cannot open the Windows machine in " + PrefixPath() + ": " + e.what()));
    }
    return create;
}

}  // namespace plat
