/*
 * Runs the page where colours are picked from a photo and dropped on the behaviour's layers. Set
 * builds two lists matched by index: tambleLayerList, the layers to be saved, and layerContents,
 * the samples shown on the shelf. HighlightSample turns a pointer position into a colour, a
 * release on a layer card starts DropColor, and UpdateTambleLayerList carries the samples back
 * before a highlight or a save. A drop in progress is shared by all pages, and
 * FinishUnInvokedMethods settles it before anything that would disturb it. Set has to come before
 * OnEnter, which reads its outcome.
 */
#include "photo/pages/ColorSamplingNew.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Tamble.h"
#include "engine_objects/Native/RenderTexture.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Texture2D.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/Debug.h"
#include "photo/pages/ColorSamplingEditLayerBox.h"
#include "photo/pages/ColorSamplingEditorType.h"
#include "photo/pages/ColorSamplingEyedropper.h"
#include "photogeo/PhotoGeo/Interface.h"
#include "platform/engine/Clock.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Shader.h"
#include "platform/ui/Screen.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIPage.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ColorSampleLayerInterface.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"
#include "widgets/MaskIndicationInterface.h"
#include "widgets/ProgressBase.h"
#include "widgets/TouchIndicationInterface.h"
#include "widgets/UIHelper.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

namespace UI = Platform::UI;
using Platform::Engine::Handle;
using Vector2 = UI::Vector2;
using Self = Handle<ColorSamplingNew>;
using Loading = LoadingScreenManager;

constexpr const char* rebuildFailedText = "The geometry couldn't be generated. Please try again.";
constexpr float handHintRotation = -90.0f;

// Shared by every colour-sampling page: the page entered last, the drop on
// its way and the tutorial's hooks.
struct SharedState {
  Self currentColorSampler;
  // The addition still owed by the running drop. Whoever carries it out takes it from here first,
  // so a sample is added once, whether the flight ends normally or is cut short.
  Utility::ActionDelegate lastAddSample;
  Platform::Engine::RoutineHandle dropColorIE;
  Utility::ActionDelegate pickedSampleCallback;
  Utility::ActionDelegate discardedSampleCallback;
};

// The state is built on the first call, so it doesn't depend on the order in which static objects
// are initialised.
SharedState& Shared() {
  static SharedState state;
  return state;
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float GameTime() { return static_cast<float>(Platform::Engine::Clock::Time()); }

// Null when there is no tamble, no colour texture or one of another type. A non-null result
// therefore also proves that the tamble exists, which callers use.
const DataType::Texture2D* ColorTextureOf(const Edit::Tamble* tamble) {
  return tamble ? dynamic_cast<const DataType::Texture2D*>(tamble->GetColorTexture()) : nullptr;
}

// The texture's pixel at the normalised coordinate, the rounded pixel
// clamped into the texture.
UI::Color PixelAt(const DataType::Texture2D& texture, Vector2 uv) {
  // Stored samples come from other players' levels: a coordinate that is no
  // number reads the first pixel.
  if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) uv = {0.0f, 0.0f};
  const int width = texture.GetWidth();
  const int height = texture.GetHeight();
  // The clamp matters at the far edge: on a width of 100, coordinate 1.0 rounds to 100, one past
  // the last column, and becomes 99. The inner max keeps the upper bound from falling below the
  // lower one.
  const int x = std::clamp(static_cast<int>(std::lround(uv.x * static_cast<float>(width))), 0, std::max(0, width - 1));
  const int y =
      std::clamp(static_cast<int>(std::lround(uv.y * static_cast<float>(height))), 0, std::max(0, height - 1));
  UI::Color color;
  texture.GetPixel(x, y, color.r, color.g, color.b, color.a);
  return color;
}

std::shared_ptr<DataType::Vector2> NewVector(float x, float y) {
  return std::shared_ptr<DataType::Vector2>(DataType::Creator::Vector2(x, y));
}

std::shared_ptr<DataType::Vector2> CopyVector(const std::shared_ptr<DataType::Vector2>& vector) {
  return vector ? NewVector(vector->X(), vector->Y()) : nullptr;
}

// A copy that shares no vector with the original: the page edits the copy
// and the resource keeps its own until a save hands the copy over.
std::unique_ptr<Play::Tamble::Layer> CopyLayer(const Play::Tamble::Layer& layer) {
  // The sample layer is tested first because it carries its points as well; a layer of another
  // type is copied as a primitive layer.
  if (const auto* sample = dynamic_cast<const Play::Tamble::SampleLayer*>(&layer)) {
    std::vector<std::shared_ptr<DataType::Vector2>> samples;
    for (const auto& point : sample->samples) samples.push_back(CopyVector(point));
    return std::make_unique<Play::Tamble::SampleLayer>(sample->opaque, sample->geometry, sample->trigger, sample->mode,
                                                       std::move(samples), CopyVector(sample->offset),
                                                       CopyVector(sample->scale));
  }
  return std::make_unique<Play::Tamble::PrimitiveLayer>(layer.opaque, layer.geometry, layer.trigger, layer.mode,
                                                        CopyVector(layer.offset), CopyVector(layer.scale));
}

ColorSamplingNew::LayerList CopyLayers(const ColorSamplingNew::LayerList& layers) {
  ColorSamplingNew::LayerList copy;
  // A null entry stays null instead of being left out, so the other layers keep their indices.
  for (const auto& layer : layers) copy.push_back(layer ? CopyLayer(*layer) : nullptr);
  return copy;
}

// One empty sample layer per sampling layer, in the same order, taking its opaque and geometry
// values from the behaviour. The shared index rests on this order.
ColorSamplingNew::LayerList FreshLayers(const std::vector<Play::Behavior::Layer*>& samplingLayers) {
  ColorSamplingNew::LayerList layers;
  for (const Play::Behavior::Layer* layer : samplingLayers) {
    layers.push_back(std::make_unique<Play::Tamble::SampleLayer>(
        layer->GetOpaque(), layer->GetGeometry(), false, Play::Tamble::LayerMode::Polygon,
        std::vector<std::shared_ptr<DataType::Vector2>>{}, nullptr, nullptr));
  }
  return layers;
}

