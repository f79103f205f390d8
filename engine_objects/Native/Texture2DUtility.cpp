/*
 * Turns engine textures into pixels, encoded bytes, converted or resized copies and gallery
 * pictures, and decodes files back into textures. Work on a texture without readable pixels goes
 * through the graphics card: it is drawn into a temporary render target, which is made active,
 * read back into a new texture and then released. CopyTexture carries that path for encoding,
 * conversion, resizing and raw reads, while block reads draw with one shared pass that must be set
 * up first. Only PNG encoding can leave the calling thread, and it takes its pixels before it
 * does.
 */
#include "engine_objects/Native/Texture2DUtility.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine_objects/Native/StoragePermission.h"
#include "foundation/Debug.h"
#include "foundation/FUtility.h"
#include "foundation/MeshRenderPass.h"
#include "platform/device/Gallery.h"
#include "platform/device/JpegCodec.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"

namespace TambleEngine::DataType::Native {
namespace {

using Platform::Render::Color;
using Platform::Render::Color32;
using Platform::Render::RenderTexture;
using Platform::Render::RenderTextureFormat;
using Utility = Texture2D::Utility;

std::string UtilityHead() { return Utility::kClassName; }

// The shared pixel-reading pass, remade when the graphics context changed.
struct PixelPass {
  // Null until the first Init.
  std::unique_ptr<TambleEngine::Utility::Native::MeshRenderPass> pass;
  // Generation of the graphics context the pass was built under, 0 when there was none. Init
  // compares it with the current one to decide whether the pass can still be used.
  std::uint64_t generation = 0;
};

PixelPass& ThePixelPass() {
  static PixelPass pass;
  return pass;
}

// The active render target is put back when this ends.
class ActiveTargetScope {
public:
  // The previous target is taken in the initialiser list, before the body switches to the new one;
  // the other way round, the destructor would put back the wrong target. Scopes may nest, each
  // restoring what it found.
  explicit ActiveTargetScope(std::shared_ptr<RenderTexture> target) : previous(RenderTexture::Active()) {
    RenderTexture::SetActive(std::move(target));
  }
  ~ActiveTargetScope() { RenderTexture::SetActive(previous); }
  // A copy would restore the previous target a second time, at the wrong moment.
  ActiveTargetScope(const ActiveTargetScope&) = delete;
  ActiveTargetScope& operator=(const ActiveTargetScope&) = delete;

private:
  std::shared_ptr<RenderTexture> previous;
};

// The caller releases the target after its ActiveTargetScope has ended, so that it is not the
// active one when it goes.
std::shared_ptr<RenderTexture> TemporaryTarget(int width, int height, const char* name) {
  auto target = std::make_shared<RenderTexture>(width, height, 0, RenderTextureFormat::ARGB32);
  target->SetName(name);
  return target;
}

// Four bytes per pixel in the order r, g, b, a, whatever the layout of Color32: pixel 1 fills
// bytes 4 to 7.
std::vector<std::uint8_t> ToBytes(const std::vector<Color32>& pixels) {
  std::vector<std::uint8_t> bytes(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    bytes[4 * i] = pixels[i].r;
    bytes[4 * i + 1] = pixels[i].g;
    bytes[4 * i + 2] = pixels[i].b;
    bytes[4 * i + 3] = pixels[i].a;
  }
  return bytes;
}

std::vector<Color> ToColors(const std::vector<Color32>& pixels) {
  std::vector<Color> colors(pixels.size());
  std::transform(pixels.begin(), pixels.end(), colors.begin(), [](Color32 c) { return c.ToColor(); });
  return colors;
}

// The pixels of a texture, through a readable copy when it keeps none.
std::vector<Color32> ReadablePixels(const Utility::TexturePtr& texture) {
  if (texture->IsReadable()) return texture->GetPixels32();
  // Same size and format, but without mips, since only the full-size pixels are wanted, and
  // readable so that GetPixels32 works on it. The copy belongs to this function and is destroyed
  // once its pixels are out.
  auto copy = Utility::CopyTexture(texture, {}, {}, false, true);
  auto pixels = copy->GetPixels32();
  copy->Destroy();
  return pixels;
}

}  // namespace

void Texture2D::Utility::Init() {
  PixelPass& shared = ThePixelPass();
  const auto* context = Platform::Render::GraphicsContext::Current();
  const std::uint64_t generation = context ? context->Generation() : 0;
  // Repeated calls cost only this comparison while the context stays the same. A pass built under
  // generation 5 is dropped and rebuilt on the first call under generation 6.
  if (shared.pass && shared.generation == generation) return;
  shared.pass = std::make_unique<TambleEngine::Utility::Native::MeshRenderPass>(kGetPixelShader);
  shared.generation = generation;
}

// Gives none for a null texture, for NONE and when the encoder returns no bytes, so a caller has
// one failure case to test. Any value other than NONE and PNG is encoded as JPEG.
std::optional<std::vector<std::uint8_t>> Texture2D::Utility::Encode(const TexturePtr& texture,
                                                                    DataType::Texture2D::Encode encode) {
  if (!texture || encode == DataType::Texture2D::Encode::NONE) return std::nullopt;
  const auto pixels = ReadablePixels(texture);
  std::vector<std::uint8_t> bytes;
  if (encode == DataType::Texture2D::Encode::PNG) {
    bytes = Platform::Render::ImageCodec::EncodePng({texture->Width(), texture->Height(), pixels});
  } else {
    const auto rgba = ToBytes(pixels);
    bytes = Platform::Device::JpegCodec::Encode(rgba.data(), rgba.size(), texture->Width(), texture->Height(), 100);
  }
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

// Shared by the worker and the PendingPng, and freed by whichever lets go last. The mutex guards
// both finished and bytes.
struct PendingPng::State {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::vector<std::uint8_t> bytes;
};

std::shared_ptr<PendingPng> Texture2D::Utility::EncodePngInBackground(const TexturePtr& texture) {
  if (!texture) return nullptr;
  auto state = std::make_shared<PendingPng::State>();
  // Read here: the graphics card is the main thread's.
  Platform::Render::Image image{texture->Width(), texture->Height(), ReadablePixels(texture)};
  // The encoder owns its pixels and shares only the state: an object that
  // lets go of the bytes unread waits for nothing.
  std::thread([state, image = std::move(image)] {
    auto bytes = Platform::Render::ImageCodec::EncodePng(image);
    // Locked only after the encoding, so the mutex is held just for the hand-over. The bytes and
    // the flag change under one lock, so a waiter that sees finished also sees the bytes.
    const std::lock_guard lock(state->mutex);
    state->bytes = std::move(bytes);
    state->finished = true;
    state->done.notify_all();
  }).detach();
  return std::make_shared<PendingPng>(std::move(state));
}

// Blocks until the worker has finished; the predicate covers a worker that was done before the
// wait began. The bytes are moved out, so they can be taken once: a second call finds the vector
// empty and gives none, just as a failed encoding does.
std::optional<std::vector<std::uint8_t>> PendingPng::Take() {
  std::unique_lock lock(state_->mutex);
  state_->done.wait(lock, [this] { return state_->finished; });
  if (state_->bytes.empty()) return std::nullopt;
  return std::move(state_->bytes);
}

// The kind is told from the bytes, not from a file name: what is not JPEG is tried as PNG. Returns
// null when the decoder gives nothing.
Texture2D::Utility::TexturePtr Texture2D::Utility::DecodeImage(std::span<const std::uint8_t> bytes, bool mipChain,
                                                               bool readable) {
  TexturePtr texture;
  if (Platform::Device::JpegCodec::IsJpeg(bytes.data(), bytes.size())) {
    const auto decoded = Platform::Device::JpegCodec::Decode(bytes.data(), bytes.size());
    if (!decoded) return nullptr;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(decoded->width) * decoded->height * 3);
    // JPEG has no alpha, so the fourth byte of each decoded pixel is dropped to fit RGB24. For a 2
    // x 1 picture, source offsets 0 and 4 go to 0 and 3, filling 6 bytes.
    for (std::size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) std::memcpy(&rgb[o], &decoded->rgba[i], 3);
    texture = std::make_shared<EngineTexture>(decoded->width, decoded->height, EngineFormat::RGB24, mipChain);
    texture->LoadRawTextureData(rgb);
  } else {
    const auto decoded = Platform::Render::ImageCodec::DecodePng(bytes.data(), bytes.size());
    if (!decoded) return nullptr;
    texture = std::make_shared<EngineTexture>(decoded->width, decoded->height, EngineFormat::RGBA32, mipChain);
    texture->SetPixels32(decoded->pixels);
  }
  texture->Apply(mipChain, !readable);
  return texture;
}

// Every option left empty takes the value of the source. The source must not be null; it is left
// in place, and the new texture is the caller's to destroy.
Texture2D::Utility::TexturePtr Texture2D::Utility::CopyTexture(const TexturePtr& texture, std::optional<int> width,
                                                               std::optional<int> height,
                                                               std::optional<bool> mipChain,
                                                               std::optional<bool> readable,
                                                               std::optional<EngineFormat> format,
                                                               EngineFilterMode filterMode) {
  const int w = width.value_or(texture->Width());
  const int h = height.value_or(texture->Height());
  const bool mips = mipChain.value_or(texture->MipmapCount() > 1);
  const bool keepReadable = readable.value_or(texture->IsReadable());
  const EngineFormat targetFormat = format.value_or(texture->Format());
  // A readable texture that was never uploaded has nothing to draw yet.
  if (texture->IsReadable() && texture->NativeHandle() == 0) texture->Apply(false, false);

  auto target = TemporaryTarget(w, h, "Texture2D.Utility.RenderTarget");
  auto copy = std::make_shared<EngineTexture>(w, h, targetFormat, mips);
  {
    ActiveTargetScope active(target);
    const EngineFilterMode ownFilter = texture->GetFilterMode();
    // The filter decides how the source is sampled when the sizes differ. It is set on the source
    // only for the draw and then put back, as others may be using that texture.
    texture->SetFilterMode(filterMode);
    // Draws the whole source over the whole target, so this step does the scaling: ReadPixels
    // below then copies w x h pixels one to one.
    Platform::Render::Graphics::Blit(texture, target);
    texture->SetFilterMode(ownFilter);
    copy->SetName(texture->Name());
    copy->SetWrapMode(texture->GetWrapMode());
    copy->SetFilterMode(filterMode);
    // Reads from the active render target, so it has to stay inside the scope and after the blit.
    copy->ReadPixels({0, 0, w, h}, 0, 0);
    copy->Apply(mips, !keepReadable);
  }
  target->Release();
  return copy;
}

// Replaces the caller's pointer and destroys the old engine texture, so any other holder of the
// old pointer is left with a destroyed texture. When nothing needs converting, the pointer and
// texture stay as they are.
void Texture2D::Utility::ConvertTexture(TexturePtr& texture, std::optional<int> width, std::optional<int> height,
                                        std::optional<bool> mipChain, std::optional<bool> readable,
                                        std::optional<EngineFormat> format) {
  const bool mips = mipChain.value_or(texture->MipmapCount() > 1);
  const bool keepReadable = readable.value_or(texture->IsReadable());
  const EngineFormat targetFormat = format.value_or(texture->Format());
  // The two four-channel formats count as equal: an ARGB32 texture asked to become RGBA32 is not
  // redrawn for that alone and keeps its ARGB32 format.
  auto isFourChannel = [](EngineFormat f) { return f == EngineFormat::RGBA32 || f == EngineFormat::ARGB32; };
  const bool sameFormat =
      texture->Format() == targetFormat || (isFourChannel(texture->Format()) && isFourChannel(targetFormat));
  if ((texture->MipmapCount() > 1) == mips && sameFormat && texture->IsReadable() == keepReadable) return;
  auto copy = CopyTexture(texture, width, height, mips, keepReadable, targetFormat, EngineFilterMode::Bilinear);
  texture->Destroy();
  texture = std::move(copy);
}

// Mips, readability and format carry over from the old texture, which is destroyed as in
// ConvertTexture. With an unchanged size nothing happens, and filterMode is not applied either.
void Texture2D::Utility::Resize(TexturePtr& texture, int width, int height, EngineFilterMode filterMode) {
  if (texture->Width() == width && texture->Height() == height) return;
  auto copy = CopyTexture(texture, width, height, {}, {}, {}, filterMode);
  texture->Destroy();
  texture = std::move(copy);
}

// Only shrinks, keeping the proportions: 4096 x 1024 with maxSize 1000 gives s = 0.24414 and a
// result of 1000 x 250. A texture whose longer side already equals maxSize is left alone.
void Texture2D::Utility::Rescale(TexturePtr& texture, int maxSize) {
  const int longer = std::max(texture->Width(), texture->Height());
  if (longer <= maxSize) return;
  const float s = static_cast<float>(maxSize) / static_cast<float>(longer);
  // nearbyint rounds halves to even in the default rounding mode.
  const int width = static_cast<int>(std::nearbyint(s * static_cast<float>(texture->Width())));
  const int height = static_cast<int>(std::nearbyint(s * static_cast<float>(texture->Height())));
  Resize(texture, width, height, EngineFilterMode::Bilinear);
}

// The comparison is strict, so a pixel whose alpha equals the threshold does not count. All pixels
// are read before the search starts, which for an unreadable texture means a draw and a read-back.
bool Texture2D::Utility::HasAlpha(const TexturePtr& texture, float threshold) {
  const auto pixels = GetPixels(texture);
  return std::any_of(pixels.begin(), pixels.end(), [threshold](const Color& c) { return c.a < threshold; });
}

Color Texture2D::Utility::GetPixel(const TexturePtr& texture, int x, int y) {
  // The block is clamped to at least 1 x 1, so front() has an element, and coordinates outside the
  // texture give the nearest edge pixel.
  return GetPixels(texture, x, y, 1, 1).front();
}

std::vector<Color> Texture2D::Utility::GetPixels(const TexturePtr& texture) {
  return GetPixels(texture, 0, 0, texture->Width(), texture->Height());
}

// Returns w x h colours row by row, starting at row y, in the same order on both paths. The drawn
// path passes through 8-bit channels, so its values are multiples of 1/255.
std::vector<Color> Texture2D::Utility::GetPixels(const TexturePtr& texture, int x, int y, int blockWidth,
                                                 int blockHeight) {
  const int textureWidth = texture->Width();
  const int textureHeight = texture->Height();
  // The origin is clamped first because the room left for the block depends on it. In a texture 8
  // wide, x = 10 with blockWidth 4 becomes x = 7 and w = 1, so the result can hold fewer colours
  // than were asked for.
  x = std::clamp(x, 0, textureWidth - 1);
  y = std::clamp(y, 0, textureHeight - 1);
  const int w = std::clamp(blockWidth, 1, textureWidth - x);
  const int h = std::clamp(blockHeight, 1, textureHeight - y);
  if (IsReadable(*texture)) {
    std::vector<Color> colors;
    colors.reserve(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
      for (int column = 0; column < w; ++column) colors.push_back(texture->GetPixel(x + column, y + row));
    }
    return colors;
  }

  Init();
  auto& pass = *ThePixelPass().pass;
  const float W = static_cast<float>(textureWidth), H = static_cast<float>(textureHeight);
  // The block's edges as fractions of the texture: x = 2 and w = 4 in a width of 8 run from 0.25
  // to 0.75. The sums are integers, but W and H are floats, so the division keeps its fraction.
  const float left = x / W, right = (x + w) / W, bottom = y / H, top = (y + h) / H;
  pass.Mesh()->SetUVs(0, {{left, top}, {left, bottom}, {right, bottom}, {right, top}});

  auto target = TemporaryTarget(w, h, "RenderTextureGetPixel");
  auto block = std::make_shared<EngineTexture>(w, h, EngineFormat::RGBA32, false);
  block->SetName("TextureGetPixel");
  {
    ActiveTargetScope active(target);
    const EngineFilterMode ownFilter = texture->GetFilterMode();
    // With a target of exactly w x h, point sampling gives each target pixel one texel, with no
    // blending from neighbours outside the block.
    texture->SetFilterMode(EngineFilterMode::Point);
    pass.Material()->SetMainTexture(texture);
    // The pass quad's corner (-1, -1) carries the top of the block: flipped
    // upright, row 0 of the target is the block's bottom row.
    pass.Execute(0, Platform::Render::Matrix4x4::Scale({1, -1, 1}));
    // The pass outlives this call, so the texture is taken off its material rather than left there
    // for the next read.
    pass.Material()->SetMainTexture(nullptr);
    block->ReadPixels({0, 0, w, h}, 0, 0);
    // Kept readable, because GetPixels32 is called on the block afterwards.
    block->Apply(false, false);
    texture->SetFilterMode(ownFilter);
  }
  auto colors = ToColors(block->GetPixels32());
  block->Destroy();
  target->Release();
  return colors;
}

std::optional<std::vector<std::uint8_t>> Texture2D::Utility::GetRawTextureData(const TexturePtr& texture) {
  if (IsReadable(*texture)) return texture->GetRawTextureData();
  Debug::LogWarning(UtilityHead() + ".GetRawTextureData: Texture is not readable, creating readable copy which is a slow "
                             "operation.");
  // Size, mips and format are left to the source, so the bytes are laid out for the same format
  // and mip chain the caller sees on the texture.
  auto copy = CopyTexture(texture, {}, {}, {}, true);
  auto raw = copy->GetRawTextureData();
  copy->Destroy();
  return raw;
}

// Null both when the file cannot be read and when its bytes do not decode. The texture has no mip
// chain.
Texture2D::Utility::TexturePtr Texture2D::Utility::LoadImage(const std::string& path, bool readable) {
  const auto bytes = TambleEngine::Utility::FUtility::ReadBinary(path);
  if (!bytes) return nullptr;
  return DecodeImage(*bytes, false, readable);
}

// Copies the target at its own size, with its filter and wrap modes, and its name unless one is
// given. The target is neither released nor changed, and the previously active one is restored.
Texture2D::Utility::TexturePtr Texture2D::Utility::ToTexture2D(const std::shared_ptr<RenderTexture>& target,
                                                               bool mipChain, bool readable, EngineFormat format,
                                                               const std::optional<std::string>& name) {
  auto texture = std::make_shared<EngineTexture>(target->Width(), target->Height(), format, mipChain);
  texture->SetName(name.value_or(target->Name()));
  texture->SetFilterMode(target->GetFilterMode());
  texture->SetWrapMode(target->GetWrapMode());
  {
    ActiveTargetScope active(target);
    texture->ReadPixels({0, 0, target->Width(), target->Height()}, 0, 0);
    texture->Apply(mipChain, !readable);
  }
  return texture;
}

Texture2D::Utility::TexturePtr Texture2D::Utility::LayerToColor(const TexturePtr& layerTexture) {
  const auto layer = GetPixels(layerTexture);
  std::vector<Color32> pixels(layer.size());
  for (std::size_t i = 0; i < layer.size(); ++i) {
    // Red is rounded to its 8-bit value first, so anything below 0.5/255 counts as empty. Empty
    // pixels become white and the others black, both with the layer's own alpha.
    const bool empty = std::lround(layer[i].r * 255.0f) == 0;
    const Color32 colour = Color32::FromColor(layer[i]);
    pixels[i] = empty ? Color32{255, 255, 255, colour.a} : Color32{0, 0, 0, colour.a};
  }
  auto texture = std::make_shared<EngineTexture>(layerTexture->Width(), layerTexture->Height());
  texture->SetPixels32(pixels);
  texture->Apply(false, false);
  return texture;
}

// Keeps ASCII letters, digits, '-', '_' and '.', turns every other byte into '_' and drops leading
// dots: "../my pic" becomes "_my_pic". A character of several UTF-8 bytes gives one '_' per byte.
// A name that is empty or only dots becomes "Untitled".
std::string Texture2D::Utility::SafeSavedName(std::string_view name) {
  std::string safe;
  for (const char c : name) {
    // Counts the bytes kept, not those read, so dropped dots use up none of the limit; the ".jpg"
    // is added on top of it.
    if (safe.size() == kMaxSavedNameLength) break;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.';
    if (!(c == '.' && safe.empty())) safe.push_back(plain ? c : '_');
  }
  return safe.empty() ? "Untitled" : safe;
}

// Encodes first, so a picture that cannot be encoded never leads to a permission request. The
// outcome is only logged; the caller gets no result.
void Texture2D::Utility::SaveToDisk(const TexturePtr& texture, const std::string& name, const std::string& album) {
  auto bytes = texture ? Encode(texture, DataType::Texture2D::Encode::JPG100) : std::nullopt;
  if (!bytes) {
    Debug::LogError(UtilityHead() + ".SaveToDisk: Unable to encode the picture.");
    return;
  }
  const std::string fileName = SafeSavedName(name) + ".jpg";
  const std::string albumName = SafeSavedName(album);
  if (!Platform::Device::Gallery::Current().NeedsPermission()) {
    if (const auto where = Platform::Device::Gallery::Current().Save(*bytes, albumName, fileName)) {
      Debug::Log(UtilityHead() + ".SaveToDisk: Image saved to disk (" + *where + ").");
    } else {
      Debug::LogError(UtilityHead() + ".SaveToDisk: Unable to save to disk (" + albumName + "/" + fileName + ").");
    }
    return;
  }
  using Request = StoragePermission::Request;
  auto permissions = StoragePermission::Installed();
  // Holds its own copy of the permissions pointer, because it also runs from the request's
  // callback. It accepts a null pointer, reported as Denied, for the case where nothing is
  // installed.
  auto refused = [permissions] {
    const auto state = permissions ? permissions->CheckPermission(Request::StorageWrite)
                                   : StoragePermission::Permission::Denied;
    Debug::Log(UtilityHead() + ".SaveToDisk: Unable to save to disk. Permission: " + StoragePermission::Name(state));
  };
  if (!permissions) {
    refused();
    return;
  }
  permissions->RequesPermission(
      Request::StorageWrite,
      [bytes = std::move(*bytes), albumName, fileName, refused](bool granted) {
        if (granted && Platform::Device::Gallery::Current().Save(bytes, albumName, fileName)) {
          Debug::Log(UtilityHead() + ".SaveToDisk: Image saved to gallery (" + albumName + "/" + fileName + ").");
        } else {
          refused();
        }
      },
      true);
}

}  // namespace TambleEngine::DataType::Native
