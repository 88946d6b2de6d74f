/*
 * Turns text into cached textures and queues one quad per label. DrawText and Measure both go
 * through Find, which rasterises and uploads on a cache miss; DrawWorldLabel projects a point and
 * hands over to DrawText. Quads gather until Flush draws them, and EndFrame then trims both the
 * label and font caches and advances the frame counter that stamps their entries. Flush belongs
 * before EndFrame, because queued quads refer to textures that eviction may delete.
 */
#include "desktop/text/TextRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "desktop/text/RichText.h"
#include "engine/app/Screen.h"
#include "engine/camera/Camera.h"
#include "game/config/LocalizationManager.h"

namespace desktop {

namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 200;
constexpr int kMaxTextureSide = 8192;
constexpr int64_t kLabelMaxAge = 300;                 // frames, about five seconds
constexpr size_t kLabelBudget = 64u * 1024u * 1024u;  // bytes of texture

int PixelSize(float size) {
    // Written as a negation so that NaN also ends up at the minimum.
    if (!(size > 0)) return kMinPixelSize;
    return std::clamp(static_cast<int>(std::lround(size)), kMinPixelSize, kMaxPixelSize);
}

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

int CurrentLanguage() {
    if (!LocalizationManager::InstanceExists()) return language::kEnglish;
    return LocalizationManager::Instance().currentLanguage;
}

size_t TextRenderer::LabelKeyHash::operator()(const LabelKey& key) const {
    size_t h = std::hash<std::string>{}(key.text);
    // The fields sit in separate bits: face at 0, align at 4, outline at 7, colour at 8 to 31,
    // size from 40.
    const uint64_t rest = (static_cast<uint64_t>(key.size) << 40) ^ (static_cast<uint64_t>(key.rgb) << 8) ^
                          (static_cast<uint64_t>(key.outline) << 7) ^ (static_cast<uint64_t>(key.align) << 4) ^
                          key.face;
    return h ^ (std::hash<uint64_t>{}(rest) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

TextRenderer::TextRenderer(FontFiles fonts) : fonts_(std::move(fonts)), rasterizer_(fonts_) {}

TextRenderer::~TextRenderer() {
    // Deleting textures needs the GL context, so the renderer must be destroyed while the context
    // is still current.
    labels_.Clear([](const Label& label) { Delete(label); });
}

const TextRenderer::Label& TextRenderer::Find(std::string_view text, int size, engine::Color color, bool outline,
                                              float align) {
    const int language = CurrentLanguage();
    // Alpha is left out of the key, so a fading label reuses one texture. Align is stored as 0, 1
    // or 2, and the language only as its base face, so languages that share a face share labels.
    LabelKey key{std::string(text),
                 size,
                 (uint32_t{Channel(color.r)} << 16) | (uint32_t{Channel(color.g)} << 8) | Channel(color.b),
                 outline,
                 static_cast<uint8_t>(std::lround(align * 2.0f)),
                 static_cast<uint8_t>(BaseFaceFor(language))};
    if (const Label* found = labels_.Find(key, frame_)) return *found;
    const LabelStyle style{size, Channel(color.r), Channel(color.g), Channel(color.b), outline, align};
    const PixelCanvas canvas = rasterizer_.Render(text, language, style, frame_);
    Label label;
    // A canvas that is empty or longer than the limit on either side is not uploaded.
    if (!canvas.empty() && canvas.width() <= kMaxTextureSide && canvas.height() <= kMaxTextureSide) {
        label = {Upload(canvas), canvas.width(), canvas.height()};
    }
    // Text that draws nothing is cached too, so it is not rasterised again every frame.
    const size_t bytes = static_cast<size_t>(label.width) * static_cast<size_t>(label.height) * 4;
    return labels_.Insert(std::move(key), label, bytes, frame_, [](const Label& old) { Delete(old); });
}

void TextRenderer::DrawText(std::string_view text, float x, float y, float size, engine::Color color, bool outline,
                            TextAnchor anchor, float maxWidth) {
    if (text.empty()) return;
    if (text.find('<') != std::string_view::npos) {
        // The tag replaces the caller's colour, but the two alphas multiply, so a fade set by the
        // caller still works on tagged text.
        if (const auto tagged = FirstRichTextColor(text))
            color = {tagged->r, tagged->g, tagged->b, color.a * tagged->a};
    }
    // Invisible text leaves before Find, so it costs no rasterising.
    if (!(color.a > 0)) return;
    const Label& label = Find(text, PixelSize(size), color, outline, AnchorX(anchor));
    if (!label.texture) return;
    float w = static_cast<float>(label.width);
    float h = static_cast<float>(label.height);
    // A maxWidth of 0 or less means no limit. A 300 by 40 label limited to 150 is drawn at 150 by
    // 20, keeping its proportions.
    const bool shrink = maxWidth > 0 && w > maxWidth;
    if (shrink) {
        h *= maxWidth / w;
        w = maxWidth;
    }
    engine::Rect box = AnchorBox(anchor, x, y, w, h);
    if (!shrink) {  // whole pixels keep glyphs sharp
        box.x = std::round(box.x);
        box.y = std::round(box.y);
    }
    const Quad corners{engine::Vector2{box.x, box.y}, engine::Vector2{box.x, box.y + h},
                       engine::Vector2{box.x + w, box.y + h}, engine::Vector2{box.x + w, box.y}};
    // Canvas rows run from the top, so the texture's first row is the label's top edge.
    const Quad uv{engine::Vector2{0, 1}, engine::Vector2{0, 0}, engine::Vector2{1, 0}, engine::Vector2{1, 1}};
    // The text and outline colours are already in the pixels, so the tint is white and carries
    // only the alpha.
    quads_.AddTextured(corners, uv, label.texture, {1, 1, 1, std::clamp(color.a, 0.0f, 1.0f)});
}

void TextRenderer::DrawWorldLabel(std::string_view text, engine::Vector3 worldPos, const engine::Camera& camera,
                                  float size, engine::Color color, bool outline) {
    const engine::Vector3 screen = camera.WorldToScreenPoint(worldPos);
    // Drops points behind the camera or not beyond the near plane, whose projection would be
    // meaningless on screen.
    if (!(screen.z > camera.nearClipPlane)) return;
    // The label's width is unknown until it is rasterised, so the margin is estimated from the
    // size: 24 allows 192 pixels beyond each edge.
    const float margin = size * 8.0f;
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    if (screen.x < -margin || screen.x > width + margin || screen.y < -margin || screen.y > height + margin) return;
    // The lower centre anchor makes the label stand above its point.
    DrawText(text, screen.x, screen.y, size, color, outline, TextAnchor::LowerCenter);
}

engine::Vector2 TextRenderer::Measure(std::string_view text, float size, bool outline) {
    if (text.empty()) return {};
    // Colour and alignment within the box do not change the dimensions, so fixed values serve. The
    // result includes the outline margin but no shrinking to a maxWidth.
    const Label& label = Find(text, PixelSize(size), {1, 1, 1, 1}, outline, 0.5f);
    return {static_cast<float>(label.width), static_cast<float>(label.height)};
}

void TextRenderer::Flush() {
    gl_.Draw(quads_, engine::Screen::width(), engine::Screen::height());
    quads_.Clear();
}

void TextRenderer::EndFrame() {
    // Eviction uses the number of the frame just drawn, so the counter advances only afterwards.
    labels_.Evict(frame_, kLabelMaxAge, kLabelBudget, [](const Label& label) { Delete(label); });
    fonts_.EndFrame(frame_);
    ++frame_;
}

unsigned TextRenderer::Upload(const PixelCanvas& canvas) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Canvas rows are width * 4 bytes, always a multiple of 4, so this alignment reads them
    // without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The default minifying filter expects mipmaps; none are uploaded, so without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from blending in pixels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, canvas.width(), canvas.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 canvas.pixels().data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

void TextRenderer::Delete(const Label& label) {
    if (label.texture) glDeleteTextures(1, &label.texture);
}

}  // namespace desktop
