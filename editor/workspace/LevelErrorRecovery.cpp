/*
 * Tells level format errors from other faults and answers them with an action that abandons the
 * project and opens the main menu. Install registers For, which returns that action without
 * running it.
 */
#include "editor/workspace/LevelErrorRecovery.h"

#include <exception>

#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "level/LevelFormatError.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/scenes/SceneHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Loading = LoadingScreenManager;

}  // namespace

bool LevelErrorRecovery::IsLevelError(const std::exception& exception) {
  if (dynamic_cast<const Play::LevelFormatError*>(&exception) != nullptr) return true;
  // A wrapper made outside a catch block holds nothing, and rethrowing that would end the program.
  const auto* nested = dynamic_cast<const std::nested_exception*>(&exception);
  if (nested == nullptr || !nested->nested_ptr()) return false;
  try {
    // A nested exception can only be looked at by rethrowing it. Each call unwraps one layer, so a
    // level error inside two wrappers is found on the third call; anything not derived from
    // std::exception counts as no level error.
    nested->rethrow_nested();
  } catch (const std::exception& inner) {
    return IsLevelError(inner);
  } catch (...) {
  }
  return false;
}

std::function<void()> LevelErrorRecovery::For(const std::exception& exception) {
  if (!IsLevelError(exception)) return {};
  return [] { ReturnToCreateTab(); };
}

void LevelErrorRecovery::Install() { ErrorHandler::ErrorExceptionInterface::SetRecovery(For); }

void LevelErrorRecovery::ReturnToCreateTab() {
  Debug::Log("LevelErrorRecovery: Leaving the damaged project as stored, back to the Create tab.");
  Loading::EndLoading(Loading::EndLoadingType::INSTANT);
  EditorManager::AbandonProject();
  // The tab is chosen before the scene change is requested, so the choice is already stored when
  // the main menu opens.
  EditorProgressionServices::Current().SetNextMainMenuTab(EditorProgressionServices::TabType::Create);
  SceneHandler::GoToScene(SceneHandler::SceneIndex::MAINMENU, {}, {}, Loading::LoadingType::ILLUSTRATEDRAWING1, true);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
