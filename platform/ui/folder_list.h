// The folder list and the drive selector. The list shows the path of its open folder
// from the drive's root down (open-folder rows), then the open folder's subfolders;
// double-clicking a row opens that folder.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/toolkit.h"

namespace plat::ui {

struct FolderRow {
    std::string Name;  // "c:\" for the root, else the folder's name (Windows-1250)
    int Indent = 0;
    bool Open = false;  // on the path of the open folder (the last of them is the folder)
};

// The rows for an open folder ("C:\" or "C:\dir\sub", no trailing backslash except at
// the root) and its subfolders' names.
std::vector<FolderRow> FolderRows(const std::string& folder, const std::vector<std::string>& subfolders);
// The folder that row index opens.
std::string FolderOfRow(const std::string& folder, const std::vector<FolderRow>& rows, std::size_t index);
// Subfolder names of a folder, sorted without regard to case.
std::vector<std::string> Subfolders(const std::string& folder);

Widget* MakeFolderList(const Design& design, int x, int y);
Widget* MakeDriveList(const Design& design, int x, int y);
// Joins a drive selector to its folder list (widgets of either toolkit): picking a drive
// opens the folder last open on it.
void LinkDriveToFolders(Widget& drives, Widget& folders);

}  // namespace plat::ui
