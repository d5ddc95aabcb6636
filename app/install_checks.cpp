// The checks before an install changes anything: each refusal leaves the machine as it
// was, and says why in the user's terms.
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

// "12,3 MB", as Polish writes it: the tenths rounded to the nearest, a half to the even
// one, as printf rounds. In whole numbers, as the C runtime's printing of floating point
// would be some 25 KB of the installer.
std::string Megabytes(std::uint64_t bytes) {
    constexpr unsigned MegabyteBits = 20;
    constexpr std::uint32_t Half = 1u << (MegabyteBits - 1);
    std::uint64_t whole = bytes >> MegabyteBits;
    const std::uint32_t scaled = static_cast<std::uint32_t>(bytes & ((1u << MegabyteBits) - 1)) * 10;
    unsigned tenths = scaled >> MegabyteBits;
    const std::uint32_t rest = scaled & ((1u << MegabyteBits) - 1);
    if (rest > Half || (rest == Half && tenths % 2 == 1)) ++tenths;
    if (tenths == 10) {
        ++whole;
        tenths = 0;
    }
    return std::to_string(whole) + ',' + static_cast<char>('0' + tenths) + " MB";
}

}  // namespace

// The install folder as the folder box shows it: without its closing backslash, but for
// a drive's root.
std::string Installer::ShownFolder() const { return app::ShownFolder(targetFolder_); }

void Installer::CheckBeforeChanges() {
    const std::uint32_t attributes = plat::ReadAttributes(ShownFolder());
    if (attributes != plat::InvalidFileAttributes && !(attributes & plat::AttrDirectory)) {
        failureDetail_ = ShownFolder() + ": a file, not a folder";
        throw InstallError(Formatted(text::TargetIsFile, {ShownFolder()}));
    }
    Note("check: the install folder is not a file");
    const std::optional<std::string> installed = InstalledVersion();
    if (installed && IsLaterVersion(*installed, text::ProductVersion) && !(AllowDowngrade && AllowDowngrade(*installed))) {
        failureDetail_ = std::string("installed: version ") + *installed + ", this installer: " + text::ProductVersion;
        throw NewerVersionInstalled(Formatted(text::NewerInstalled, {*installed}));
    }
    NoteCp1250(installed ? "check: installed now: version " + *installed : std::string("check: no earlier install"));
    if (plat::FileInUse(targetFolder_ + text::ProgramFile)) {
        failureDetail_ = targetFolder_ + text::ProgramFile + ": in use by a running program";
        throw InstallError(Formatted(text::EditorRunningInFolder, {ShownFolder()}));
    }
    Note("check: the editor is not running from the install folder");

    payload_ = std::make_unique<PayloadArchive>(LoadPayload ? LoadPayload()
                                                            : plat::LoadModuleResource(PayloadId, PayloadType));
    payload_->CheckNames(targetFolder_);
    Note("check: no entry lands on the installer's own files");
    CheckSpace();
    payload_->Test();
    Note("check: the payload is whole: " + std::to_string(payload_->Entries().size()) + " entries, " +
         std::to_string(payload_->UnpackedSize()) + " bytes unpacked, each against its CRC-32");
}

void Installer::CheckSpace() {
    plat::DiskSpace space;
    const std::string drive = targetFolder_.substr(0, 3);
    if (!plat::GetDiskFreeSpaceExA(drive, space)) {
        NoteCp1250("check: the free space of " + drive + " is not known");
        return;  // the folder's own check says more
    }
    const std::uint64_t needed = payload_->UnpackedSize() + SpaceMargin;
    const std::string figures = drive + ": needed " + std::to_string(needed) + " bytes, free " +
                                std::to_string(space.FreeBytesAvailable);
    if (space.FreeBytesAvailable < needed) {
        failureDetail_ = figures;
        throw InstallError(Formatted(text::NoSpace, {drive, Megabytes(needed), Megabytes(space.FreeBytesAvailable)}));
    }
    NoteCp1250("check: space on " + figures);
}

}  // namespace app
