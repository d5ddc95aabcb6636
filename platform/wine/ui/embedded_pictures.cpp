// The pictures compiled into the program as byte arrays (pictures_data.cpp).
#include "platform/ui/pictures.h"

namespace plat::ui {

std::span<const unsigned char> FindPicture(std::string_view name) {
    for (const EmbeddedPicture* p = EmbeddedPictures; p->Name; ++p)
        if (name == p->Name) return {p->Data, p->Size};
    return {};
}

}  // namespace plat::ui
