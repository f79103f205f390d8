/*
 * Switches keyed children so that one at most is left showing, and animates the scale of the
 * display or of one part. The methods that need the root rect call Init themselves, so no set-up
 * call has to come first.
 */
#include "widgets/ShowObject.h"

#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"
#include "shell/effects/UITweens.h"

namespace TambleEngine::GraphicalInterface {

using Platform::UI::RectTransform;
using Platform::UI::Vector3;

void ShowObject::Init() {
  if (isInit) return;
  rootObject = &RectTransform::Of(GetSceneObject());
  isInit = true;
}

Vector3 ShowObject::WorldPosition() {
  Init();
  return rootObject->Position();
}

void ShowObject::SetActive(bool active) { GetSceneObject().SetActive(active); }

// The key is stored before it is looked up, so after an unknown key such as "Foo" nothing is
// shown, yet GetCurrentKey returns "Foo". Giving the current key again with animate set replays
// the ease-in.
void ShowObject::SetDisplayKey(const std::string& key, bool animate) {
  Init();
  currentKey = key;
  for (auto& [name, child] : showObjectDict) {
    if (child) child->GetSceneObject().SetActive(false);
  }
  if (key.empty()) return;
  const auto found = showObjectDict.find(key);
  if (found == showObjectDict.end() || !found->second) {
    Debug::LogWarning(std::string(className) + ": The given key (" + key + ") didn't exist in this object.");
    return;
  }
  found->second->GetSceneObject().SetActive(true);
  if (animate) PlayEaseIn();
}

void ShowObject::PlayEaseIn() {
  Init();
  // Completing a running tween first puts the scale where the last one meant it to end.
  UITweens::Runner().Kill(rootObject, true);
  // Has to follow the Kill, whose completion would otherwise overwrite this zero scale.
  rootObject->SetLocalScale({0.0f, 0.0f, 0.0f});
  UITweens::ScaleTo(*rootObject, {1.0f, 1.0f, 1.0f}, easeInTime);
}

void ShowObject::PlayPop() {
  Init();
  // Without a pop object the root itself is punched; the Kill below then also finishes a running
  // ease-in, so the punch starts from full scale.
  RectTransform& target = popObject ? *popObject : *rootObject;
  // A punch ends where it began, so completing it rewinds it.
  UITweens::Runner().Kill(&target, true);
  UITweens::PunchScale(target, {popStrength, popStrength, popStrength}, popTime, 0, popElasticity);
}

}  // namespace TambleEngine::GraphicalInterface
