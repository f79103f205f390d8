// Dresses a character model with skin items: for each body part the
// sprites of the equipped (or a temporarily shown) skin item go on that
// part's renderers, and the parts take a multiplied and an added colour
// (the red flash of taking damage). The same component serves the played
// character and the avatar preview; its owner sets IsPlaying while the
// character is in play. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Vector.h"
#include "platform/ui/Sprite.h"
#include "progression/Items/InventoryItem.h"

namespace TambleEngine::Items {

class CharacterSkinManager : public Platform::Engine::Component {
public:
  using ItemPtr = std::shared_ptr<InventoryItem>;
  using Sprites = std::vector<std::shared_ptr<Platform::UI::Sprite>>;
  using Color = Platform::Render::Color;

  static constexpr const char* shaderName = "TambleEngine/Play/Transparent";
  static constexpr const char* atlasKeyword = "ATLAS";
  // Texture pixels kept off the edge of an atlas region, against bleeding.
  static constexpr float atlasBorder = 2.0f;

  class CharacterBasePart;
  class CharacterSkinPart;
  class CharacterTrailSkinPart;

  bool IsPlaying = false;

  virtual void UpdateSkinsToCurrentlyEquipped() = 0;
  // Shows the item on the tag's part without equipping it.
  virtual void SetTempItem(const ItemPtr& item, const std::string& tag) = 0;
  virtual ItemPtr GetCurrentItem(const std::string& tag) = 0;
  virtual void Clear() = 0;
  virtual void SetSkinColor(Color color) = 0;
  virtual void SetAddSkinColor(Color color) = 0;
  virtual void IndicateTakeDamage() = 0;
  // Once; the operations that dress run it first when it has not run yet.
  virtual void OnInit() = 0;
  virtual void OnUpdate(bool /*isPlaying*/) {}

protected:
  // At the first frame, once its owner has wired the parts.
  void Start() override { OnInit(); }
  void Update() override { OnUpdate(IsPlaying); }
};

// One body part.
class CharacterSkinManager::CharacterBasePart {
public:
  virtual ~CharacterBasePart() = default;

  std::string itemTag;
  CharacterSkinManager* characterSkinManager = nullptr;
  bool isInit = false;
  ItemPtr currentItem;

  virtual void Init(CharacterSkinManager& manager, const std::string& tag);
  virtual void SetEquipped(const Sprites& /*sprites*/, const ItemPtr& item) { currentItem = item; }
  virtual void SetActive(bool active) = 0;
  virtual void Reset() = 0;

  const ItemPtr& GetCurrentlyEquipped() const { return currentItem; }
  // The shared transparent material (its atlas variant for a region of a
  // larger texture) and the sprite's texture and region in the renderer's
  // property block.
  static void SetMaterialMainTexture(Platform::Render::Renderer& renderer, const Platform::UI::Sprite& sprite);
};

// A part drawn by mesh renderers, one sprite each.
class CharacterSkinManager::CharacterSkinPart : public CharacterBasePart {
public:
  std::vector<Platform::Render::MeshRenderer*> rendererArray;

  // A skin with fewer sprites than renderers dresses the renderers it has
  // sprites for and logs one error; extra sprites are ignored.
  void SetEquipped(const Sprites& sprites, const ItemPtr& item) override;
  void SetActive(bool active) override;
  void Reset() override {}
  void SetColor(Color color);
  void SetAddColor(Color color);
};

// The trail behind the character: sprite 0 on the trail, sprite 1 on its
// particles.
class CharacterSkinManager::CharacterTrailSkinPart : public CharacterBasePart {
public:
  Platform::Render::TrailRenderer* trailRenderer = nullptr;
  // What draws the trail and its particles.
  Platform::Render::MeshRenderer* trailDrawRenderer = nullptr;
  Platform::Render::MeshRenderer* particleRenderer = nullptr;
  float trailTime = 0.0f;

  void Init(CharacterSkinManager& manager, const std::string& tag) override;
  void SetEquipped(const Sprites& sprites, const ItemPtr& item) override;
  void SetActive(bool active) override;
  // Clears the trail (no trail: time -1) and gives it its time back at the
  // end of the frame, so a jump in position draws no trail across the level.
  void Reset() override;
};

}  // namespace TambleEngine::Items
