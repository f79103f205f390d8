// The way back from a damaged level: a level error thrown by a stage of the
// frame (opening, playing or publishing a project whose stored form is
// broken) is reported as a recoverable fault, and confirming the dialog
// leaves the project without saving it, so its stored files stay as they
// are, and returns to the Create tab. Every other stage fault stays fatal.
#pragma once

#include <exception>
#include <functional>

namespace TambleEngine::GraphicalInterface::Editor {

class LevelErrorRecovery {
public:
  // The action for a fault, or an empty one when the fault is no level
  // error (looked for through the nested exceptions too).
  static std::function<void()> For(const std::exception& exception);
  static bool IsLevelError(const std::exception& exception);
  // Makes For the stages' recovery.
  static void Install();
  // Leaves the project as stored and goes to the Create tab.
  static void ReturnToCreateTab();
};

}  // namespace TambleEngine::GraphicalInterface::Editor
