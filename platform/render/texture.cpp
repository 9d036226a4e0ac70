/*
 * Builds and edits RGBA8 images in memory, rows from the top. Writing single pixels does not raise
 * the version, so code that uses setPixel calls markChanged once at the end, as the generators do.
 * Once released, the image keeps its size but has no bytes until fill allocates them again.
 */
#include "platform/render/texture.h"

#include <algorithm>

namespace platform {

namespace {
// Adding 0.5 rounds to the nearest byte instead of down: 0.5 becomes 128.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(int width, int height, const Vec4& fillColor)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  fill(fillColor);
}

void Texture::setPixel(int x, int y, const Vec4& c) {
  if (released_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // The cast comes first so the product is not computed in int. In an image 4 wide, pixel (1, 2)
  // starts at byte 36.
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
}

Vec4 Texture::pixel(int x, int y) const {
  if (released_) return Vec4(0);
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::releasePixels() {
  if (released_) return;
  released_ = true;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(pixels_);
}

void Texture::fill(const Vec4& c) {
  if (released_) {
    // The flag must drop before the loop and markChanged, as both do nothing on a released image.
    released_ = false;
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  }
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) setPixel(x, y, c);
  }
  markChanged();
}

std::shared_ptr<Texture> Texture::solid(const Vec4& color) {
  return std::make_shared<Texture>(1, 1, color);
}

std::shared_ptr<Texture> Texture::checker(int size, int cells, const Vec4& a, const Vec4& b) {
  auto t = std::make_shared<Texture>(size, size, a);
  // Whole pixels per cell, so the count can come out higher than asked: size 10 with 4 cells gives
  // cells of 2 pixels, 5 across.
  const int cell = std::max(1, t->width() / std::max(1, cells));
  for (int y = 0; y < t->height(); ++y) {
    for (int x = 0; x < t->width(); ++x) {
      if (((x / cell) + (y / cell)) % 2) t->setPixel(x, y, b);
    }
  }
  t->filter = TextureFilter::Nearest;
  t->markChanged();
  return t;
}

std::shared_ptr<Texture> Texture::verticalGradient(int width, int height, const Vec4& top,
                                                   const Vec4& bottom) {
  auto t = std::make_shared<Texture>(width, height, top);
  for (int y = 0; y < t->height(); ++y) {
    // Dividing by height - 1 makes the last row exactly `bottom`: 5 rows give 0, 0.25, 0.5, 0.75,
    // 1. A single row takes `top`.
    float f = t->height() > 1 ? static_cast<float>(y) / (t->height() - 1) : 0.0f;
    for (int x = 0; x < t->width(); ++x) t->setPixel(x, y, top + (bottom - top) * f);
  }
  // With repeat, filtering at the edges would mix the top row with the bottom one.
  t->wrap = TextureWrap::Clamp;
  t->markChanged();
  return t;
}

}  // namespace platform
