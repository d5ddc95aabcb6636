// GIF87a/89a, first image only: header, colour tables, graphic control extension (for
// the transparent index), image descriptor, LZW data in sub-blocks, interlacing.
#include "platform/ui/pictures.h"

#include <array>
#include <cstring>

namespace plat::ui {

namespace {

// Size of the LZW code table. Twelve-bit codes give 4096 entries, so the table stops growing at
// 4096 and the code width stops at 12.
constexpr int MaxCodes = 4096;

// A bounded cursor over the GIF bytes. A read past the end yields 0 instead of failing, so a
// truncated file decodes as zero bytes and AtEnd ends the block loop.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> data) : data_(data) {}
    bool Has(std::size_t n) const { return pos_ + n <= data_.size(); }
    unsigned Byte() { return Has(1) ? data_[pos_++] : 0; }
    // Little-endian: the bytes 0x40 0x01 give 320. The low byte is read into lo first because each
    // Byte call advances the cursor.
    unsigned Word() { unsigned lo = Byte(); return lo | (Byte() << 8); }
    // Clamps to the end when fewer than n bytes remain.
    void Skip(std::size_t n) { pos_ = Has(n) ? pos_ + n : data_.size(); }
    // Concatenated data sub-blocks up to the zero-length terminator.
    std::vector<unsigned char> SubBlocks() {
        std::vector<unsigned char> out;
        // Stops at the zero-length terminator, or at a sub-block longer than the remaining data,
        // whose bytes are then not taken.
        for (unsigned n = Byte(); n != 0 && Has(n); n = Byte()) {
            out.insert(out.end(), data_.begin() + pos_, data_.begin() + pos_ + n);
            pos_ += n;
        }
        return out;
    }
    bool AtEnd() const { return pos_ >= data_.size(); }

private:
    std::span<const unsigned char> data_;
    std::size_t pos_ = 0;
};

using Palette = std::array<std::array<std::uint8_t, 3>, 256>;

// Each entry is three bytes, red, green and blue. The callers pass 2u << (flags & 7), which is at
// most 256 and so fits the palette; missing bytes read as 0.
void ReadPalette(Reader& in, Palette& palette, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        for (auto& c : palette[i]) c = static_cast<std::uint8_t>(in.Byte());
}

// Decodes LZW codes (least significant bit first) into at most limit indices.
std::vector<std::uint8_t> Lzw(const std::vector<unsigned char>& stream, unsigned minCodeSize, std::size_t limit) {
    std::vector<std::uint8_t> out;
    // Keeps clear and end below MaxCodes and the starting width at most 12. Any other size yields
    // no indices, and DecodeGif pads them all.
    if (minCodeSize < 2 || minCodeSize > 11) return out;
    // With minCodeSize 8, clear is 256, end is 257, the first new code is 258 and codes start 9
    // bits wide.
    const unsigned clear = 1u << minCodeSize, end = clear + 1;
    std::array<std::uint16_t, MaxCodes> prefix{};
    std::array<std::uint8_t, MaxCodes> suffix{}, first{};
    // Root codes stand for their own single byte.
    for (unsigned i = 0; i < clear; ++i) suffix[i] = first[i] = static_cast<std::uint8_t>(i);
    unsigned width = minCodeSize + 1, next = end + 1;
    int previous = -1;
    std::uint32_t acc = 0;
    unsigned bits = 0;
    std::vector<std::uint8_t> run;
    for (std::size_t pos = 0; out.size() < limit;) {
        // Codes are packed least significant bit first, so each new byte goes above the bits
        // already held.
        while (bits < width && pos < stream.size()) {
            acc |= static_cast<std::uint32_t>(stream[pos++]) << bits;
            bits += 8;
        }
        // The stream ran out in the middle of a code.
        if (bits < width) break;
        const unsigned code = acc & ((1u << width) - 1);
        acc >>= width;
        bits -= width;
        if (code == clear) {
            width = minCodeSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end) break;
        // Right after a clear, or at the start, there is no previous string to extend, so no table
        // entry is made.
        if (previous < 0) {
            if (code >= clear) break;  // the first code after a clear is a literal
            out.push_back(static_cast<std::uint8_t>(code));
            previous = static_cast<int>(code);
            continue;
        }
        unsigned walk = code;
        std::uint8_t head;
        if (code < next) {
            head = first[code];
        } else if (code == next) {  // the code being defined: previous + its own first byte
            head = first[previous];
            walk = static_cast<unsigned>(previous);
        } else {
            break;
        }
        // The prefix chain runs from the last byte back to a root, so run is built reversed and
        // inserted backwards. In the code == next case, head is pushed first so that it ends up
        // last.
        run.clear();
        if (code == next) run.push_back(head);
        for (; walk >= clear; walk = prefix[walk]) run.push_back(suffix[walk]);
        run.push_back(static_cast<std::uint8_t>(walk));
        out.insert(out.end(), run.rbegin(), run.rend());
        // The new entry is the previous string plus head. Once all 4096 entries are used, nothing
        // is added and the width stays 12 until a clear code.
        if (next < MaxCodes) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = head;
            first[next] = first[previous];
            ++next;
            // The width grows when next reaches 2^width: with width 9, next 512 moves it to 10.
            if (next == (1u << width) && width < 12) ++width;
        }
        previous = static_cast<int>(code);
    }
    // The last string can overshoot limit, so the extra indices are cut off.
    if (out.size() > limit) out.resize(limit);
    return out;
}

