/*
 * Folds the groups from an object up to the root into one Effect, which starts at full alpha with
 * both flags true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Platform::UI {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

bool CanvasGroup::Combine(Effect& effect) const {
  // A disabled group changes nothing and cannot stop the walk.
  if (!IsActiveAndEnabled()) return true;
  effect.alpha *= alpha_;
  effect.interactable = effect.interactable && interactable_;
  effect.blocksRaycasts = effect.blocksRaycasts && blocksRaycasts_;
  return !ignoreParentGroups_;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const Engine::SceneObject& object) {
  Effect effect;
  for (const Engine::SceneObject* current = &object; current; current = current->Parent()) {
    bool goOn = true;
    // Combine is called first so that each group on this object counts, even after one has asked
    // to stop.
    for (const CanvasGroup* group : current->GetComponents<CanvasGroup>()) goOn = group->Combine(effect) && goOn;
    if (!goOn) break;
  }
  return effect;
}

}  // namespace Platform::UI
