/*
 * Passes the editor's play-test calls on to the scene's PlayManager. The page is looked up anew
 * for each call, so no pointer is kept across scene changes. Without a page the calls that need
 * one do nothing, except GoToPlayPage, which reports failure.
 */
#include "editor/workspace/PlayPagePlayTest.h"

#include <cstdint>

#include "editing/Project.h"
#include "foundation/Debug.h"
#include "play_screen/PlayManager.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

PlayManager* Page() { return Utility::GetObjectInScene<PlayManager>(); }

}  // namespace

void PlayPagePlayTest::SetLevelHandling(int flags) {
  // Static on PlayManager, so it needs no page in the scene. The cast keeps only the low 16 bits
  // of the flags.
  PlayManager::SetLevelHandlingState(static_cast<std::uint16_t>(flags));
}

void PlayPagePlayTest::Set(Edit::Project* project, bool saveStateOnPlay, bool loadStateOnQuit) {
  if (PlayManager* page = Page()) page->Set(project, saveStateOnPlay, loadStateOnQuit, false, nullptr, nullptr);
}

void PlayPagePlayTest::GoToPlayPage(std::shared_ptr<ReportCallback> reportCallback) {
  PlayManager* page = Page();
  if (page == nullptr) {
    Debug::LogError("TambleEngine.GraphicalInterface.Editor.EditorManager: The scene has no play page to test on.");
    if (reportCallback) {
      // The state is set before Invoke, so whoever is called back already finds FAILED.
      reportCallback->SetReportCallbackState(ReportCallback::ReportCallbackState::FAILED);
      reportCallback->Invoke();
    }
    return;
  }
  page->GoTo(std::move(reportCallback), nullptr);
}

void PlayPagePlayTest::QuitGameInstant(bool endLoadingScreen) {
  if (PlayManager* page = Page()) page->QuitGameInstant(endLoadingScreen);
}

void PlayPagePlayTest::SetUsePublishMode() {
  if (PlayManager* page = Page()) page->SetUsePublishMode();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
