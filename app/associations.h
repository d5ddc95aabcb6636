// File-type associations under HKEY_CLASSES_ROOT: the extension key ".ext" names the
// file type "KodrixFile", whose icon and two shell verbs start the installed editor.
// A foreign extension key is first moved aside to "KrT.ext" with everything below it,
// replacing an older backup, so that the backup always names the owner it took over from.
#pragma once
#include <string>

#include "app/install_error.h"

namespace app {

// "." + the extension with A to Z in lower case (other bytes unchanged).
std::string ExtensionKey(const std::string& extension);
// The open and edit command: "<folder>Kodrix.exe" "%1".
std::string OpenCommand(const std::string& targetFolder);

// True when the extension's key already names "KodrixFile" (in any case).
// Raises InstallError (RegistryTestError) when the key cannot be read.
bool IsAssociated(const std::string& extension);
// Takes the extension over for the editor installed in targetFolder (ends with "\").
// Raises InstallError (RegistryWriteError) when the keys cannot be moved or written.
void Associate(const std::string& extension, const std::string& targetFolder);

// What taking an extension back did.
enum class Disassociation {
    Restored,   // the owner before the install has its key back
    Removed,    // there was no owner: the editor's value went, and the key if nothing else was in it
    Foreign,    // another program has taken the extension since: left as it is
    NotThere,   // no key names the editor
};

// Gives the extension back: its backup "KrT.ext" returns whole to ".ext" when the
// extension still names the editor's file type; a stale backup goes in any case.
// Raises plat::ERegistryException.
Disassociation Disassociate(const std::string& extension);

// Removes the file type "KodrixFile" when no extension key names it any more; answers
// whether it is gone. Raises plat::ERegistryException.
bool RemoveFileTypeIfUnused();

}  // namespace app
