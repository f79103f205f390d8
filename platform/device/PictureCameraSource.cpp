/*
 * Turns a picture file into a camera device that delivers a single frame. Load checks the file's
 * size, reads it whole and passes the bytes to Decode, which picks the PNG or JPEG path by the
 * leading bytes rather than by the file's extension. Failures on the way give an empty result and
 * a reason in `error`. The decoded pixels are immutable and shared between the source and its
 * streams, so a stream stays usable after the source is gone.
 */
#include "platform/device/PictureCameraSource.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/device/JpegCodec.h"
#include "platform/engine/Clock.h"

namespace Platform::Device {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Widens each byte before shifting, because a byte of 0x80 or more shifted by 24 would not fit a
// signed int. The bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool IsPng(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

// Both limits matter: 16384 x 4096 is exactly kMaxPixels and passes, while 16384 x 16384 keeps to
// the side limit but has four times too many pixels. The 64-bit parameters hold any unsigned
// 32-bit header value without turning it negative.
bool SizeAcceptable(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= PictureCameraSource::kMaxSide &&
         height <= PictureCameraSource::kMaxSide && width * height <= PictureCameraSource::kMaxPixels;
}

std::optional<PictureCameraSource::Picture> DecodePng(const std::vector<std::uint8_t>& bytes, std::string& error) {
  // The first chunk must be IHDR; its size is checked before SDL_image
  // allocates anything for the pixels.
  if (bytes.size() < 33 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    error = "not a readable PNG picture";
    return std::nullopt;
  }
  // Width and height are the first two fields of the IHDR data, which begins after the 8-byte
  // signature, the 4-byte length and the 4-byte type.
  const std::int64_t width = BigEndian32(bytes.data() + 16);
  const std::int64_t height = BigEndian32(bytes.data() + 20);
  if (!SizeAcceptable(width, height)) {
    error = "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large";
    return std::nullopt;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The argument 1 makes SDL_image close the stream, on failure too, so it is not freed here.
  SDL_Surface* decoded = stream ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr;
  if (!decoded) {
    error = "not a readable PNG picture";
    return std::nullopt;
  }
  // Whatever the PNG's own format, this gives three bytes per pixel in the order R, G, B, which
  // the row copy below relies on.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(decoded);
  if (!rgb || rgb->w != width || rgb->h != height) {
    if (rgb) SDL_FreeSurface(rgb);
    error = "not a readable PNG picture";
    return std::nullopt;
  }
  PictureCameraSource::Picture picture{rgb->w, rgb->h, std::vector<std::uint8_t>(std::size_t(rgb->w) * rgb->h * 3)};
  const std::size_t row = std::size_t(rgb->w) * 3;
  for (int y = 0; y < rgb->h; ++y) {
    // Flips the picture: with 3 rows, y = 0 copies surface row 2. Rows are copied one at a time
    // because the surface's pitch may include padding that the packed result lacks.
    const auto* source = static_cast<const std::uint8_t*>(rgb->pixels) + std::size_t(rgb->h - 1 - y) * rgb->pitch;
    std::memcpy(picture.rgb.data() + std::size_t(y) * row, source, row);
  }
  SDL_FreeSurface(rgb);
  return picture;
}

class PictureStream final : public CameraStream {
public:
  explicit PictureStream(std::shared_ptr<const PictureCameraSource::Picture> initialPicture)
      : picture(std::move(initialPicture)) {}

  int Width() const override { return picture->width; }
  int Height() const override { return picture->height; }
  bool Start() override {
    // Starting a stream that already plays keeps its first start frame, so repeated calls cannot
    // put off the picture.
    if (!playing) startFrame = Engine::Clock::FrameCount();
    playing = true;
    return true;
  }
  void Pause() override { playing = false; }
  void Stop() override { playing = false; }
  bool PollFrame(std::vector<std::uint8_t>& rgb) override {
    // Started in frame 10, the stream gives nothing in frame 10 and the picture at the first poll
    // from frame 11 on. `delivered` is not reset by Stop or Start, so a restarted stream gives no
    // second picture.
    if (!playing || delivered || Engine::Clock::FrameCount() <= startFrame) return false;
    delivered = true;
    rgb = picture->rgb;
    return true;
  }

private:
  std::shared_ptr<const PictureCameraSource::Picture> picture;
  std::int64_t startFrame = 0;
  bool playing = false;
  bool delivered = false;
};

}  // namespace

std::optional<PictureCameraSource::Picture> PictureCameraSource::Decode(const std::vector<std::uint8_t>& bytes,
                                                                        std::string& error) {
  if (IsPng(bytes)) return DecodePng(bytes, error);
  if (!JpegCodec::IsJpeg(bytes.data(), bytes.size())) {
    error = "not a PNG or JPEG picture";
    return std::nullopt;
  }
  std::optional<JpegCodec::Pixels> pixels = JpegCodec::Decode(bytes.data(), bytes.size());
  if (!pixels) {
    error = "not a readable JPEG picture of at most " + std::to_string(kMaxPixels) + " pixels";
    return std::nullopt;
  }
  Picture picture{pixels->width, pixels->height, {}};
  picture.rgb.resize(std::size_t(pixels->width) * pixels->height * 3);
  // Drops the fourth byte of each pixel and keeps the codec's row order; unlike the PNG path,
  // nothing is flipped here.
  for (std::size_t i = 0, n = std::size_t(pixels->width) * pixels->height; i < n; ++i) {
    std::memcpy(picture.rgb.data() + i * 3, pixels->rgba.data() + i * 4, 3);
  }
  return picture;
}

std::unique_ptr<PictureCameraSource> PictureCameraSource::Load(const std::filesystem::path& path, std::string& error) {
  std::error_code code;
  // The error_code form reports a missing file through `code` instead of throwing.
  const std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) {
    error = "cannot read the file";
    return nullptr;
  }
  // Checked before the buffer is allocated; the limit also keeps the size within the int that
  // SDL_RWFromConstMem takes.
  if (size > kMaxFileBytes) {
    error = "the file is too large";
    return nullptr;
  }
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // Fails as well when the file has become shorter since its size was taken.
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read the file";
    return nullptr;
  }
  std::optional<Picture> picture = Decode(bytes, error);
  if (!picture) return nullptr;
  return std::make_unique<PictureCameraSource>(path.filename().string(), std::move(*picture));
}

PictureCameraSource::PictureCameraSource(std::string initialName, Picture initialPicture)
    : name(std::move(initialName)), picture(std::make_shared<const Picture>(std::move(initialPicture))) {}

std::vector<CameraDeviceInfo> PictureCameraSource::Devices() {
  return {CameraDeviceInfo{name, {CameraResolution{picture->width, picture->height}}, false}};
}

std::unique_ptr<CameraStream> PictureCameraSource::Open(const std::string& deviceName, int, int) {
  // The device name is the file name without its folder, as Load passes it. The requested size is
  // ignored: the stream always has the picture's own.
  if (deviceName != name) return nullptr;
  return std::make_unique<PictureStream>(picture);
}

}  // namespace Platform::Device
