/*
 * Builds a label in two passes. LayOut renders each run of a line to its own small canvas and
 * gathers the line's width, ascent, descent and skip; Render then knows the full size, allocates
 * one canvas and draws the pieces onto it. Run splitting asks the same FontLibrary that later
 * supplies the fonts, so a run goes to a face according to the glyphs really loaded.
 */
#include "desktop/text/LabelRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "desktop/text/RichText.h"

namespace desktop {

namespace {

constexpr SDL_Color kOutlineColor{24, 22, 20, 255};

// Takes ownership of the surface and frees it on every path. A null surface, a failed conversion
// or a failed lock gives an empty canvas.
PixelCanvas ToCanvas(SDL_Surface* surface) {
    if (!surface) return {};
    PixelCanvas canvas;
    // RGBA32 means the bytes lie in memory as R, G, B, A on any endianness, the order
    // FromStraightRgba reads.
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
        if (SDL_LockSurface(rgba) == 0) {
            canvas =
                PixelCanvas::FromStraightRgba(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
            SDL_UnlockSurface(rgba);
        }
        SDL_FreeSurface(rgba);
    }
    SDL_FreeSurface(surface);
    return canvas;
}

PixelCanvas RenderRun(TTF_Font* font, const TextRun& run, SDL_Color color) {
    if (!font || run.text.empty()) return {};
    // The script stays set on the cached font, so it is set before every render; a previous run
    // may have left another one.
    TTF_SetFontScriptName(font, run.script.c_str());
    return ToCanvas(TTF_RenderUTF8_Blended(font, run.text.c_str(), color));
}

// Blank lines are kept: "a\r\n\nb" gives "a", "" and "b". The views point into text, which must
// outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

// 24 gives 2, 30 gives 3 (2.5 rounds away from zero), and 4 would round to 0 but is raised to 1.
int OutlineWidth(int pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize / 12.0))); }

LabelRasterizer::Line LabelRasterizer::LayOut(std::string_view text, int language, const LabelStyle& style, int outline,
                                              int64_t frame) {
    Line line;
    const FontCoverage covers = [&](FontFace face, char32_t c) { return fonts_.Covers(face, c, frame); };
    const SDL_Color color{style.r, style.g, style.b, 255};
    for (const TextRun& run : SplitRuns(text, language, covers)) {
        TTF_Font* font = fonts_.Get(run.face, style.pixelSize, 0, frame);
        if (!font) continue;
        Piece piece;
        piece.fill = RenderRun(font, run, color);
        if (outline > 0) {
            piece.outline = RenderRun(fonts_.Get(run.face, style.pixelSize, outline, frame), run, kOutlineColor);
        }
        piece.ascent = TTF_FontAscent(font);
        // Descent comes from the rendered height: a fill 33 high with ascent 26 reaches 7 below
        // the baseline. An empty fill would go negative, hence the floor of 0.
        piece.descent = std::max(0, piece.fill.height() - piece.ascent);
        line.ascent = std::max(line.ascent, piece.ascent);
        line.descent = std::max(line.descent, piece.descent);
        line.skip = std::max(line.skip, TTF_FontLineSkip(font));
        line.width += piece.fill.width();
        line.pieces.push_back(std::move(piece));
    }
    if (!line.pieces.empty()) return line;
    // An empty line still takes a line's height in the base face.
    if (TTF_Font* font = fonts_.Get(BaseFaceFor(language), style.pixelSize, 0, frame)) {
        line.ascent = TTF_FontAscent(font);
        // SDL_ttf reports descent as a negative number; here it is a distance below the baseline.
        line.descent = -TTF_FontDescent(font);
        line.skip = TTF_FontLineSkip(font);
    }
    return line;
}

PixelCanvas LabelRasterizer::Render(std::string_view text, int language, const LabelStyle& style, int64_t frame) {
    const std::string plain = StripRichText(text);
    if (plain.empty() || !fonts_.HasAnyFont()) return {};
    const int outline = style.outline ? OutlineWidth(style.pixelSize) : 0;

    std::vector<Line> lines;
    for (std::string_view lineText : SplitLines(plain))
        lines.push_back(LayOut(lineText, language, style, outline, frame));
    // Each line but the last takes its line skip; the last ends at its descent.
    std::vector<int> heights;
    int width = 0;
    int height = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int ink = lines[i].ascent + lines[i].descent;
        // With ascent 26, descent 7 and skip 35, two lines take 35 + 33 = 68. Taking the larger of
        // skip and ink keeps a tall line from running into the next.
        heights.push_back(i + 1 < lines.size() ? std::max(lines[i].skip, ink) : ink);
        width = std::max(width, lines[i].width);
        height += heights.back();
    }
    if (width <= 0 || height <= 0) return {};

    // The outline reaches past the fill on all four sides, so each side gets a margin of its
    // width.
    PixelCanvas canvas(width + 2 * outline, height + 2 * outline);
    const float align = std::clamp(style.align, 0.0f, 1.0f);
    int top = outline;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int x = outline + static_cast<int>(std::lround(static_cast<float>(width - line.width) * align));
        const int baseline = top + line.ascent;
        for (const Piece& piece : line.pieces) {
            // Faces differ in ascent, so each piece is placed from the shared baseline and not
            // from the line's top.
            const int y = baseline - piece.ascent;
            // The outlined rendering is larger by the outline on each side, so it is shifted back
            // by that much to sit evenly around the fill, and drawn first to lie beneath it.
            if (!piece.outline.empty()) canvas.DrawOver(piece.outline, x - outline, y - outline);
            canvas.DrawOver(piece.fill, x, y);
            x += piece.fill.width();
        }
        top += heights[i];
    }
    return canvas;
}

}  // namespace desktop
