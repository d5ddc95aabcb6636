// File-type associations under HKEY_CLASSES_ROOT: the extension key ".ext" names the
// file type "KodrixFile", whose icon and two shell verbs start the installed editor.
// A foreign extension key is first moved aside to "KrT.ext" with everything below it.
#pragma once
#include <stdexcept>
#include <string>

namespace app {

// An error of the installer's own, with its Polish message.
class InstallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "." + the extension with A to Z in lower case (other bytes unchanged).
std::string ExtensionKey(const std::string& extension);
// The open and edit command: "<folder>Kodrix.exe" "%1".
std::string OpenCommand(const std::string& targetFolder);

// True when the extension's key already names "KodrixFile" (case-sensitive).
bool Zarejestrowany(const std::string& extension);
// Takes the extension over for the editor installed in targetFolder (ends with "\").
void Skojarz(const std::string& extension, const std::string& targetFolder);

}  // namespace app
