#include "platform/shell_link.h"

#include "platform/host_failure.h"
#include "platform/textcodec.h"
#include "platform/win32/paths.h"
#include "platform/winpath.h"
#include "platform/win32/text.h"
#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shobjidl.h>

namespace plat {

namespace {

// COM for the calling thread, set up at its first link and kept to the thread's end:
// setting it up and tearing it down again for each link cost a third of a second per
// link. A thread that has COM already keeps its own model.
bool ComUsable() {
    thread_local const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
}

// An interface pointer released when it goes.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return p_; }
    T** Out() { return &p_; }
    void** OutVoid() { return reinterpret_cast<void**>(&p_); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

bool NewLink(ComPtr<IShellLinkW>& link, ComPtr<IPersistFile>& file) {
    return SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.OutVoid())) &&
           SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.OutVoid()));
}

// As the platform's files do: a link at the path is not followed, and a read-only file
// is not written over (Wine running as root would let it pass).
bool MayWriteOver(const std::wstring& path, std::string_view winPath) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        NoteHostFailure(winPath, LinkNotFollowedReason);
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        NoteHostFailure(winPath, "read-only file");
        return false;
    }
    return true;
}

// The link object's apartment needs the user's desktop; asking for its window brings it
// up (Wine starts a process for it) while the caller goes on.
DWORD WINAPI BringUpDesktop(void*) { return ::GetDesktopWindow() != nullptr; }

}  // namespace

bool HasSystemShortcuts() { return true; }

void PrepareShortcuts() {
    if (HANDLE thread = ::CreateThread(nullptr, 0, BringUpDesktop, nullptr, 0, nullptr)) ::CloseHandle(thread);
}

bool SaveShortcut(const ShortcutFields& fields, std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) {
        NoteUnresolved(winPath);
        return false;
    }
    if (!MayWriteOver(*path, winPath)) return false;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (!ComUsable() || !NewLink(link, file)) return false;
    // A target path that lies on a drive of the table goes in as the folder it stands for.
    const auto target = win32::HostWide(fields.Target);
    const auto folder = fields.WorkingFolder.empty() ? std::optional<std::wstring>(L"") : win32::HostWide(fields.WorkingFolder);
    if (!target || !folder) return false;
    const bool filled = SUCCEEDED(link->SetPath(target->c_str())) &&
                        SUCCEEDED(link->SetArguments(win32::WideFromCp1250(fields.Arguments).c_str())) &&
                        SUCCEEDED(link->SetWorkingDirectory(folder->c_str())) &&
                        SUCCEEDED(link->SetDescription(win32::WideFromCp1250(fields.Description).c_str()));
    if (!filled) return false;
    // The save's failures are the file's, in Windows' own error codes.
    const HRESULT saved = file->Save(path->c_str(), TRUE);
    if (FAILED(saved) && HRESULT_FACILITY(saved) == FACILITY_WIN32) NoteHostFailure(winPath, static_cast<int>(HRESULT_CODE(saved)));
    return SUCCEEDED(saved);
}

std::optional<ShortcutFields> LoadShortcut(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return std::nullopt;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (!ComUsable() || !NewLink(link, file) || FAILED(file->Load(path->c_str(), STGM_READ))) return std::nullopt;
    wchar_t buffer[INFOTIPSIZE + MAX_PATH] = L"";
    ShortcutFields fields;
    // From the item list, which keeps every letter (the raw path has only the ANSI code
    // page); a target on a drive of the table reads back as the path it was given.
    if (SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, 0))) {
        const auto onTable = FromHostPath(win32::Utf8FromWide(buffer));
        fields.Target = onTable ? Utf8ToCp1250Lossy(*onTable) : win32::Cp1250FromWideLossy(buffer);
    }
    buffer[0] = 0;
    if (SUCCEEDED(link->GetArguments(buffer, INFOTIPSIZE))) fields.Arguments = win32::Cp1250FromWideLossy(buffer);
    buffer[0] = 0;
    if (SUCCEEDED(link->GetWorkingDirectory(buffer, MAX_PATH))) fields.WorkingFolder = win32::Cp1250FromWideLossy(buffer);
    buffer[0] = 0;
    if (SUCCEEDED(link->GetDescription(buffer, INFOTIPSIZE))) fields.Description = win32::Cp1250FromWideLossy(buffer);
    return fields;
}

}  // namespace plat
