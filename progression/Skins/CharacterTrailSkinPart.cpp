/*
 * Dresses the trail and its particles, and hides the streak that a sudden change of position would
 * draw. Init stores the trail's configured time, Reset sets the time to -1, and a routine on the
 * manager restores the stored value at the end of the frame. Init therefore has to come before the
 * first Reset.
 */
#include <string>

#include "foundation/Debug.h"
#include "platform/engine/Routine.h"
#include "progression/Skins/CharacterSkinManager.h"

namespace TambleEngine::Items {
namespace {

// Holds a handle rather than a pointer, because the trail may be destroyed before the frame ends;
// Get then gives null and nothing is written.
Platform::Engine::Routine RestoreTrailIE(Platform::Engine::Handle<Platform::Render::TrailRenderer> trail, float time) {
  co_await Platform::Engine::EndOfFrame();
  if (auto* renderer = trail.Get()) renderer->time = time;
}

}  // namespace

// The time is read once only: a second read after Reset could pick up the -1 and keep it as the
// trail's length.
void CharacterSkinManager::CharacterTrailSkinPart::Init(CharacterSkinManager& manager, const std::string& tag) {
  if (isInit) return;
  if (trailRenderer) trailTime = trailRenderer->time;
  CharacterBasePart::Init(manager, tag);
}

void CharacterSkinManager::CharacterTrailSkinPart::SetEquipped(const Sprites& sprites, const ItemPtr& item) {
  currentItem = item;
  // Sprite 0 is the trail's, sprite 1 its particles': only a renderer that is there needs one.
  const std::size_t needed = particleRenderer ? 2 : trailDrawRenderer ? 1 : 0;
  if (sprites.size() < needed)
    Debug::LogError("TambleEngine.Items.CharacterSkinManager.CharacterTrailSkinPart: The skin " +
                    (item ? item->key : "") + " has " + std::to_string(sprites.size()) +
                    " sprites for the trail and its particles; the others keep theirs.");
  if (sprites.size() > 0 && sprites[0] && trailDrawRenderer)
    SetMaterialMainTexture(trailDrawRenderer->GetRenderer(), *sprites[0]);
  if (sprites.size() > 1 && sprites[1] && particleRenderer)
    SetMaterialMainTexture(particleRenderer->GetRenderer(), *sprites[1]);
}

void CharacterSkinManager::CharacterTrailSkinPart::SetActive(bool active) {
  if (trailDrawRenderer) trailDrawRenderer->GetRenderer().SetEnabled(active);
  if (particleRenderer) particleRenderer->GetRenderer().SetEnabled(active);
}

// Restores trailTime and not the renderer's present time, so two resets in one frame still end
// with the configured length.
void CharacterSkinManager::CharacterTrailSkinPart::Reset() {
  if (!trailRenderer) return;
  trailRenderer->time = -1.0f;
  if (characterSkinManager)
    characterSkinManager->StartRoutine(
        RestoreTrailIE(Platform::Engine::Handle<Platform::Render::TrailRenderer>(trailRenderer), trailTime));
}

}  // namespace TambleEngine::Items
