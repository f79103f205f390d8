// A shelf of items whose cards are pressed and released: the items are laid
// out as a centred row of cards under the shelf's item parent, and a
// card's release runs the shelf's release action with its item. The least
// the dialogs need of a shelf: no scrolling, docking or dragging. Main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "shell/widget_bases/BaseInterface.h"
#include "widgets/Shelf.h"

namespace TambleEngine::GraphicalInterface {

class ClickShelf : public BaseInterface {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.ClickShelf";
  static constexpr float cardGap = 16.0f;

  using ContentList = std::vector<std::shared_ptr<Shelf::BaseContent>>;

  std::string ClassName() const override { return className; }

  // Replaces the items (the caller's later changes to its list do not reach
  // the shelf) and redraws.
  template <class T>
  void SetBaseContents(const std::vector<std::shared_ptr<T>>& contentList, const std::string& shelfName) {
    ContentList items(contentList.begin(), contentList.end());
    ReplaceContents(std::move(items), shelfName);
  }
  const ContentList& GetBaseContents() const { return topContentList; }
  const std::string& ShelfName() const { return shelfName_; }

  // None, or the action already set, leaves the current one in place.
  void SetPointerUp(Shelf::ShelfContentAction action);
  virtual void OnPointerUp(const std::shared_ptr<Shelf::BaseContent>& content);

  // Destroys every item's card; the items stay on the shelf.
  void DestroyShelf();
  void DrawGraphics();

  // --- Authored data ---
  // Where the cards go; the shelf's own object when none.
  Platform::Engine::Handle<Platform::Engine::SceneObject> contentParent;

protected:
  void OnClear() override;

private:
  void ReplaceContents(ContentList items, const std::string& shelfName);

  ContentList topContentList;
  std::string shelfName_;
  Shelf::ShelfContentAction pointerUpAction;
};

}  // namespace TambleEngine::GraphicalInterface
