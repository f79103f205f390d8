// The sample box of the colour-sampling page: opened by a short tap on a
// layer card, it shows the layer's description and its samples; a sample
// dragged onto the trash can or out of the box is removed, one released
// inside goes back to its place, and a tap outside closes the box. Main
// thread only.
#pragma once

#include <memory>
#include <vector>

#include "photo/pages/ColorSamplingNew.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityColorSample.h"
#include "widgets/ColorSampleSingleInterface.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface::Editor {

class ColorSamplingNew::EditLayerBox {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.ColorSamplingNew+EditLayerBox";
  // The width of a sample while it is dragged, in canvas units.
  static constexpr float draggedWidth = 175.0f;
  // Seconds a layer pulses after one of its samples was removed.
  static constexpr float removedHighlightTime = 2.0f;

  // The sample being dragged.
  class ColorSampleButton {
  public:
    ColorSampleButton(ColorSampleSingleInterface& element, std::shared_ptr<Shelf::ColorSamplingLayerContent> content,
                      Utility::ColorSample sample, int index)
        : colorSampleSingleInterface(&element),
          colorSamplingContent(std::move(content)),
          colorSample(std::move(sample)),
          childIndex(index) {}

    Platform::Engine::Handle<ColorSampleSingleInterface> colorSampleSingleInterface;
    std::shared_ptr<Shelf::ColorSamplingLayerContent> colorSamplingContent;
    Utility::ColorSample colorSample;
    int childIndex;
  };

  void Init();
  // Nothing while locked.
  void Show(const std::shared_ptr<Shelf::BaseContent>& content, Utility::ActionDelegate onCloseAction,
            Utility::ActionDelegate onUpdateAction);
  void Close();
  void UpdateCall();
  bool Locked() const { return locked; }
  // True also closes the box.
  void Locked(bool value);
  Platform::UI::RectTransform* TrashCanRectTransform() const;
  bool IsOpen() const { return isOpen; }
  bool CanBeClosed() const { return canBeClosed; }
  const std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>>& CurrentColorButtonList() const {
    return currentColorButtonList;
  }
  const ColorSampleButton* CurrentSampleButton() const { return currentSampleButton.get(); }

  // --- Pointer handlers ---
  void OpenTrashCan();
  void CloseTrashCan();
  void InsideClickAnywhere() { isOverClickAnywhereObject = true; }
  void OutsideClickAnywhere() { isOverClickAnywhereObject = false; }
  void ClickedOutside();
  void UnattachButton();
  void OnDragging();
  void TryDestroyColorSample();
  void RettachButton();

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::RectTransform> rootObject;
  Platform::Engine::Handle<Platform::UI::RectTransform> sampleDisplayer;
  Platform::Engine::Handle<Platform::UI::Image> trashCanCollider;
  Platform::Engine::Handle<Platform::UI::Image> trashCanGraphics;
  std::shared_ptr<const Platform::UI::Sprite> openTrashCanSprite;
  std::shared_ptr<const Platform::UI::Sprite> closedTrashCanSprite;
  Platform::Engine::Handle<Platform::UI::Label> layerDescText;
  Platform::Engine::Handle<Platform::UI::Image> clickAnywhereCloseImage;

private:
  void PickUp(ColorSampleSingleInterface& element, const std::shared_ptr<Shelf::ColorSamplingLayerContent>& content);
  // canBeClosed comes back one frame later, so the release that ended a drag
  // does not close the box.
  void AllowClosingNextFrame();
  void ShowBox(bool shown);

  bool isOpen = false;
  std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>> currentColorButtonList;
  Utility::ActionDelegate onClose;
  Utility::ActionDelegate onUpdate;
  std::unique_ptr<ColorSampleButton> currentSampleButton;
  bool isOverTrashcan = false;
  bool isOverClickAnywhereObject = false;
  bool canBeClosed = true;
  bool locked = false;
  Platform::Engine::Handle<CanvasEventCaller> rootEventCaller;
  // The box's token: handlers and delayed steps hold it weakly, so none
  // reaches a box that is gone. It counts the openings.
  std::shared_ptr<int> generation = std::make_shared<int>(0);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
