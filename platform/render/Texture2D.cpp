/*
 * Keeps a tightly packed byte copy of a texture's pixels and moves it to and from GL. Pixel writes
 * and ReadPixels change only that copy; Apply converts it where needed and uploads it through
 * BindForUpdate, after which the copy may be dropped. With the copy gone, RequireReadable makes
 * the pixel calls throw until LoadRawTextureData or Reinitialize supplies a new one.
 * ReadBackPixels takes the other route and reads the GL texture itself through a temporary
 * framebuffer.
 */
#include "platform/render/Texture2D.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "platform/render/internal/ContextState.h"

namespace Platform::Render {
namespace {

void CheckSize(int width, int height) {
  if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize) {
    throw std::invalid_argument("Platform.Render.Texture2D: invalid size " + std::to_string(width) + "x" +
                                std::to_string(height) + ".");
  }
}

Color32 Decode(const std::uint8_t* p, TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA32: return {p[0], p[1], p[2], p[3]};
    case TextureFormat::ARGB32: return {p[1], p[2], p[3], p[0]};
    case TextureFormat::RGB24: return {p[0], p[1], p[2], 255};
  }
  // Reached only for a value outside the enum; a default Color32 is opaque black.
  return {};
}

void Encode(Color32 c, std::uint8_t* p, TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA32:
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      break;
    case TextureFormat::ARGB32:
      p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b;
      break;
    case TextureFormat::RGB24:
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
      break;
  }
}

}  // namespace

int BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGB24 ? 3 : 4; }

namespace {
// Returns the texture held in the context's slot and makes a new one when the slot is empty or its
// texture has no live GL name, as after Destroy. The slot is passed by reference, so later callers
// share the replacement.
std::shared_ptr<Texture2D> SharedPlain(std::shared_ptr<Texture2D>& slot, Color32 colour, const char* name) {
  if (!slot || !slot->NativeHandle()) {
    // Made on demand while a material binds its textures: the upload must
    // not replace what the earlier slots already bound to unit 0.
    GLint activeUnit = GL_TEXTURE0;
    GLint boundOnUnit0 = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    // The binding query answers for the active unit, so unit 0 has to be selected before it; the
    // restore below runs in the opposite order for the same reason.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundOnUnit0);
    slot = std::make_shared<Texture2D>(1, 1);
    slot->SetName(name);
    slot->SetPixels32({colour});
    slot->Apply(false, true);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundOnUnit0));
    glActiveTexture(static_cast<GLenum>(activeUnit));
  }
  return slot;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::White() {
  return SharedPlain(CurrentState().whiteTexture, {255, 255, 255, 255}, "White");
}

std::shared_ptr<Texture2D> Texture2D::Black() { return SharedPlain(CurrentState().blackTexture, {0, 0, 0, 255}, "Black"); }

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height), format_(format), mipChain_(mipChain) {
  CheckSize(width, height);
  pixels_.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(format), 0);
}

int Texture2D::MipmapCount() const {
  if (!mipChain_) return 1;
  // Levels halve the longer side down to 1, so 100 x 30 gives bit_width(100) = 7: 100, 50, 25, 12,
  // 6, 3, 1.
  return std::bit_width(static_cast<unsigned>(std::max(Width(), Height())));
}

void Texture2D::RequireReadable(const char* operation) const {
  if (!readable_) {
    throw std::logic_error(std::string("Platform.Render.Texture2D.") + operation + ": texture '" + Name() +
                           "' is not readable.");
  }
}

