// A shelf whose cards are pressed and released: a press runs the shelf's
// press action with the item, a release the item's own release action when
// it has one and otherwise the shelf's. Nothing runs while a shelf drag is
// under way, so a scroll never presses a card. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "widgets/BaseShelf.h"
#include "widgets/Shelf.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ClickShelf : public BaseShelf {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ClickShelf>();

  std::string ClassName() const override { return className; }

  // None, or the action already set, leaves the current one in place.
  void SetPointerUp(Shelf::ShelfContentAction action);
  void SetPointerDown(Shelf::ShelfContentAction action);
  virtual void OnPointerDown(const std::shared_ptr<Shelf::BaseContent>& content);
  virtual void OnPointerUp(const std::shared_ptr<Shelf::BaseContent>& content);

protected:
  UIEventListener* InitButton(const std::shared_ptr<Shelf::BaseContent>& content) override;

private:
  Shelf::ShelfContentAction pointerUpAction;
  Shelf::ShelfContentAction pointerDownAction;
};

}  // namespace TambleEngine::GraphicalInterface
