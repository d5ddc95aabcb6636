// The checks before an install changes anything: each refusal leaves the machine as it
// was, and says why in the user's terms.
#include <cstdio>

#include "app/folder_text.h"
#include "app/formatted.h"
#include "app/install_error.h"
#include "app/installer.h"
#include "app/safety_texts.h"
#include "app/texts.h"
#include "app/uninstall_entry.h"
#include "platform/drives.h"
#include "platform/fileinfo.h"
#include "platform/resource.h"

namespace app {

namespace {

constexpr std::uint32_t PayloadId = 1;
constexpr const char* PayloadType = "ZIP";

// Room beyond the payload's own bytes: the log, the record, the journal, the shortcuts
// and the registry files that are saved anew.
constexpr std::uint64_t SpaceMargin = 4u << 20;

// "12,3 MB", as Polish writes it.
std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    for (char& c : text)
        if (c == '.') c = ',';
    return text;
}

}  // namespace

// The install folder as the folder box shows it: without its closing backslash, but for
// a drive's root.
std::string Installer::ShownFolder() const { return app::ShownFolder(targetFolder_); }

void Installer::CheckBeforeChanges() {
    const std::uint32_t attributes = plat::ReadAttributes(ShownFolder());
    if (attributes != plat::InvalidFileAttributes && !(attributes & plat::AttrDirectory))
        throw InstallError(Formatted(text::TargetIsFile, {ShownFolder()}));
    if (const std::optional<std::string> installed = InstalledVersion();
        installed && IsLaterVersion(*installed, text::ProductVersion) && !(AllowDowngrade && AllowDowngrade(*installed)))
        throw NewerVersionInstalled(Formatted(text::NewerInstalled, {*installed}));
    if (plat::FileInUse(targetFolder_ + text::ProgramFile))
        throw InstallError(Formatted(text::EditorRunningInFolder, {ShownFolder()}));

    payload_ = std::make_unique<PayloadArchive>(LoadPayload ? LoadPayload()
                                                            : plat::LoadModuleResource(PayloadId, PayloadType));
    payload_->CheckNames(targetFolder_);
    CheckSpace();
    payload_->Test();
}

void Installer::CheckSpace() {
    plat::DiskSpace space;
    const std::string drive = targetFolder_.substr(0, 3);
    if (!plat::GetDiskFreeSpaceExA(drive, space)) return;  // the folder's own check says more
    const std::uint64_t needed = payload_->UnpackedSize() + SpaceMargin;
    if (space.FreeBytesAvailable < needed)
        throw InstallError(Formatted(text::NoSpace, {drive, Megabytes(needed), Megabytes(space.FreeBytesAvailable)}));
}

}  // namespace app
