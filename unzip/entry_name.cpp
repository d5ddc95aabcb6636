#include "unzip/entry_name.h"

#include <algorithm>
#include <optional>

#include "platform/textcodec.h"

namespace unzip {

EntryName FormEntryName(std::string_view stored, std::uint16_t flags) {
    stored = stored.substr(0, stored.find('\0'));
    EntryName name;
    if (flags & FlagUtf8Name) {
        // The whole name is decoded before the cut, which counts characters, not bytes,
        // and so never splits a character.
        std::optional<std::string> decoded = plat::Utf8ToCp1250(stored);
        name.Decoded = decoded.has_value();
        name.Text = decoded ? std::move(*decoded) : plat::Utf8ToCp1250Lossy(stored);
        if (name.Text.size() > MaxPathLength) name.Text.resize(MaxPathLength);
    } else {
        name.Text.assign(stored.substr(0, MaxPathLength));
    }
    std::replace(name.Text.begin(), name.Text.end(), '/', '\\');
    return name;
}

}  // namespace unzip
