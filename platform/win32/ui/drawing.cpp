// Texts and pictures: Windows-1250 at the toolkit's boundary, captions with their
// accelerators, the pictures from the program's resources.
#include <cwctype>

#include "platform/win32/text.h"
#include "platform/win32/ui/win32_ui.h"

namespace plat::ui {

std::wstring Wide(const std::string& cp1250) { return win32::WideFromCp1250(cp1250); }
std::string Narrow(const std::wstring& wide) { return win32::Cp1250FromWideLossy(wide); }

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Finds the first "&" that is not part of "&&" and returns the next character in upper case, or 0
// when there is none: "Sa&ve" gives 'V', "A && B" gives 0, and "&&&x" skips the pair and gives
// 'X'.
wchar_t AcceleratorOf(const std::string& caption) {
    const std::wstring text = Wide(caption);
    // The bound i + 1 < size keeps text[i + 1] in range, so a trailing "&" is ignored and an empty
    // caption returns 0.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] != L'&') return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text[i + 1])));
        ++i;  // "&&" is an ampersand
    }
    return 0;
}

COLORREF TextColour(const FontDesign& font) {
    // With SystemColour set, the design's own RGB is ignored and the system window-text colour is
    // used.
    return font.SystemColour ? ::GetSysColor(COLOR_WINDOWTEXT) : RGB(font.Colour.r, font.Colour.g, font.Colour.b);
}

void DrawCaption(HDC dc, const std::wstring& text, RECT rect, UINT format, COLORREF colour, bool enabled) {
    if (!enabled) {
        // Engraved: white one pixel down and right, the shadow colour over it.
        RECT shadow = rect;
        ::OffsetRect(&shadow, 1, 1);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
        // For a disabled caption, the colour passed in is replaced, so disabled text always uses
        // the system shadow and highlight colours.
        colour = ::GetSysColor(COLOR_BTNSHADOW);
    }
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

// The pictures are resources of type RCDATA named after their files ("side",
// "glyph_next", ...).
std::span<const unsigned char> FindPicture(std::string_view name) {
    std::wstring resource;
    // Each byte is widened and upper-cased on its own, so "glyph_next" is looked up as
    // L"GLYPH_NEXT".
    for (char c : name) resource += static_cast<wchar_t>(std::towupper(static_cast<unsigned char>(c)));
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(module, resource.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    // An empty span means the resource is not there or could not be loaded; callers see a size of
    // 0.
    if (!found) return {};
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data) return {};
    // The span points into the executable's own loaded resource data, so it is not copied and no
    // owner has to free it.
    return {static_cast<const unsigned char*>(data), ::SizeofResource(module, found)};
}

// Copies a width by height strip that starts at column fromX of an RGBA image whose rows are
// image.Width pixels long; fromX + width and height must lie within the image.
void DrawPicture(HDC dc, int x, int y, const RgbaImage& image, int fromX, int width, int height, COLORREF background) {
    if (width <= 0 || height <= 0) return;
    // Blended over the background into a top-down 32-bit bitmap.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(width) * height * 4);
    const int br = GetRValue(background), bg = GetGValue(background), bb = GetBValue(background);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const std::uint8_t* p = &image.Pixels[(static_cast<std::size_t>(row) * image.Width + fromX + col) * 4];
            std::uint8_t* q = &bits[(static_cast<std::size_t>(row) * width + col) * 4];
            const int a = p[3];
            // DIB pixels are stored blue, green, red, so p[2] goes to q[0]; each channel is (src *
            // a + back * (255 - a)) / 255, e.g. src 200, a 128, back 255 gives (25600 + 32385) /
            // 255 = 227.
            q[0] = static_cast<std::uint8_t>((p[2] * a + bb * (255 - a)) / 255);
            q[1] = static_cast<std::uint8_t>((p[1] * a + bg * (255 - a)) / 255);
            q[2] = static_cast<std::uint8_t>((p[0] * a + br * (255 - a)) / 255);
            // With BI_RGB the fourth byte is not used.
            q[3] = 0;
        }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, matching the image's row order.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::StretchDIBits(dc, x, y, width, height, 0, 0, width, height, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace plat::ui
