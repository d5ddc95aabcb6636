#include "platform/shell_notify.h"

namespace plat {

// The prefix's registry is written as files while no Windows program runs; Wine's shell
// reads the associations afresh when it next starts, so there is nobody to tell.
void NotifyAssociationsChanged() {}

}  // namespace plat
