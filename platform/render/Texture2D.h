// A texture filled from pixels. While readable it keeps a copy of its
// pixels (mip level 0, rows from the bottom up, no padding) in its own
// format; Apply uploads them, optionally dropping the copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/render/Vector.h"

namespace Platform::Render {

enum class TextureFormat { RGBA32 = 0, ARGB32 = 1, RGB24 = 2 };

int BytesPerPixel(TextureFormat format);

class Texture2D : public Texture {
public:
  static constexpr int kMaxSize = 16384;

  // Sizes outside 1..kMaxSize throw std::invalid_argument. Starts readable,
  // all bytes zero.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

  // The shared 1 x 1 opaque white and black textures of the live context.
  static std::shared_ptr<Texture2D> White();
  static std::shared_ptr<Texture2D> Black();

  TextureFormat Format() const { return format_; }
  bool HasMipChain() const { return mipChain_; }
  int MipmapCount() const override;
  bool IsReadable() const { return readable_; }

  // The pixel reads and writes below throw std::logic_error when the
  // texture is not readable. Coordinates outside are clamped to the edge.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  std::vector<Color32> GetPixels32() const;
  void SetPixel(int x, int y, Color color);
  // One colour per pixel, rows from the bottom; another count throws
  // std::invalid_argument.
  void SetPixels32(const std::vector<Color32>& pixels);

  // Raw bytes in the texture's format; fewer than width x height pixels
  // throws std::invalid_argument, extra bytes are ignored.
  void LoadRawTextureData(const std::uint8_t* data, std::size_t size);
  void LoadRawTextureData(const std::vector<std::uint8_t>& data) { LoadRawTextureData(data.data(), data.size()); }
  std::vector<std::uint8_t> GetRawTextureData() const;

  // Uploads the pixel copy; mip levels are rebuilt when asked and the
  // texture has a chain. Throws std::logic_error when not readable.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  // Copies a block of the active render target (or the screen) into the
  // pixel copy at (destX, destY); the parts outside either are skipped.
  void ReadPixels(RectInt source, int destX, int destY);
  // New size and format, all bytes zero, readable again.
  void Reinitialize(int width, int height, TextureFormat format, bool mipChain);

  // The uploaded pixels read back from the GPU, readable or not.
  std::vector<Color32> ReadBackPixels() const;

  void Destroy() override;

private:
  std::size_t Offset(int x, int y) const;
  void RequireReadable(const char* operation) const;

  TextureFormat format_;
  bool mipChain_;
  bool readable_ = true;
  bool uploaded_ = false;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace Platform::Render
