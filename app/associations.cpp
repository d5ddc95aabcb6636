/*
 * Takes file extensions over for the editor under HKEY_CLASSES_ROOT and gives them back. Associate
 * first checks ownership with IsAssociated. A foreign key is moved to its backup name, after any
 * older backup is dropped, and then the extension key and the file type's icon and verb keys are
 * written. Disassociate uses the extension's default text to choose between restoring the backup,
 * removing the editor's value, or leaving a foreign key alone. RemoveFileTypeIfUnused deletes the
 * file type only when no dotted key still names it. WithMessage turns registry errors into
 * installer messages, except the busy error.
 */
#include "app/associations.h"

#include "app/case_fold.h"
#include "app/texts.h"
#include "platform/registry.h"

#include <vector>

namespace app {

namespace {

// A registry failure becomes the installer's message; a prefix held by a running
// wineserver keeps its own message, which tells the user what to do.
template <typename Step>
void WithMessage(const char* message, Step step) {
    // step runs only inside this handler, so every registry error it raises is sorted here.
    try {
        step();
    } catch (const plat::ERegistryBusy&) {
        // Caught before the general registry handler, so a busy error keeps its own type and
        // message.
        throw;
    } catch (const plat::ERegistryException&) {
        throw InstallError(message);
    }
}

void WriteDefault(plat::TRegistry& reg, const std::string& key, const std::string& value) {
    // true creates the key when it is missing. A failure is thrown as a registry error so that
    // WithMessage can report it with its write message.
    if (!reg.OpenKey(key, true))
        throw plat::ERegistryException("Failed to set data for ''");
    reg.WriteString("", value);
}

}  // namespace

std::string ExtensionKey(const std::string& extension) {
    std::string key = "." + extension;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

std::string OpenCommand(const std::string& targetFolder) {
    // The program path and %1 are each quoted, so folders and file names with spaces stay single
    // arguments.
    return "\"" + targetFolder + text::ProgramFile + "\" \"%1\"";
}

bool IsAssociated(const std::string& extension) {
    std::string current;
    WithMessage(text::RegistryTestError, [&] {
        plat::TRegistry reg;
        reg.SetRootKey(plat::RegistryRoot::ClassesRoot);
        // false opens without creating. A missing key leaves current empty, which counts as not
        // associated.
        if (reg.OpenKey(ExtensionKey(extension), false)) {
            current = reg.ReadString("");
            reg.CloseKey();
        }
    });
    return SameIgnoringCase(current, text::FileType);
}

void Associate(const std::string& extension, const std::string& targetFolder) {
    const std::string key = ExtensionKey(extension);
    // An extension that already names the file type is not moved again, so a reinstall keeps the
    // backup of the real former owner.
    if (!IsAssociated(extension)) {
        WithMessage(text::RegistryWriteError, [&] {
            plat::TRegistry reg;
            reg.SetRootKey(plat::RegistryRoot::ClassesRoot);
            // The backup keeps the owner the extension has now, the user's latest choice:
            // an older backup (from an install before another program took it back) goes.
            const std::string backup = text::BackupPrefix + key;
            // No extension key means there is nothing to back up.
            if (!reg.KeyExists(key)) return;
            // The old backup goes first, so that the move can take its name.
            if (reg.KeyExists(backup)) reg.DeleteKey(backup);
            reg.MoveKey(key, backup, true);
        });
    }
    const std::string program = targetFolder + text::ProgramFile;
    const std::string command = OpenCommand(targetFolder);
    const std::string fileType = text::FileType;
    const std::string editVerb = fileType + "\\shell\\" + text::EditVerb;
    WithMessage(text::RegistryWriteError, [&] {
        plat::TRegistry reg;
        reg.SetRootKey(plat::RegistryRoot::ClassesRoot);
        // The extension's default value points it at the file type.
        WriteDefault(reg, key, fileType);
        // Each key is closed before WriteDefault opens the next path.
        reg.CloseKey();
        WriteDefault(reg, fileType + "\\DefaultIcon", program + ",0");
        reg.CloseKey();
        WriteDefault(reg, fileType + "\\shell\\open\\command", command);
        reg.CloseKey();
        WriteDefault(reg, editVerb, text::EditVerbCaption);
        reg.CloseKey();
        WriteDefault(reg, editVerb + "\\command", command);
        reg.CloseKey();  // here rather than on release, so that a failed save is reported
    });
}

namespace {

// The default value of an extension key when it is text; "" otherwise.
std::string DefaultText(plat::TRegistry& reg, const std::string& key) {
    std::string value;
    if (reg.OpenKey(key, false)) {
        const plat::TRegDataType type = reg.GetDataType("");
        // Other data types, such as binary or numbers, give "".
        if (type == plat::rdString || type == plat::rdExpandString) value = reg.ReadString("");
        reg.CloseKey();
    }
    return value;
}

}  // namespace

Disassociation Disassociate(const std::string& extension) {
    const std::string key = ExtensionKey(extension);
    const std::string backup = text::BackupPrefix + key;
    plat::TRegistry reg;
    reg.SetRootKey(plat::RegistryRoot::ClassesRoot);
    // Ours only if the key exists and its text default names the file type, compared without
    // regard to case.
    const bool ours = reg.KeyExists(key) && SameIgnoringCase(DefaultText(reg, key), text::FileType);
    if (!ours) {
        // Not ours but with a backup: the backup is removed, since the extension has another owner
        // now.
        if (reg.KeyExists(backup)) reg.DeleteKey(backup);  // stale: its owner lost the extension
        reg.CloseKey();
        // A key that names another type is Foreign; no key at all is NotThere.
        return reg.KeyExists(key) ? Disassociation::Foreign : Disassociation::NotThere;
    }
    if (reg.KeyExists(backup)) {
        // The editor's key is deleted first, so the backup can move back under the extension's own
        // name.
        reg.DeleteKey(key);
        reg.MoveKey(backup, key, true);
        reg.CloseKey();
        return Disassociation::Restored;
    }
    if (reg.OpenKey(key, false)) {
        // Only the default value is removed. Values or subkeys added by others keep the key.
        reg.DeleteValue("");
        // Checked while the key is open; the key is deleted only after it has been closed.
        const bool empty = reg.GetValueNames().empty() && !reg.HasSubKeys();
        reg.CloseKey();
        if (empty) reg.DeleteKey(key);
        reg.CloseKey();
    }
    return Disassociation::Removed;
}

bool RemoveFileTypeIfUnused() {
    plat::TRegistry reg;
    reg.SetRootKey(plat::RegistryRoot::ClassesRoot);
    if (!reg.KeyExists(text::FileType)) return true;
    // Opening "" lists the root's subkeys. If the root cannot be opened, the answer is that the
    // type is not known to be gone.
    if (!reg.OpenKey("", false)) return false;
    const std::vector<std::string> keys = reg.GetKeyNames();
    reg.CloseKey();
    for (const std::string& key : keys)
        if (key.starts_with('.') && SameIgnoringCase(DefaultText(reg, "\\" + key), text::FileType)) return false;
    reg.DeleteKey(text::FileType);
    reg.CloseKey();
    return true;
}

}  // namespace app
