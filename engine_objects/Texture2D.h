// The engine-neutral texture every picture of the level model is kept as:
// made from a built-in asset, from encoded image bytes or from raw pixels,
// stored into the level's JSON and byte collection, and asked for its size,
// name, format and pixels even when the engine keeps them only on the
// graphics card.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine_objects/SuperDataType.h"
#include "foundation/Device.h"

namespace TambleEngine::DataType {

class Texture2D : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  // How the texture is stored: raw pixels, PNG, or JPEG at quality 100.
  enum class Encode : std::int32_t { NONE = 0, PNG = 1, JPG100 = 2 };
  enum class Format : std::int32_t {
    NONE = 0,
    RGBA32 = 1,
    ETC2_RGB8A1 = 2,
    ETC2_RGB = 3,
    ETC2_RGBA8 = 4,
    PVRTC_RGBA4 = 5,
    PVRTC_RGB4 = 6,
    ARGB32 = 7,
    RGB24 = 8,
    DXT5 = 9,
    DXT1 = 10,
  };
  enum class FilterMode : std::int32_t { POINT = 0, BILINEAR = 1, TRILINEAR = 2 };

  virtual Encode GetEncode() const = 0;
  virtual Format GetFormat() const = 0;
  virtual FilterMode GetFilterMode() const = 0;
  // Raw pixels in the format's layout, rows from the bottom.
  virtual void LoadRawTextureData(const std::vector<std::uint8_t>& data, int width, int height, Format format,
                                  const std::string& name, bool mipChain, bool generateMipChain, bool readable) = 0;
  virtual std::optional<std::vector<std::uint8_t>> GetRawTextureData() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual std::optional<std::string> GetName() const = 0;
  virtual int GetMipCount() const = 0;
  virtual void GetPixel(int x, int y, float& r, float& g, float& b, float& a) const = 0;
  virtual bool HasAlphaChannel() const = 0;
  // PNG or JPEG bytes.
  virtual void LoadImage(const std::vector<std::uint8_t>& data, const std::string& name, bool mipChain,
                         bool readable, bool compress) = 0;
  // A built-in texture asset by its catalogue name.
  virtual void LoadDefault(const std::string& path) = 0;

  // Every value except NONE, RGBA32, ARGB32 and RGB24 (unknown values too).
  static bool FormatCompressed(Format format);
  // Whether the format carries alpha; NONE and unknown values log and answer true.
  static bool AlphaChannelFormat(Format format);
  // The format of the asked kind (compressed or not) on the platform the
  // app runs on; platforms without compressed formats of their own (the
  // desktop) keep uncompressed formats as they are.
  static Format ConvertCompressedFormat(Format format, bool convertToCompressed);
  static Format ConvertCompressedFormat(Format format, bool convertToCompressed,
                                        TambleEngine::Utility::Device::Platform platform);
  // "RGBA32", ...; an unknown value as its number.
  static std::string FormatName(Format format);
};

}  // namespace TambleEngine::DataType
