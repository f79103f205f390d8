// The static companion of the engine-backed texture: copies, converts,
// resizes and encodes engine textures on the graphics card, reads the
// pixels of textures that keep none in memory through a render pass, loads
// image files and saves pictures to the gallery. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine_objects/Native/Texture2D.h"
#include "platform/render/Vector.h"
#include "foundation/TypeName.h"

namespace Platform::Render {
class RenderTexture;
}

namespace TambleEngine::DataType::Native {

class Texture2D::Utility {
public:
  using TexturePtr = std::shared_ptr<EngineTexture>;
  static constexpr const char* kClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::DataType::Native::Texture2D::Utility>();
  static constexpr const char* kGetPixelShader = "TambleEngine/Edit/GetPixel";
  // Longest album or file name a picture is saved under.
  static constexpr std::size_t kMaxSavedNameLength = 100;

  // PNG bytes, JPEG bytes at quality 100, or none (NONE, or nothing to encode).
  static std::optional<std::vector<std::uint8_t>> Encode(const TexturePtr& texture, DataType::Texture2D::Encode encode);
  // PNG bytes being made off the main thread from the pixels as they are
  // now: the same bytes Encode would give, for a caller that may never
  // need them or needs them later (a save), and should not wait for them.
  static std::shared_ptr<PendingPng> EncodePngInBackground(const TexturePtr& texture);
  // PNG or JPEG bytes as a new texture (8-bit RGBA for PNG, RGB for JPEG),
  // readable unless asked otherwise; none when the bytes do not decode.
  static TexturePtr DecodeImage(std::span<const std::uint8_t> bytes, bool mipChain = false, bool readable = true);

  // A new texture drawn from the source on the graphics card; arguments not
  // given take the source's values.
  static TexturePtr CopyTexture(const TexturePtr& texture, std::optional<int> width = {},
                                std::optional<int> height = {}, std::optional<bool> mipChain = {},
                                std::optional<bool> readable = {}, std::optional<EngineFormat> format = {},
                                EngineFilterMode filterMode = EngineFilterMode::Bilinear);
  // Replaces the texture by a converted copy unless its mip chain, format
  // (RGBA and ARGB count as one) and readability already are the asked ones.
  static void ConvertTexture(TexturePtr& texture, std::optional<int> width = {}, std::optional<int> height = {},
                             std::optional<bool> mipChain = {}, std::optional<bool> readable = {},
                             std::optional<EngineFormat> format = {});
  static void Resize(TexturePtr& texture, int width, int height, EngineFilterMode filterMode);
  // Shrinks with bilinear filtering so that neither side exceeds maxSize.
  static void Rescale(TexturePtr& texture, int maxSize);
  static bool IsPowerOfTwo(int x) { return (x & (x - 1)) == 0; }
  static bool IsReadable(const EngineTexture& texture) { return texture.IsReadable(); }
  // Some pixel's alpha is below the threshold (readable or not).
  static bool HasAlpha(const TexturePtr& texture, float threshold);

  static Platform::Render::Color GetPixel(const TexturePtr& texture, int x, int y);
  static std::vector<Platform::Render::Color> GetPixels(const TexturePtr& texture);
  // The block clamped to the texture, row by row from its bottom row.
  static std::vector<Platform::Render::Color> GetPixels(const TexturePtr& texture, int x, int y, int blockWidth,
                                                        int blockHeight);
  static std::optional<std::vector<std::uint8_t>> GetRawTextureData(const TexturePtr& texture);

  // Reads the file and decodes it; none when missing or not a picture.
  static TexturePtr LoadImage(const std::string& path, bool readable = true);
  static TexturePtr ToTexture2D(const std::shared_ptr<Platform::Render::RenderTexture>& target, bool mipChain,
                                bool readable, EngineFormat format, const std::optional<std::string>& name = {});
  // White where the layer's red channel is 0, black elsewhere, alpha kept.
  static TexturePtr LayerToColor(const TexturePtr& layerTexture);
  // Saves the texture as a JPEG picture "<name>.jpg" in the gallery album.
  // Album and file name are reduced to letters, digits, '-', '_' and '.'
  // (no leading dot) before they are used.
  static void SaveToDisk(const TexturePtr& texture, const std::string& name, const std::string& album);
  static std::string SafeSavedName(std::string_view name);

  // Makes the shared pixel-reading pass (done on first use).
  static void Init();
};

class PendingPng {
public:
  struct State;
  explicit PendingPng(std::shared_ptr<State> state) : state_(std::move(state)) {}
  // Waits for the encoder; none when it failed. Once only.
  std::optional<std::vector<std::uint8_t>> Take();

private:
  std::shared_ptr<State> state_;  // shared with the encoder, which may outlive this
};

}  // namespace TambleEngine::DataType::Native
