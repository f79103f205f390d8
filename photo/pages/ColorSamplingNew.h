// The colour-sampling page: the player tells the photo pipeline which
// colours of the photo make which layer of the object's behaviour. The page
// shows the photo and one card per sampling layer; a press on the photo
// picks a colour with the eyedropper while the view zooms in around the
// finger, a release on a card adds the sample there, a short tap on a card
// opens its sample box, a long one makes the layer's pixels pulse. On
// confirmation the samples go into the photo resource, which rebuilds the
// geometry behind a pop-up.
//
// The page edits its own copy of the resource's layers: the resource is
// written only by a successful save, so a cancel leaves it as it was.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "photo/pages/ColorSamplingStep.h"
#include "engine_objects/RenderTexture.h"
#include "level/Tamble.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/pages/UIObject.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityColorSample.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::Edit {
class Behavior;
class Blueprint;
class Tamble;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class ColorSamplingNew : public UIObject, public ColorSamplingStep {
public:
  class Eyedropper;
  class EditLayerBox;

  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.ColorSamplingNew";
  static constexpr const char* displayShaderName = "TambleEngine/Edit/ColorSamplingDisplay";
  static constexpr const char* generatingText = "Generating Geometry...";
  static constexpr const char* noColorsClassicText =
      "You haven't defined any colors, do you want it to generate colors for you instead?";
  static constexpr const char* bothLayersClassicText = "Please color sample both layers for it to work!";
  static constexpr const char* oneLayerAdvancedText =
      "Only one layer has colors defined, that means the whole object will do what that layer tells. Are you sure "
      "you want to continue?";
  static constexpr const char* noColorsAdvancedText =
      "You haven't defined any colors, your object won't do anything. Are you sure you want to continue?";
  static constexpr const char* dropSound = "UI_ColorSample_Drop";
  // The outline reduction of the save.
  static constexpr float saveReduction = 5.0f;
  // A release on a card sooner than this after its press is a tap.
  static constexpr float tapTime = 0.3f;
  static constexpr float pressZoom = 3.0f;
  static constexpr float pressZoomTime = 0.5f;
  static constexpr float dropRestTime = 0.5f;
  // Seconds a layer pulses after a long press on its card or an added sample.
  static constexpr float highlightTime = 1.0f;

  using LayerContent = Shelf::ColorSamplingLayerContent;
  using LayerList = Play::Tamble::LayerList;
  using Action = Utility::ActionDelegate;

  ColorSamplingNew();
  ~ColorSamplingNew() override;

  // The page entered last; the pointer handlers and the tutorial work on it.
  static ColorSamplingNew* CurrentColorSampler();

  // Prepares the page for the blueprint: its layers, samples and cards.
  void Set(Edit::Blueprint& blueprint) override;
  using UIObject::ReportBack;
  // SUCCESS saves first (behind the pop-up); FAILED and ABORT write nothing.
  void ReportBack(State state) override;
  void UpdateCall() override;

  // --- Confirming and saving ---
  void TryConfirmChanges();
  void TryConfirmClassic(int sampledLayers);
  void TryConfirmAdvanced(int sampledLayers);
  void ToggleLeaveButtons(bool active);
  Platform::Engine::Routine SaveChanges(Action callback);
  // The cards' sample coordinates into the page's layer list.
  void UpdateTambleLayerList();

  // --- Visual cues ---
  void HandleTambleDisplayVisualCue(bool isTakingSample, bool hasSample);
  void SetShelfInteractableVisualCue(bool active);

  // --- Tutorial ---
  static void SetOnPickColorSample(Action callback);
  static void SetOnDiscardColorSample(Action callback);
  static void ClearRegisteredEvents();
  void SetWorkArea(Platform::UI::Vector2 center, Platform::UI::Vector2 size);
  void IndicateTakeSample(Platform::UI::Vector2 stCenter, Platform::UI::Vector2 stSize);
  void IndicateClickLayer(int layerIndex, bool force, bool showTouchIndication, Action onNextAddedColorsample);

  // --- Picking ---
  void OnPhotoPointerDown();
  void OnPhotoPointerInside();
  void OnPhotoPointerUp();
  // Pointer up anywhere, and pointer outside.
  void OnPhotoPointerLeft();
  void OnClickedLayerDown(const std::shared_ptr<Shelf::BaseContent>& content);
  void OnClickedLayerUp(const std::shared_ptr<Shelf::BaseContent>& content);
  void HighlightSample(bool addable);
  Platform::Engine::Routine DropColor(std::shared_ptr<LayerContent> content, Utility::ColorSample colorSample);
  void AddSample(LayerContent& content, const Utility::ColorSample& colorSample);
  // A sample on its way to a card is added at once.
  static void FinishUnInvokedMethods();
  static void ResetEyeDropper();

