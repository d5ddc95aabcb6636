// The payload-style lookup of a resource of the running program, the same for every backend.
#include "platform/resource.h"

#include "platform/io_error.h"

namespace plat {

std::vector<unsigned char> LoadModuleResource(std::uint32_t id, std::string_view type) {
    // Messages are Windows-1250.
    const std::string name = "\"" + std::string(type) + "\" " + std::to_string(id);
    auto module = GetModuleHandleA("");
    if (!module) throw ResourceError("Nie mo\xBF" "na odczyta\xE6 pliku programu (zas\xF3" "b " + name + ")!");
    auto resource = FindResourceA(*module, id, type);
    if (!resource)
        throw ResourceError("Program nie zawiera archiwum instalacyjnego (brak zasobu " + name + ")!");
    std::vector<unsigned char> data;
    if (LoadResource(*module, *resource, data) != IoOk)
        throw ResourceError("Nie mo\xBF" "na odczyta\xE6 archiwum instalacyjnego (zas\xF3" "b " + name + ")!");
    return data;
}

}  // namespace plat
