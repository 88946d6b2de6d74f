/*
 * Reads the back buffer into memory through OpenGL, reverses the order of its rows and hands the
 * result to stb_image_write as a PNG.
 */
#include "desktop/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace desktop {

void WriteScreenshot(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) throw std::runtime_error("screenshot " + path + ": the window has no pixels");
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    glReadBuffer(GL_BACK);
    // Rows are packed without padding. OpenGL's default alignment of 4 would pad a row of 5 pixels
    // from 15 bytes to 16 and write past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom up, PNG's top down.
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(height - 1 - y) * row], row);
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row)))
        throw std::runtime_error("screenshot " + path + ": cannot write the PNG file");
}

}  // namespace desktop
