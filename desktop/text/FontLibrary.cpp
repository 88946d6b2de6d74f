/*
 * Opens fonts through SDL_ttf and keeps them in an aging cache, so callers ask by face, size and
 * outline width and never own the result. The constructor probes the files and fills two tables,
 * one of faces that opened and one of the face that draws for each. Get follows the substitute
 * table, while Covers answers only for a face's own font, which lets run splitting look elsewhere
 * for a glyph. The frame number callers pass in is the cache's clock, and EndFrame uses it to
 * close fonts.
 */
#include "desktop/text/FontLibrary.h"

#include <SDL_ttf.h>

#include <string>

#include "engine/app/Log.h"

namespace desktop {

namespace {

// Covers opens its fonts at this size too: whether a glyph exists does not depend on size, so one
// small font per face answers.
constexpr int kProbeSize = 16;
constexpr int64_t kFontMaxAge = 600;  // frames
constexpr size_t kMaxOpenFonts = 48;  // counted as one "byte" each

// Substitutes to try, in order, when a face's own font is missing.
std::array<FontFace, kFontFaceCount - 1> SubstitutesFor(FontFace face) {
    using F = FontFace;
    // Each list names all five other faces, so a walk through it finds a substitute whenever at
    // least one font opened.
    switch (face) {
        case F::Sans:
            return {F::CjkSimplified, F::CjkJapanese, F::CjkKorean, F::CjkTraditional, F::Devanagari};
        case F::CjkJapanese:
            return {F::CjkSimplified, F::CjkTraditional, F::CjkKorean, F::Sans, F::Devanagari};
        case F::CjkKorean:
            return {F::CjkSimplified, F::CjkJapanese, F::CjkTraditional, F::Sans, F::Devanagari};
        case F::CjkSimplified:
            return {F::CjkTraditional, F::CjkJapanese, F::CjkKorean, F::Sans, F::Devanagari};
        case F::CjkTraditional:
            return {F::CjkSimplified, F::CjkJapanese, F::CjkKorean, F::Sans, F::Devanagari};
        default:
            return {F::Sans, F::CjkSimplified, F::CjkJapanese, F::CjkKorean, F::CjkTraditional};
    }
}

// Outline fills bits 0 to 19, size bits 20 to 39, and the face starts at bit 40. Size and outline
// must be non-negative and below 2^20, or they would spill into the next field.
uint64_t FontKey(FontFace face, int pixelSize, int outline) {
    return (static_cast<uint64_t>(face) << 40) | (static_cast<uint64_t>(pixelSize) << 20) |
           static_cast<uint64_t>(outline);
}

}  // namespace

// Entries stand in FontFace order because files_ is indexed by the enum value. The four CJK
// entries share one collection and differ only in the index.
FontFiles DefaultFontFiles() {
    const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    return {FontFile{"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0},
            FontFile{cjk, 0},
            FontFile{cjk, 1},
            FontFile{cjk, 2},
            FontFile{cjk, 3},
            FontFile{"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", 0}};
}

const char* FaceName(FontFace face) {
    switch (face) {
        case FontFace::Sans:
            return "Noto Sans";
        case FontFace::CjkJapanese:
            return "Noto Sans CJK JP";
        case FontFace::CjkKorean:
            return "Noto Sans CJK KR";
        case FontFace::CjkSimplified:
            return "Noto Sans CJK SC";
        case FontFace::CjkTraditional:
            return "Noto Sans CJK TC";
        default:
            return "Noto Sans Devanagari";
    }
}

FontLibrary::FontLibrary(FontFiles files) : files_(std::move(files)) {
    if (TTF_Init() != 0) {
        engine::Log::Error("Text", std::string("SDL_ttf did not start (") + TTF_GetError() + "); labels are not drawn");
        resolved_.fill(FontFace::Sans);
        return;
    }
    // Set only after TTF_Init succeeds, so the destructor's TTF_Quit is paired with a real start.
    initialised_ = true;
    for (int i = 0; i < kFontFaceCount; ++i) {
        const FontFile& file = files_[static_cast<size_t>(i)];
        TTF_Font* probe = TTF_OpenFontIndex(file.path.c_str(), kProbeSize, file.index);
        available_[static_cast<size_t>(i)] = probe != nullptr;
        if (probe) TTF_CloseFont(probe);
    }
    // Leaving here logs one message instead of a warning for every face.
    if (!HasAnyFont()) {
        engine::Log::Error(
            "Text", "no font could be opened (looked for " + files_[0].path + " and others); labels are not drawn");
        resolved_.fill(FontFace::Sans);
        return;
    }
    // A second loop, because a substitute may come later in the enum: replacing Sans (0) first
    // asks about CjkSimplified (3), which must already be probed.
    for (int i = 0; i < kFontFaceCount; ++i) {
        const auto face = static_cast<FontFace>(i);
        resolved_[static_cast<size_t>(i)] = face;
        if (Available(face)) continue;
        for (FontFace substitute : SubstitutesFor(face)) {
            if (!Available(substitute)) continue;
            resolved_[static_cast<size_t>(i)] = substitute;
            break;
        }
        const FontFile& file = files_[static_cast<size_t>(i)];
        engine::Log::Warn("Text", "font missing: " + file.path + " (face " + std::to_string(file.index) + ", " +
                                      FaceName(face) + "); drawing it with " + FaceName(Resolve(face)));
    }
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    fonts_.Clear([](TTF_Font* font) { Close(font); });
    if (initialised_) TTF_Quit();
}

bool FontLibrary::HasAnyFont() const {
    for (bool ok : available_) {
        if (ok) return true;
    }
    return false;
}

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize, int outline, int64_t frame) {
    if (!initialised_ || !HasAnyFont()) return nullptr;
    const FontFace real = Resolve(face);
    // The key uses the resolved face, so a missing face and its substitute share one open font.
    const uint64_t key = FontKey(real, pixelSize, outline);
    // Find gives a pointer to the stored pointer, so a remembered null still counts as a hit.
    if (TTF_Font** found = fonts_.Find(key, frame)) return *found;
    TTF_Font* font = Open(real, pixelSize, outline);
    // A font that does not open now (file removed while running) is remembered as null, so the
    // miss is not retried every frame; the entry ages out like any other.
    fonts_.Insert(key, font, 1, frame, [](TTF_Font* old) { Close(old); });
    return font;
}

bool FontLibrary::Covers(FontFace face, char32_t c, int64_t frame) {
    // A substituted face must answer false here; otherwise the substitute's glyphs would be
    // credited to the missing face.
    if (!Available(face)) return false;
    TTF_Font* font = Get(face, kProbeSize, 0, frame);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

void FontLibrary::EndFrame(int64_t frame) {
    fonts_.Evict(frame, kFontMaxAge, kMaxOpenFonts, [](TTF_Font* font) { Close(font); });
}

TTF_Font* FontLibrary::Open(FontFace face, int pixelSize, int outline) {
    const FontFile& file = files_[static_cast<size_t>(face)];
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    if (!font) return nullptr;
    // The outline is state kept on the TTF_Font itself, which is why each width needs its own font
    // and its own place in the key.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    return font;
}

void FontLibrary::Close(TTF_Font* font) {
    if (font) TTF_CloseFont(font);
}

}  // namespace desktop
