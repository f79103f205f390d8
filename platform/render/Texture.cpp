/*
 * Manages the lifetime of one GL texture name across graphics contexts and keeps its sampling
 * modes in step. BindForUpdate makes the name on first use and records the context generation;
 * OwnsLiveHandle checks that record before a name is deleted or rebound by Resample. Mode changes
 * need no GPU side: they are stored, and ApplySampling sends them later. Binding for update, mode
 * changes and Destroy also raise the revision.
 */
#include "platform/render/Texture.h"

#include <GLES3/gl3.h>

#include "platform/render/GraphicsContext.h"

namespace Platform::Render {

Texture::Texture(int width, int height) : width_(width), height_(height) {}

Texture::~Texture() { DeleteHandle(); }

void Texture::BindForUpdate() {
  if (handle_ && !OwnsLiveHandle()) handle_ = 0;  // made in a context that ended
  if (!handle_) {
    glGenTextures(1, &handle_);
    generation_ = GraphicsContext::Current() ? GraphicsContext::Current()->Generation() : 0;
    destroyed_ = false;
  }
  MarkChanged();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, handle_);
}

bool Texture::OwnsLiveHandle() const { return handle_ && GraphicsContext::IsLive(generation_); }

void Texture::DeleteHandle() {
  // A name from an ended context is only forgotten, since the same number may belong to another
  // texture in the context that is live now.
  if (OwnsLiveHandle()) glDeleteTextures(1, &handle_);
  handle_ = 0;
}

void Texture::Destroy() {
  DeleteHandle();
  destroyed_ = true;
  MarkChanged();
}

void Texture::SetFilterMode(FilterMode mode) {
  filter_ = mode;
  Resample();
}

void Texture::SetWrapMode(WrapMode mode) {
  wrap_ = mode;
  Resample();
}

void Texture::Resample() {
  MarkChanged();
  if (!OwnsLiveHandle()) return;  // applied when the GPU side is made
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, handle_);
  ApplySampling();
}

// Expects the texture bound to the active unit.
void Texture::ApplySampling() const {
  // GL treats a texture without its full chain as incomplete under a mipmap filter, so the mipmap
  // variants are chosen only above one level.
  const bool mips = MipmapCount() > 1;
  GLint minFilter = GL_LINEAR;
  GLint magFilter = GL_LINEAR;
  switch (filter_) {
    case FilterMode::Point:
      minFilter = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
      magFilter = GL_NEAREST;
      break;
    case FilterMode::Bilinear:
      minFilter = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
      break;
    case FilterMode::Trilinear:
      minFilter = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
      break;
  }
  GLint wrap = GL_REPEAT;
  if (wrap_ == WrapMode::Clamp) wrap = GL_CLAMP_TO_EDGE;
  if (wrap_ == WrapMode::Mirror) wrap = GL_MIRRORED_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace Platform::Render
