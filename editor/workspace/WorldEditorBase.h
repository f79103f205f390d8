// The main editing page: the world camera shows the level, a tap selects or
// deselects an instance, gestures move the camera or the selection, "Your
// Shelf" places the project's blueprints in the middle of the view, the
// toolbar offers the tools that fit the selection, a slider scales it, the
// Points display shows the points budget, and the play and publish buttons
// lead to a play test and to the publish flow. The advanced and classic
// pages derive from it; the editor autosaves only on these pages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/EditorBounds.h"
#include "editor/workspace/InstanceReference.h"
#include "level/TagItem.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vec.h"
#include "platform/ui/Color.h"
#include "shell/pages/UIObject.h"
#include "shell/utility/Utility.h"
#include "widgets/Shelf.h"

namespace Platform::Engine {
class SceneObject;
}  // namespace Platform::Engine
namespace Platform::UI {
class Image;
class Label;
class Slider;
}  // namespace Platform::UI
namespace TambleEngine::DataType {
class Quad;
}  // namespace TambleEngine::DataType
namespace TambleEngine::Edit {
class Tamble;
}  // namespace TambleEngine::Edit
namespace TambleEngine::Play {
class Blueprint;
class Instance;
}  // namespace TambleEngine::Play
namespace TambleEngine::GraphicalInterface {
class BaseInterface;
class ButtonInterface;
}  // namespace TambleEngine::GraphicalInterface

namespace TambleEngine::GraphicalInterface::Editor {

class GroupShelf;

class WorldEditorBase : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.WorldEditorBase";
  static constexpr const char* shelfName = "Your Shelf";
  static constexpr const char* placeSound = "Editor_Shelf_Place";
  static constexpr const char* dragSound = "Editor_Shelf_Drag";
  static constexpr const char* unassignedText = ": Variable wasn't assigned.";
  static constexpr const char* noShelfText = ": DragShelfWorld was null, please assign it.";
  static constexpr const char* notBlueprintText =
      ": The content from the shelf wasn't a blueprint, something went wrong.";
  static constexpr const char* noSelectionScriptText =
      ": Tried going to script variable edit, but had no instance selected. Returning...";
  static constexpr const char* noColorSampleText = ": Tried colorsampling but not allowed currently.";
  static constexpr const char* republishTerm = "Important/TryRepublish";
  static constexpr float sliderQuietTime = 0.15f;
  static constexpr float panThreshold = 0.015f;
  static constexpr float footerFadeTime = 0.2f;
  static constexpr float frameGrowth = 10.0f;

  using UpdateAction = std::function<void()>;
  using TAG = Play::TagItem::TAG;
  using Color = Platform::UI::Color;
  using Vec3 = Platform::Engine::Vec3;
  template <class T>
  using Handle = Platform::Engine::Handle<T>;

  // --- Authored data (the page's template) ---
  Handle<GroupShelf> groupShelfWorld;
  Handle<ButtonInterface> playButton;
  Handle<ButtonInterface> publishButton;
  Handle<Platform::UI::Slider> scaleSlider;
  Handle<ButtonInterface> scaleSliderButton;
  std::vector<Handle<Platform::Engine::SceneObject>> scalingIndications;
  Handle<ButtonInterface> assetValueRootButton;
  Handle<Platform::UI::Image> assetValueDisplayImage;
  Handle<Platform::UI::Label> assetValueDisplayText;
  // A pulsing glow: on while the total is above the maximum.
  Handle<Platform::Engine::SceneObject> assetValueHighGlow;
  std::function<float(float)> assetValueColorAnimCurve = [](float t) { return t; };
  Color assetValueLowColor = Color::White();
  Color assetValueHighColor = Color::White();
  Color assetValueAboveLimitColor = Color::White();
  Color instanceNoSelectionColor = Color::White();
  std::vector<Handle<Platform::UI::Image>> onNothingSelectedImages;
  std::vector<Handle<Platform::UI::Image>> onSelectedImages;
  std::vector<Handle<Platform::UI::Image>> selectionColorChangeImages;
  Handle<BaseInterface> normalFooterInterface;
  Handle<BaseInterface> scaleSliderFooterInterface;

