// What one level script may write to the game's log, through print or
// Debug.Log. Scripts come from other players: each line becomes one plain
// line (control characters and line breaks stripped, so no script can
// forge a log entry) of at most maxLineLength characters, a script writes
// at most maxLinesPerRun lines in one call of an entry function and
// maxLinesPerLevel in all, and reaching a cap is logged once. Used only by
// the thread that runs the script.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace TambleEngine::DataType::Scripting::Lua {

class ScriptLog {
public:
  static constexpr std::size_t maxLineLength = 300;
  static constexpr int maxLinesPerRun = 10;
  static constexpr int maxLinesPerLevel = 1000;

  // who names the script in the cap message ("Mover on Crate").
  explicit ScriptLog(std::string initialWho) : who(std::move(initialWho)) {}

  // A new call of an entry function.
  void BeginRun() {
    // Most runs print nothing: their line is left unwritten.
    if (linesThisRun != 0) linesThisRun = 0;
  }
  // The line to log, or none when a cap holds it back.
  std::optional<std::string> Admit(std::string_view text);

private:
  std::string who;
  int linesThisRun = 0;
  int lines = 0;
  bool runCapLogged = false;
  bool levelCapLogged = false;
};

}  // namespace TambleEngine::DataType::Scripting::Lua
