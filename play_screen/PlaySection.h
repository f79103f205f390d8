// The section of a scene given to play alone. The game's scenes have none
// (play runs in the main-menu and editor sections), so this only checks its
// start page and hands over to the scene handler. Main thread only.
#pragma once

#include "platform/engine/Object.h"
#include "shell/pages/UIObject.h"
#include "shell/scenes/Section.h"

namespace TambleEngine::GraphicalInterface {

class PlaySection final : public Section {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.PlaySection";
  static constexpr const char* shortName = "PlaySection";

  // The cached section, else the first in the scene; none, logged, without one.
  static PlaySection* Instance();

  void UpdateCall() override;

  // The page the section starts with.
  Platform::Engine::Handle<UIObject> startPoint;

protected:
  void Initialize() override;
  void UnInitialize() override;
};

}  // namespace TambleEngine::GraphicalInterface
