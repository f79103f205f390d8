/*
 * Keeps one undo and one redo stack for the whole program and moves commands between them. Record
 * and RecordInverse push onto the undo stack, and Undo and Redo share Replay, which picks Execute
 * or Revert from the direction and the command's inverse flag.
 */
#include "editing/Commands/Command.h"

#include <vector>

#include "editing/Project.h"

namespace TambleEngine::Edit::Commands {
namespace {

// The class's history: the stacks' tops are their backs.
struct History {
  Edit::Project* activeProject = nullptr;
  std::vector<std::unique_ptr<Command>> undoStack;
  std::vector<std::unique_ptr<Command>> redoStack;
};

History& State() {
  static History history;
  return history;
}

void Push(std::unique_ptr<Command> command, bool inverse) {
  if (!command) return;
  command->SetInverse(inverse);
  State().undoStack.push_back(std::move(command));
  State().redoStack.clear();
}

// Moves the top of one stack onto the other, running it the given way.
void Replay(std::vector<std::unique_ptr<Command>>& from, std::vector<std::unique_ptr<Command>>& to, bool forward) {
  if (from.empty()) return;
  std::unique_ptr<Command> command = std::move(from.back());
  from.pop_back();
  // Undo passes false and Redo true. Undoing an ordinary command compares false with false and
  // reverts; undoing an inverse one compares false with true and executes.
  if (forward != command->IsInverse()) {
    command->Execute();
  } else {
    command->Revert();
  }
  to.push_back(std::move(command));
}

}  // namespace

Command::Command() : project(State().activeProject) {}

void Command::SetProject(Edit::Project* value) {
  // Recorded commands keep a plain pointer to their project, so they go before another project
  // becomes active.
  ClearHistory();
  State().activeProject = value;
}

Edit::Project* Command::GetActiveProject() { return State().activeProject; }

void Command::ClearHistory() {
  State().undoStack.clear();
  State().redoStack.clear();
}

void Command::Record(std::unique_ptr<Command> command) { Push(std::move(command), false); }

void Command::RecordInverse(std::unique_ptr<Command> command) { Push(std::move(command), true); }

void Command::Undo() { Replay(State().undoStack, State().redoStack, false); }

void Command::Redo() { Replay(State().redoStack, State().undoStack, true); }

std::size_t Command::UndoCount() { return State().undoStack.size(); }

std::size_t Command::RedoCount() { return State().redoStack.size(); }

}  // namespace TambleEngine::Edit::Commands
