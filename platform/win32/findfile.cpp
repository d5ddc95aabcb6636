// Folder enumeration by wildcard, as FindFirst/FindNext of the runtime. The folder is
// listed whole and matched here, so that the wildcard rules and the order of names are
// the same on every backend (Windows would also match the short 8.3 names).
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/fileinfo.h"
#include "platform/io_error.h"
#include "platform/wildcard.h"
#include "platform/win32/filetime.h"
#include "platform/win32/io_result.h"
#include "platform/win32/paths.h"
#include "platform/win32/text.h"
#include "platform/winpath.h"

namespace plat {

namespace {

// Entries with any of these bits are reported only when the mask asks for the bit.
constexpr std::uint32_t kSpecialAttr = AttrHidden | AttrSystem | AttrVolume | AttrDirectory;

struct Candidate {
    std::wstring folded;  // for sorting
    FoundFile found;
};

bool IsDots(std::wstring_view name) { return name == L"." || name == L".."; }

}  // namespace

struct FindFile::State {
    std::vector<Candidate> names;  // matching the pattern and the mask, in the order reported
    std::size_t next = 0;
};

FindFile::~FindFile() { Close(); }

void FindFile::Close() {
    delete state_;
    state_ = nullptr;
}

int FindFile::First(std::string_view pattern, std::uint32_t attrMask, FoundFile& found) {
    Close();
    const auto search = SplitSearchPattern(pattern);
    if (!search) return IoPathNotFound;
    const std::string& namePattern = search->name;
    auto host = win32::HostWide(search->folder);
    if (!host) return IoPathNotFound;
    const std::wstring key = win32::FoldWide(win32::WideFromCp1250(namePattern));

    if (host->back() != L'\\') *host += L'\\';
    *host += L'*';
    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileExW(host->c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_ACCESS_DENIED ? IoAccessDenied : IoPathNotFound;
    }
    const bool root = search->folder.size() == 3;  // "X:\"
    auto state = std::make_unique<State>();
    do {
        const std::wstring_view name = data.cFileName;
        if (IsDots(name) && root) continue;
        std::wstring folded = win32::FoldWide(name);
        if (!MatchWildcard(key, folded)) continue;
        if ((data.dwFileAttributes & ~attrMask & kSpecialAttr) != 0) continue;
        FoundFile entry;
        entry.Name = win32::Cp1250FromWideLossy(name);
        entry.Attr = data.dwFileAttributes;
        entry.Size = (std::int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entry.DosTime = win32::DosTimeOf(data.ftLastWriteTime);
        state->names.push_back({std::move(folded), std::move(entry)});
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    // "." and ".." first, then by name ignoring case, as NTFS lists a folder.
    std::sort(state->names.begin(), state->names.end(), [](const Candidate& a, const Candidate& b) {
        const bool aDots = IsDots(a.folded), bDots = IsDots(b.folded);
        if (aDots != bDots) return aDots;
        return a.folded != b.folded ? a.folded < b.folded : a.found.Name < b.found.Name;
    });
    state_ = state.release();
    return Next(found);
}

int FindFile::Next(FoundFile& found) {
    if (state_ == nullptr || state_->next == state_->names.size()) return IoFileNotFound;
    found = state_->names[state_->next++].found;
    return IoOk;
}

}  // namespace plat
