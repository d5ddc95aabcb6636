// File-type associations under HKEY_CLASSES_ROOT: the extension key ".ext" names the
// file type "KodrixFile", whose icon and two shell verbs start the installed editor.
// A foreign extension key is first moved aside to "KrT.ext" with everything below it.
#pragma once
#include <string>

#include "app/install_error.h"

namespace app {

// "." + the extension with A to Z in lower case (other bytes unchanged).
std::string ExtensionKey(const std::string& extension);
// The open and edit command: "<folder>Kodrix.exe" "%1".
std::string OpenCommand(const std::string& targetFolder);

// True when the extension's key already names "KodrixFile" (case-sensitive).
// Raises InstallError (RegistryTestError) when the key cannot be read.
bool IsAssociated(const std::string& extension);
// Takes the extension over for the editor installed in targetFolder (ends with "\").
// Raises InstallError (RegistryWriteError) when the keys cannot be moved or written.
void Associate(const std::string& extension, const std::string& targetFolder);

}  // namespace app