// Row order of an interlaced image: every 8th from 0, every 8th from 4, every 4th from
// 2, every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    // For height 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    constexpr int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
    return rows;
}

}  // namespace

std::optional<RgbaImage> DecodeGif(std::span<const unsigned char> data) {
    // Thirteen bytes are the six-byte signature and the seven-byte logical screen descriptor.
    if (data.size() < 13 || (std::memcmp(data.data(), "GIF87a", 6) != 0 && std::memcmp(data.data(), "GIF89a", 6) != 0))
        return std::nullopt;
    Reader in(data);
    in.Skip(6);
    const int screenWidth = static_cast<int>(in.Word()), screenHeight = static_cast<int>(in.Word());
    const unsigned flags = in.Byte();
    in.Skip(2);  // background index, aspect
    Palette global{}, local{};
    // Bit 0x80 flags a global table of 2^(n+1) entries, where n is flags & 7; n = 7 gives 256.
    if (flags & 0x80) ReadPalette(in, global, 2u << (flags & 7));
    int transparent = -1;

    // Extensions before the first image are read only so that a graphic control extension can set
    // the transparent index.
    while (!in.AtEnd()) {
        const unsigned block = in.Byte();
        if (block == 0x21) {  // extension
            const unsigned label = in.Byte();
            std::vector<unsigned char> body = in.SubBlocks();
            // Bit 0 of the first byte is the transparency flag and byte 3 is the index. The last
            // extension with the flag set wins.
            if (label == 0xF9 && body.size() >= 4 && (body[0] & 1)) transparent = body[3];
        } else if (block == 0x2C) {  // image descriptor
            const int left = static_cast<int>(in.Word()), top = static_cast<int>(in.Word());
            const int width = static_cast<int>(in.Word()), height = static_cast<int>(in.Word());
            const unsigned imageFlags = in.Byte();
            const Palette* palette = &global;
            if (imageFlags & 0x80) {
                ReadPalette(in, local, 2u << (imageFlags & 7));
                palette = &local;
            }
            const unsigned minCodeSize = in.Byte();
            // The 4096 limit keeps count at most 16M indices and keeps the offsets below within
            // int.
            if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return std::nullopt;
            const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
            std::vector<std::uint8_t> indices = Lzw(in.SubBlocks(), minCodeSize, count);
            // A short stream pads with the transparent index (0 when there is none), so missing
            // pixels come out transparent where possible.
            indices.resize(count, static_cast<std::uint8_t>(transparent < 0 ? 0 : transparent));

            // The image sits on the logical screen; the rest of the screen is transparent.
            RgbaImage image;
            // The canvas is at least the image's extent, so an offset or a smaller screen never
            // puts pixels outside it. The zeroed bytes are transparent black.
            image.Width = std::max(screenWidth, left + width);
            image.Height = std::max(screenHeight, top + height);
            image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height * 4, 0);
            const std::vector<int> rows = RowOrder(height, (imageFlags & 0x40) != 0);
            for (int r = 0; r < height; ++r)
                for (int x = 0; x < width; ++x) {
                    // Indices are in stream order; rows[r] places the r-th decoded row on the
                    // canvas.
                    const std::uint8_t index = indices[static_cast<std::size_t>(r) * width + x];
                    std::uint8_t* px =
                        &image.Pixels[(static_cast<std::size_t>(top + rows[r]) * image.Width + left + x) * 4];
                    const auto& rgb = (*palette)[index];
                    px[0] = rgb[0];
                    px[1] = rgb[1];
                    px[2] = rgb[2];
                    // transparent is -1 when unset, which no index equals.
                    px[3] = index == transparent ? 0 : 255;
                }
            return image;
        } else {
            // The trailer 0x3B, or any other byte, ends the search without an image.
            break;  // trailer or garbage
        }
    }
    return std::nullopt;
}

}  // namespace plat::ui
