/*
 * Names texture formats, classifies them and picks a replacement when a texture must change
 * between compressed and uncompressed storage. ConvertCompressedFormat builds on the two
 * classifiers: FormatCompressed decides whether anything has to change, and AlphaChannelFormat
 * keeps transparency when a compressed format is replaced. The functions hold no state and work on
 * format values alone, never on pixels.
 */
#include "engine_objects/Texture2D.h"

#include <array>

#include "foundation/Debug.h"
#include "foundation/TypeName.h"

namespace TambleEngine::DataType {
namespace {

constexpr const char* kClassName = ::TambleEngine::Utility::TypeName<::TambleEngine::DataType::Texture2D>();

// Indexed by the numeric value of Format, so the order must follow the enumeration. The size also
// sets the range Known accepts, so a new format needs its name added here.
constexpr std::array<const char*, 11> kFormatNames = {"NONE",        "RGBA32",      "ETC2_RGB8A1", "ETC2_RGB",
                                                      "ETC2_RGBA8",  "PVRTC_RGBA4", "PVRTC_RGB4",  "ARGB32",
                                                      "RGB24",       "DXT5",        "DXT1"};

bool Known(Texture2D::Format format) {
  const auto value = static_cast<std::int32_t>(format);
  return value >= 0 && value < static_cast<std::int32_t>(kFormatNames.size());
}

}  // namespace

std::string Texture2D::FormatName(Format format) {
  if (Known(format)) return kFormatNames[static_cast<std::size_t>(format)];
  return std::to_string(static_cast<std::int32_t>(format));
}

bool Texture2D::FormatCompressed(Format format) {
  return format != Format::NONE && format != Format::RGBA32 && format != Format::ARGB32 && format != Format::RGB24;
}

bool Texture2D::AlphaChannelFormat(Format format) {
  switch (format) {
    case Format::RGBA32:
    case Format::ETC2_RGB8A1:
    case Format::ETC2_RGBA8:
    case Format::PVRTC_RGBA4:
    case Format::ARGB32:
    case Format::DXT5:
      return true;
    case Format::ETC2_RGB:
    case Format::PVRTC_RGB4:
    case Format::RGB24:
    case Format::DXT1:
      return false;
    case Format::NONE:
      break;
  }
  // NONE and values outside the enumeration both end up here; a value of 11 is logged as "(11)".
  Debug::LogError(std::string(kClassName) + ".AlphaChannelFormat: Unsupported texture format (" + FormatName(format) +
                  ").");
  return true;
}

Texture2D::Format Texture2D::ConvertCompressedFormat(Format format, bool convertToCompressed) {
  return ConvertCompressedFormat(format, convertToCompressed, Utility::Device::GetPlatform());
}

Texture2D::Format Texture2D::ConvertCompressedFormat(Format format, bool convertToCompressed,
                                                     Utility::Device::Platform platform) {
  // NONE counts as uncompressed, so asking for an uncompressed format returns it here without a
  // log entry; only a request for compression reaches the message below.
  if (FormatCompressed(format) == convertToCompressed) return format;
  if (format == Format::NONE) {
    Debug::Log(std::string(kClassName) + ".ConvertCompressed: Unsupported conversion.");
    return Format::NONE;
  }
  // The format is compressed at this point: DXT5 becomes ARGB32 and DXT1 becomes RGB24.
  if (!convertToCompressed) return AlphaChannelFormat(format) ? Format::ARGB32 : Format::RGB24;
  // Only RGBA32, ARGB32 and RGB24 can get this far, so ruling out RGB24 is enough to know there is
  // alpha.
  const bool alpha = format != Format::RGB24;
  switch (platform) {
    case Utility::Device::Platform::ANDROID:
    case Utility::Device::Platform::WINDOWS_EDITOR:
      return alpha ? Format::ETC2_RGBA8 : Format::ETC2_RGB;
    case Utility::Device::Platform::IPHONE:
      return alpha ? Format::PVRTC_RGBA4 : Format::PVRTC_RGB4;
    default:
      return format;
  }
}

}  // namespace TambleEngine::DataType
