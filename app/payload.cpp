// Unpacking the payload: the embedded archive goes to "kodrix.tmp" in the current folder,
// extract-all unpacks it into the target folder and lists what it made, and the list
// goes into the uninstall log, last entry first.
#include <algorithm>
#include <iterator>

#include "app/associations.h"
#include "app/extract_failure.h"
#include "app/file_error.h"
#include "app/installer.h"
#include "app/texts.h"
#include "archive/extractall.h"
#include "platform/file.h"
#include "platform/resource.h"

namespace app {

namespace {

constexpr std::uint32_t PayloadId = 1;
constexpr const char* PayloadType = "ZIP";

void WriteTempArchive(const std::vector<unsigned char>& payload) {
    plat::File file;
    if (int rc = file.Create(text::TempArchive)) throw FileError(rc, "create", text::TempArchive);
    if (int rc = file.Write(payload.data(), payload.size())) {
        file.Close();
        throw FileError(rc, "write", text::TempArchive);
    }
    if (int rc = file.Close()) throw FileError(rc, "write", text::TempArchive);
}

}  // namespace

void Installer::UnpackPayload() {
    const std::vector<unsigned char> payload =
        LoadPayload ? LoadPayload() : plat::LoadModuleResource(PayloadId, PayloadType);
    WriteTempArchive(payload);

    names_.clear();
    currentItem_.clear();
    observer_.ExtractionStarted();
    // Extract-all's table: slot 0 unused, then one slot per name up to the limit.
    std::vector<std::string> slots(NamesLimit + 1);
    std::int32_t count = 0;
    auto keepNames = [&] {
        const auto filled = slots.begin() + 1 + std::clamp<std::int32_t>(count, 0, NamesLimit);
        names_.assign(std::make_move_iterator(slots.begin() + 1), std::make_move_iterator(filled));
    };
    std::vector<ziparchive::FailedEntry> failed;
    try {
        failed = ziparchive::ExtractAll(text::TempArchive, targetFolder_, slots, NamesLimit, count, currentItem_);
    } catch (...) {
        keepNames();
        try {
            WriteNames();  // what was made before the error stays recorded
        } catch (const std::exception&) {
        }
        throw;
    }
    keepNames();
    plat::DeleteFile(text::TempArchive);
    WriteNames();
    if (!failed.empty()) throw InstallError(ExtractFailureMessage(failed));
}

void Installer::WriteNames() {
    for (auto name = names_.rbegin(); name != names_.rend(); ++name) uninstallLog_.WriteLine(*name);
}

}  // namespace app
