// A prefix laid out by hand in a temporary folder, chosen as the machine for one test.
#pragma once
#include "platform/host.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace prefixtest {

namespace fs = std::filesystem;

class FakePrefix {
public:
    FakePrefix() { plat::SetPrefixPath(Path()); }

    std::string Path() const { return dir_.Host("prefix"); }
    std::string Host(const std::string& relative) const { return dir_.Host("prefix/" + relative); }
    std::string Outside(const std::string& relative) const { return dir_.Host(relative); }

    void Folder(const std::string& relative) const { fs::create_directories(Host(relative)); }
    // dosdevices/<name> -> target (relative targets count from dosdevices/).
    void Link(const std::string& name, const std::string& target) const {
        fs::create_directories(Host("dosdevices"));
        fs::create_directory_symlink(target, Host("dosdevices/" + name));
    }
    // A registry file in Wine's own format: header, then the sections given.
    void RegistryFile(const std::string& name, const std::string& root, const std::string& sections) const {
        fs::create_directories(Path());
        std::ofstream out(Host(name), std::ios::binary | std::ios::trunc);
        out << "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\" << root
            << "\n\n#arch=win64\n\n" << sections;
    }
    void SystemReg(const std::string& sections) const { RegistryFile("system.reg", "Machine", sections); }

private:
    testsupport::TempDir dir_;
    const plat::Host host_;
};

}  // namespace prefixtest
