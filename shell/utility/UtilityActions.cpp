/*
 * Keeps lists of actions per engine notification and runs them on request. The enum value of a
 * slot is the index into its array in the shared utility store, so registering, invoking and
 * querying a slot all reach the same list.
 */
#include "shell/utility/UtilityActions.h"

#include "shell/detail/UtilityState.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// The numbers of the enum must stay in step with the array in the store: FixedStep, 0, is its
// first entry. The index goes through at().
CombinedAction<>& Slot(Utility::Actions::VoidActionType slot) {
  return detail::UtilityStore().voidActions.at(static_cast<std::size_t>(slot));
}

CombinedAction<bool>& Slot(Utility::Actions::BoolActionType slot) {
  return detail::UtilityStore().boolActions.at(static_cast<std::size_t>(slot));
}

template <class Action, class Value>
void Register(Action& slot, Value action, bool registerAction) {
  if (registerAction) {
    slot.Add(std::move(action));
  } else {
    slot.Remove(action);
  }
}

}  // namespace

void Utility::Actions::RegisterAction(VoidActionType slot, ActionDelegate action, bool registerAction) {
  Register(Slot(slot), std::move(action), registerAction);
}

void Utility::Actions::RegisterAction(BoolActionType slot, Delegate<bool> action, bool registerAction) {
  Register(Slot(slot), std::move(action), registerAction);
}

void Utility::Actions::InvokeAction(VoidActionType slot) { Slot(slot).Invoke(); }

void Utility::Actions::InvokeAction(BoolActionType slot, bool value) { Slot(slot).Invoke(value); }

bool Utility::Actions::HasActions(VoidActionType slot) { return !Slot(slot).Empty(); }

}  // namespace TambleEngine::GraphicalInterface