// Every stored layer a sample layer, one per sampling layer.
bool FitsSamplingLayers(const ColorSamplingNew::LayerList& layers, std::size_t samplingLayerCount) {
  if (layers.size() != samplingLayerCount) return false;
  return std::all_of(layers.begin(), layers.end(), [](const auto& layer) {
    // The cast yields null for a null entry too, so a list that passes holds real sample layers
    // throughout. Set's static_cast depends on that.
    return dynamic_cast<const Play::Tamble::SampleLayer*>(layer.get()) != nullptr;
  });
}

void SetAttention(BaseInterface* widget, bool active) {
  if (widget) widget->SetIntervalEffectActive(active, false, true);
}

}  // namespace

ColorSamplingNew::ColorSamplingNew()
    : editLayerBox(std::make_unique<EditLayerBox>()), eyedropper(std::make_unique<Eyedropper>()) {}

ColorSamplingNew::~ColorSamplingNew() {
  // The check leaves the pointer alone when another page has been entered since.
  if (Shared().currentColorSampler.Get() == this) Shared().currentColorSampler = nullptr;
  DestroyLayerDeltaETexture();
}

ColorSamplingNew* ColorSamplingNew::CurrentColorSampler() { return Shared().currentColorSampler.Get(); }

// Asks whether this page is the interface's current object, which is a different question from
// CurrentColorSampler: that one keeps naming the page entered last, even after it was left.
bool ColorSamplingNew::IsCurrent() const { return UIObject::CurrentUIObject() == this; }

// --- Set-up ---

void ColorSamplingNew::Set(Edit::Blueprint& blueprint) {
  currentBlueprint = &blueprint;
  currentTamble = blueprint.GetResource<Edit::Tamble>();
  currentBehavior = blueprint.GetResource<Edit::Behavior>();
  // The failure flag and both lists are cleared before the checks below, so an early return leaves
  // nothing of the previous blueprint behind.
  setFailed = false;
  tambleLayerList.clear();
  layerContents.clear();
  if (!currentBehavior) {
    Debug::LogError(std::string(className) + ": The blueprint you tried colorsampling didn't have a behavior.");
    setFailed = true;
    return;
  }
  const DataType::Texture2D* photo = ColorTextureOf(currentTamble);
  // Passing this check also shows that currentTamble is not null, so the code below uses it
  // without asking again.
  if (!photo) {
    Debug::LogError(std::string(className) + ".Set: The blueprint you tried colorsampling didn't have a photo.");
    setFailed = true;
    return;
  }
  if (DataType::Texture2D::FormatCompressed(photo->GetFormat())) {
    Debug::LogError(std::string(className) + ".Set: Compressed color textures are not supported.");
  }
  ToggleLeaveButtons(true);
  const std::vector<Play::Behavior::Layer*> samplingLayers = currentBehavior->GetSamplingLayers();
  if (blueprint.GetSampled()) {
    // The page works on copies, so leaving without confirming keeps the stored layers as they
    // were.
    tambleLayerList = CopyLayers(currentTamble->GetLayerList());
    if (!FitsSamplingLayers(tambleLayerList, samplingLayers.size())) {
      // A stored sampling that no longer fits the behaviour is sampled anew.
      Debug::LogError(std::string(className) + ".Set: The photo's layers don't match the behavior's layers.");
      tambleLayerList = FreshLayers(samplingLayers);
    }
  } else {
    tambleLayerList = FreshLayers(samplingLayers);
  }
  for (std::size_t i = 0; i < tambleLayerList.size(); ++i) {
    // The cast holds because both ways of filling the list leave nothing but sample layers, and as
    // many of them as there are sampling layers, which also makes samplingLayers[i] valid.
    const auto& layer = static_cast<const Play::Tamble::SampleLayer&>(*tambleLayerList[i]);
    std::vector<Utility::ColorSample> samples;
    for (const auto& point : layer.samples) {
      if (!point) continue;
      const Vector2 coordinate{point->X(), point->Y()};
      // A stored sample is just a coordinate; its colour is read from the photo again each time
      // the page is set up.
      samples.emplace_back(coordinate, PixelAt(*photo, coordinate), false);
    }
    const Play::Behavior::Layer& behaviorLayer = *samplingLayers[i];
    // The index given here is the content's link to its entry in tambleLayerList;
    // UpdateTambleLayerList writes the samples back through it.
    layerContents.push_back(std::make_shared<LayerContent>(behaviorLayer.GetName(), static_cast<int>(i),
                                                           std::move(samples), behaviorLayer.GetDescription()));
  }
  if (sampleShelf) sampleShelf->SetBaseContents(layerContents, "");
  ResetHighlight();
}

// --- Page hooks ---

void ColorSamplingNew::OnInit() {
  UIObject::OnInit();
  editLayerBox->Init();
  eyedropper->Init();
  if (!sampleShelf) Debug::LogError(std::string(className) + ": The shelf wasn't assigned.");
  if (!tambleDisplay || !clickAnywhereResetEyedropper) {
    Debug::LogError(std::string(className) + ": The image for displaying the tamble wasn't assigned.");
  }
  EnsureDisplayMaterial();
}

// Does nothing without a graphics context or when the material exists, so it can be called
// repeatedly. SetHighlight calls it again in case there was no context at initialisation.
void ColorSamplingNew::EnsureDisplayMaterial() {
  if (!displayMaterial && Platform::Render::GraphicsContext::Current()) {
    displayMaterial = std::make_shared<Platform::Render::Material>(Platform::Render::Shader::Find(displayShaderName));
  }
}

