// Making, removing and testing folders by Windows path.
#include <string>

#include "platform/io_error.h"
#include "platform/win32/io_result.h"
#include "platform/win32/paths.h"
#include "platform/win32/windows_api.h"
#include "platform/winpath.h"

namespace plat {

namespace {

// Deletes a file or a link, clearing the read-only attribute that would refuse it.
bool DeleteEntry(const std::wstring& path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    // A link to a folder (a junction or a folder symbolic link) is removed as a folder,
    // without touching what it leads to.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ::RemoveDirectoryW(path.c_str());
    return ::DeleteFileW(path.c_str());
}

// Deletes everything inside folder; answers the first failure's result (IoOk when none).
int EmptyFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return win32::LastIoResult();
    int failure = IoOk;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        const DWORD attributes = data.dwFileAttributes;
        const bool realFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
        int result = realFolder ? EmptyFolder(path) : IoOk;
        if (result == IoOk && !DeleteEntry(path, attributes)) result = win32::LastIoResult();
        if (failure == IoOk) failure = result;
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return failure;
}

}  // namespace

int MakeDir(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return IoPathNotFound;
    return ::CreateDirectoryW(path->c_str(), nullptr) ? IoOk : win32::LastIoResult();
}

int RemoveDir(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return IoPathNotFound;
    return ::RemoveDirectoryW(path->c_str()) ? IoOk : win32::LastIoResult();
}

bool FolderExists(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return false;
    const DWORD attributes = ::GetFileAttributesW(path->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int DeleteTree(std::string_view winPath) {
    auto path = win32::HostWide(winPath);
    if (!path) return IoPathNotFound;
    while (path->size() > 3 && path->back() == L'\\') path->pop_back();
    const DWORD attributes = ::GetFileAttributesW(path->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? IoOk : win32::IoResultFromWin32(error);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        if (const int result = EmptyFolder(*path); result != IoOk) return result;
    return DeleteEntry(*path, attributes) ? IoOk : win32::LastIoResult();
}

}  // namespace plat
