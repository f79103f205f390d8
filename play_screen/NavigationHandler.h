// What the camera moves need of the editor's camera navigation: locking it
// while code moves the world camera. A stand-in holding the two flags until
// the editor's navigation takes them over. Main thread only.
#pragma once

namespace TambleEngine::GraphicalInterface::Editor {

class NavigationHandler {
public:
  static bool Locked() { return locked_; }
  static void SetLocked(bool locked) { locked_ = locked; }
  // Set alongside Locked by the camera manager.
  static inline bool lockedLerping = false;

private:
  static inline bool locked_ = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
