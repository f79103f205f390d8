/*
 * Shows the colour samples of one layer in a pop-up box and lets the user drag one out to delete
 * it. Show fills the box and wires each sample's listener; a drag goes through PickUp,
 * UnattachButton and OnDragging, and its release through TryDestroyColorSample, which either
 * removes the sample or puts it back. The pointer handlers set the flags that decide which.
 * currentSampleButton is the sample in hand, and canBeClosed keeps the box open while there is
 * one.
 */
#include "photo/pages/ColorSamplingEditLayerBox.h"

#include <string>

#include "foundation/Debug.h"
#include "platform/engine/World.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

namespace UI = Platform::UI;
using Box = ColorSamplingNew::EditLayerBox;

UIEventListener& ListenerOn(Platform::Engine::SceneObject& object, CanvasEventCaller* caller) {
  return caller ? Utility::AssignUIEventListener(object, *caller) : Utility::AssignUIEventListener(object);
}

}  // namespace

void Box::Init() {
  // Missing parts are only logged. The methods below test each part before using it, so the box
  // carries on with those it has.
  if (!sampleDisplayer || !layerDescText || !rootObject || !clickAnywhereCloseImage || !trashCanCollider ||
      !trashCanGraphics) {
    Debug::LogError(std::string(className) + ": Variable wasn't assigned.");
  }
  if (rootObject) rootEventCaller = rootObject->GetSceneObject().GetComponentInParent<CanvasEventCaller>(true);
  if (!rootEventCaller) Debug::LogError(std::string(className) + ": Couldn't find canvas event caller.");
  // The handlers outlive no box: each checks the box's token first.
  Box* self = this;
  const std::weak_ptr<int> root = generation;
  auto onBox = [self, root](void (Box::*handler)()) {
    return [self, root, handler] {
      if (root.lock()) (self->*handler)();
    };
  };
  if (clickAnywhereCloseImage) {
    UIEventListener& catcher = ListenerOn(clickAnywhereCloseImage->GetSceneObject(), rootEventCaller.Get());
    catcher.SetChildSortOrder(-1);
    catcher.SetPointerUp(onBox(&Box::ClickedOutside));
    catcher.SetPointerOn(onBox(&Box::InsideClickAnywhere));
    catcher.SetPointerOff(onBox(&Box::OutsideClickAnywhere));
  }
  if (trashCanCollider) {
    UIEventListener& can = ListenerOn(trashCanCollider->GetSceneObject(), rootEventCaller.Get());
    can.SetPointerInside(onBox(&Box::OpenTrashCan));
    can.SetPointerOutside(onBox(&Box::CloseTrashCan));
  }
  if (rootObject) ListenerOn(rootObject->GetSceneObject(), rootEventCaller.Get()).SetChildSortOrder(0);
  // Starts the box hidden and not open.
  Close();
}