void ColorSamplingNew::OnInitPage() {
  UIObject::OnInitPage();
  UIPage* page = MyUIPage();
  CanvasEventCaller* caller = page ? page->GetCanvasEventCaller() : nullptr;
  const Self self(this);
  // Wraps a member function so that the event goes to the page entered last, looked up when the
  // event arrives, and is dropped when there is none.
  auto onCurrent = [](void (ColorSamplingNew::*handler)()) {
    return [handler] {
      if (ColorSamplingNew* current = CurrentColorSampler()) (current->*handler)();
    };
  };
  if (tambleWorkAreaImage) {
    UIEventListener& listener = caller ? Utility::AssignUIEventListener(tambleWorkAreaImage->GetSceneObject(), *caller)
                                       : Utility::AssignUIEventListener(tambleWorkAreaImage->GetSceneObject());
    tambleWorkAreaImage->SetRaycastTarget(true);
    listener.SetPointerDown(onCurrent(&ColorSamplingNew::OnPhotoPointerDown));
    listener.SetPointerInside(onCurrent(&ColorSamplingNew::OnPhotoPointerInside));
    listener.SetPointerUp(onCurrent(&ColorSamplingNew::OnPhotoPointerUp));
    listener.SetPointerUpAnywhere(onCurrent(&ColorSamplingNew::OnPhotoPointerLeft));
    listener.SetPointerOutside(onCurrent(&ColorSamplingNew::OnPhotoPointerLeft));
  }
  if (clickAnywhereResetEyedropper) {
    UIEventListener& catcher =
        caller ? Utility::AssignUIEventListener(clickAnywhereResetEyedropper->GetSceneObject(), *caller)
               : Utility::AssignUIEventListener(clickAnywhereResetEyedropper->GetSceneObject());
    catcher.SetChildSortOrder(-1);
    catcher.SetPointerUp([] { ResetEyeDropper(); });
  }
  if (sampleShelf) {
    // The handlers below can outlive the page, so they hold a handle and check it before each
    // call.
    sampleShelf->SetPointerDown([self](const std::shared_ptr<Shelf::BaseContent>& content) {
      if (self) self->OnClickedLayerDown(content);
    });
    sampleShelf->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& content) {
      if (self) self->OnClickedLayerUp(content);
    });
  }
  if (confirmButton) {
    confirmButton->SetOnClick([self] {
      if (self) self->TryConfirmChanges();
    });
  }
  if (closeButton) {
    closeButton->SetOnClick([self] {
      if (self) self->ReportBack(false);
    });
  }
  if (!tambleWorkAreaHolderRectTransform || !tambleWorkAreaImage) {
    Debug::LogError(std::string(className) + ": Was missing workarea objects.");
  }
}

void ColorSamplingNew::OnEnter() {
  UIObject::OnEnter();
  // Set before the failure branch and before ResetEyeDropper below, which finds its page through
  // this pointer.
  Shared().currentColorSampler = this;
  if (setFailed) {
    // Nothing to sample: the caller hears of it once the move has settled.
    const Self self(this);
    Utility::Coroutine::Invoke(
        [self] {
          // The call is delayed, so by then the page may be gone or another one may be showing;
          // reporting back in that case would act on the wrong page.
          if (self && self->IsCurrent()) self->ReportBack(false);
        },
        1);
    return;
  }
  SetWorkArea({0.5f, 0.5f}, {1.0f, 1.0f});
  const DataType::Texture2D* photo = ColorTextureOf(currentTamble);
  const auto* native = dynamic_cast<const DataType::Native::Texture2D*>(photo);
  // Drawing needs the engine's own texture behind the photo, so another kind of photo is an error.
  // A missing photo passes and leaves photoTexture null, and RedrawDisplay then draws nothing.
  if (photo && !native) throw std::logic_error(std::string(className) + ".OnEnter: The photo isn't engine-backed.");
  photoTexture = native ? native->GetTexture() : nullptr;
  if (displayMaterial) {
    // Without a crop quad the whole photo is the sheet.
    std::vector<float> polyline{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    if (currentTamble && currentTamble->GetCropQuad()) {
      const auto raw = currentTamble->GetCropQuad()->GetRawPolyline();
      polyline.assign(raw.begin(), raw.end());
    }
    displayMaterial->SetFloatArray("_Polyline", std::move(polyline));
  }
  if (photoTexture && tambleDisplayAspectRatioFitter) {
    // Width over height, so a photo of 4000 by 3000 gives 1.33 and is shown without distortion.
    tambleDisplayAspectRatioFitter->SetAspectRatio(static_cast<float>(photoTexture->Width()) /
                                                   static_cast<float>(photoTexture->Height()));
  }
  displayDirty = true;
  isAddable = false;
  // The hooks go before ResetEyeDropper, which calls the discard hook; in the other order a hook
  // left from an earlier visit would fire on entering.
  ClearRegisteredEvents();
  ResetEyeDropper();
  HandleTambleDisplayVisualCue(false, false);
  SetShelfInteractableVisualCue(false);
  editLayerBox->Locked(false);
}

void ColorSamplingNew::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  // Comes first because a pending drop is completed here, and adding its sample starts a highlight
  // and creates a texture. The steps below then stop that highlight and release that texture.
  FinishUnInvokedMethods();
  editLayerBox->Close();
  ResetEyeDropper();
  eyedropper->OnLeave();
  ResetHighlight();
  ResetZoom();
  DestroyLayerDeltaETexture();
  // The display lets go of the render target before it is destroyed, so it doesn't keep pointing
  // at a dead texture.
  if (tambleDisplay) tambleDisplay->SetTexture(nullptr);
  if (displayTarget) {
    displayTarget->Destroy();
    displayTarget.reset();
  }
  photoTexture.reset();
}

void ColorSamplingNew::UpdateCall() {
  UIObject::UpdateCall();
  // Changes to the highlight just set the flag, so several of them in one frame cost a single
  // redraw.
  if (displayDirty) RedrawDisplay();
  editLayerBox->UpdateCall();
  eyedropper->UpdateCall(static_cast<float>(Platform::Engine::Clock::DeltaTime()));
}

// --- Confirming and saving ---

