// The editor's play test on the scene's play page.
#pragma once

#include <memory>

#include "editor/workspace/EditorPlayTest.h"

namespace TambleEngine::GraphicalInterface::Editor {

class PlayPagePlayTest final : public EditorPlayTest {
public:
  void SetLevelHandling(int flags) override;
  void Set(Edit::Project* project, bool saveStateOnPlay, bool loadStateOnQuit) override;
  // Without a play page in the scene the test fails at once, so the editor
  // comes back instead of waiting for a report that never comes.
  void GoToPlayPage(std::shared_ptr<ReportCallback> reportCallback) override;
  void QuitGameInstant(bool endLoadingScreen) override;
  void SetUsePublishMode() override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
