// The finish screen after the publish-mode play test in the editor: go on
// to the publish step or back to editing. No stars, score, rewards or
// leaderboard; OnFinishedAnimating runs when the panel has come in. Main
// thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "play_screen/FinishLevelScreenBase.h"

namespace TambleEngine::Play {
class Project;
}

namespace TambleEngine::GraphicalInterface {

class BaseInterface;
class ButtonInterface;

class FinishLevelPublishScreen final : public FinishLevelScreenBase {
public:
  static constexpr float revealTime = 0.4f;

  void Show(Play::Project* project, Record record);

  Play::Project* CurrentProject() const { return currentProject; }
  // What the last Show was given: "FinishLevelPublishScreen(level=<reference name>)".
  const std::optional<std::string>& Opened() const { return opened; }

  // --- Authored data ---
  Platform::Engine::Handle<BaseInterface> graphicAnimateRoot;
  Platform::Engine::Handle<Platform::UI::RectTransform> screenRoot;
  Platform::Engine::Handle<ButtonInterface> publishButton;
  Platform::Engine::Handle<ButtonInterface> quitButton;
  std::vector<Platform::Engine::Handle<BaseInterface>> interfaceList;

protected:
  void OnInit() override;

private:
  void WireButtons();

  // Not owned: the play page's level.
  Play::Project* currentProject = nullptr;
  std::optional<std::string> opened;
  bool buttonsWired = false;
};

}  // namespace TambleEngine::GraphicalInterface
