/*
 * Finds the page's stepper and its two buttons afresh on each call and keeps no pointers, so the
 * page must be reachable whenever they are asked for. Activation turns the three use flags into
 * locks on whatever was found.
 */
#include "widgets/ProgressBase.h"

#include "shell/pages/UIPage.h"

namespace TambleEngine::GraphicalInterface {

template <class T>
T* ProgressBase::FindChild(std::string_view part) {
  UIPage* page = MyUIPage();
  Platform::UI::RectTransform* root = page ? page->ContentAreaRoot() : nullptr;
  if (!root) return nullptr;
  const Platform::Engine::SceneObject& area = root->GetSceneObject();
  for (std::size_t i = 0; i < area.ChildCount(); ++i) {
    const Platform::Engine::SceneObject* child = area.Child(i);
    // The name only has to contain the part, and the first match ends the search: if that child
    // has no T, the result is null and later children are not tried.
    if (child && child->Name().find(part) != std::string::npos) return child->GetComponent<T>();
  }
  return nullptr;
}

ProgressStepper* ProgressBase::GetProgressStepper() { return FindChild<ProgressStepper>(progressName); }
ButtonInterface* ProgressBase::BackButton() { return FindChild<ButtonInterface>(backName); }
ButtonInterface* ProgressBase::CloseButton() { return FindChild<ButtonInterface>(closeName); }

void ProgressBase::OnSetActive() {
  UIObject::OnSetActive();
  if (ButtonInterface* close = CloseButton()) close->SetLocked(!useClose);
  if (ButtonInterface* back = BackButton()) back->SetLocked(!useBack);
  if (ProgressStepper* stepper = GetProgressStepper()) stepper->SetLocked(!useProgressStepper);
}

}  // namespace TambleEngine::GraphicalInterface
