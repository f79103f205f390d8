// The platformer character's skins: a head, a torso and a trail. Dresses
// them in the signed-in player's equipped items (the catalog's defaults
// when nothing is equipped for a part), shows shop items temporarily, tints
// head and torso, flashes them red on damage and clears the trail when the
// character jumps in position (a respawn). Main thread only.
#pragma once

#include <string>

#include "platform/engine/Routine.h"
#include "platform/render/Vector.h"
#include "progression/Skins/CharacterSkinManager.h"

namespace TambleEngine::Items {

class PlatformerSkinManager final : public CharacterSkinManager {
public:
  static constexpr const char* fullName = "TambleEngine.Items.PlatformerSkinManager";
  static constexpr const char* headTag = "Head";
  static constexpr const char* torsoTag = "Torso";
  static constexpr const char* trailTag = "Trail";
  static constexpr float damageFlashSeconds = 0.28f;
  static constexpr Color damageColor{0.9f, 0.1f, 0.1f, 1.0f};
  // A squared step per frame time past this is a jump, not a move.
  static constexpr float trailJumpFactor = 3000.0f;

  CharacterSkinPart headSkin;
  CharacterSkinPart torsoSkin;
  CharacterTrailSkinPart trailSkin;
  Platform::Engine::RoutineHandle indicateTakeDamageCo;
  Platform::Render::Vector3 lastFramePos;

  void UpdateSkinsToCurrentlyEquipped() override;
  void SetTempItem(const ItemPtr& item, const std::string& tag) override;
  ItemPtr GetCurrentItem(const std::string& tag) override;
  void Clear() override;
  void SetSkinColor(Color color) override;
  void SetAddSkinColor(Color color) override;
  void IndicateTakeDamage() override;
  void OnInit() override;
  void OnUpdate(bool isPlaying) override;

  // The added colour last set (the damage flash's).
  Color AddedColor() const { return addedColor_; }

private:
  CharacterBasePart* Part(const std::string& tag);
  // Dresses the part in the item when it is a skin item; logs it otherwise.
  void Dress(CharacterBasePart& part, const ItemPtr& item);
  Platform::Engine::Routine IndicateTakeDamageIE();
  Platform::Render::Vector3 Position() const;

  Color addedColor_ = Color::Clear();
};

}  // namespace TambleEngine::Items