int ColorSamplingNew::SampledLayerCount() const {
  // Counts layers holding at least one sample, not samples: layers with 4, 0 and 1 samples give 2.
  // The confirmation rules and the photo's cue compare this number with two.
  return static_cast<int>(std::count_if(layerContents.begin(), layerContents.end(),
                                        [](const auto& content) { return !content->GetColorSampleList().empty(); }));
}

void ColorSamplingNew::TryConfirmChanges() {
  ColorSamplingNew* page = CurrentColorSampler();
  if (!page) return;
  const int sampled = page->SampledLayerCount();
  if (ColorSamplingEditorType::Current().GetEditorType() == ColorSamplingEditorType::EditorType::Advanced) {
    page->TryConfirmAdvanced(sampled);
  } else {
    page->TryConfirmClassic(sampled);
  }
}

// With useCancel the player may go on, and accepting confirms the page. Without it the dialog is a
// plain message with no action, and the player stays on the page.
void ColorSamplingNew::ShowConfirmDialog(const std::string& text, bool useCancel) {
  ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen);
  if (!screen) return;
  if (!useCancel) {
    screen->Set(text, false, {});
    return;
  }
  const Self self(this);
  screen->Set(text, true, [self] {
    // The dialog can be answered after the page has gone or lost its place, hence both checks.
    if (self && self->IsCurrent()) self->ReportBack(true);
  });
}

// Two sampled layers save at once and none saves after a question. Another count, such as one, is
// refused with a message, so the player has to sample the other layer or remove the samples.
void ColorSamplingNew::TryConfirmClassic(int sampledLayers) {
  if (sampledLayers == 2) {
    ReportBack(true);
  } else if (sampledLayers == 0) {
    ShowConfirmDialog(noColorsClassicText, true);
  } else {
    ShowConfirmDialog(bothLayersClassicText, false);
  }
}

// Nothing is refused here: two or more layers save at once, while one or none asks first, each
// with its own text.
void ColorSamplingNew::TryConfirmAdvanced(int sampledLayers) {
  if (sampledLayers >= 2) {
    ReportBack(true);
  } else if (sampledLayers == 1) {
    ShowConfirmDialog(oneLayerAdvancedText, true);
  } else {
    ShowConfirmDialog(noColorsAdvancedText, true);
  }
}

void ColorSamplingNew::ReportBack(State state) {
  // Other outcomes go straight to the base class without saving, and the edited copies never reach
  // the blueprint.
  if (state != State::SUCCESS) {
    UIObject::ReportBack(state);
    return;
  }
  // A second confirmation while the first one saves changes nothing.
  if (saving) return;
  // SaveChanges takes the flag down again after the rebuild, whether it worked or not.
  saving = true;
  const Self self(this);
  BehaviourExtensions::SafeStartCoroutine(*this, SaveChanges([self] {
    // The base class is named on purpose: the page's own ReportBack would start another save
    // instead of leaving.
    if (self) self->UIObject::ReportBack(State::SUCCESS);
  }),
                                          false);
}

Platform::Engine::Routine ColorSamplingNew::SaveChanges(Action callback) {
  Loading::BeginLoading(generatingText, Loading::LoadingType::POPUPSCREEN, false, 0.0f, true);
  // The rebuild takes one long frame: the pop-up is drawn before it.
  BehaviourExtensions::WaitOneFrame oneFrame;
  co_await oneFrame;
  // Has to run before the test below, because it refreshes both the layers' points and
  // tambleSampleCount.
  UpdateTambleLayerList();
  std::optional<LayerList> layers;
  // The classic editor's map keeps its layers without samples: its edge
  // detection makes the ground from the drawn lines.
  const bool classic =
      ColorSamplingEditorType::Current().GetEditorType() == ColorSamplingEditorType::EditorType::Classic;
  // A copy is handed over, so the page's own list stays whole and the player can confirm again if
  // the rebuild fails. In the advanced editor a total of zero samples passes no layers at all.
  if (tambleSampleCount > 0 || classic) layers = CopyLayers(tambleLayerList);
  const bool rebuilt = RebuildGeometry(std::move(layers));
  Loading::EndLoading(Loading::EndLoadingType::ONLYOVERRIDEABLE);
  // Cleared before the result is examined, so a failed rebuild doesn't block the next attempt.
  saving = false;
  if (!rebuilt) {
    // The callback is skipped on failure, so the page stays open with its samples and shows the
    // message.
    ShowFailedRebuild();
    co_return;
  }
  if (callback) callback();
}

bool ColorSamplingNew::RebuildGeometry(std::optional<LayerList> layers) {
  if (!currentTamble) return false;
  // The player's painted mask stays: the save hands the sheet's own back.
  return currentTamble->SetImage(Edit::Tamble::TextureChoice::Keep(), std::move(layers),
                                 Edit::Tamble::TextureChoice::Keep(), saveReduction);
}

void ColorSamplingNew::ShowFailedRebuild() {
  if (ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen)) {
    screen->Set(rebuildFailedText, false, {});
  }
}

// Replaces each layer's points with those on its card and counts them anew, so calling it
// repeatedly adds nothing twice: cards with 2 and 3 samples always give a tambleSampleCount of 5.
// Whoever reads the count or the layers' points has to call this after a change on the shelf.
void ColorSamplingNew::UpdateTambleLayerList() {
  tambleSampleCount = 0;
  for (const auto& content : layerContents) {
    const int index = content->layerIndex;
    // A content without a matching layer is passed over and doesn't add to the count.
    if (index < 0 || static_cast<std::size_t>(index) >= tambleLayerList.size()) continue;
    auto* layer = dynamic_cast<Play::Tamble::SampleLayer*>(tambleLayerList[static_cast<std::size_t>(index)].get());
    if (!layer) continue;
    std::vector<std::shared_ptr<DataType::Vector2>> samples;
    for (const Vector2 coordinate : content->Get()) samples.push_back(NewVector(coordinate.x, coordinate.y));
    tambleSampleCount += static_cast<int>(samples.size());
    layer->samples = std::move(samples);
  }
}

