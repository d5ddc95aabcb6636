// The host's locale settings, for the figures that Windows formats with the user's.
#pragma once
#include <string>

namespace plat {

// The thousands separator of the host's numeric locale (LC_NUMERIC and friends), in
// UTF-8; empty when the locale has none or cannot be loaded.
std::string HostThousandsSeparator();

}  // namespace plat