void Box::Show(const std::shared_ptr<Shelf::BaseContent>& content, Utility::ActionDelegate onCloseAction,
               Utility::ActionDelegate onUpdateAction) {
  // A locked box, or content of another kind, is refused before anything changes, so the delegates
  // passed in are never called.
  if (locked) return;
  auto layer = std::dynamic_pointer_cast<Shelf::ColorSamplingLayerContent>(content);
  if (!layer) return;
  isOpen = true;
  canBeClosed = true;
  onClose = std::move(onCloseAction);
  onUpdate = std::move(onUpdateAction);
  ++*generation;
  if (layerDescText) layerDescText->SetText(layer->layerDescription);
  currentColorButtonList.clear();
  if (sampleDisplayer) {
    // The old elements leave the area now, so it is empty within this frame.
    for (Platform::Engine::SceneObject* child : Utility::GetFirstLevelChildren(sampleDisplayer->GetSceneObject())) {
      child->SetParent(nullptr);
      Platform::Engine::World::Destroy(child);
    }
    int index = 0;
    Box* self = this;
    const std::weak_ptr<int> root = generation;
    for (const Utility::ColorSample& sample : layer->GetColorSampleList()) {
      ColorSampleSingleInterface* element = ColorSampleSingleInterface::CreateSampleElement(
          sample, sampleDisplayer->GetSceneObject(), index++, rootEventCaller.Get(), true);
      if (!element) continue;
      UIEventListener& listener = element->GetListener();
      listener.SetChildSortOrder(-1);
      // The handle and the weak pointer are tested when a drag begins, so a listener neither uses
      // a destroyed element nor keeps the layer's content alive.
      const Platform::Engine::Handle<ColorSampleSingleInterface> handle(element);
      const std::weak_ptr<Shelf::ColorSamplingLayerContent> weak = layer;
      listener.SetBeginDrag([self, root, handle, weak] {
        auto held = weak.lock();
        if (root.lock() && handle && held) self->PickUp(*handle, held);
      });
      const auto drag = [self, root] {
        if (root.lock()) self->OnDragging();
      };
      const auto release = [self, root] {
        if (root.lock()) self->TryDestroyColorSample();
      };
      listener.SetDrag(drag);
      // One release can arrive both as pointer-up and as end of drag. Whichever comes first
      // empties currentSampleButton, and the other then returns at once.
      listener.SetPointerUpAnywhere(release);
      listener.SetEndDrag(release);
      currentColorButtonList.emplace_back(&UI::RectTransform::Of(element->GetSceneObject()));
    }
  }
  ShowBox(true);
}

void Box::ShowBox(bool shown) {
  // The catcher behind the box is there only while the box is.
  if (clickAnywhereCloseImage) clickAnywhereCloseImage->GetSceneObject().SetActive(shown);
  if (rootObject) rootObject->GetSceneObject().SetActive(shown);
}

void Box::PickUp(ColorSampleSingleInterface& element,
                 const std::shared_ptr<Shelf::ColorSamplingLayerContent>& content) {
  if (element.ColorSample().locked) return;
  // The sibling index has to be read before UnattachButton moves the element to another parent,
  // because RettachButton uses it to restore the place: a sample taken from index 2 goes back to
  // index 2.
  currentSampleButton = std::make_unique<ColorSampleButton>(element, content, element.ColorSample(),
                                                            element.GetSceneObject().SiblingIndex());
  UnattachButton();
}

void Box::UnattachButton() {
  if (!currentSampleButton || !currentSampleButton->colorSampleSingleInterface || !rootObject) return;
  // The release that ends a drag may also reach the catcher as a click outside. With closing
  // blocked, it can't shut the box at the same moment.
  canBeClosed = false;
  Platform::Engine::SceneObject& element = currentSampleButton->colorSampleSingleInterface->GetSceneObject();
  element.SetParent(&rootObject->GetSceneObject());
  UI::RectTransform& rect = UI::RectTransform::Of(element);
  rect.SetLocalScale({1.0f, 1.0f, 1.0f});
  rect.SetSizeWithCurrentAnchors(UI::RectTransform::Axis::Horizontal, draggedWidth);
  element.SetAsLastSibling();
  if (trashCanGraphics) {
    // Moved after the dragged element, which makes the can the last child of the root.
    trashCanGraphics->GetSceneObject().SetParent(&rootObject->GetSceneObject());
    trashCanGraphics->GetSceneObject().SetAsLastSibling();
  }
  OnDragging();
}

void Box::OnDragging() {
  if (!currentSampleButton || !currentSampleButton->colorSampleSingleInterface) return;
  ColorSampleSingleInterface& element = *currentSampleButton->colorSampleSingleInterface;
  UI::RectTransform& rect = UI::RectTransform::Of(element.GetSceneObject());
  // Over the can the sample snaps to it; elsewhere it follows the pointer. The effect below is on
  // exactly where letting go would delete the sample.
  if (isOverTrashcan && trashCanGraphics) {
    rect.SetPosition(trashCanGraphics->GetRectTransform().Position());
  } else {
    rect.SetPosition(InputHandler::CurrentPosition());
  }
  element.SetIntervalEffectActive(isOverTrashcan || isOverClickAnywhereObject, false, true);
}

