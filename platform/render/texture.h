#pragma once
// An RGBA8 image made in code (there is no external art). Like Mesh it is plain data: the
// renderer uploads it on first use and again when its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// Linear has mipmaps; Bilinear has none (an atlas whose cells must not blend at a distance).
enum class TextureFilter { Nearest, Linear, Bilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
 public:
  // A width x height image filled with colour (RGBA 0..1). Sizes below 1 become 1.
  Texture(int width, int height, const Vec4& fill = Vec4(1));

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows from the top, 4 bytes per pixel.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Out-of-range coordinates are ignored (set) or clamped (get).
  void setPixel(int x, int y, const Vec4& color);
  Vec4 pixel(int x, int y) const;
  void fill(const Vec4& color);
  // Bumps the version so the renderer uploads the new pixels (not once they are released).
  void markChanged() {
    if (!released_) ++version_;
  }
  std::uint64_t version() const { return version_; }

  // Like a Mesh's: an image nothing reads back may let the renderer drop this copy once it has
  // uploaded it (a software renderer keeps its own in the game's memory too). The size and
  // version stay; pixels() then reads empty, pixel() transparent black, setPixel does nothing,
  // and fill brings pixels back.
  void setReleaseAfterUpload(bool on) { releaseAfterUpload_ = on; }
  bool releaseAfterUpload() const { return releaseAfterUpload_; }
  bool pixelsReleased() const { return released_; }
  // Renderer side, after the upload.
  void releasePixels();

  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Repeat;
  std::string name;

  // Small generators for code-made art.
  static std::shared_ptr<Texture> solid(const Vec4& color);
  static std::shared_ptr<Texture> checker(int size, int cells, const Vec4& a, const Vec4& b);
  // Top row colour `top`, bottom row `bottom`, blended linearly between.
  static std::shared_ptr<Texture> verticalGradient(int width, int height, const Vec4& top,
                                                   const Vec4& bottom);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
  bool releaseAfterUpload_ = false;
  bool released_ = false;
};

}  // namespace platform
