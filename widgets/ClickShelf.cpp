#include "widgets/ClickShelf.h"

#include <utility>

#include "platform/ui/RectTransform.h"

namespace TambleEngine::GraphicalInterface {

void ClickShelf::ReplaceContents(ContentList items, const std::string& shelfName) {
  DestroyShelf();
  topContentList = std::move(items);
  shelfName_ = shelfName;
  DrawGraphics();
}

void ClickShelf::SetPointerUp(Shelf::ShelfContentAction action) {
  if (!action || action == pointerUpAction) return;
  pointerUpAction = std::move(action);
}

void ClickShelf::OnPointerUp(const std::shared_ptr<Shelf::BaseContent>& content) {
  const Shelf::ShelfContentAction action = pointerUpAction;
  action(content);
}

void ClickShelf::DestroyShelf() {
  for (const std::shared_ptr<Shelf::BaseContent>& item : topContentList) {
    if (item) item->DestroyInterface();
  }
}

void ClickShelf::DrawGraphics() {
  SetActive(true);
  Platform::Engine::SceneObject& parent = contentParent ? *contentParent : GetSceneObject();
  const Platform::Engine::Handle<ClickShelf> self(this);
  std::vector<Platform::UI::RectTransform*> cards;
  float rowWidth = 0.0f;
  for (const std::shared_ptr<Shelf::BaseContent>& item : topContentList) {
    if (!item) continue;
    item->pointerUpAction = [self](const std::shared_ptr<Shelf::BaseContent>& content) {
      if (self) self->OnPointerUp(content);
    };
    auto& rect = Platform::UI::RectTransform::Of(item->InitInterface(parent).GetSceneObject());
    rowWidth += rect.SizeDelta().x + (cards.empty() ? 0.0f : cardGap);
    cards.push_back(&rect);
  }
  float x = -rowWidth / 2.0f;
  for (Platform::UI::RectTransform* rect : cards) {
    const Platform::UI::Vector2 size = rect->SizeDelta();
    rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x + size.x / 2.0f, 0.0f}, size);
    x += size.x + cardGap;
  }
}

void ClickShelf::OnClear() {
  BaseInterface::OnClear();
  DestroyShelf();
  topContentList.clear();
}

}  // namespace TambleEngine::GraphicalInterface
