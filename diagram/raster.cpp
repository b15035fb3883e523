#include "raster.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace rvfit {

TRaster::TRaster(int width, int height, TColor fill)
    : W(std::max(width, 1)), H(std::max(height, 1)),
      Bits(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), fill | 0xff000000u)
{
}

void TRaster::SetPen(TColor colour, int width)
{
    SetPenColor(colour);
    SetPenWidth(width);
}

void TRaster::SetPenWidth(int width) { PenWidthPixels = std::max(width, 1); }

void TRaster::SetFont(int pixelSize, bool bold)
{
    FontPixelSize = std::max(pixelSize, 1);
    FontBold = bold;
}

void TRaster::MoveTo(int x, int y)
{
    PenX = x;
    PenY = y;
}

// Bresenham's line from the pen position, every pixel but the last.
void TRaster::LineTo(int x, int y)
{
    const int dx = std::abs(x - PenX);
    const int dy = -std::abs(y - PenY);
    const int stepX = PenX < x ? 1 : -1;
    const int stepY = PenY < y ? 1 : -1;
    int error = dx + dy;
    int px = PenX;
    int py = PenY;
    while (px != x || py != y) {
        Stamp(px, py);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += stepX;
        }
        if (twice <= dx) {
            error += dx;
            py += stepY;
        }
    }
    MoveTo(x, y);
}

void TRaster::Ellipse(int x1, int y1, int x2, int y2)
{
    const int width = x2 - x1;
    const int height = y2 - y1;
    if (width <= 0 || height <= 0)
        return;
    // Pixel centres measured from the box centre, in units of the half-extent plus half a pixel:
    // a pixel is inside when it lies within the ellipse through the box's outer edges.
    const double centreX = x1 + (width - 1) / 2.0;
    const double centreY = y1 + (height - 1) / 2.0;
    const double radiusX = width / 2.0;
    const double radiusY = height / 2.0;
    const auto inside = [&](int px, int py) {
        if (px < x1 || px >= x2 || py < y1 || py >= y2)
            return false;
        const double u = (px - centreX) / radiusX;
        const double v = (py - centreY) / radiusY;
        return u * u + v * v <= 1.0;
    };
    for (int py = y1; py < y2; ++py) {
        for (int px = x1; px < x2; ++px) {
            if (!inside(px, py))
                continue;
            const bool edge = !inside(px - 1, py) || !inside(px + 1, py) || !inside(px, py - 1) ||
                              !inside(px, py + 1);
            SetPixel(px, py, edge ? PenColour : BrushColour);
        }
    }
}

void TRaster::SetPixel(int x, int y, TColor colour)
{
    if (x < 0 || y < 0 || x >= W || y >= H)
        return;
    Bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x)] = colour | 0xff000000u;
}

void TRaster::FillRect(int x, int y, int width, int height, TColor colour)
{
    const int left = std::max(x, 0);
    const int right = std::min(x + std::max(width, 0), W);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + std::max(height, 0), H);
    for (int row = top; row < bottom; ++row) {
        const auto start = Bits.begin() + static_cast<std::ptrdiff_t>(row) * W;
        std::fill(start + left, start + right, colour | 0xff000000u);
    }
}

void TRaster::Draw(int x, int y, const TRaster& source) { DrawPart(x, y, source, 0, 0, source.W, source.H); }

void TRaster::DrawPart(int x, int y, const TRaster& source, int sx, int sy, int width, int height)
{
    // Clip the source rectangle to the source, moving the target corner along, then to the target.
    if (sx < 0) {
        width += sx;
        x -= sx;
        sx = 0;
    }
    if (sy < 0) {
        height += sy;
        y -= sy;
        sy = 0;
    }
    width = std::min(width, source.W - sx);
    height = std::min(height, source.H - sy);
    const int left = std::max(x, 0);
    const int right = std::min(x + width, W);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + height, H);
    if (left >= right || top >= bottom)
        return;
    const auto count = static_cast<std::size_t>(right - left);
    for (int row = top; row < bottom; ++row) {
        const TColor* from = source.Bits.data() + static_cast<std::ptrdiff_t>(row - y + sy) * source.W + (left - x + sx);
        TColor* to = Bits.data() + static_cast<std::ptrdiff_t>(row) * W + left;
        std::memmove(to, from, count * sizeof(TColor)); // the source may be this raster
    }
}

void TRaster::Fill(TColor colour) { std::fill(Bits.begin(), Bits.end(), colour | 0xff000000u); }

void TRaster::Plot(int x, int y) { SetPixel(x, y, PenColour); }

// A w x w square reaching w / 2 pixels up and left of the line pixel.
void TRaster::Stamp(int x, int y)
{
    if (PenWidthPixels == 1) {
        Plot(x, y);
        return;
    }
    const int first = -(PenWidthPixels / 2);
    for (int dy = first; dy < first + PenWidthPixels; ++dy)
        for (int dx = first; dx < first + PenWidthPixels; ++dx)
            Plot(x + dx, y + dy);
}

// ---- Files ----------------------------------------------------------------------------------

namespace {

void AppendBytes(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size);
}

std::string Reason(const std::string& path, int error)
{
    std::string reason = path;
    reason += ": ";
    reason += std::strerror(error);
    return reason;
}

} // namespace

// stb's own deflate and filter choice are integer code: the same bytes everywhere.
std::vector<std::uint8_t> EncodePng(const TRaster& raster)
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(raster.Pixels().size() * 3);
    for (const TColor pixel : raster.Pixels()) {
        rgb.push_back(static_cast<std::uint8_t>(RedOf(pixel)));
        rgb.push_back(static_cast<std::uint8_t>(GreenOf(pixel)));
        rgb.push_back(static_cast<std::uint8_t>(BlueOf(pixel)));
    }
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(AppendBytes, &png, raster.Width(), raster.Height(), 3, rgb.data(), raster.Width() * 3) == 0)
        png.clear();
    return png;
}

std::string WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path target(path);
    if (target.filename().empty())
        return Reason(path, EISDIR);
    // A name of our own beside the target: created exclusively ("x"), so that two writers never
    // share a temporary file.
    const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 100 && file == nullptr; ++attempt) {
        std::string name(".");
        name += target.filename().string();
        name += ".tmp";
        name += std::to_string(stamp % 1000000007ULL);
        name += '-';
        name += std::to_string(attempt);
        temporary = (target.parent_path() / name).string();
        errno = 0;
        file = std::fopen(temporary.c_str(), "wbx");
        if (file == nullptr && errno != EEXIST)
            return Reason(path, errno);
    }
    if (file == nullptr)
        return Reason(path, EEXIST);

    const auto fail = [&](int error) {
        std::remove(temporary.c_str());
        return Reason(path, error);
    };
    const auto lastError = [] { return errno != 0 ? errno : EIO; };
    int error = 0;
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        error = lastError();
    if (std::fflush(file) != 0 && error == 0)
        error = lastError();
    if (std::fclose(file) != 0 && error == 0)
        error = lastError();
    if (error != 0)
        return fail(error);
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno);
    return {};
}

} // namespace rvfit
