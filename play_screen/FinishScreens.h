// The five finish screens the play page opens at the end of a won run. The
// finish-screen layer gives them their look and behaviour; until then each
// only remembers what it was opened with, so that the page's choice of
// screen and arguments can be seen. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "play_screen/FinishLevelManager.h"
#include "shell/pages/UIElement.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::Play {
class Project;
}

namespace TambleEngine::GraphicalInterface {

class FinishLevelScreen : public UIElement {
public:
  using Record = std::shared_ptr<FinishLevelManager::FinishData>;

  // Opens the screen with the run's record; `next` plays on (none: no next button).
  virtual void Show(Record record, bool useLikeButton, Utility::ActionDelegate next);

  // What the last Show was given: "<object name>(like=<0|1>, next=<0|1>)".
  const std::optional<std::string>& Opened() const { return opened; }
  const Record& ShownRecord() const { return shownRecord; }
  const Utility::ActionDelegate& NextAction() const { return nextAction; }

protected:
  std::optional<std::string> opened;
  Record shownRecord;
  Utility::ActionDelegate nextAction;
};

class FinishDailyLevelScreen final : public FinishLevelScreen {};

class FinishLevelScreenStory final : public FinishLevelScreen {};

class FinishLevelPublishScreen final : public UIElement {
public:
  void Show(Play::Project* currentLevel, std::shared_ptr<FinishLevelManager::FinishData> record);

  const std::optional<std::string>& Opened() const { return opened; }
  const std::shared_ptr<FinishLevelManager::FinishData>& ShownRecord() const { return shownRecord; }

private:
  std::optional<std::string> opened;
  std::shared_ptr<FinishLevelManager::FinishData> shownRecord;
};

}  // namespace TambleEngine::GraphicalInterface