void ColorSamplingNew::ToggleLeaveButtons(bool active) {
  const float time = active ? 0.4f : 0.0f;
  if (confirmButton) confirmButton->ToggleVisibilityWithEffect(active, time, {}, true);
  // The close and back buttons belong to an enclosing progress object, so they are switched along
  // with the confirm button when such a parent exists.
  if (auto* progress = UIHandler::TryGetUIObjectInParents<ProgressBase>(this, true)) {
    if (ButtonInterface* button = progress->CloseButton()) button->ToggleVisibilityWithEffect(active, time, {}, true);
    if (ButtonInterface* button = progress->BackButton()) button->ToggleVisibilityWithEffect(active, time, {}, true);
  }
}

// --- Visual cues ---

void ColorSamplingNew::HandleTambleDisplayVisualCue(bool isTakingSample, bool hasSample) {
  bool attention = false;
  // The photo asks for attention while no press is under way, no colour is waiting to be dropped
  // and fewer than two layers have samples.
  if (!isTakingSample) attention = SampledLayerCount() < 2 && !hasSample;
  SetAttention(tambleDisplayHighlightParent.Get(), attention);
}

void ColorSamplingNew::SetShelfInteractableVisualCue(bool active) {
  // A content may have no card at the moment; SetAttention ignores the null.
  for (const auto& content : layerContents) SetAttention(content->GetBaseInterface(), active);
  for (const auto& object : shelfInteractableVisualCueObjects) {
    if (object) object->GetSceneObject().SetActive(active);
  }
}

// Call it after HighlightSample, which settles isAddable and the dropper's state. A dropper that
// isn't idle counts as holding a colour, which quiets the photo's cue.
void ColorSamplingNew::ApplyVisualCues(bool isTakingSample) {
  SetShelfInteractableVisualCue(isAddable);
  HandleTambleDisplayVisualCue(isTakingSample, !eyedropper->IsIdle());
}

// --- Tutorial ---

void ColorSamplingNew::SetOnPickColorSample(Action callback) { Shared().pickedSampleCallback = std::move(callback); }

void ColorSamplingNew::SetOnDiscardColorSample(Action callback) {
  Shared().discardedSampleCallback = std::move(callback);
}

void ColorSamplingNew::ClearRegisteredEvents() {
  Shared().pickedSampleCallback = {};
  Shared().discardedSampleCallback = {};
}

// Centre and size are fractions of the parent. Centre 0.5 with size 0.5 gives anchors from 0.25 to
// 0.75 on that axis.
void ColorSamplingNew::SetWorkArea(Vector2 center, Vector2 size) {
  if (tambleWorkAreaImage) {
    UI::Color color = tambleWorkAreaImage->GetColor();
    // An area covering nearly everything needs no frame and turns invisible; a smaller one is
    // shown at 70 percent opacity.
    color.a = size.x > 0.95f && size.y > 0.95f ? 0.0f : 0.7f;
    tambleWorkAreaImage->SetColor(color);
    UI::RectTransform& area = tambleWorkAreaImage->GetRectTransform();
    area.SetAnchors({center.x - size.x / 2.0f, center.y - size.y / 2.0f},
                    {center.x + size.x / 2.0f, center.y + size.y / 2.0f});
    // With both offsets at zero the rectangle is exactly what the anchors describe.
    area.SetOffsetMin({0.0f, 0.0f});
    area.SetOffsetMax({0.0f, 0.0f});
  }
  if (tambleWorkAreaHolderRectTransform) {
    UI::RectTransform& holder = *tambleWorkAreaHolderRectTransform;
    const Vector2 min = holder.AnchorMin();
    const Vector2 max = holder.AnchorMax();
    // UpdateTambleWorkArea pushes these anchors outside 0 to 1 while zoomed in, so they are cut
    // back to the parent's bounds here.
    holder.SetAnchors({std::max(0.0f, min.x), std::max(0.0f, min.y)}, {std::min(1.0f, max.x), std::min(1.0f, max.y)});
  }
}

void ColorSamplingNew::IndicateTakeSample(Vector2 stCenter, Vector2 stSize) {
  UIHelper::DestroyAllHelperObjects();
  SetWorkArea(stCenter, stSize);
  const Vector2 middle{static_cast<float>(UI::Screen::Width()) / 2.0f, static_cast<float>(UI::Screen::Height()) / 2.0f};
  if (TouchIndicationInterface* hand = UIHelper::CreateTouchIndication(middle, handHintRotation)) {
    if (tambleWorkAreaImage) {
      // The hand keeps this action, so it refers to itself through a handle that is checked when
      // the action runs.
      const Handle<TouchIndicationInterface> handle(hand);
      hand->FollowRectTransformAndDoAction(&tambleWorkAreaImage->GetRectTransform(), [handle] {
        if (handle) handle->PlayClick();
      });
    }
  }
}

void ColorSamplingNew::IndicateClickLayer(int layerIndex, bool force, bool showTouchIndication,
                                          Action onNextAddedColorsample) {
  // Old hints are removed when new ones may follow; a call that just limits the shelf or registers
  // the action leaves them on screen.
  if (force || showTouchIndication) UIHelper::DestroyAllHelperObjects();
  const std::shared_ptr<LayerContent> content = ContentAt(layerIndex);
  BaseInterface* card = content ? content->GetBaseInterface() : nullptr;
  // Without a card there is nothing to point at, so the shelf stays unrestricted and the action is
  // dropped.
  if (!card) return;
  UI::RectTransform& target = UI::RectTransform::Of(card->GetSceneObject());
  if (showTouchIndication) {
    const Vector2 middle{static_cast<float>(UI::Screen::Width()) / 2.0f,
                         static_cast<float>(UI::Screen::Height()) / 2.0f};
    if (TouchIndicationInterface* hand = UIHelper::CreateTouchIndication(middle, handHintRotation)) {
      const Handle<TouchIndicationInterface> handle(hand);
      hand->FollowRectTransformAndDoAction(&target, [handle] {
        if (handle) handle->PlayClick();
      });
    }
  }
  if (force) {
    if (MaskIndicationInterface* mask = UIHelper::CreateMaskIndication()) mask->Set(target, true);
  }
  if (sampleShelf) sampleShelf->SetOnlyInteractable(layerIndex);
  if (onNextAddedColorsample) {
    if (auto* layerCard = dynamic_cast<ColorSampleLayerInterface*>(card)) {
      layerCard->OnNextAddedColorSample(std::move(onNextAddedColorsample));
    }
  }
}

