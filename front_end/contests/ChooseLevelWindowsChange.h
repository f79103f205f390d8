// Pages through a row of windows with previous and next, wrapping at both
// ends; the bullet of the shown window lights and plays "BulletsAnim".
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace TambleEngine::GraphicalInterface {

class ChooseLevelWindowsChange : public Platform::Engine::Component {
public:
  static constexpr const char* bulletsAnim = "BulletsAnim";

  std::vector<Platform::Engine::SceneObject*> missionWindows;
  std::vector<Platform::UI::Image*> bulletsPosition;
  std::shared_ptr<const Platform::UI::Sprite> activeBullet;
  std::shared_ptr<const Platform::UI::Sprite> inactiveBullet;
  int currentWindow = 0;

  void Next();
  void Previous();

private:
  void Show();
};

}  // namespace TambleEngine::GraphicalInterface
