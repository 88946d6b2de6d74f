/*
 * Turns size text into a window size and settles the size to open at; a size that was asked for
 * skips the fitting to the display, which applies to the default alone.
 */
#include "desktop/loop/PlayOptions.h"

#include <algorithm>
#include <charconv>

namespace desktop {

namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

std::optional<int> Side(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty side already comes back as an error; the end check turns away trailing text, as in
    // "720p".
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < kMinSide || value > kMaxSide) return std::nullopt;
    return value;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = Side(text.substr(0, x));
    const auto height = Side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return WindowSize{*width, *height};
}

WindowSize ChooseWindowSize(const PlayOptions& options, int maxWidth, int maxHeight) {
    WindowSize size = options.window.value_or(WindowSize{});
    if (options.portrait && size.width > size.height) std::swap(size.width, size.height);
    if (options.window) return size;
    double scale = 1;
    if (maxWidth > 0) scale = std::min(scale, static_cast<double>(maxWidth) / size.width);
    // Both limits share one scale, which keeps the aspect: 720x1280 with maxHeight 1000 gives
    // 1000/1280 = 0.78125, so 562x1000.
    if (maxHeight > 0) scale = std::min(scale, static_cast<double>(maxHeight) / size.height);
    if (scale >= 1) return size;
    return {std::max(kMinSide, static_cast<int>(size.width * scale)),
            std::max(kMinSide, static_cast<int>(size.height * scale))};
}

}  // namespace desktop
