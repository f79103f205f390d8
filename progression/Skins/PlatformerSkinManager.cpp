/*
 * Dresses head, torso and trail by tag, and drives the damage flash and the trail's reset.
 * Equipped items come from the user as catalog keys, temporary ones directly from the caller, and
 * both pass through Dress, which accepts skin items only. The dressing calls run OnInit first,
 * since the parts need their tags. The flash is a routine that writes the added colour each frame,
 * so its handle is kept to stop it before another one starts.
 */
#include "progression/Skins/PlatformerSkinManager.h"

#include <cmath>
#include <numbers>

#include "foundation/Debug.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Transform.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItemClasses.h"

namespace TambleEngine::Items {
namespace {

using Color = CharacterSkinManager::Color;

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Null when the key's entry is not an inventory item; Dress then logs it and leaves the part as it
// is.
CharacterSkinManager::ItemPtr CatalogItem(const std::string& key) {
  return std::dynamic_pointer_cast<InventoryItem>(Database::CatalogDatabase::GetItemByKey(key));
}

}  // namespace

// The head's flag stands for all three parts, which are initialised together. Taking the position
// here keeps the first frame from measuring a jump from the origin.
void PlatformerSkinManager::OnInit() {
  if (headSkin.isInit) return;
  headSkin.Init(*this, headTag);
  torsoSkin.Init(*this, torsoTag);
  trailSkin.Init(*this, trailTag);
  lastFramePos = Position();
}

CharacterSkinManager::CharacterBasePart* PlatformerSkinManager::Part(const std::string& tag) {
  if (tag == headTag) return &headSkin;
  if (tag == torsoTag) return &torsoSkin;
  if (tag == trailTag) return &trailSkin;
  Debug::LogError(std::string(fullName) + ": Invalid tag.");
  return nullptr;
}

void PlatformerSkinManager::Dress(CharacterBasePart& part, const ItemPtr& item) {
  const auto skin = std::dynamic_pointer_cast<SkinItem>(item);
  if (!skin) {
    Debug::LogError(std::string(fullName) + ": The item " + (item ? item->key : std::string("(none)")) + " for " +
                    part.itemTag + " is not a skin item; it is left out.");
    return;
  }
  part.SetEquipped(skin->sprites, item);
}

// Without a user the parts stay as they are. When a part has no equipped item, the defaults are
// set on the user and the key is asked for once more; if there is still none, Dress gets null and
// logs it.
void PlatformerSkinManager::UpdateSkinsToCurrentlyEquipped() {
  OnInit();
  auto* user = Network::UserManager::User.get();
  if (!user) return;
  for (CharacterBasePart* part :
       {static_cast<CharacterBasePart*>(&headSkin), static_cast<CharacterBasePart*>(&torsoSkin),
        static_cast<CharacterBasePart*>(&trailSkin)}) {
    auto key = user->GetCurrentlyEquippedItemWithTags({part->itemTag});
    if (!key) {
      user->SetDefaultEquippedItems();
      key = user->GetCurrentlyEquippedItemWithTags({part->itemTag});
    }
    Dress(*part, key ? CatalogItem(*key) : nullptr);
  }
}

void PlatformerSkinManager::SetTempItem(const ItemPtr& item, const std::string& tag) {
  OnInit();
  if (auto* part = Part(tag)) Dress(*part, item);
}

CharacterSkinManager::ItemPtr PlatformerSkinManager::GetCurrentItem(const std::string& tag) {
  auto* part = Part(tag);
  return part ? part->GetCurrentlyEquipped() : nullptr;
}

// The flash has to stop before the colour is cleared, or its next frame would write the red again.
void PlatformerSkinManager::Clear() {
  if (indicateTakeDamageCo) StopRoutine(indicateTakeDamageCo);
  indicateTakeDamageCo = {};
  SetAddSkinColor(Color::Clear());
}

// Head and torso only; the trail part has no colour setters.
void PlatformerSkinManager::SetSkinColor(Color color) {
  headSkin.SetColor(color);
  torsoSkin.SetColor(color);
}

void PlatformerSkinManager::SetAddSkinColor(Color color) {
  addedColor_ = color;
  headSkin.SetAddColor(color);
  torsoSkin.SetAddColor(color);
}

// A new hit restarts the flash, so two routines never write the added colour against each other.
void PlatformerSkinManager::IndicateTakeDamage() {
  if (indicateTakeDamageCo) StopRoutine(indicateTakeDamageCo);
  indicateTakeDamageCo = StartRoutine(IndicateTakeDamageIE());
}

// Follows half a sine wave over damageFlashSeconds: t is 0 at the start, about 0.71 after 0.07 s,
// 1 at 0.14 s and near 0 again towards 0.28 s. The loop may end on a frame before t reaches 0, so
// the last line clears what is left.
Platform::Engine::Routine PlatformerSkinManager::IndicateTakeDamageIE() {
  SetAddSkinColor(Color::Clear());
  const double start = Platform::Engine::Clock::Time();
  for (double elapsed = 0; elapsed < damageFlashSeconds; elapsed = Platform::Engine::Clock::Time() - start) {
    const float t = static_cast<float>(std::sin(elapsed / damageFlashSeconds * std::numbers::pi));
    SetAddSkinColor(Lerp(Color::Clear(), damageColor, t));
    co_await Platform::Engine::NextFrame();
  }
  SetAddSkinColor(Color::Clear());
}

Platform::Render::Vector3 PlatformerSkinManager::Position() const {
  const auto* transform = Platform::Engine::Transform::Of(GetSceneObject());
  return transform ? transform->Position() : Platform::Render::Vector3{};
}

// While not playing, lastFramePos stays put, so the first frame of play is measured from where the
// character was last seen playing or initialised.
void PlatformerSkinManager::OnUpdate(bool isPlaying) {
  if (!isPlaying) return;
  const auto position = Position();
  const float dx = position.x - lastFramePos.x;
  const float dy = position.y - lastFramePos.y;
  // The limit grows with the frame time: at 1/60 s it is 50, a step of about 7.1 units, and at
  // 1/30 s it is 100, a step of 10. Depth is ignored.
  if (dx * dx + dy * dy > static_cast<float>(Platform::Engine::Clock::DeltaTime()) * trailJumpFactor) trailSkin.Reset();
  lastFramePos = position;
}

}  // namespace TambleEngine::Items
