/*
 * Converts between bottom-up RGBA pixels and JPEG bytes with a TurboJPEG handle made for each
 * call, so calls share no state. Both directions apply the same size limits before the library
 * touches pixels, and a library failure comes back as an empty vector or none.
 */
#include "platform/device/JpegCodec.h"

#include <turbojpeg.h>

#include <memory>

namespace Platform::Device {
namespace {

struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

bool AcceptableSize(int width, int height) {
  // The product is taken in 64 bits: 16384 x 4096 is exactly kMaxPixels and passes, 16384 x 4097
  // does not.
  return width >= 1 && height >= 1 && width <= JpegCodec::kMaxSide && height <= JpegCodec::kMaxSide &&
         std::int64_t{width} * height <= JpegCodec::kMaxPixels;
}

}  // namespace

bool JpegCodec::IsJpeg(const std::uint8_t* data, std::size_t size) {
  return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

std::vector<std::uint8_t> JpegCodec::Encode(const std::uint8_t* rgba, std::size_t size, int width, int height,
                                            int quality) {
  // The limits are tested before the cast, so a negative width never turns into a huge size; 2 x 3
  // pixels need 24 bytes.
  if (!rgba || !AcceptableSize(width, height) || size < static_cast<std::size_t>(width) * height * 4) return {};
  Handle handle(tjInitCompress());
  if (!handle) return {};
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  // A null output pointer makes the library allocate the buffer, which is why tjFree must release
  // it after the copy.
  const int failed = tjCompress2(handle.get(), rgba, width, width * 4, height, TJPF_RGBA, &jpeg, &jpegSize,
                                 TJSAMP_444, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TJFLAG_BOTTOMUP);
  std::vector<std::uint8_t> bytes;
  if (!failed && jpeg) bytes.assign(jpeg, jpeg + jpegSize);
  tjFree(jpeg);
  return bytes;
}

std::optional<JpegCodec::Pixels> JpegCodec::Decode(const std::uint8_t* data, std::size_t size) {
  if (!IsJpeg(data, size)) return std::nullopt;
  Handle handle(tjInitDecompress());
  if (!handle) return std::nullopt;
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  // Parses the header only; its width and height then set the size of the buffer that is decoded
  // into.
  if (tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &width, &height, &subsampling,
                          &colourspace) != 0 ||
      !AcceptableSize(width, height)) {
    return std::nullopt;
  }
  Pixels pixels;
  pixels.width = width;
  pixels.height = height;
  pixels.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  if (tjDecompress2(handle.get(), data, static_cast<unsigned long>(size), pixels.rgba.data(), width, width * 4,
                    height, TJPF_RGBA, TJFLAG_BOTTOMUP) != 0) {
    // A nonzero result drops the whole picture, including rows already decoded.
    return std::nullopt;
  }
  return pixels;
}

}  // namespace Platform::Device
