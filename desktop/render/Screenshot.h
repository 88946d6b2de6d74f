#pragma once
// Writes what was drawn into the current framebuffer's back buffer as a PNG (RGB, top row first).
// Call it after drawing and before swapping. Throws, naming the file, when it cannot be written.
#include <string>

namespace desktop {

void WriteScreenshot(const std::string& path, int width, int height);

}  // namespace desktop
