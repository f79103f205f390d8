// The undo and redo history of edits of one project: each edit is recorded
// as a command that can carry the edit out again (Execute) and take it back
// (Revert). Recording executes nothing: the caller makes the edit itself and
// keeps the history in step with it. A command recorded as an inverse
// describes the opposite of the edit just made (made from an object before
// the caller removes it), so undoing it executes it. The history is the
// class's, bound to one active project at a time. Main thread only.
#pragma once

#include <cstddef>
#include <memory>

namespace TambleEngine::Play {
class Project;
}
namespace TambleEngine::Edit {
class Project;
}

namespace TambleEngine::Edit::Commands {

class Command {
public:
  virtual ~Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  virtual void Execute() = 0;
  virtual void Revert() = 0;

  // Starts a new history for the project (none: no active project).
  static void SetProject(Edit::Project* project);
  static Edit::Project* GetActiveProject();
  static void ClearHistory();
  // Both empty the redo stack: a new edit ends what could be redone.
  static void Record(std::unique_ptr<Command> command);
  static void RecordInverse(std::unique_ptr<Command> command);
  // Nothing when the stack is empty.
  static void Undo();
  static void Redo();
  static std::size_t UndoCount();
  static std::size_t RedoCount();

  bool IsInverse() const { return inverse; }
  void SetInverse(bool value) { inverse = value; }

protected:
  // Works on the active project unless the kind sets its own.
  Command();

  Play::Project* project = nullptr;

private:
  bool inverse = false;
};

}  // namespace TambleEngine::Edit::Commands
