/*
 * Builds the folder list's rows from an open folder's path and its subfolders, maps a picked row
 * back to a folder, and lists subfolders through the file search. FolderOfRow relies on FolderRows
 * putting the path's components at rows 1 and on. LinkDriveToFolders wraps the folder list's own
 * change handler, and both handlers share one map of the last folder per drive.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "platform/fileinfo.h"
#include "platform/pathtext.h"
#include "platform/ui/folder_list.h"

namespace plat::ui {

std::vector<FolderRow> FolderRows(const std::string& folder, const std::vector<std::string>& subfolders) {
    std::vector<FolderRow> rows;
    // For "C:\dir\sub" the rows are "c:\" at indent 0, "dir" at 1, "sub" at 2, then each subfolder
    // at 3.
    if (folder.size() < 2) return rows;
    std::string root = folder.substr(0, 2) + "\\";
    root[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(root[0])));
    rows.push_back({root, 0, true});
    const std::string_view below = std::string_view(folder).substr(std::min<std::size_t>(3, folder.size()));
    for (std::string_view name : SplitPath(below)) rows.push_back({std::string(name), static_cast<int>(rows.size()), true});
    const int depth = static_cast<int>(rows.size());
    for (const std::string& name : subfolders) rows.push_back({name, depth, false});
    return rows;
}

std::string FolderOfRow(const std::string& folder, const std::vector<FolderRow>& rows, std::size_t index) {
    if (index >= rows.size()) return folder;
    if (!rows[index].Open) return folder + (folder.back() == '\\' ? "" : "\\") + rows[index].Name;
    // A path row: the folder cut after that row's component.
    std::string path = folder.substr(0, 3);
    for (std::size_t i = 1; i <= index; ++i) {
        if (path.back() != '\\') path += '\\';
        path += rows[i].Name;
    }
    return path;
}

std::vector<std::string> Subfolders(const std::string& folder) {
    std::vector<std::string> names;
    FindFile find;
    FoundFile found;
    const std::string pattern = folder + (folder.back() == '\\' ? "" : "\\") + "*.*";
    for (int rc = find.First(pattern, AttrDirectory, found); rc == 0; rc = find.Next(found))
        if ((found.Attr & AttrDirectory) && found.Name != "." && found.Name != "..") names.push_back(found.Name);
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return names;
}

void LinkDriveToFolders(Widget& drives, Widget& folders) {
    // Each drive keeps the folder last open on it, as the process's per-drive current
    // folders do; a drive first picked opens at its root.
    auto last = std::make_shared<std::map<char, std::string>>();
    Widget* d = &drives;
    Widget* f = &folders;
    // The handler already set on the list still runs, after the drive's folder is recorded.
    std::function<void()> folderChanged = f->OnChange;
    f->OnChange = [d, f, last, folderChanged] {
        const std::string folder = f->Text();
        (*last)[static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])))] = folder;
        d->SetText(folder);
        if (folderChanged) folderChanged();
    };
    d->OnChange = [d, f, last] {
        const std::string drive = d->Text();
        if (drive.empty()) return;
        auto it = last->find(drive[0]);
        const std::string before = f->Text();
        // The folder being left is recorded first, so going back to its drive reopens it.
        if (!before.empty()) (*last)[static_cast<char>(std::toupper(static_cast<unsigned char>(before[0])))] = before;
        f->SetText(it != last->end() ? it->second : drive + "\\");
        // Runs the wrapped handler, which records the new folder and shows it in the drive
        // selector.
        if (f->OnChange) f->OnChange();
    };
}

}  // namespace plat::ui
