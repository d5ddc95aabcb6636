// Pictures compiled into the program, and the GIF decoder that reads them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace plat::ui {

struct EmbeddedPicture {
    const char* Name;  // file name without ".gif"
    const unsigned char* Data;
    std::size_t Size;
};
// Ends with a null name.
extern const EmbeddedPicture EmbeddedPictures[];

std::span<const unsigned char> FindPicture(std::string_view name);

// The first image of a GIF as RGBA rows, top to bottom; the transparent colour of a
// graphic control extension gets alpha 0.
struct RgbaImage {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;  // 4 bytes a pixel
};
// Nullopt when the data is not a GIF this decoder reads.
std::optional<RgbaImage> DecodeGif(std::span<const unsigned char> data);

}  // namespace plat::ui
