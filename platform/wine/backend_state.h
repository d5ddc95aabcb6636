// What a host keeps on the Linux host beside the drive table: the prefix it works on and
// the registry files loaded from it.
#pragma once
#include <optional>
#include <string>

#include "platform/host_state.h"
#include "platform/wine/registry/store.h"

namespace plat {

struct BackendState {
    // Chosen by SetPrefixPath; until then $WINEPREFIX or ~/.wine, settled when first asked.
    std::optional<std::string> prefix;
    reg::HiveTable hives;
};

}  // namespace plat