  // --- Public operations ---
  void PlaceNewInstance(Play::Blueprint& blueprint, float viewportX, float viewportY);
  void UpdateShelf() { InitGroupShelf(); }
  // Sets the editor bounds from a frame: the frame, or the content's whole
  // box grown by 10 in x and y when the content reaches beyond the frame.
  static void UpdateFrameBounds(const EditorBounds& frame);
  static void ClearEvents() {}
  // The crop's result on the sheet: the new quad and the image rebuilt from
  // the colour texture and the layers without a mask, with reduction 20 for
  // content objects and 5 otherwise. A rebuild that fails keeps the old quad
  // with the old image, logs the error and gives false.
  static bool ApplyCrop(Edit::Tamble& sheet, std::unique_ptr<DataType::Quad> quad, bool contentObject);

  // The shelf card's release and drag start.
  void PlaceNewContent(const std::shared_ptr<Shelf::BaseContent>& item);
  void BeginDragContent(const std::shared_ptr<Shelf::BaseContent>& item);
  Play::Instance* GetSelection(float screenX, float screenY, const std::vector<TAG>& tags) const;
  void GoToBehaviorViewer(std::shared_ptr<UXData> uxData);

  void OnPlayButtonClick();
  void OnPublishButtonClick();
  void OnAssetValuesClick();
  void UpdateAssetValueUI();
  void OnNormalTap();
  void OnQuickTap();
  bool TryAttachInstanceHandler(bool& pressedInstance);
  void TryDetachInstanceHandler();
  void DettachInstanceHandler();
  void OnStartScaleSlider();
  void OnEndScaleSlider();
  void SetScalingIndicationsActive(bool active);

  // --- Page hooks and virtual operations ---
  void UpdateCall() override;
  virtual void UpdateButtonsVisualCue() {}
  virtual const std::vector<TAG>& GetSelectableTags();
  virtual void OnScaleSliderChanged(float value);
  virtual void InitGroupShelf();
  virtual void OnSelectedInstance();
  virtual void OnDeselectedInstance();
  virtual void DecideToolbarButtons();
  virtual void UpdateImageGraphics();
  virtual UpdateAction GetUpdateAction();
  virtual bool CanColorSample() const { return false; }
  virtual void GoToNewResource();
  virtual void GoToCropTab();
  // The crop page for the selection's sheet, whatever made it croppable.
  void OpenCropTab(Play::Instance& selected);
  virtual void GoToColorSamplingManager();
  virtual void GoToThemeSelection();
  void GoToResourceLibrary();

  // The sub-pages that the page opens; the new-resource and
  // script-variable pages are set by the scene once they land (tests set
  // pages of their own). Crop, colour sampling and the theme page are found
  // in the scene when none is set.
  struct SubPages {
    Handle<UIObject> newResource;
    Handle<UIObject> resourceLibrary;
    Handle<UIObject> scriptVariable;
    Handle<UIObject> crop;
    Handle<UIObject> colorSampling;
    Handle<UIObject> themeSelection;
  };
  SubPages subPages;

  // Tests that drive the camera and the selection themselves hold the
  // page's frame work, taps and selection feedback.
  bool holdFrameWork = false;

  // --- State, for the tests and the scripted runs ---
  float LastTimeHandlerAction() const { return lastTimeHandlerAction; }
  bool SliderEnabled() const { return sliderEnabled; }
  Play::Instance* LastToolbarInstance() const { return lastToolbarInstance.Get(); }
  const std::string& AssetValueText() const { return assetValueText; }
  bool GlowOn() const;

protected:
  WorldEditorBase() = default;

  void OnInit() override;
  void OnClear() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

  // Opens a sub-page; on any report the page is gone to again and the
  // instance selected now is selected again.
  void OpenSubPage(UIObject& page, std::function<void(State)> onReport, std::shared_ptr<UXData> uxData = nullptr);

  // The info bar's variable-editor action for a selection that is new this
  // frame: the variable editor when its behaviour exposes a variable.
  void DecideVariableEditorAction(Play::Instance* selected, bool changed);

  std::string FullClassName() const;
  std::string ShortClassName() const;

  std::vector<TAG> selectableTags;
  UpdateAction updateAction;
  Utility::ActionDelegate normalTapAction;
  Utility::ActionDelegate quickTapAction;
  Utility::ActionDelegate detachAction;

private:
  bool HandlerIdleOrScaling() const;
  void SetSliderEnabled(bool enabled);

  InstanceReference lastToolbarInstance;
  float lastTimeHandlerAction = 0;
  bool lastFrameInstanceHandlerPeformedAction = false;
  bool sliderEnabled = false;
  int lastTouchCount = 0;
  std::string assetValueText;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
