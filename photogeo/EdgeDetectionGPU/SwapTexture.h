// A ring of render textures of one size, used as a ping-pong pair: passes
// draw the source into the target and swap, so the latest result is always
// the source. The textures come from the temporary pool.
#pragma once

#include <vector>

#include "photogeo/EdgeDetectionGPU/Utility.h"

namespace EdgeDetectionGPU {

class Utility::SwapTexture {
public:
  SwapTexture() = default;
  SwapTexture(const TexturePtr& texture, int count);
  SwapTexture(int width, int height, int count);
  ~SwapTexture();
  SwapTexture(const SwapTexture&) = delete;
  SwapTexture& operator=(const SwapTexture&) = delete;

  // Null while empty.
  const RenderTexturePtr& Source() const;
  const RenderTexturePtr& Target() const;
  void Swap();

  // Same size and count: the textures are kept. Otherwise they are given
  // back and count new ones of that size are taken.
  void Update(int width, int height, int count);
  // Update with the texture's size, then a point-filtered copy of it into
  // the source (the texture's filter mode is restored).
  void Update(const TexturePtr& texture, int count);
  // Gives every texture back; the size becomes -1 and the count 0.
  void Clear();

  int Width() const { return width; }
  int Height() const { return height; }
  int Count() const { return count; }
  int Index() const { return index; }
  const std::vector<RenderTexturePtr>& Textures() const { return textures; }

private:
  int index = 0;
  int width = -1;
  int height = -1;
  int count = 0;
  std::vector<RenderTexturePtr> textures;
};

}  // namespace EdgeDetectionGPU
