// Settings shared by a UI subtree: an alpha multiplied into every graphic
// below, whether its controls can be used, and whether its graphics take
// pointer hits. Groups above combine (alphas multiply, the flags must all
// allow) up to a group that ignores its parents.
#pragma once

#include "platform/engine/Component.h"

namespace Platform::Engine {
class SceneObject;
}

namespace Platform::UI {

class CanvasGroup : public Engine::Component {
public:
  // What the groups on an object and its ancestors add up to.
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };

  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // Folds this group (when enabled and active) into what lies below it.
  // Returns false when it ignores its parents, so the walk can stop.
  bool Combine(Effect& effect) const;
  // The groups on `object` and above it.
  static Effect EffectOn(const Engine::SceneObject& object);

private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace Platform::UI
