#pragma once
// The open fonts, by face, pixel size and outline width (SDL_ttf keeps one of each).
//
// At start every face's file is tried once. A face whose file is missing or does not open is
// drawn with a substitute face (another CJK face for a CJK one, Noto Sans, ...), and the miss
// is logged once; with no font at all nothing is drawn, and that too is logged once. Fonts are
// opened on first use and closed when unused for a while (window resizes change every size).
#include <array>
#include <cstdint>
#include <string>

#include "desktop/text/AgingCache.h"
#include "desktop/text/FontChoice.h"

struct _TTF_Font;

namespace desktop {

struct FontFile {
    std::string path;
    long index = 0;  // face within a collection (.ttc)
};
using FontFiles = std::array<FontFile, kFontFaceCount>;

// Debian's Noto fonts: Noto Sans, the four faces of Noto Sans CJK, Noto Sans Devanagari.
FontFiles DefaultFontFiles();
const char* FaceName(FontFace face);

class FontLibrary {
public:
    explicit FontLibrary(FontFiles files = DefaultFontFiles());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font drawing `face` (or its substitute) at a pixel size with an outline of `outline`
    // pixels; null when no font opens at all.
    _TTF_Font* Get(FontFace face, int pixelSize, int outline, int64_t frame);
    // Whether the face's own font has a glyph for c (false for a face without its own font).
    bool Covers(FontFace face, char32_t c, int64_t frame);
    bool HasAnyFont() const;
    // The face that actually draws `face`: itself, or its substitute.
    FontFace Resolve(FontFace face) const { return resolved_[static_cast<size_t>(face)]; }
    bool Available(FontFace face) const { return available_[static_cast<size_t>(face)]; }

    // Closes fonts not used for a while.
    void EndFrame(int64_t frame);

private:
    _TTF_Font* Open(FontFace face, int pixelSize, int outline);
    static void Close(_TTF_Font* font);

    FontFiles files_;
    std::array<bool, kFontFaceCount> available_{};
    std::array<FontFace, kFontFaceCount> resolved_{};
    AgingCache<uint64_t, _TTF_Font*> fonts_;
    bool initialised_ = false;
};

}  // namespace desktop
