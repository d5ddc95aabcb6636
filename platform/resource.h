// Resources of a module: named by a type text and a numeric identifier, like the
// installer's payload, type "ZIP" with identifier 1.
//
// On Windows these are the module's own resources. On Linux a resource travels appended
// to the executable file, followed by a small trailer that names it (see resource.cpp
// for the layout). kxpack writes them, in either form.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace plat {

// A module whose resources can be read: the running program, or a file opened for its
// resources alone.
class Module {
public:
    // The file name part of the module's file (Windows-1250), e.g. "kodrix-setup.exe".
    std::string FileName() const;

private:
    friend std::optional<Module> GetModuleHandleA(std::string_view);
    friend std::optional<Module> LoadModuleForResources(std::string_view);
    friend struct ResourceAccess;
    explicit Module(std::string hostFile) : hostFile_(std::move(hostFile)) {}
    std::string hostFile_;
};

// The running program when fileName is empty or equals its file name (letter case
// ignored); nullopt for any other name, as no other module is loaded.
std::optional<Module> GetModuleHandleA(std::string_view fileName);
// Any file, given as a Windows path, opened for its resources; nullopt when it cannot
// be found.
std::optional<Module> LoadModuleForResources(std::string_view winPath);

// A resource found in a module: where its bytes lie in the module's file.
struct Resource {
    std::string Type;
    std::uint32_t Id = 0;
    std::uint64_t Offset = 0;
    std::uint32_t Size = 0;
};

// The resource of that type (letter case ignored) and identifier; when a file carries
// several of them, the one appended last. Nullopt when there is none.
std::optional<Resource> FindResourceA(const Module& module, std::uint32_t id, std::string_view type);
std::uint32_t SizeofResource(const Resource& resource);
// Reads the resource's bytes into data; answers an I/O result code.
int LoadResource(const Module& module, const Resource& resource, std::vector<unsigned char>& data);

// Raised by LoadModuleResource; what() is a Windows-1250 text for the user.
class ResourceError : public Error {
public:
    using Error::Error;
};

// Find, load and size in one: the bytes of the running program's resource, or a
// ResourceError that says which resource is missing or unreadable.
std::vector<unsigned char> LoadModuleResource(std::uint32_t id, std::string_view type);

// --- Writing (packaging tools) -------------------------------------------------------
// Gives the program file hostFile the resource: on Windows it replaces one of the same
// type and identifier (every language of it) through the resource-update functions;
// elsewhere it is appended with its trailer, and the one appended last is the one found.
// Answers "" on success, else what went wrong.
std::string WriteFileResource(const std::string& hostFile, std::string_view type, std::uint32_t id,
                              const std::vector<unsigned char>& data);

// The appended form's trailer (Linux).
inline constexpr std::size_t ResourceTrailerSize = 44;
inline constexpr std::size_t ResourceTypeMax = 16;  // bytes of the type text
// The trailer that follows a resource of `size` bytes placed at `offset` of the file.
// Nullopt when the type is empty or longer than ResourceTypeMax.
std::optional<std::vector<unsigned char>> MakeResourceTrailer(std::string_view type, std::uint32_t id,
                                                              std::uint64_t offset, std::uint32_t size);

}  // namespace plat
