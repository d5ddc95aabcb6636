// Resources of Windows modules: the running program's own, or those of a program file
// loaded as data for the lookup alone.
#include "platform/resource.h"

#include <filesystem>

#include "platform/io_error.h"
#include "platform/win32/paths.h"
#include "platform/win32/text.h"
#include <windows.h>

namespace plat {

namespace {

// The buffer holds the longest wide path Windows allows. A result of 0 is a failure, and a result
// equal to the buffer size means the name was cut short; both give an empty string.
std::wstring RunningProgramPath() {
    wchar_t buffer[32768];
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    return n == 0 || n >= std::size(buffer) ? std::wstring() : std::wstring(buffer, n);
}

// The module's handle for as long as the object lives: the running program's own, or
// the file loaded as an image for its resources alone.
class ModuleHandle {
public:
    // Paths are compared after case folding. For the running program this takes the handle already
    // loaded and does not count it. Any other file is loaded only as data and as an image of
    // resources, so none of its code runs. A failed load leaves handle_ null, which callers must
    // check through Get().
    explicit ModuleHandle(const std::wstring& file) {
        if (win32::FoldWide(file) == win32::FoldWide(RunningProgramPath())) {
            handle_ = ::GetModuleHandleW(nullptr);
        } else {
            handle_ = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
            loaded_ = handle_ != nullptr;
        }
    }
    ~ModuleHandle() {
        if (loaded_) ::FreeLibrary(handle_);
    }
    ModuleHandle(const ModuleHandle&) = delete;
    ModuleHandle& operator=(const ModuleHandle&) = delete;
    HMODULE Get() const { return handle_; }

private:
    HMODULE handle_ = nullptr;
    // Set only when LoadLibraryExW succeeded, so the destructor frees what this object loaded and
    // never the running program's own handle.
    bool loaded_ = false;
};

// The id goes in through MAKEINTRESOURCEW, so only numbered resources are found, never named ones.
// The type name is converted from Windows-1250 to wide first. The result is null when the module
// lacks the resource.
HRSRC Find(HMODULE module, std::uint32_t id, std::string_view type) {
    const std::wstring wideType = win32::WideFromCp1250(type);
    return ::FindResourceW(module, MAKEINTRESOURCEW(id), wideType.c_str());
}

// Everything after the last backslash or slash, so "C:\dir/b.exe" gives "b.exe". A path with
// neither comes back whole.
std::string FileNamePart(const std::string& utf8Path) {
    const auto cut = utf8Path.find_last_of("\\/");
    return cut == std::string::npos ? utf8Path : utf8Path.substr(cut + 1);
}

}  // namespace

// Gives the module's UTF-8 host path in wide form for the Windows calls below.
struct ResourceAccess {
    static std::wstring File(const Module& m) { return win32::WideFromUtf8(m.hostFile_); }
};

// The last component of the host path, carried through wide into Windows-1250, with "?" for
// characters that the code page cannot hold.
std::string Module::FileName() const { return win32::Cp1250FromWideLossy(win32::WideFromUtf8(FileNamePart(hostFile_))); }

// Only the running program can be found this way. An empty name gives it at once; any other name
// must equal its file name, compared in wide form ignoring case, or the result is nullopt.
std::optional<Module> GetModuleHandleA(std::string_view fileName) {
    const std::wstring self = RunningProgramPath();
    if (self.empty()) return std::nullopt;
    Module m(win32::Utf8FromWide(self));
    if (!fileName.empty() && win32::FoldWide(win32::WideFromCp1250(fileName)) != win32::FoldWide(win32::WideFromCp1250(m.FileName())))
        return std::nullopt;
    return m;
}

// Nothing is opened here: the Module keeps only the host path, and each lookup loads the file
// anew. The result is nullopt when the path cannot be translated, or when nothing or a folder is
// there.
std::optional<Module> LoadModuleForResources(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return std::nullopt;
    const DWORD attributes = ::GetFileAttributesW(path->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    return Module(win32::Utf8FromWide(*path));
}

// The module is loaded for this call alone. The Resource keeps type, id and size but no handle, so
// LoadResource has to find it again.
std::optional<Resource> FindResourceA(const Module& module, std::uint32_t id, std::string_view type) {
    const ModuleHandle handle(ResourceAccess::File(module));
    if (!handle.Get()) return std::nullopt;
    const HRSRC found = Find(handle.Get(), id, type);
    if (!found) return std::nullopt;
    Resource r;
    r.Type = std::string(type);
    r.Id = id;
    r.Size = ::SizeofResource(handle.Get(), found);
    return r;
}

std::uint32_t SizeofResource(const Resource& resource) { return resource.Size; }

// Clearing first means every failure leaves data empty. A module that cannot be loaded, or that
// lacks the resource, gives IoFileNotFound; a resource that cannot be loaded or locked gives
// IoReadBeyondEnd.
int LoadResource(const Module& module, const Resource& resource, std::vector<unsigned char>& data) {
    data.clear();
    const ModuleHandle handle(ResourceAccess::File(module));
    if (!handle.Get()) return IoFileNotFound;
    const HRSRC found = Find(handle.Get(), resource.Id, resource.Type);
    if (!found) return IoFileNotFound;
    const HGLOBAL loaded = ::LoadResource(handle.Get(), found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return IoReadBeyondEnd;
    const auto* begin = static_cast<const unsigned char*>(bytes);
    // The bytes point into the module's image, so they must be copied before ModuleHandle's
    // destructor frees the module.
    data.assign(begin, begin + ::SizeofResource(handle.Get(), found));
    return IoOk;
}

namespace {

// The vector arrives through the callback's last parameter; returning TRUE keeps the enumeration
// going over every language.
BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR list) {
    reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
    return TRUE;
}

// Languages in which the file carries the resource now (none when it has none).
std::vector<WORD> LanguagesOf(const std::wstring& file, std::uint32_t id, const std::wstring& type) {
    // A file that cannot be loaded gives an empty list, and then WriteFileResource deletes nothing
    // and only adds the new data.
    std::vector<WORD> languages;
    const HMODULE module = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return languages;
    ::EnumResourceLanguagesW(module, type.c_str(), MAKEINTRESOURCEW(id), CollectLanguage,
                             reinterpret_cast<LONG_PTR>(&languages));
    ::FreeLibrary(module);
    return languages;
}

}  // namespace

// Every language of the old resource goes, so that the new one (language neutral) is
// the only one that a lookup can find.
std::string WriteFileResource(const std::string& hostFile, std::string_view type, std::uint32_t id,
                              const std::vector<unsigned char>& data) {
    // UpdateResourceW takes the size as a DWORD, so larger data is refused before the file is
    // touched. An empty result string means success.
    if (data.size() > 0xFFFFFFFFu) return "the resource is larger than 4 GB";
    const std::wstring file = win32::WideFromUtf8(hostFile);
    const std::wstring wideType = win32::WideFromCp1250(type);
    // The languages are gathered from a separately loaded view of the file before the update
    // handle is opened.
    const std::vector<WORD> old = LanguagesOf(file, id, wideType);
    const HANDLE update = ::BeginUpdateResourceW(file.c_str(), FALSE);
    if (!update) return "cannot open " + hostFile + " for its resources (error " + std::to_string(::GetLastError()) + ")";
    bool good = true;
    // A null pointer with size 0 deletes the resource in that language. The && stops at the first
    // failure, so GetLastError still holds that failure's code.
    for (WORD language : old)
        good = good && ::UpdateResourceW(update, wideType.c_str(), MAKEINTRESOURCEW(id), language, nullptr, 0);
    good = good && ::UpdateResourceW(update, wideType.c_str(), MAKEINTRESOURCEW(id), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                     const_cast<unsigned char*>(data.data()), static_cast<DWORD>(data.size()));
    // The error is taken now, because EndUpdateResourceW may overwrite the last error.
    const DWORD error = good ? ERROR_SUCCESS : ::GetLastError();
    // After a failed update the changes are discarded (TRUE), so the file stays as it was. Only
    // when every update succeeded is a failed commit reported here.
    if (!::EndUpdateResourceW(update, good ? FALSE : TRUE) && good)
        return "cannot write the resources of " + hostFile + " (error " + std::to_string(::GetLastError()) + ")";
    if (!good) return "cannot replace the resource of " + hostFile + " (error " + std::to_string(error) + ")";
    return "";
}

}  // namespace plat
