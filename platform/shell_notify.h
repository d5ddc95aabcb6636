// Telling the desktop shell that something it shows has changed.
#pragma once

namespace plat {

// File types or their programs were registered or taken away: the shell reloads its
// icons and "open with" choices.
void NotifyAssociationsChanged();

}  // namespace plat