void Box::TryDestroyColorSample() {
  if (!currentSampleButton) return;
  // Outside both delete areas, the release counts as a change of mind.
  if (!isOverTrashcan && !isOverClickAnywhereObject) {
    RettachButton();
    return;
  }
  // Taken out of the member first, so a second release, or a callback further down, finds no
  // sample in hand.
  const std::unique_ptr<ColorSampleButton> removed = std::move(currentSampleButton);
  const int layerIndex = removed->colorSamplingContent ? removed->colorSamplingContent->layerIndex : -1;
  if (removed->colorSampleSingleInterface) {
    Platform::Engine::SceneObject& element = removed->colorSampleSingleInterface->GetSceneObject();
    // Also clears entries whose element is already gone. It runs before the destruction, while the
    // element can still be compared.
    std::erase_if(currentColorButtonList,
                  [&element](const auto& rect) { return !rect || &rect->GetSceneObject() == &element; });
    element.SetParent(nullptr);
    Platform::Engine::World::Destroy(&element);
  }
  if (removed->colorSamplingContent) removed->colorSamplingContent->RemoveSample(removed->colorSample);
  // Resets the flag and the picture here rather than waiting for the pointer to leave, or the next
  // drag would start as if already over the can.
  if (isOverTrashcan) CloseTrashCan();
  AllowClosingNextFrame();
  if (ColorSamplingNew* page = ColorSamplingNew::CurrentColorSampler()) {
    page->SetHighlight(layerIndex, removedHighlightTime);
  }
  // Called last, when the layer no longer has the sample and the highlight has been requested.
  if (onUpdate) onUpdate();
}

void Box::RettachButton() {
  if (!currentSampleButton || !currentSampleButton->colorSampleSingleInterface || !sampleDisplayer) return;
  Platform::Engine::SceneObject& element = currentSampleButton->colorSampleSingleInterface->GetSceneObject();
  element.SetParent(&sampleDisplayer->GetSceneObject());
  element.SetSiblingIndex(currentSampleButton->childIndex);
  UI::RectTransform::Of(element).SetLocalScale({1.0f, 1.0f, 1.0f});
  currentSampleButton->colorSampleSingleInterface->SetIntervalEffectActive(false, false, true);
  currentSampleButton.reset();
  AllowClosingNextFrame();
}

// Closing is allowed again with a delay, so the click that ended the drag is over by then. The
// token check covers a box destroyed in the meantime.
void Box::AllowClosingNextFrame() {
  const std::weak_ptr<int> alive = generation;
  Box* self = this;
  Utility::Coroutine::Invoke(
      [alive, self] {
        if (alive.lock()) self->canBeClosed = true;
      },
      1);
}

void Box::OpenTrashCan() {
  isOverTrashcan = true;
  if (trashCanGraphics) trashCanGraphics->SetSprite(openTrashCanSprite);
}

void Box::CloseTrashCan() {
  isOverTrashcan = false;
  if (trashCanGraphics) trashCanGraphics->SetSprite(closedTrashCanSprite);
}

void Box::ClickedOutside() {
  if (canBeClosed && isOpen) Close();
}

void Box::Close() {
  currentColorButtonList.clear();
  isOpen = false;
  // The delegate is moved out and the members cleared before it is called. A handler may therefore
  // call Show again without its new delegates being wiped, and a second Close calls nothing.
  const Utility::ActionDelegate closed = std::move(onClose);
  onClose = {};
  onUpdate = {};
  ShowBox(false);
  if (closed) closed();
}

void Box::Locked(bool value) {
  // The flag is set before closing, so a close handler that tries to show the box again is
  // refused.
  locked = value;
  if (value) Close();
}

UI::RectTransform* Box::TrashCanRectTransform() const {
  return trashCanGraphics ? &trashCanGraphics->GetRectTransform() : nullptr;
}

void Box::UpdateCall() {
  // Hides the sample area while it has no children. Dragging out the only sample takes the count
  // from 1 to 0 and hides it; putting the sample back shows it again.
  if (sampleDisplayer) sampleDisplayer->GetSceneObject().SetActive(sampleDisplayer->GetSceneObject().ChildCount() > 0);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
