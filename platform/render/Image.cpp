/*
 * Converts between Image pixels and PNG bytes, in memory or on disk. Encoding copies the image
 * into a flipped SDL surface, which SDL_image writes to a sink whose callbacks append to a byte
 * vector; decoding checks the header, then goes the other way. The file functions wrap the memory
 * ones. Failure comes back as an empty vector, nullopt or false.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace Platform::Render {
namespace {

// Width and height from the PNG signature and IHDR chunk, read before any
// decoding so that a hostile file cannot make us allocate gigabytes.
bool PngHeaderAcceptable(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height (4),
  // so the reads below stay inside the buffer.
  if (!data || size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) {
    return false;
  }
  auto be32 = [](const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  };
  const std::uint32_t width = be32(data + 16);
  const std::uint32_t height = be32(data + 20);
  // Both limits apply: 16384 x 4096 is exactly kMaxPixels and passes, 16384 x 4097 does not. The
  // product is taken in 64 bits so that it cannot wrap.
  return width >= 1 && height >= 1 && width <= ImageCodec::kMaxSide && height <= ImageCodec::kMaxSide &&
         std::int64_t{width} * height <= ImageCodec::kMaxPixels;
}

// Surfaces are stored top row first; images bottom row first.
SDL_Surface* ToSurface(const Image& image) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  for (int y = 0; y < image.height; ++y) {
    // With a height of 3, image row 0 goes to surface row 2. The step is pitch, not width * 4,
    // because SDL may pad its rows.
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(image.height - 1 - y) * surface->pitch;
    std::memcpy(row, &image.pixels[static_cast<std::size_t>(y) * image.width], static_cast<std::size_t>(image.width) * 4);
  }
  return surface;
}

// Returns the number of objects, not bytes, as SDL expects from a complete write.
std::size_t AppendWrite(SDL_RWops* context, const void* data, std::size_t size, std::size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context->hidden.unknown.data1);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size * count);
  return count;
}

Sint64 AppendSize(SDL_RWops* context) {
  return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(context->hidden.unknown.data1)->size());
}

Sint64 AppendSeek(SDL_RWops* context, Sint64, int) { return AppendSize(context); }

int AppendClose(SDL_RWops* context) {
  SDL_FreeRW(context);
  return 0;
}

bool Valid(const Image& image) {
  return image.width > 0 && image.height > 0 &&
         image.pixels.size() == static_cast<std::size_t>(image.width) * image.height;
}

}  // namespace

std::vector<std::uint8_t> ImageCodec::EncodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  if (!Valid(image)) return out;
  SDL_Surface* surface = ToSurface(image);
  if (!surface) return out;
  SDL_RWops* sink = SDL_AllocRW();
  if (!sink) {
    SDL_FreeSurface(surface);
    return out;
  }
  sink->type = SDL_RWOPS_UNKNOWN;
  sink->hidden.unknown.data1 = &out;
  sink->write = AppendWrite;
  sink->size = AppendSize;
  sink->seek = AppendSeek;
  sink->close = AppendClose;
  // The 1 hands the sink to SDL_image, which closes it through AppendClose; freeing it here as
  // well would free it twice.
  const int result = IMG_SavePNG_RW(surface, sink, 1);
  SDL_FreeSurface(surface);
  // Drops partial output, since an empty vector is how failure is reported.
  if (result != 0) out.clear();
  return out;
}

std::optional<Image> ImageCodec::DecodePng(const std::uint8_t* data, std::size_t size) {
  if (!PngHeaderAcceptable(data, size)) return std::nullopt;
  SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!source) return std::nullopt;
  SDL_Surface* decoded = IMG_LoadTyped_RW(source, 1, "PNG");
  if (!decoded) return std::nullopt;
  // A PNG may decode to palette, grey or RGB pixels; the row copy below needs four bytes each, in
  // RGBA order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) return std::nullopt;
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(image.height - 1 - y) * rgba->pitch;
    std::memcpy(&image.pixels[static_cast<std::size_t>(y) * image.width], row, static_cast<std::size_t>(image.width) * 4);
  }
  SDL_FreeSurface(rgba);
  return image;
}

bool ImageCodec::SavePng(const std::filesystem::path& path, const Image& image) {
  // Encoded before the file is opened, because trunc would otherwise empty an existing file even
  // when encoding fails.
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::optional<Image> ImageCodec::LoadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return DecodePng(bytes);
}

}  // namespace Platform::Render
