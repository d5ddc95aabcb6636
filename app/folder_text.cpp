#include "app/folder_text.h"

namespace app {

std::string ShownFolder(std::string folder) {
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

}  // namespace app
