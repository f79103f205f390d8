/*
 * Puts sprites and colours on the mesh renderers of a body part through each renderer's property
 * block. Init ties a part to its manager and tag, SetEquipped pairs sprites with renderers by
 * index, and both go through SetMaterialMainTexture, which the trail part uses as well. The
 * texture, the tint and the added colour share one property block per renderer. Dressing empties
 * that block, so colours have to be set after the sprites.
 */
#include <algorithm>
#include <string>

#include "foundation/Debug.h"
#include "foundation/MaterialManager.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "progression/Skins/CharacterSkinManager.h"

namespace TambleEngine::Items {

using Platform::Render::MaterialPropertyBlock;
using Platform::Render::Vector4;
using Utility::Native::MaterialManager;

// Only the first call counts: a later one with another manager or tag changes nothing.
void CharacterSkinManager::CharacterBasePart::Init(CharacterSkinManager& manager, const std::string& tag) {
  if (isInit) return;
  isInit = true;
  characterSkinManager = &manager;
  itemTag = tag;
}

// A sprite without a texture gives width and height 0, which rules out the atlas case and with it
// the divisions below.
void CharacterSkinManager::CharacterBasePart::SetMaterialMainTexture(Platform::Render::Renderer& renderer,
                                                                     const Platform::UI::Sprite& sprite) {
  const auto& texture = sprite.texture;
  const float width = texture ? static_cast<float>(texture->Width()) : 0.0f;
  const float height = texture ? static_cast<float>(texture->Height()) : 0.0f;
  const auto& rect = sprite.rect;
  // A region of a larger texture is a sprite packed into an atlas.
  const bool atlas = texture && width > 0 && height > 0 &&
                     (rect.x != 0 || rect.y != 0 || rect.width != width || rect.height != height);
  // Item pictures are decoded into a pixel copy; a renderer draws what was uploaded.
  if (texture && texture->IsReadable()) texture->Apply(false, false);
  // The material is shared between renderers, so whatever differs per renderer belongs in the
  // property block and not in the material.
  renderer.SetSharedMaterial(MaterialManager::LoadMaterial(
      shaderName, atlas ? MaterialManager::Keywords{atlasKeyword} : MaterialManager::Keywords{}));
  // Clear also drops the _MinMax and _ScaleOffset of an earlier atlas sprite, which a
  // whole-texture sprite would not overwrite. Example: a 128 x 128 region at (256, 0) of a 512 x
  // 512 texture gives _ScaleOffset (0.25, 0.25, 0.5, 0) and, with the border of 2, _MinMax
  // (258/512, 2/512, 382/512, 126/512).
  MaterialManager::SetPropertyBlock(&renderer, [&](MaterialPropertyBlock& block) {
    block.Clear();
    block.SetTexture("_MainTex", texture);
    if (!atlas) return;
    block.SetVector(
        "_MinMax", Vector4{(rect.x + atlasBorder) / width, (rect.y + atlasBorder) / height,
                           (rect.x + rect.width - atlasBorder) / width, (rect.y + rect.height - atlasBorder) / height});
    // The sprites are not trimmed: the region starts at its own offset.
    block.SetVector("_ScaleOffset", Vector4{rect.width / width, rect.height / height, rect.x / width, rect.y / height});
  });
}

// The item becomes the current one even when its sprites fall short or are null; such renderers
// keep their former picture.
void CharacterSkinManager::CharacterSkinPart::SetEquipped(const Sprites& sprites, const ItemPtr& item) {
  currentItem = item;
  if (sprites.size() < rendererArray.size())
    Debug::LogError("TambleEngine.Items.CharacterSkinManager.CharacterSkinPart: The skin " + (item ? item->key : "") +
                    " has " + std::to_string(sprites.size()) + " sprites for " + std::to_string(rendererArray.size()) +
                    " renderers of " + itemTag + "; the others keep theirs.");
  const std::size_t count = std::min(sprites.size(), rendererArray.size());
  for (std::size_t i = 0; i < count; ++i)
    if (rendererArray[i] && sprites[i]) SetMaterialMainTexture(rendererArray[i]->GetRenderer(), *sprites[i]);
}

void CharacterSkinManager::CharacterSkinPart::SetActive(bool active) {
  for (auto* renderer : rendererArray)
    if (renderer) renderer->GetRenderer().SetEnabled(active);
}

// Multiplied tint; it leaves the block's other entries alone, so the texture survives.
void CharacterSkinManager::CharacterSkinPart::SetColor(Color color) {
  for (auto* renderer : rendererArray)
    if (renderer)
      MaterialManager::SetPropertyBlock(&renderer->GetRenderer(),
                                        [color](MaterialPropertyBlock& block) { block.SetColor("_Color", color); });
}

void CharacterSkinManager::CharacterSkinPart::SetAddColor(Color color) {
  for (auto* renderer : rendererArray)
    if (renderer)
      MaterialManager::SetPropertyBlock(&renderer->GetRenderer(),
                                        [color](MaterialPropertyBlock& block) { block.SetColor("_AddColor", color); });
}

}  // namespace TambleEngine::Items
