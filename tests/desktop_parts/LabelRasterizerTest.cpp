/*
 * Renders short labels with real font files and examines the resulting pixels, sizes and log
 * lines. A FontLibrary is built first and handed to the LabelRasterizer, which turns a string, a
 * language number and a style into a PixelCanvas. Sizes are compared between renderings instead of
 * with fixed numbers, and ink is read from the alpha channel. The fixture skips its tests when a
 * default font file is absent, including those that swap in missing paths themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/text/FontLibrary.h"
#include "desktop/text/LabelRasterizer.h"
#include "support/TestSupport.h"

using namespace desktop;

namespace {

constexpr int kEnglish = 2, kHindi = 10;

bool FontsInstalled() {
    for (const FontFile& file : DefaultFontFiles()) {
        if (!std::filesystem::exists(file.path)) return false;
    }
    return true;
}

// Columns that hold any ink, as a share of the canvas width.
float InkedColumns(const PixelCanvas& canvas, int from, int to) {
    // Looks at columns from "from" up to but not including "to", and the share is of that range.
    // The break counts a column once however many inked pixels it has.
    int inked = 0;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < canvas.height(); ++y) {
            if (canvas.At(x, y)[3] > 0) {
                ++inked;
                break;
            }
        }
    }
    // The lower bound of 1 makes an empty range give 0 instead of dividing by zero.
    return static_cast<float>(inked) / static_cast<float>(std::max(1, to - from));
}

class LabelRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running at all.
        if (!FontsInstalled()) GTEST_SKIP() << "the Noto fonts are not installed";
    }
};

TEST_F(LabelRasterizerTest, HindiWithALatinWordDrawsBothParts) {
    FontLibrary fonts;
    LabelRasterizer rasterizer(fonts);
    const PixelCanvas hindi = rasterizer.Render("पर्याप्त सिक्के", kHindi, {}, 0);
    const PixelCanvas mixed = rasterizer.Render("पर्याप्त सिक्के Coins", kHindi, {}, 0);
    ASSERT_FALSE(hindi.empty());
    ASSERT_FALSE(mixed.empty());
    // Starting 8 columns past the Hindi width leaves out blank columns of the space between the
    // words, which would lower the share.
    EXPECT_GT(mixed.width(), hindi.width() + 30) << "the Latin word takes room of its own";
    // Devanagari's font has no Latin letters: drawn with it, "Coins" would be missing-glyph
    // boxes, which are hollow. The Latin part must carry real strokes in most of its columns.
    EXPECT_GT(InkedColumns(mixed, hindi.width() + 8, mixed.width()), 0.6f);
    EXPECT_GT(InkedColumns(mixed, 0, hindi.width()), 0.6f);
}

TEST_F(LabelRasterizerTest, OutlineLinesAndColourShapeTheCanvas) {
    FontLibrary fonts;
    LabelRasterizer rasterizer(fonts);
    LabelStyle plain;
    plain.pixelSize = 24;
    LabelStyle outlined = plain;
    outlined.outline = true;
    const PixelCanvas a = rasterizer.Render("Shop", kEnglish, plain, 0);
    const PixelCanvas b = rasterizer.Render("Shop", kEnglish, outlined, 0);
    // The outline widens the canvas on both sides, hence twice its width in each direction.
    EXPECT_EQ(b.width(), a.width() + 2 * OutlineWidth(24));
    EXPECT_EQ(b.height(), a.height() + 2 * OutlineWidth(24));
    const PixelCanvas two = rasterizer.Render("Shop\nShop", kEnglish, plain, 0);
    EXPECT_EQ(two.width(), a.width());
    EXPECT_GT(two.height(), 2 * a.height() - 4);

    LabelStyle red = plain;
    red.g = 0, red.b = 0;
    const PixelCanvas r = rasterizer.Render("I", kEnglish, red, 0);
    bool sawSolid = false;
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const uint8_t* p = r.At(x, y);
            EXPECT_EQ(p[1], 0);
            // Colour is stored multiplied by alpha, so an edge pixel with alpha 100 can have at
            // most 100 of red, and a fully covered one has 255 of both.
            EXPECT_LE(p[0], p[3]) << "premultiplied";
            sawSolid = sawSolid || (p[3] == 255 && p[0] == 255);
        }
    }
    EXPECT_TRUE(sawSolid);
    EXPECT_TRUE(rasterizer.Render("", kEnglish, plain, 0).empty());
    // Text that is nothing but markup must behave like empty text.
    EXPECT_TRUE(rasterizer.Render("<b></b>", kEnglish, plain, 0).empty());
}

TEST_F(LabelRasterizerTest, MissingFontsFallBackAndAreLoggedOnce) {
    // The capture has to exist before the library so that lines logged while fonts are loaded or
    // resolved are counted.
    testing_support::LogCapture log;
    FontFiles files = DefaultFontFiles();
    files[static_cast<size_t>(FontFace::Devanagari)].path = "/nonexistent/NotoSansDevanagari.ttf";
    // Four CJK faces and Devanagari make the five missing ones. The path for Sans is left alone,
    // so there is a face to fall back to.
    for (FontFace cjk : {FontFace::CjkJapanese, FontFace::CjkKorean, FontFace::CjkSimplified, FontFace::CjkTraditional})
        files[static_cast<size_t>(cjk)].path = "/nonexistent/NotoSansCJK.ttc";
    FontLibrary fonts(files);
    LabelRasterizer rasterizer(fonts);
    EXPECT_EQ(fonts.Resolve(FontFace::Devanagari), FontFace::Sans);
    EXPECT_EQ(fonts.Resolve(FontFace::CjkKorean), FontFace::Sans);
    EXPECT_EQ(log.lines.size(), 5u) << "one line per missing face";
    // Text goes on being drawn (as boxes where no glyph exists), and nothing more is logged.
    EXPECT_TRUE(rasterizer.Render("金币 नहीं Coins", kHindi, {}, 0).HasInk());
    EXPECT_TRUE(rasterizer.Render("코인", 5, {}, 1).HasInk());
    EXPECT_EQ(log.lines.size(), 5u);
}

TEST_F(LabelRasterizerTest, NoFontAtAllDrawsNothingAndSaysSoOnce) {
    testing_support::LogCapture log;
    FontFiles files;
    // With every path missing there is no fallback left, and a single line stands for all faces
    // instead of one line each.
    for (FontFile& file : files) file.path = "/nonexistent/font.ttf";
    FontLibrary fonts(files);
    LabelRasterizer rasterizer(fonts);
    EXPECT_FALSE(fonts.HasAnyFont());
    EXPECT_TRUE(rasterizer.Render("Coins", kEnglish, {}, 0).empty());
    EXPECT_TRUE(rasterizer.Render("Coins", kEnglish, {}, 1).empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
