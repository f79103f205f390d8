// The items behind shelf cards, as far as the dialogs need them: an item
// with a name that makes its card (a button) under a shelf and routes the
// card's release back as an action carrying the item, and the selectable
// item that marks its card while selected. Items are shared between the
// caller and the shelf and compared by identity. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/utility/Delegate.h"

namespace TambleEngine::GraphicalInterface {

class Shelf {
public:
  class BaseContent;
  class SelectContent;
  // The item may be none (a selection dialog with nothing selected).
  using ShelfContentAction = Delegate<const std::shared_ptr<BaseContent>&>;
  // The side a docked part slides towards.
  enum class DockingStyle { RIGHT = 0, LEFT = 1, UP = 2, DOWN = 3 };
};

class Shelf::BaseContent : public std::enable_shared_from_this<Shelf::BaseContent> {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+BaseContent";

  explicit BaseContent(std::string contentName = {}) : name(std::move(contentName)) {}
  virtual ~BaseContent() = default;
  BaseContent(const BaseContent&) = delete;
  BaseContent& operator=(const BaseContent&) = delete;

  // Makes the card under the shelf's item parent, named after the item,
  // "_ShelfContent" and its sibling index, and wires its release.
  virtual ButtonInterface& InitInterface(Platform::Engine::SceneObject& shelfParent);
  // The card once made (none before, or after the shelf destroyed it).
  ButtonInterface* GetBaseInterface() const { return baseInterface.Get(); }
  void DestroyInterface();

  std::string name;
  // Run with the item when its card is released.
  ShelfContentAction pointerUpAction;

protected:
  virtual ButtonInterface& CreateButton(Platform::Engine::SceneObject& shelfParent);

private:
  Platform::Engine::Handle<ButtonInterface> baseInterface;
};

class Shelf::SelectContent : public Shelf::BaseContent {
public:
  using BaseContent::BaseContent;

  bool Selected() const { return selected; }
  // Stores the flag and marks the card while selected.
  virtual void SetSelected(bool value);

  ButtonInterface& InitInterface(Platform::Engine::SceneObject& shelfParent) override;

private:
  bool selected = false;
};

}  // namespace TambleEngine::GraphicalInterface