// Null for an index out of range, so callers can pass an index from outside without checking it
// first.
std::shared_ptr<ColorSamplingNew::LayerContent> ColorSamplingNew::ContentAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= layerContents.size()) return nullptr;
  return layerContents[static_cast<std::size_t>(index)];
}

// --- Picking ---

Vector2 ColorSamplingNew::PointerOnDisplay() const {
  // The point runs from 0 to 1 across the display, the scale HighlightSample and the zoom work in.
  // Without a display it is the origin.
  Vector2 local{};
  if (!tambleDisplay) return local;
  const UI::Vector3 pointer = InputHandler::CurrentPosition();
  Utility::GetLocalRectPoint(tambleDisplay->GetRectTransform(), {pointer.x, pointer.y}, local, true);
  return local;
}

void ColorSamplingNew::OnPhotoPointerDown() {
  HighlightSample(false);
  ApplyVisualCues(true);
}

void ColorSamplingNew::OnPhotoPointerInside() {
  HighlightSample(false);
  ApplyVisualCues(true);
  // One zoom per press: while zoomIE is held, the zoom keeps the centre it started with instead of
  // chasing the finger.
  if (zoomIE) return;
  const Vector2 point = PointerOnDisplay();
  ResetZoom();
  zoomIE = BehaviourExtensions::SafeStartCoroutine(*this, SetDisplayZoomCO(pressZoom, point, pressZoomTime), false);
}

void ColorSamplingNew::OnPhotoPointerUp() {
  // The pixel has to be read before ResetZoom, because HighlightSample maps the pointer through
  // the zoomed section. After a reset the same finger position would mean a different pixel.
  HighlightSample(true);
  ApplyVisualCues(false);
  ResetZoom();
}

void ColorSamplingNew::OnPhotoPointerLeft() {
  ApplyVisualCues(false);
  ResetZoom();
  // True leaves a colour that was already picked in the dropper, so the finger can leave the photo
  // and drop it on a card.
  eyedropper->Reset(true);
}

void ColorSamplingNew::HighlightSample(bool addable) {
  // A drop still in flight uses the same dropper, so its sample is added now and the flight ends
  // before the dropper is moved.
  FinishUnInvokedMethods();
  const Vector2 p = PointerOnDisplay();
  const UI::Rect uv = tambleDisplay ? tambleDisplay->UvRect() : UI::Rect{0.0f, 0.0f, 1.0f, 1.0f};
  // Maps the display point into the visible section of the photo. With a section starting at 0.25
  // and 0.5 wide, a pointer at 0.75 gives 0.25 + 0.25 + 0.5 * 0.25 = 0.625.
  const Vector2 q{uv.x + uv.width / 2.0f + (2.0f * p.x - 1.0f) * uv.width / 2.0f,
                  uv.y + uv.height / 2.0f + (2.0f * p.y - 1.0f) * uv.height / 2.0f};
  const DataType::Texture2D* photo = ColorTextureOf(currentTamble);
  bool rejected = q.x < 0.0f || q.x > 1.0f || q.y < 0.0f || q.y > 1.0f || !photo;
  UI::Color pixel;
  if (!rejected) {
    isAddable = addable;
    pixel = PixelAt(*photo, q);
    // A fully transparent pixel has no visible colour to offer, so it is treated like a point
    // outside the photo.
    rejected = pixel.a < 0.001f;
  }
  if (rejected) {
    isAddable = false;
    // A rejected point also discards a colour picked earlier: the dropper goes home and isAddable
    // is false.
    eyedropper->Reset(false);
    return;
  }
  // The alpha is raised to 1, so a half-transparent pixel is shown and sampled as its plain
  // colour.
  const UI::Color opaque{pixel.r, pixel.g, pixel.b, 1.0f};
  const UI::Vector3 pointer = InputHandler::CurrentPosition();
  eyedropper->Highlight(opaque, pointer,
                        isAddable ? Eyedropper::HighlightState::FILL : Eyedropper::HighlightState::TOGGLE);
  // Previews during the press pass addable as false, so the hook runs just for the release that
  // picks a colour.
  if (isAddable && Shared().pickedSampleCallback) Shared().pickedSampleCallback();
  // Kept for OnClickedLayerUp, which builds the sample from these two when the colour is dropped.
  lastPixel = opaque;
  lastCoord = q;
}

void ColorSamplingNew::ResetEyeDropper() {
  // Runs on every reset, also when no colour was held, so the hook can't take the call as proof of
  // a discarded sample.
  if (Shared().discardedSampleCallback) Shared().discardedSampleCallback();
  FinishUnInvokedMethods();
  if (ColorSamplingNew* page = CurrentColorSampler()) {
    page->eyedropper->Reset(false);
    page->isAddable = false;
  }
}

// Ends a running drop early without losing its sample: the owed addition is carried out at once,
// then the flight is stopped. It doesn't move the dropper home; that is left to the caller.
void ColorSamplingNew::FinishUnInvokedMethods() {
  SharedState& shared = Shared();
  if (!shared.dropColorIE) return;
  if (shared.lastAddSample) {
    const Action add = std::move(shared.lastAddSample);
    // Emptied before the call, so nothing reached from the addition can run it a second time.
    shared.lastAddSample = {};
    add();
  }
  shared.dropColorIE.Stop();
  shared.dropColorIE = {};
}

void ColorSamplingNew::OnClickedLayerDown(const std::shared_ptr<Shelf::BaseContent>&) {
  sampleShelfClickTime = GameTime();
}

