// Unpacking the payload: the embedded archive goes to "kodrix.tmp" in the current folder,
// extract-all unpacks it into the target folder and fills the names table, and the table
// goes into the uninstall log, last entry first.
#include <algorithm>

#include "app/associations.h"
#include "app/file_error.h"
#include "app/mglowny.h"
#include "app/texts.h"
#include "archive/extractall.h"
#include "platform/file.h"
#include "platform/resource.h"
#include "platform/winpath.h"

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

// Names the first failed entry; a damaged directory, which has no entry name, is named as such.
std::string FailureMessage(const std::vector<ziparchive::FailedEntry>& failed) {
    const std::string& first = failed.front().Name;
    std::string message(first.empty() ? text::ArchiveDamaged : text::ExtractFailed);
    auto replace = [&](const char* what, const std::string& with) {
        message.replace(message.find(what), 2, with);
    };
    if (!first.empty()) replace("%s", first);
    replace("%d", std::to_string(failed.size()));
    return message;
}

}  // namespace

void TForm1::Dekompresja() {
    const std::vector<unsigned char> payload =
        LoadPayload ? LoadPayload() : plat::LoadModuleResource(PayloadId, PayloadType);
    WriteTempArchive(payload);

    NamesCount = 0;
    CurrentItem.clear();
    Timer1.Enabled = true;
    std::vector<ziparchive::FailedEntry> failed;
    try {
        failed = ziparchive::ExtractAll(text::TempArchive, TargetFolder, NamesTable, NamesLimit,
                                        NamesCount, CurrentItem);
    } catch (...) {
        try {
            WriteNames();  // what was made before the error stays recorded
        } catch (const std::exception&) {
        }
        throw;
    }
    plat::DeleteFile(text::TempArchive);
    WriteNames();
    if (!failed.empty()) throw InstallError(FailureMessage(failed));
}

void TForm1::WriteNames() {
    const std::int32_t last = std::min<std::int32_t>(NamesCount, NamesLimit);
    for (std::int32_t i = last; i >= 1; --i) UninstallLog.WriteLine(NamesTable[i]);
}

}  // namespace app
