#pragma once
// Draws the engine's widget tree over the 3D frame (UiDrawList says what and in which order);
// shapes and labels go through the text renderer's queue, so world labels queued earlier in the
// frame stay underneath. Needs a current GL context (through the text renderer). Never throws.
namespace engine {
class Camera;
class World;
}  // namespace engine

namespace desktop {

class TextRenderer;

class UiPainter {
public:
    explicit UiPainter(TextRenderer& text) : text_(text) {}

    // Queues text labels of the world that stand outside every canvas (prices, names), as
    // billboards seen through `camera`. Call before Draw.
    void DrawWorldTexts(const engine::World& world, const engine::Camera& camera);
    // Draws every enabled root canvas, then flushes the 2D queue and ends the text frame. Call
    // once per frame after the 3D pass.
    void Draw(engine::World& world);

private:
    TextRenderer& text_;
    int layoutWidth_ = 0;
    int layoutHeight_ = 0;
};

}  // namespace desktop