void ColorSamplingNew::OnClickedLayerUp(const std::shared_ptr<Shelf::BaseContent>& content) {
  // There is one slot for a running drop, so an earlier one is settled before a new one takes its
  // place.
  FinishUnInvokedMethods();
  auto layer = std::dynamic_pointer_cast<LayerContent>(content);
  if (!layer) return;
  // With a colour in hand the release is a drop, however long the card was pressed; the length of
  // the press counts just when there is none.
  if (isAddable) {
    Utility::ColorSample sample(lastCoord, lastPixel, false);
    Shared().dropColorIE = BehaviourExtensions::SafeStartCoroutine(*this, DropColor(layer, sample), false);
    // The colour is used up, so another tap opens the box instead of adding it again.
    isAddable = false;
    return;
  }
  if (GameTime() - sampleShelfClickTime < tapTime) {
    // The box keeps these actions, and a weak pointer lets the content go when Set replaces the
    // list.
    const std::weak_ptr<LayerContent> weak = layer;
    const auto refresh = [weak] {
      if (auto held = weak.lock()) held->UpdateButton();
    };
    editLayerBox->Show(layer, refresh, refresh);
    ResetEyeDropper();
  } else {
    SetHighlight(layer->layerIndex, highlightTime);
  }
}

Platform::Engine::Routine ColorSamplingNew::DropColor(std::shared_ptr<LayerContent> content,
                                                      Utility::ColorSample colorSample) {
  const std::weak_ptr<LayerContent> weak = content;
  // Stored before the first wait, so the sample is safe from the moment the drop starts, even if
  // the flight is interrupted. It holds the content weakly and adds nothing if that has gone.
  Shared().lastAddSample = [weak, colorSample] {
    ColorSamplingNew* page = CurrentColorSampler();
    if (auto held = weak.lock(); held && page) page->AddSample(*held, colorSample);
  };
  UI::RectTransform* area = nullptr;
  if (auto* card = dynamic_cast<ColorSampleLayerInterface*>(content->GetBaseInterface())) {
    area = card->sampleDisplayer.Get();
  }
  // Counted while the new sample is not on the card yet, so the dropper heads for the last one
  // already there: with 3 shown that is child 2. An empty card is approached at its display area.
  const std::size_t shown = area ? area->GetSceneObject().ChildCount() : 0;
  co_await Platform::Engine::EndOfFrame();
  // Without a card the dropper keeps its present target, and the drop plays there.
  UI::Vector3 target = eyedropper->WantedPos();
  if (area) {
    Platform::Engine::SceneObject* last = shown > 0 ? area->GetSceneObject().Child(shown - 1) : nullptr;
    target = last ? UI::RectTransform::Of(*last).Position() : area->Position();
  }
  eyedropper->MoveTo(target, true);
  while (!eyedropper->HasReachedWantedPos()) co_await Platform::Engine::NextFrame();
  eyedropper->PlayDropAnimation();
  MenuSoundPlayer::PlayIfNamed(dropSound);
  if (Shared().lastAddSample) {
    // Taken out before it runs, so an interruption during the rest below finds nothing left to
    // add.
    const Action add = std::move(Shared().lastAddSample);
    Shared().lastAddSample = {};
    add();
  }
  co_await Platform::Engine::Seconds(dropRestTime);
  // The dropper goes home after the rest, and then the handle is cleared, which tells
  // FinishUnInvokedMethods that no drop is running.
  eyedropper->Reset(false);
  Shared().dropColorIE = {};
}

void ColorSamplingNew::AddSample(LayerContent& content, const Utility::ColorSample& colorSample) {
  content.AddSample(colorSample);
  // Comes after the sample is added, because SetHighlight computes its texture from the samples on
  // the shelf.
  if (ColorSamplingNew* page = CurrentColorSampler()) page->SetHighlight(content.layerIndex, highlightTime);
  const Self self(this);
  Utility::Coroutine::Invoke(
      [self] {
        if (!self) return;
        UIPage* page = self->MyUIPage();
        // The step is delayed, so the page may have been hidden in between; the cues of a hidden
        // page are left alone.
        if (!page || !page->GetSceneObject().ActiveInHierarchy()) return;
        self->SetShelfInteractableVisualCue(false);
        self->HandleTambleDisplayVisualCue(false, false);
      },
      1);
}

// --- Zoom ---

void ColorSamplingNew::SetDisplayZoom(float zoom, Vector2 stCoord) {
  // Keeps the chosen point in place while the photo grows. Zoom 2 at x 0.75 gives c 0.5, s 0.5 and
  // o 0.25, so the section runs from 0.375 to 0.875, and 0.75 still lies three quarters across it.
  const Vector2 c{2.0f * stCoord.x - 1.0f, 2.0f * stCoord.y - 1.0f};
  const float s = 1.0f / zoom;
  const Vector2 o{c.x * (1.0f - s), c.y * (1.0f - s)};
  if (tambleDisplay) {
    tambleDisplay->SetUvRect({(o.x + 1.0f) * 0.5f - s * 0.5f, (o.y + 1.0f) * 0.5f - s * 0.5f, s, s});
  }
  UpdateTambleWorkArea({-o.x * zoom, -o.y * zoom}, zoom);
  currentZoom = zoom;
}

void ColorSamplingNew::UpdateTambleWorkArea(Vector2 xyOffset, float zoomValue) {
  if (!tambleWorkAreaHolderRectTransform) return;
  // Stretches the holder with the photo so the work area stays on the same part. In the example of
  // zoom 2 at 0.75 the offset is -0.5 and the anchors run from -0.75 to 1.25, where the photo's
  // edges now lie.
  tambleWorkAreaHolderRectTransform->SetAnchors(
      {(xyOffset.x - zoomValue + 1.0f) * 0.5f, (xyOffset.y - zoomValue + 1.0f) * 0.5f},
      {(xyOffset.x + zoomValue + 1.0f) * 0.5f, (xyOffset.y + zoomValue + 1.0f) * 0.5f});
}

