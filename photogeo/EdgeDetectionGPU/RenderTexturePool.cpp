/*
 * Each texture handed out sits in one of two lists, free or taken. Get moves a texture from free
 * to taken or makes one, Release moves it back and trims the front of the free list, and Trim
 * empties that list.
 */
#include "photogeo/EdgeDetectionGPU/RenderTexturePool.h"

#include <algorithm>

#include "platform/render/RenderTexture.h"

namespace EdgeDetectionGPU {

RenderTexturePool& RenderTexturePool::Shared() {
  static RenderTexturePool pool;
  return pool;
}

RenderTexturePool::RenderTexturePtr RenderTexturePool::Get(int width, int height) {
  // Only an exact match of both sides will do, and the search starts at the texture freed longest
  // ago.
  auto found = std::find_if(free.begin(), free.end(), [&](const RenderTexturePtr& texture) {
    return texture->Width() == width && texture->Height() == height;
  });
  RenderTexturePtr texture;
  if (found != free.end()) {
    texture = *found;
    free.erase(found);
  } else {
    texture = std::make_shared<Platform::Render::RenderTexture>(width, height, 0);
  }
  taken.push_back(texture);
  return texture;
}

void RenderTexturePool::Release(const RenderTexturePtr& texture) {
  auto found = std::find(taken.begin(), taken.end(), texture);
  if (!texture || found == taken.end()) return;
  taken.erase(found);
  // Unbound before it is free again, because the next Get may hand it to another user.
  if (Platform::Render::RenderTexture::Active() == texture) Platform::Render::RenderTexture::SetActive(nullptr);
  free.push_back(texture);
  // The oldest free texture goes first: sizes no longer asked for drop out.
  while (free.size() > kMaxFree) {
    free.front()->Release();
    free.erase(free.begin());
  }
}

bool RenderTexturePool::IsTaken(const RenderTexturePtr& texture) const {
  return std::find(taken.begin(), taken.end(), texture) != taken.end();
}

void RenderTexturePool::Trim() {
  for (const auto& texture : free) texture->Release();
  free.clear();
}

}  // namespace EdgeDetectionGPU
