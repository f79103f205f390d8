// The utility host's engine notifications as action slots: the fixed step,
// every frame, after all frame updates, quitting, and pausing and focus
// with their bool.
#pragma once

#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class Utility::Actions {
public:
  enum class VoidActionType { FixedStep = 0, Frame = 1, AfterFrame = 2, ApplicationQuit = 3, Count = 4 };
  // ApplicationPause carries true when pausing, ApplicationFocus true when gaining focus.
  enum class BoolActionType { ApplicationPause = 0, ApplicationFocus = 1, Count = 2 };

  // Adds the action to the slot (registerAction true) or takes it out.
  static void RegisterAction(VoidActionType slot, ActionDelegate action, bool registerAction);
  static void RegisterAction(BoolActionType slot, Delegate<bool> action, bool registerAction);
  static void InvokeAction(VoidActionType slot);
  static void InvokeAction(BoolActionType slot, bool value);
  static bool HasActions(VoidActionType slot);
};

}  // namespace TambleEngine::GraphicalInterface
