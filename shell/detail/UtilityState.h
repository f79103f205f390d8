// The static fields of the UI utility and its nested services, shared by
// their source files.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "shell/utility/UtilityActions.h"
#include "shell/utility/UtilityHosts.h"

namespace TambleEngine::GraphicalInterface::detail {

// Every plain field has a starting value, so a newly made state means "not initialised, nothing
// queued". The scene objects are held by handle and may vanish on their own, so test a handle
// before using it.
struct UtilityState {
  bool isInit = false;
  Platform::Engine::Handle<Utility::UtilityDummyObject> utilityObject;
  Platform::Engine::Handle<Utility::ScenePersistentDummyObject> scenePersistentDummyObject;
  std::vector<Utility::ActionDelegate> nextUpdateActions;
  CombinedAction<> updateCallbacks;
  // One slot per action type, indexed by the enum's value. Count has to stay the last enumerator,
  // or a type placed after it would index past the end. The same holds for boolActions.
  std::array<CombinedAction<>, static_cast<std::size_t>(Utility::Actions::VoidActionType::Count)> voidActions;
  std::array<CombinedAction<bool>, static_cast<std::size_t>(Utility::Actions::BoolActionType::Count)> boolActions;
  int targetFrameRate = -1;
  int vSyncCount = 1;

  // The work queue.
  Platform::Engine::RoutineHandle requestWorker;
  bool requestWorking = false;
  std::deque<Utility::ActionDelegate> requestQueue;
  double frameEndTime = 0.0;
  bool frameEndStampRegistered = false;
};

// Returns a reference, so changes made through it reach the other users of the store.
UtilityState& UtilityStore();

}  // namespace TambleEngine::GraphicalInterface::detail
