// Self-tests of the command history, each on a project of its own that it
// makes active: one scene, one blueprint and one placed instance of it. A
// failed check logs an error behind the class's name; each returns whether
// its checks held. The project is destroyed and the history cleared after.
#pragma once

#include <string_view>

namespace TambleEngine::Edit::Commands {

class CommandTests {
public:
  static constexpr std::string_view fullClassName = "TambleEngine.Edit.Commands.CommandTests";

  // Moved to (7, 0, 0), then (10, 0, 0), the move recorded: x is 10, 7 after
  // Undo and 10 after Redo.
  static bool MoveInstance();
  // Placed at (9, 10, 11) and recorded: found, not found after Undo, found
  // after Redo.
  static bool AddInstance();
  // Recorded as an inverse, then removed: not found, found after Undo, not
  // found after Redo.
  static bool AddInstanceInverse();
};

}  // namespace TambleEngine::Edit::Commands
