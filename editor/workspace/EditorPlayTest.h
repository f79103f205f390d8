// What the editor needs of the play page for a play test: the level-handling
// flags, handing it the project, going to the page with a report callback,
// and quitting a running test at once. The play page installs its own;
// until then the stand-in reports SUCCESS one frame after the page is
// asked for, so the editor comes back.
#pragma once

#include <memory>

#include "shell/pages/ReportCallback.h"

namespace TambleEngine::Edit {
class Project;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class EditorPlayTest {
public:
  // PlayManager level-handling flags.
  enum LevelHandling : int {
    USE_QUIT = 1,
    USE_PAUSE = 2,
    USE_DEATHCOUNT = 4,
    USE_COLLECTABLECOUNT = 8,
    USE_RESTART = 16,
  };

  virtual ~EditorPlayTest() = default;

  // PlayManager's level-handling state.
  virtual void SetLevelHandling(int flags) = 0;
  // PlayManager::Set (project, saveStateOnPlay, loadStateOnQuit, not a
  // campaign level, no level reward, no metadata).
  virtual void Set(Edit::Project* project, bool saveStateOnPlay, bool loadStateOnQuit) = 0;
  // Goes to the play page; the page reports through the callback once.
  virtual void GoToPlayPage(std::shared_ptr<ReportCallback> reportCallback) = 0;
  // PlayManager::QuitGameInstant: quits the running game, shows the world
  // camera and reports SUCCESS to the page's caller.
  virtual void QuitGameInstant(bool endLoadingScreen) = 0;
  // PlayManager::SetUsePublishMode: the next run is checked for publishing.
  virtual void SetUsePublishMode() {}

  static EditorPlayTest& Current();
  // None puts the stand-in back.
  static void Install(std::unique_ptr<EditorPlayTest> playTest);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
