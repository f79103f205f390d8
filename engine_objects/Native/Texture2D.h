// The engine-backed texture: wraps one engine texture, keeps the encoded
// bytes it was stored as, and writes itself as a built-in asset name, as
// encoded bytes or as raw pixels. Main thread only (it draws on the
// graphics card to convert and read textures).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine_objects/Texture2D.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"

namespace TambleEngine::DataType::Native {

class PendingPng;

class Texture2D : public DataType::Texture2D {
public:
  class Utility;
  using DataType::Texture2D::Deserialize;
  using DataType::Texture2D::Serialize;
  using EngineTexture = Platform::Render::Texture2D;
  using EngineFormat = Platform::Render::TextureFormat;
  using EngineFilterMode = Platform::Render::FilterMode;

  // Without a texture it stays empty (encode NONE). Otherwise it keeps the
  // texture, with a mip chain when asked or already there, encoded when
  // encode is not NONE: a JPEG at once, a PNG on a worker from the pixels
  // as they are now.
  Texture2D(std::shared_ptr<EngineTexture> texture, bool generateMipChain, Encode encode, FilterMode filterMode);
  // A built-in texture by its catalogue name.
  explicit Texture2D(const std::string& path);
  ~Texture2D() override;
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  // Format of an engine texture; logged when asked and not one of ours.
  static Format ConvertFormat(EngineFormat format, bool log);
  // The engine format of ours: NONE logs and gives 8-bit RGBA; a
  // compressed format, which this graphics layer cannot hold, gives none.
  static std::optional<EngineFormat> ConvertFormat(Format format);
  static bool FormatSupported(EngineFormat format);
  static FilterMode ConvertFilterMode(EngineFilterMode mode);
  // A value outside POINT..TRILINEAR logs and gives bilinear.
  static EngineFilterMode ConvertFilterMode(FilterMode mode);

  Encode GetEncode() const override { return encode; }
  Format GetFormat() const override;
  FilterMode GetFilterMode() const override;
  // Sizes are checked against the limits of the graphics layer and the
  // byte count before anything is made: a bad entry throws
  // std::invalid_argument and leaves the object as it was.
  void LoadRawTextureData(const std::vector<std::uint8_t>& data, int width, int height, Format format,
                          const std::string& name, bool mipChain, bool generateMipChain, bool readable) override;
  std::optional<std::vector<std::uint8_t>> GetRawTextureData() const override;
  int GetWidth() const override { return texture ? texture->Width() : 0; }
  int GetHeight() const override { return texture ? texture->Height() : 0; }
  std::optional<std::string> GetName() const override;
  int GetMipCount() const override { return texture ? texture->MipmapCount() : 0; }
  void GetPixel(int x, int y, float& r, float& g, float& b, float& a) const override;
  bool HasAlphaChannel() const override;
  // Bytes that do not decode are logged and leave the object as it was.
  void LoadImage(const std::vector<std::uint8_t>& data, const std::string& name, bool mipChain, bool readable,
                 bool compress) override;
  // An unknown or malformed name is logged and leaves the object as it was.
  void LoadDefault(const std::string& path) override;

  const std::shared_ptr<EngineTexture>& GetTexture() const { return texture; }
  const std::optional<std::string>& ResourcePath() const { return resourcePath; }
  // The bytes stored for it, waiting for an encoding still under way.
  const std::optional<std::vector<std::uint8_t>>& EncodedTextureData() const;

  // {"none": ""}; a built-in asset as {"resourcePath", "name", "encode",
  // "format", "width", "height"}; otherwise {"mipChain", "isReadable",
  // "encodedTextureData" or "textureData", "name", "encode", "format",
  // "width", "height"}.
  Json Serialize(BinaryCollection& collection) override;
  // A stored texture that cannot be loaded (sizes that do not match its
  // bytes, a missing blob, bytes that do not decode) becomes the 1 x 1
  // cyan "Default" texture; the read goes on.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  // Destroys the engine texture unless it is a shared built-in one.
  void Destroy() override;
  void Clear() override { texture.reset(); }

  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.Texture2D"; }

private:
  void UpdateTexture(std::shared_ptr<EngineTexture> newTexture, std::optional<bool> mipChain = std::nullopt,
                     bool encodeAsked = false, std::optional<FilterMode> filterMode = std::nullopt);
  bool TryLoadImage(const std::vector<std::uint8_t>& data, const std::string& name, bool mipChain, bool readable,
                    bool compress);
  bool TryLoadDefault(const std::string& path);
  void LoadDefaultTexture();
  std::string Head() const { return std::string(FullClassName()); }

  std::shared_ptr<EngineTexture> texture;
  std::optional<std::string> resourcePath;
  void SetEncoded(std::optional<std::vector<std::uint8_t>> bytes);

  // Resolved into encodedTextureData when first read.
  mutable std::optional<std::vector<std::uint8_t>> encodedTextureData;
  mutable std::shared_ptr<PendingPng> pendingPng;
  Encode encode = Encode::NONE;
};

}  // namespace TambleEngine::DataType::Native