void ColorSamplingNew::ResetZoom() {
  // The running zoom is stopped first; otherwise its next step would overwrite the reset.
  if (zoomIE) zoomIE.Stop();
  zoomIE = {};
  SetDisplayZoom(1.0f, {0.5f, 0.5f});
}

Platform::Engine::Routine ColorSamplingNew::SetDisplayZoomCO(float zoomTO, Vector2 stCoord, float time) {
  const float start = GameTime();
  while (GameTime() - start < time) {
    const float t = (GameTime() - start) / time;
    // The eighth power holds the zoom back at first: halfway through the time it has covered 0.4
    // percent of the way, at nine tenths about 43 percent. A quick tap therefore hardly moves the
    // photo.
    SetDisplayZoom(1.0f + (zoomTO - 1.0f) * std::pow(t, 8.0f), stCoord);
    co_await Platform::Engine::EndOfFrame();
  }
  // The loop ends before the fraction reaches 1, so the exact final zoom is set here. With a time
  // of zero this is the one step taken.
  SetDisplayZoom(zoomTO, stCoord);
}

// --- Layer highlight ---

float ColorSamplingNew::HighlightFactor(float fraction) {
  // One smooth pulse: 0 at the start, 0.5 after a quarter, 1 at the middle and 0 again at the end.
  // The clamp keeps a late frame from starting a second pulse.
  const float f = Clamp01(fraction);
  return (std::sin((2.0f * f - 0.5f) * std::numbers::pi_v<float>) + 1.0f) / 2.0f;
}

void ColorSamplingNew::DestroyLayerDeltaETexture() {
  // The material drops its reference first, so it never draws with a destroyed texture.
  if (displayMaterial) displayMaterial->SetTexture("_TextureLayerDeltaE", nullptr);
  if (!layerDeltaETexture) return;
  layerDeltaETexture->Destroy();
  layerDeltaETexture.reset();
}

void ColorSamplingNew::SetHighlight(int layerIndex, float time) {
  // Stops the previous pulse and sets the index to -1, so it has to come before the new index is
  // stored.
  ResetHighlight();
  DestroyLayerDeltaETexture();
  layerHightlightIndex = layerIndex;
  // Brings samples just added or removed into the layers, so the texture below is computed from
  // the current state.
  UpdateTambleLayerList();
  const DataType::Texture2D* photo = ColorTextureOf(currentTamble);
  // Without a layer, samples, a photo or a crop quad there is nothing to compute, and the display
  // stays without a highlight.
  if (layerIndex < 0 || tambleSampleCount == 0 || !photo || !currentTamble->GetCropQuad()) return;
  Edit::Modules::PhotoGeo::Interface::GenerateLayerDeltaETexture(
      *photo, tambleLayerList, *currentTamble->GetCropQuad(), layerDeltaETexture, currentTamble->UseEdgeDetection(),
      dynamic_cast<const DataType::Texture2D*>(currentTamble->GetMaskTexture()));
  const auto* native = dynamic_cast<const DataType::Native::RenderTexture*>(layerDeltaETexture.get());
  const auto& target = native ? native->GetRenderTexture() : nullptr;
  EnsureDisplayMaterial();
  // Blending neighbouring texels would produce values that belong to neither of them, so a texture
  // with another filter is reported.
  if (target && target->GetFilterMode() != Platform::Render::FilterMode::Point) {
    Debug::LogError(std::string(className) + ".SetHighlight: LayerDeltaE texture requires point filter mode.");
  }
  if (displayMaterial) displayMaterial->SetTexture("_TextureLayerDeltaE", target);
  updateHighlightIE = BehaviourExtensions::SafeStartCoroutine(*this, UpdateHighlightCO(time), false);
}

Platform::Engine::Routine ColorSamplingNew::UpdateHighlightCO(float time) {
  const float start = GameTime();
  while (GameTime() - start < time) {
    UpdateHightlight(layerHightlightIndex, HighlightFactor((GameTime() - start) / time));
    co_await Platform::Engine::EndOfFrame();
  }
  // Leaves the factor at zero and asks for one more redraw, so no trace of the pulse stays on the
  // photo.
  ResetHighlight();
}

void ColorSamplingNew::UpdateHightlight(int index, float factor) {
  if (displayMaterial) {
    displayMaterial->SetFloat("_LayerIndexHighlight", static_cast<float>(index));
    displayMaterial->SetFloat("_FactorHighlight", factor);
  }
  // The material's values show up after the next redraw, which UpdateCall does when it finds this
  // flag set.
  displayDirty = true;
}

void ColorSamplingNew::ResetHighlight() {
  if (updateHighlightIE) updateHighlightIE.Stop();
  updateHighlightIE = {};
  layerHightlightIndex = -1;
  UpdateHightlight(-1, 0.0f);
}

void ColorSamplingNew::RedrawDisplay() {
  // Cleared even when something needed for drawing is missing, so the attempt isn't repeated each
  // frame; the next change sets it again.
  displayDirty = false;
  if (!tambleDisplay || !photoTexture || !displayMaterial) return;
  // The target is kept from redraw to redraw and remade when the photo's size differs, with the
  // old one destroyed first.
  if (!displayTarget || displayTarget->Width() != photoTexture->Width() ||
      displayTarget->Height() != photoTexture->Height()) {
    if (displayTarget) displayTarget->Destroy();
    displayTarget = std::make_shared<Platform::Render::RenderTexture>(photoTexture->Width(), photoTexture->Height());
    displayTarget->SetName("ColorSamplingDisplay");
  }
  // Without a computed texture the shader has no layer data to highlight, so the factor is forced
  // to zero.
  if (!displayMaterial->GetTexture("_TextureLayerDeltaE")) displayMaterial->SetFloat("_FactorHighlight", 0.0f);
  // The active render target is remembered and put back, so the blit doesn't redirect drawing done
  // elsewhere.
  const auto previous = Platform::Render::RenderTexture::Active();
  Platform::Render::Graphics::Blit(photoTexture, displayTarget, *displayMaterial);
  Platform::Render::RenderTexture::SetActive(previous);
  tambleDisplay->SetTexture(displayTarget);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
