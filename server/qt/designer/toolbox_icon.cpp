#include "toolbox_icon.hpp"

#include <cstddef>

#include <QImage>
#include <QPixmap>

#include <tarvik/server/resources.hpp>

namespace tarvik::qt {

// The bitmap is a device-independent one: a 40-byte header, then rows of blue, green, red
// from the bottom up, each padded to four bytes.
QIcon ToolboxIcon() {
    constexpr int width = server::kToolboxBitmapWidth;
    constexpr int height = server::kToolboxBitmapHeight;
    constexpr std::size_t header = 40;
    constexpr std::size_t stride = (width * 3 + 3) / 4 * 4;
    const std::vector<uint8_t> bitmap = server::ToolboxBitmap();
    if (bitmap.size() < header + stride * height) return QIcon();
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bitmap.data() + header + stride * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
    }
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace tarvik::qt
