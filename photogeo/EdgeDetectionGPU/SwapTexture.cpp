/*
 * An index walks a ring of pooled textures: Source is the texture at the index, Target the one
 * after it, and Swap moves the index on by one. Update fills the ring and can copy an image into
 * the source, and Clear hands the textures back, as does the destructor.
 */
#include "photogeo/EdgeDetectionGPU/SwapTexture.h"

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace EdgeDetectionGPU {

namespace {
const Utility::RenderTexturePtr& None() {
  static const Utility::RenderTexturePtr none;
  return none;
}
}  // namespace

Utility::SwapTexture::SwapTexture(const TexturePtr& texture, int textureCount) { Update(texture, textureCount); }

Utility::SwapTexture::SwapTexture(int textureWidth, int textureHeight, int textureCount) {
  Update(textureWidth, textureHeight, textureCount);
}

Utility::SwapTexture::~SwapTexture() { Clear(); }

const Utility::RenderTexturePtr& Utility::SwapTexture::Source() const {
  return count > 0 ? textures[static_cast<std::size_t>(index % count)] : None();
}

const Utility::RenderTexturePtr& Utility::SwapTexture::Target() const {
  // With two textures and index 1, the target is (1 + 1) % 2 = 0. With one texture, source and
  // target are the same.
  return count > 0 ? textures[static_cast<std::size_t>((index + 1) % count)] : None();
}

void Utility::SwapTexture::Swap() {
  if (count > 0) index = (index + 1) % count;
}

void Utility::SwapTexture::Update(int newWidth, int newHeight, int newCount) {
  // An unchanged ring keeps its index and its contents too.
  if (newWidth == width && newHeight == height && newCount == count) return;
  Clear();
  if (newCount < 1) return;
  for (int i = 0; i < newCount; ++i) textures.push_back(CreateRenderTexture(newWidth, newHeight, true));
  width = newWidth;
  height = newHeight;
  count = newCount;
  // Clear leaves the index as it was; keep it inside the new ring.
  index %= count;
}

void Utility::SwapTexture::Update(const TexturePtr& texture, int newCount) {
  if (!texture) return;
  Update(texture->Width(), texture->Height(), newCount);
  const Platform::Render::FilterMode filter = texture->GetFilterMode();
  texture->SetFilterMode(Platform::Render::FilterMode::Point);
  // With a count below 1 the ring is empty, Source is null and nothing is copied.
  Blit(texture, Source());
  texture->SetFilterMode(filter);
}

void Utility::SwapTexture::Clear() {
  for (const auto& texture : textures) ReleaseTemporary(texture);
  textures.clear();
  width = height = -1;
  count = 0;
}

}  // namespace EdgeDetectionGPU