std::size_t Texture2D::Offset(int x, int y) const {
  // Clamping keeps the offset inside the copy. In a 4 x 2 RGB24 texture (9, 1) becomes (3, 1),
  // which is (1 * 4 + 3) * 3 = byte 21 of 24.
  x = std::clamp(x, 0, Width() - 1);
  y = std::clamp(y, 0, Height() - 1);
  return (static_cast<std::size_t>(y) * Width() + x) * BytesPerPixel(format_);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  RequireReadable("GetPixel");
  return Decode(pixels_.data() + Offset(x, y), format_);
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

std::vector<Color32> Texture2D::GetPixels32() const {
  RequireReadable("GetPixels32");
  std::vector<Color32> result(static_cast<std::size_t>(Width()) * Height());
  const int stride = BytesPerPixel(format_);
  for (std::size_t i = 0; i < result.size(); ++i) result[i] = Decode(pixels_.data() + i * stride, format_);
  return result;
}

void Texture2D::SetPixel(int x, int y, Color color) {
  RequireReadable("SetPixel");
  // Unlike the reads, a write outside is dropped, as clamping in Offset would overwrite an edge
  // pixel.
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  Encode(Color32::FromColor(color), pixels_.data() + Offset(x, y), format_);
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  RequireReadable("SetPixels32");
  if (pixels.size() != static_cast<std::size_t>(Width()) * Height()) {
    throw std::invalid_argument("Platform.Render.Texture2D.SetPixels32: pixel count does not match the size.");
  }
  const int stride = BytesPerPixel(format_);
  for (std::size_t i = 0; i < pixels.size(); ++i) Encode(pixels[i], pixels_.data() + i * stride, format_);
}

void Texture2D::LoadRawTextureData(const std::uint8_t* data, std::size_t size) {
  const std::size_t needed = static_cast<std::size_t>(Width()) * Height() * BytesPerPixel(format_);
  if (!data || size < needed) {
    throw std::invalid_argument("Platform.Render.Texture2D.LoadRawTextureData: " + std::to_string(size) +
                                " bytes given, " + std::to_string(needed) + " needed.");
  }
  pixels_.assign(data, data + needed);
  // New bytes make the texture readable again even after Apply or Destroy dropped the copy.
  readable_ = true;
}

std::vector<std::uint8_t> Texture2D::GetRawTextureData() const {
  RequireReadable("GetRawTextureData");
  return pixels_;
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
  RequireReadable("Apply");
  BindForUpdate();
  std::vector<std::uint8_t> converted;
  const std::uint8_t* data = pixels_.data();
  GLenum internal = GL_RGBA8;
  GLenum layout = GL_RGBA;
  if (format_ == TextureFormat::RGB24) {
    internal = GL_RGB8;
    layout = GL_RGB;
  } else if (format_ == TextureFormat::ARGB32) {
    // GL ES has no ARGB upload layout, so alpha moves from first to last: bytes 255, 10, 20, 30
    // become 10, 20, 30, 255.
    converted.resize(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
      converted[i] = pixels_[i + 1];
      converted[i + 1] = pixels_[i + 2];
      converted[i + 2] = pixels_[i + 3];
      converted[i + 3] = pixels_[i];
    }
    data = converted.data();
  }
  // Rows have no padding. A 3-pixel RGB24 row is 9 bytes, and GL's default alignment of 4 would
  // step 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), Width(), Height(), 0, layout, GL_UNSIGNED_BYTE, data);
  // A chain that was never built samples as incomplete (black), so the
  // first upload always builds it.
  if (mipChain_ && (updateMipmaps || !uploaded_)) glGenerateMipmap(GL_TEXTURE_2D);
  // Also covers modes set while there was no live GL texture, and a newly made one that still has
  // GL's defaults.
  ApplySampling();
  uploaded_ = true;
  if (makeNoLongerReadable) {
    readable_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
  }
}

void Texture2D::ReadPixels(RectInt source, int destX, int destY) {
  RequireReadable("ReadPixels");
  // Clip the block to the target it is read from and to this texture.
  const RectInt target = ActiveTargetRect();
  // A negative origin cuts the block and shifts its destination by the same amount: x -2, width 5,
  // destX 0 become x 0, width 3, destX 2. The origin is zeroed last because the other two steps
  // read it.
  if (source.x < 0) destX -= source.x, source.width += source.x, source.x = 0;
  if (source.y < 0) destY -= source.y, source.height += source.y, source.y = 0;
  source.width = std::min(source.width, target.width - source.x);
  source.height = std::min(source.height, target.height - source.y);
  if (destX < 0) source.x -= destX, source.width += destX, destX = 0;
  if (destY < 0) source.y -= destY, source.height += destY, destY = 0;
  source.width = std::min(source.width, Width() - destX);
  source.height = std::min(source.height, Height() - destY);
  if (source.width <= 0 || source.height <= 0) return;
  std::vector<Color32> block(static_cast<std::size_t>(source.width) * source.height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(source.x, source.y, source.width, source.height, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
  for (int row = 0; row < source.height; ++row) {
    for (int col = 0; col < source.width; ++col) {
      Encode(block[static_cast<std::size_t>(row) * source.width + col],
             pixels_.data() + Offset(destX + col, destY + row), format_);
    }
  }
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
  // Checked before any field changes, so a bad size leaves the texture as it was.
  CheckSize(width, height);
  SetSize(width, height);
  format_ = format;
  mipChain_ = mipChain;
  readable_ = true;
  // Makes the next Apply build the mip chain, and ReadBackPixels return its default colour until
  // then.
  uploaded_ = false;
  pixels_.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(format), 0);
}

std::vector<Color32> Texture2D::ReadBackPixels() const {
  std::vector<Color32> result(static_cast<std::size_t>(Width()) * Height());
  // With nothing uploaded the caller gets a full-sized vector of opaque black, the default
  // Color32.
  if (!NativeHandle() || !uploaded_) return result;
  // The caller's framebuffer binding is saved and put back, so reading in the middle of a frame
  // does not redirect later draws.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, NativeHandle(), 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, result.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  return result;
}

void Texture2D::Destroy() {
  Texture::Destroy();
  uploaded_ = false;
  pixels_.clear();
  pixels_.shrink_to_fit();
  readable_ = false;
}

}  // namespace Platform::Render
