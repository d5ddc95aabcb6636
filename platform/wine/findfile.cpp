// Folder enumeration by wildcard, as FindFirst/FindNext of the runtime.
#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/dostime.h"
#include "platform/fileinfo.h"
#include "platform/io_error.h"
#include "platform/textcodec.h"
#include "platform/wildcard.h"
#include "platform/wine/hostattr.h"
#include "platform/wine/namefold.h"
#include "platform/winpath.h"

namespace plat {

namespace {

// Entries with any of these bits are reported only when the mask asks for the bit.
constexpr std::uint32_t kSpecialAttr = AttrHidden | AttrSystem | AttrVolume | AttrDirectory;

// One directory entry that matched the pattern; the folded key is used for both matching and
// sorting.
struct Candidate {
    std::string hostName;      // UTF-8 as on disk
    std::wstring folded;       // for sorting
};

// When the name as on disk does not fold, it is folded as it would read after conversion to code
// page 1250 and back; if that fails too, the key is empty.
std::wstring FoldHostName(const std::string& name) {
    if (auto f = FoldName(name)) return *f;
    return FoldName(Cp1250ToUtf8(Utf8ToCp1250Lossy(name))).value_or(std::wstring());
}

}  // namespace

// Built by First and owned through the raw state_ pointer; Next reads names from index next
// onward.
struct FindFile::State {
    std::string hostFolder;
    std::vector<Candidate> names;  // matching the pattern, in the order reported
    std::size_t next = 0;
    std::uint32_t mask = 0;
};

FindFile::~FindFile() { Close(); }

// Deleting a null state does nothing, so Close may run twice; First calls it to drop an earlier
// search.
void FindFile::Close() {
    delete state_;
    state_ = nullptr;
}

int FindFile::First(std::string_view pattern, std::uint32_t attrMask, FoundFile& found) {
    Close();
    const auto search = SplitSearchPattern(pattern);
    if (!search) return IoPathNotFound;
    const std::string& namePattern = search->name;
    const auto host = ToHostPath(search->folder);
    if (!host) return IoPathNotFound;
    // The name part of the pattern is folded in the same way as host names, so MatchWildcard
    // compares like with like.
    const auto key = FoldName(Cp1250ToUtf8(namePattern));
    if (!key) return IoPathNotFound;

    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(host->c_str()), closedir);
    if (!dir) return errno == EACCES ? IoAccessDenied : IoPathNotFound;
    // At a drive's root such as "C:\" the entries "." and ".." are skipped.
    const bool root = search->folder.size() == 3;  // "X:\"
    auto state = std::make_unique<State>();
    while (const dirent* e = readdir(dir.get())) {
        std::string name = e->d_name;
        const bool dots = name == "." || name == "..";
        if (dots && root) continue;
        std::wstring folded = FoldHostName(name);
        if (!MatchWildcard(*key, folded)) continue;
        state->names.push_back({std::move(name), std::move(folded)});
    }
    // "." and ".." first, then by name ignoring case, as NTFS lists a folder.
    std::sort(state->names.begin(), state->names.end(), [](const Candidate& a, const Candidate& b) {
        const bool aDots = a.hostName == "." || a.hostName == "..";
        const bool bDots = b.hostName == "." || b.hostName == "..";
        if (aDots != bDots) return aDots;
        // Names whose folded keys are equal, such as "A.txt" and "a.txt", fall back to byte order,
        // so "A.txt" comes first.
        return a.folded != b.folded ? a.folded < b.folded : a.hostName < b.hostName;
    });
    // Trailing slashes are trimmed so that Next joins the folder and name with a single "/".
    state->hostFolder = *host;
    while (!state->hostFolder.empty() && state->hostFolder.back() == '/') state->hostFolder.pop_back();
    state->mask = attrMask;
    state_ = state.release();
    // When nothing matched, the state is kept and Next answers IoFileNotFound.
    return Next(found);
}

int FindFile::Next(FoundFile& found) {
    if (state_ == nullptr) return IoFileNotFound;
    while (state_->next < state_->names.size()) {
        // The index moves on before the checks, so an entry that is skipped or gone is not tried
        // again.
        const Candidate& c = state_->names[state_->next++];
        const auto entry = ReadHostEntry(state_->hostFolder + "/" + c.hostName);
        if (!entry) continue;  // vanished meanwhile
        // With mask 0, an entry with Hidden|Archive gives Hidden & ~0 & special, which is nonzero,
        // so it is skipped; a mask that includes AttrHidden lets it through, and Archive or
        // ReadOnly never filter.
        if ((entry->Attr & ~state_->mask & kSpecialAttr) != 0) continue;
        found.Name = Utf8ToCp1250Lossy(c.hostName);
        found.Attr = entry->Attr;
        found.Size = entry->Size;
        found.DosTime = UnixToDosTime(entry->WriteTime);
        return IoOk;
    }
    return IoFileNotFound;
}

}  // namespace plat
