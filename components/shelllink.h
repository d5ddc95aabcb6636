// The shell-link object: the three setters and the save that a shortcut needs, writing
// the binary ".lnk" file through the platform's files, or through the system's own link
// object where the host has one.
#pragma once
#include "components/shelllink_file.h"

#include <string>
#include <string_view>

namespace components {

class ShellLink {
public:
    // Texts are Windows-1250.
    void SetArguments(std::string_view arguments);
    // Stores the full form of the path with what the file system tells of the target
    // (attributes, size, drive type) when it exists.
    void SetPath(std::string_view path);
    void SetWorkingDirectory(std::string_view folder);

    // Writes the link to a Windows path, replacing any file there; false on failure.
    bool Save(std::string_view winPath) const;

private:
    ShellLinkFile link_;
};

}  // namespace components
