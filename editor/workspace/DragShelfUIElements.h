// The drag shelf whose cards move to another shelf when dropped on it: the
// behaviour page's layer shelves and its shelf of the project's scripts.
// Its end-drag action is fixed. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "editor/workspace/DragShelf.h"

namespace TambleEngine::GraphicalInterface::Editor {

class DragShelfUIElements : public DragShelf {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::DragShelfUIElements>();
  std::string ClassName() const override { return className; }

  // Ignored: what a drop does is this shelf's own.
  void SetEndDrag(Shelf::ShelfContentAction) override {}
  void OnDragging(const std::shared_ptr<Shelf::BaseContent>& content) override;
  // Over another shelf the item moves there; otherwise the card goes back.
  void OnEndDrag(const std::shared_ptr<Shelf::BaseContent>& content) override;

private:
  // The shelf under the pointer at the drag's last move: the release that
  // ends the drag takes the pointer off every shelf before the drop is seen.
  Platform::Engine::Handle<BaseShelf> lastHoveredShelf;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