  // --- Zoom ---
  void SetDisplayZoom(float zoom, Platform::UI::Vector2 stCoord);
  void UpdateTambleWorkArea(Platform::UI::Vector2 xyOffset, float zoomValue);
  void ResetZoom();
  Platform::Engine::Routine SetDisplayZoomCO(float zoomTO, Platform::UI::Vector2 stCoord, float time);

  // --- Layer highlight ---
  void SetHighlight(int layerIndex, float time);
  Platform::Engine::Routine UpdateHighlightCO(float time);
  void UpdateHightlight(int index, float factor);
  void ResetHighlight();
  // 0 at the start, 1 at half time and 0 at the end of a pulse.
  static float HighlightFactor(float fraction);

  // --- Looks from outside ---
  const LayerList& TambleLayerList() const { return tambleLayerList; }
  int TambleSampleCount() const { return tambleSampleCount; }
  bool IsAddable() const { return isAddable; }
  float CurrentZoom() const { return currentZoom; }
  Platform::UI::Vector2 LastCoord() const { return lastCoord; }
  Platform::UI::Color LastPixel() const { return lastPixel; }
  int LayerHighlightIndex() const { return layerHightlightIndex; }
  const DataType::RenderTexture* LayerDeltaETexture() const { return layerDeltaETexture.get(); }
  const std::shared_ptr<Platform::Render::Material>& DisplayMaterial() const { return displayMaterial; }
  Eyedropper& GetEyedropper() { return *eyedropper; }
  EditLayerBox& GetEditLayerBox() { return *editLayerBox; }
  Edit::Blueprint* CurrentBlueprint() const { return currentBlueprint; }
  // The cards' items, in layer order.
  const std::vector<std::shared_ptr<LayerContent>>& LayerContents() const { return layerContents; }

  // --- Authored data ---
  Platform::Engine::Handle<ButtonInterface> confirmButton;
  Platform::Engine::Handle<ButtonInterface> closeButton;
  Platform::Engine::Handle<ClickShelf> sampleShelf;
  Platform::Engine::Handle<Platform::UI::Image> clickAnywhereResetEyedropper;
  std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>> shelfInteractableVisualCueObjects;
  Platform::Engine::Handle<BaseInterface> tambleDisplayHighlightParent;
  Platform::Engine::Handle<Platform::UI::RawImage> tambleDisplay;
  Platform::Engine::Handle<Platform::UI::AspectRatioFitter> tambleDisplayAspectRatioFitter;
  Platform::Engine::Handle<Platform::UI::RectTransform> tambleWorkAreaHolderRectTransform;
  Platform::Engine::Handle<Platform::UI::Image> tambleWorkAreaImage;

protected:
  void OnInit() override;
  void OnInitPage() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

  // The rebuild of the save: the photo resource's SetImage with its own
  // photo and mask. False when the pipeline failed (the resource is then as
  // it was).
  virtual bool RebuildGeometry(std::optional<LayerList> layers);

private:
  bool IsCurrent() const;
  int SampledLayerCount() const;
  std::shared_ptr<LayerContent> ContentAt(int index) const;
  std::vector<std::shared_ptr<LayerContent>> ShelfContents() const;
  void ShowConfirmDialog(const std::string& text, bool useCancel);
  void ShowFailedRebuild();
  void DestroyLayerDeltaETexture();
  void EnsureDisplayMaterial();
  // Draws the photo with its crop shading and highlight into the display.
  void RedrawDisplay();
  void ApplyVisualCues(bool isTakingSample);
  Platform::UI::Vector2 PointerOnDisplay() const;

  std::unique_ptr<EditLayerBox> editLayerBox;
  std::unique_ptr<Eyedropper> eyedropper;

  LayerList tambleLayerList;
  std::vector<std::shared_ptr<LayerContent>> layerContents;
  Edit::Blueprint* currentBlueprint = nullptr;
  Edit::Behavior* currentBehavior = nullptr;
  Edit::Tamble* currentTamble = nullptr;
  // Set refused the blueprint; entering reports FAILED.
  bool setFailed = false;
  bool saving = false;

  bool isAddable = false;
  Platform::UI::Vector2 lastCoord{};
  Platform::UI::Color lastPixel = Platform::UI::Color::White();
  float currentZoom = 1.0f;
  Platform::Engine::RoutineHandle zoomIE;
  float sampleShelfClickTime = 0.0f;

  std::unique_ptr<DataType::RenderTexture> layerDeltaETexture;
  int layerHightlightIndex = -1;
  Platform::Engine::RoutineHandle updateHighlightIE;
  int tambleSampleCount = 0;

  // The display is drawn again in the next frame's update.
  bool displayDirty = false;
  std::shared_ptr<Platform::Render::Material> displayMaterial;
  std::shared_ptr<Platform::Render::RenderTexture> displayTarget;
  std::shared_ptr<Platform::Render::Texture2D> photoTexture;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
