/*
 * Reads the thousands separator of the numeric locale that the host environment selects.
 */
#include "platform/host_locale.h"

#include <langinfo.h>
#include <locale.h>

namespace plat {

std::string HostThousandsSeparator() {
    locale_t host = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (!host) return {};
    // The text is copied into the string before freelocale, which ends its life.
    std::string separator = nl_langinfo_l(THOUSEP, host);
    freelocale(host);
    return separator;
}

}  // namespace plat
