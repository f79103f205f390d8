/*
 * Holds two values behind function-local statics, so every finish screen reads and writes the same
 * pair: a pending end action and the flag that holds the stars back. A showing takes the action
 * out when it ends, while going inactive discards it unrun and clearing a screen resets the flag.
 * A helper finds the play page for derived screens.
 */
#include "play_screen/FinishLevelScreenBase.h"

#include <typeinfo>
#include <utility>

#include "foundation/Debug.h"
#include "foundation/TypeName.h"
#include "play_screen/PlayManager.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface {
namespace {

Utility::ActionDelegate& FinishedAnimating() {
  static Utility::ActionDelegate action;
  return action;
}

bool& YieldAnimation() {
  static bool value = false;
  return value;
}

}  // namespace

const Utility::ActionDelegate& FinishLevelScreenBase::OnFinishedAnimating() { return FinishedAnimating(); }
void FinishLevelScreenBase::SetOnFinishedAnimating(Utility::ActionDelegate action) {
  FinishedAnimating() = std::move(action);
}
bool FinishLevelScreenBase::DoYieldAnimation() { return YieldAnimation(); }
void FinishLevelScreenBase::SetDoYieldAnimation(bool value) { YieldAnimation() = value; }

// The slot is emptied before the action runs, so an action that sets a successor keeps it.
void FinishLevelScreenBase::InvokeOnFinishedAnimating() { std::exchange(FinishedAnimating(), {})(); }

void FinishLevelScreenBase::OnSetInactive() { FinishedAnimating() = {}; }

void FinishLevelScreenBase::OnClear() { YieldAnimation() = false; }

PlayManager* FinishLevelScreenBase::OpenPlayPage() const {
  // An inactive screen gets null silently; only an active screen without a page logs an error.
  if (!GetSceneObject().ActiveInHierarchy()) return nullptr;
  PlayManager* page = UIHandler::TryGetUIObject<PlayManager>(nullptr, false);
  if (!page) Debug::LogError(TypeName() + ": The play page wasn't found.");
  return page;
}

std::string FinishLevelScreenBase::TypeName() const { return ::TambleEngine::Utility::DottedTypeName(typeid(*this)); }

}  // namespace TambleEngine::GraphicalInterface
