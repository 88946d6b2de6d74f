#pragma once
// The screen the game draws on: size in pixels and the safe area that avoids notches and
// rounded corners. The front-end sets them; headless runs keep the defaults.
namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const Rect&) const = default;
};

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // In pixels, origin at the bottom left like every screen position in the game.
    static Rect safeArea() { return safeArea_.width > 0 ? safeArea_ : Rect{0, 0, float(width_), float(height_)}; }
    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    static void SetSafeArea(Rect area) { safeArea_ = area; }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline Rect safeArea_{};
};

}  // namespace engine
