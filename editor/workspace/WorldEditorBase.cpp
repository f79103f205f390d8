/*
 * Runs the editing page: entering it registers tool, tap, selection and points callbacks, and
 * leaving it takes back the taps, the shelf callback and the points callback. Each frame refreshes
 * the trash cans, toolbar and slider, then GetUpdateAction hands the touch input to the camera, to
 * the selection handler or to neither. The current selection lives in InstanceHandler, where the
 * footers, tools and sub-pages read it. Sub-pages open through OpenSubPage, which remembers the
 * selection and restores it on return.
 */
#include "editor/workspace/WorldEditorBase.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "editing/Scene.h"
#include "editing/Blueprint.h"
#include "editing/Tamble.h"
#include "engine_objects/Quad.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Vector2.h"
#include "photo/pages/ColorSamplingNew.h"
#include "photo/pages/CropTab.h"
#include "platform/engine/World.h"
#include "editor/workspace/BlueprintShelfView.h"
#include "editor/workspace/BlueprintTrashCan.h"
#include "editor/workspace/GroupShelf.h"
#include "editor/workspace/ScriptVariableEditTab.h"
#include "editor/workspace/ChecklistTab.h"
#include "editor/workspace/EditorCategories.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/ImportantInstanceTracker.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "editing/Behavior.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/InstanceTrashCan.h"
#include "editor/workspace/NavigationHandler.h"
#include "editor/workspace/ProjectScreen.h"
#include "editor/workspace/ThemeSelectionTab.h"
#include "editor/workspace/ToolBarManager.h"
#include "foundation/Debug.h"
#include "foundation/TypeName.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "platform/engine/Clock.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "play_screen/UICameraManager.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/BaseShelf.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"
#include "widgets/ShelfItems.h"
#include "widgets/ShelfTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using HandlerAction = InstanceHandler::ActionType;

float GameTime() { return static_cast<float>(Platform::Engine::Clock::Time()); }

// The default number format: whole values without a fraction.
std::string Number(float value) {
  // 12.0 becomes "12" and 12.5 stays "12.5". The limit keeps the integer cast in range; larger
  // values and infinity go through %g, so 2000000000 reads "2e+09".
  if (std::floor(value) == value && std::fabs(value) < 1e9f) return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

Platform::UI::Color Blend(Platform::UI::Color a, Platform::UI::Color b, float t) {
  // Each channel moves linearly from a at t = 0 to b at t = 1. The factor isn't clamped, so values
  // outside that range overshoot.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool Has(WorldEditorBase::TAG tags, WorldEditorBase::TAG tag) { return Play::TagItem::Contains(tags, tag); }

// The sheet's layers again, for a rebuild; a layer's vectors are shared.
Play::Tamble::LayerList CopyLayers(const Play::Tamble::LayerList& layers) {
  Play::Tamble::LayerList copy;
  for (const auto& layer : layers) {
    // The copy has one branch per layer type. A new type needs its own branch here, or the rebuilt
    // sheet loses those layers.
    if (const auto* sample = dynamic_cast<const Play::Tamble::SampleLayer*>(layer.get())) {
      copy.push_back(std::make_unique<Play::Tamble::SampleLayer>(*sample));
    } else if (const auto* primitive = dynamic_cast<const Play::Tamble::PrimitiveLayer*>(layer.get())) {
      copy.push_back(std::make_unique<Play::Tamble::PrimitiveLayer>(*primitive));
    }
  }
  return copy;
}

// The input service's figures; without the service no finger touches.
bool HasInput() { return InputHandler::Instance() != nullptr; }
int TouchCount() { return HasInput() ? InputHandler::TouchCount() : 0; }
float AccumulatedMove() { return HasInput() ? InputHandler::AccumulatedMoveDistance() : 0.0f; }
void ResetAccumulatedMove() {
  if (HasInput()) InputHandler::SetAccumulatedMoveDistance(0);
}

const Platform::Render::Camera* WorldCamera() { return InputHandler::CurrentWorldCamera(); }

}  // namespace

// typeid of the object itself gives the derived page's name, so messages logged from this base
// class tell which page they concern.
std::string WorldEditorBase::FullClassName() const { return ::TambleEngine::Utility::DottedTypeName(typeid(*this)); }

std::string WorldEditorBase::ShortClassName() const {
  const std::string dotted = FullClassName();
  // Keeps what follows the last dot: "Editor.WorldEditorAdvanced" becomes "WorldEditorAdvanced". A
  // name without a dot comes back whole.
  const auto dot = dotted.rfind('.');
  return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

bool WorldEditorBase::GlowOn() const {
  const Platform::Engine::SceneObject* glow = assetValueHighGlow.Get();
  return glow && glow->ActiveSelf();
}

// --- Initialisation, entering, leaving, clearing ---

void WorldEditorBase::OnInit() {
  UIObject::OnInit();
  if (!groupShelfWorld.Get()) Debug::LogError(FullClassName() + noShelfText);
  if (!playButton.Get() || !publishButton.Get()) Debug::LogError(FullClassName() + unassignedText);
  if (ButtonInterface* button = playButton.Get()) button->SetOnClick([this] { OnPlayButtonClick(); });
  if (ButtonInterface* button = publishButton.Get()) button->SetOnClick([this] { OnPublishButtonClick(); });
  if (ButtonInterface* button = assetValueRootButton.Get()) button->SetOnClick([this] { OnAssetValuesClick(); });
  if (Platform::UI::Slider* slider = scaleSlider.Get()) {
    // The value passed to the callback is ignored; it is read again through the handle, so nothing
    // happens once the slider is gone.
    slider->OnValueChanged().Add([this](float) {
      if (Platform::UI::Slider* changed = scaleSlider.Get()) OnScaleSliderChanged(changed->Value());
    });
    auto* listener = slider->GetSceneObject().GetComponent<UIEventListener>();
    // An existing listener is reused, so the slider's object doesn't collect a second one.
    if (!listener) listener = &slider->GetSceneObject().AddComponent<UIEventListener>();
    listener->SetPointerDown([this] { OnStartScaleSlider(); });
    listener->SetPointerUp([this] { OnEndScaleSlider(); });
  }
  if (ButtonInterface* button = scaleSliderButton.Get()) {
    // The button opens and closes the same scaling action as the slider, through the same pair of
    // methods.
    button->SetOnClickDown([this] { OnStartScaleSlider(); });
    button->SetOnClick([this] { OnEndScaleSlider(); });
  }
}

void WorldEditorBase::OnEnter() {
  UIObject::OnEnter();
  // Runs before the set-up below, so that whatever it resets is filled again by this entry.
  if (IsInit() && GetEngaged()) Clear();
  ToolBarManager::SetColorSamplingButton([this] { GoToColorSamplingManager(); });
  ToolBarManager::SetCropButton([this] { GoToCropTab(); });
  ToolBarManager::SetFlipButton([] { InstanceHandler::FlipInstance(); });
  ToolBarManager::SetDuplicateButton([] { InstanceHandler::DuplicateInstance(); });
  // Both tap actions are kept in members because OnLeave needs the same ones to remove them.
  normalTapAction = [this] { OnNormalTap(); };
  quickTapAction = [this] { OnQuickTap(); };
  if (InputHandler::Instance()) {
    InputHandler::NormalTap().action.Add(normalTapAction);
    InputHandler::QuickTap().action.Add(quickTapAction);
  }
  // Gives the member a fresh choice on entering; UpdateCall chooses again each frame before it
  // runs the action.
  updateAction = GetUpdateAction();
  ToolBarManager::Show(true);
  InitGroupShelf();
  detachAction = [this] { DettachInstanceHandler(); };
  // A copy stays in detachAction, by which OnLeave can tell whether the shelf callback is still
  // this page's own.
  BaseShelf::OnOpeningCallback() = detachAction;
  // Old registrations go first; otherwise entering the page again would run the selection
  // callbacks more than once per change.
  InstanceHandler::ClearRegisteredEvents();
  InstanceHandler::RegisterOnSelected([this] { OnSelectedInstance(); }, "", false);
  InstanceHandler::RegisterOnDeselect([this] { OnDeselectedInstance(); }, "", false);
  if (ButtonInterface* button = playButton.Get()) button->SetOnNextClick({});
  if (BaseInterface* footer = scaleSliderFooterInterface.Get()) footer->SetActive(false);
  SetScalingIndicationsActive(false);
  ImportantInstanceTracker::SetActive(true);
  UpdateButtonsVisualCue();
  EditorManager::PingAndSetCurrentEditorMode(EditorManager::EditorMode::EDIT);
  InstanceManager::ValidateProjectAssetValues();
  // The callback below reports later changes only, so the display is filled once by hand.
  UpdateAssetValueUI();
  InstanceManager::OnAssetValuesChanged([this] { UpdateAssetValueUI(); });
}

void WorldEditorBase::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  if (InputHandler::Instance()) {
    InputHandler::NormalTap().action.Remove(normalTapAction);
    InputHandler::QuickTap().action.Remove(quickTapAction);
  }
  // Moving to this same page again leaves its shelf on screen.
  if (nextUIObject != this) {
    if (GroupShelf* shelf = groupShelfWorld.Get()) shelf->SetActive(false);
  }
  ToolBarManager::Show(false);
  // The selection ends here, which is why OpenSubPage takes note of the instance before it moves
  // on.
  InstanceHandler::UnAttach(false);
  // The can belongs to this page's editing; the next page shows none.
  InstanceTrashCan::ClearAllInstances();
  // Cleared only while it is still this page's callback; one that another page has set in the
  // meantime survives.
  if (BaseShelf::OnOpeningCallback() == detachAction) BaseShelf::OnOpeningCallback() = {};
  InstanceManager::OnAssetValuesChanged({});
}

void WorldEditorBase::OnClear() {
  UIObject::OnClear();
  InstanceInfoBar::Clear();
  InstanceTrashCan::ClearAllInstances();
  NavigationHandler::Clear();
  InstanceHandler::Clear();
  ToolBarManager::ClearAllInstances();
  if (GroupShelf* shelf = groupShelfWorld.Get()) shelf->ClearShelf();
  BlueprintTrashCan::ClearAllInstances();
  lastFrameInstanceHandlerPeformedAction = false;
  lastTimeHandlerAction = 0;
}

// --- The frame ---

bool WorldEditorBase::HandlerIdleOrScaling() const {
  // Scaling counts as idle here because the slider itself starts that action; otherwise it would
  // switch itself off in the middle of a drag.
  const HandlerAction type = InstanceHandler::CurrentActionType();
  return type == HandlerAction::None || type == HandlerAction::Scaling;
}

void WorldEditorBase::SetSliderEnabled(bool enabled) {
  sliderEnabled = enabled;
  if (Platform::UI::Slider* slider = scaleSlider.Get()) slider->SetInteractable(enabled);
  if (ButtonInterface* button = scaleSliderButton.Get()) button->ToggleColliders(enabled);
}

void WorldEditorBase::UpdateCall() {
  UIObject::UpdateCall();
  // While the hold is set, no page work runs. The tap and selection callbacks check the same flag,
  // since they are called from outside the frame loop.
  if (holdFrameWork) return;
  InstanceTrashCan::UpdateCallAllInstances();
  BlueprintTrashCan::UpdateCall();
  DecideToolbarButtons();
  NavigationHandler::UpdateCallPersistent();
  InstanceHandler::UpdateCallPersistent();
  const float now = GameTime();
  const bool cameraMoving = NavigationHandler::IsPerformingAction();
  // The slider works only without a camera move, with no manipulation except scaling, with fewer
  // than two fingers, and after a quiet time. If that time were 0.3, an action last seen at 10.0
  // would keep it off until the clock is past 10.3.
  SetSliderEnabled(!cameraMoving && HandlerIdleOrScaling() && now > lastTimeHandlerAction + sliderQuietTime &&
                   TouchCount() < 2);
  // The time is renewed in every frame of an action, so the quiet time counts from the last such
  // frame and not from the start of the action.
  if (cameraMoving || (InstanceHandler::IsPerformingAction() && !HandlerIdleOrScaling())) lastTimeHandlerAction = now;
  // A shelf in use takes the finger for itself: the selection is dropped and neither the camera
  // nor the handler runs in this frame.
  if (DragShelf::IsDragging() || BaseShelf::IsOnShelf()) {
    InstanceHandler::UnAttach(false);
    // Stored before the early return too; otherwise the next frame would compare its touches with
    // an outdated count.
    lastTouchCount = TouchCount();
    return;
  }
  updateAction = GetUpdateAction();
  // An empty action means that nobody gets the input in this frame.
  if (updateAction) updateAction();
  UpdateImageGraphics();
  lastTouchCount = TouchCount();
}

WorldEditorBase::UpdateAction WorldEditorBase::GetUpdateAction() {
  // The two candidates are built up front, and the branches below return one of them or nothing.
  // The choice itself has side effects: it can drop the selection and reset the accumulated move,
  // so calling this method isn't a pure query.
  const UpdateAction camera = [] { NavigationHandler::UpdateCall(); };
  const UpdateAction handler = [] {
    if (InstanceHandler* selection = InstanceHandler::Singleton()) selection->UpdateCall();
  };
  // Both handlers read the input service.
  if (!HasInput()) return {};
  const int touches = TouchCount();
  if (NavigationHandler::IsPerformingAction()) {
    // Movement used by the camera doesn't count towards the next pan, which has to cover
    // panThreshold anew.
    ResetAccumulatedMove();
    // A second finger that joins a manipulation stays with the selection.
    if (lastTouchCount <= 1 && touches == 2 && InstanceHandler::IsPerformingAction()) return handler;
    return camera;
  }
  if (!InstanceHandler::IsPerformingAction()) {
    // A selection whose size no longer passes the check is dropped, but not in the middle of an
    // action or an animation.
    if (InstanceHandler::CurrentInstance() && !InstanceHandler::IsAnimating() &&
        !InstanceManager::IsValidSelectionInstanceSize(InstanceHandler::CurrentRenderer())) {
      InstanceHandler::UnAttach(false);
    }
    if (!InstanceHandler::IsInputHitting()) {
      if (!lastFrameInstanceHandlerPeformedAction || touches == 0) {
        // Until the finger has travelled further than the threshold nothing runs, so a small
        // wobble during a tap doesn't move the camera. A finger over the interface never starts a
        // pan here.
        if (AccumulatedMove() > panThreshold && !CanvasEventCaller::IsOverUI()) return camera;
        lastFrameInstanceHandlerPeformedAction = InstanceHandler::IsPerformingAction();
        return {};
      }
      // The finger that just manipulated the selection still rests: nothing runs yet.
      lastFrameInstanceHandlerPeformedAction = InstanceHandler::IsPerformingAction();
      return {};
    }
    // A touch that hits goes to the handler, and its movement must not be saved up as the start of
    // a camera pan.
    ResetAccumulatedMove();
    return handler;
  }
  // A running manipulation keeps the input even when the finger no longer hits anything, as the
  // hit test is skipped on this path.
  ResetAccumulatedMove();
  return handler;
}

// --- Shelf and placing ---

void WorldEditorBase::InitGroupShelf() {
  GroupShelf* shelf = groupShelfWorld.Get();
  if (!shelf) return;
  shelf->SetShelfName(shelfName);
  // The method also runs again after a blueprint has been removed; without clearing, every group
  // would be added a second time.
  shelf->ClearShelf();
  // A card pulled out of the shelf arms the blueprint trash cans; its drop
  // is handled as a release.
  shelf->SetBeginDrag([this](const std::shared_ptr<Shelf::BaseContent>& item) { BeginDragContent(item); });
  shelf->SetEndDrag([this](const std::shared_ptr<Shelf::BaseContent>& item) { PlaceNewContent(item); });
  const EditorCategories* categories = EditorCategories::Instance();
  Edit::Project* project = EditorManager::EditingProject();
  // Without categories or an open project the shelf is still drawn, just empty.
  if (categories && project) {
    for (const EditorCategories::ResourceType& category : categories->resourceTypes) {
      Shelf::ResourceList blueprints;
      for (Play::Blueprint* blueprint : project->GetAllResources<Play::Blueprint>()) {
        const auto type = static_cast<std::int32_t>(blueprint->GetSelectionType());
        // The types are bit masks, and one wanted mask has to cover every bit of the blueprint's
        // type. With wanted 6, type 2 fits (2 & 6 = 2), but type 3 doesn't (3 & 6 = 2). Type 0
        // fits nowhere, and a blueprint that fits several categories gets a card in each.
        bool fits = false;
        for (const auto wanted : category.selectionTypes)
          fits = fits || (type != 0 && (type & static_cast<std::int32_t>(wanted)) == type);
        if (fits) blueprints.push_back(std::make_shared<BlueprintShelfView>(*blueprint));
      }
      auto group = Shelf::ResourcesToGroupContent(category.resourceName, blueprints, Color::White(),
                                                  category.resourceTexture, Shelf::CardKind::DRAGRESOURCE);
      // The category's button shows its icon over its name.
      group->SetOverrideInterfacePrefab(ShelfTemplates::GroupCardTemplatePath());
      for (const auto& part : group->categoryList) {
        for (const auto& item : part->contentList) {
          // The card's own release action, which the shelf runs in place of its own.
          const std::weak_ptr<Shelf::BaseContent> weak = item;
          // The card stores this function itself. A shared pointer in the capture would make the
          // card own itself, so it would never be freed.
          item->individualPointerUp = [this, weak] {
            if (const auto released = weak.lock()) PlaceNewContent(released);
          };
        }
      }
      shelf->AddShelf(std::move(group));
    }
  }
  // Drawn once, after all groups have been added.
  shelf->DrawGraphics();
}

void WorldEditorBase::PlaceNewContent(const std::shared_ptr<Shelf::BaseContent>& item) {
  // A release ends in one of three ways: an error for content that isn't a blueprint, removal when
  // a can is hovered, or a new instance in the world.
  Play::Blueprint* blueprint = BlueprintShelfView::Of(item.get());
  if (!blueprint) {
    Debug::LogError(ShortClassName() + notBlueprintText);
  } else if (BlueprintTrashCan::IsHoveringAndDestructable()) {
    // The rebuild is passed along as a callback, so the card of a removed blueprint disappears
    // from the shelf.
    BlueprintTrashCan::TryRemove(dynamic_cast<Edit::Blueprint*>(blueprint), [this] { InitGroupShelf(); });
  } else {
    // The instance is requested at the middle of the view, regardless of where the card was
    // released; PlaceNewInstance may still move it into the editor bounds.
    PlaceNewInstance(*blueprint, 0.5f, 0.5f);
    if (GroupShelf* shelf = groupShelfWorld.Get()) shelf->ToggleOpen(false, false);
    MenuSoundPlayer::Current().PlayMenuSound(placeSound);
  }
  // Disarms the cans after every outcome, the error included. It has to come last, because the
  // hover check above needs the blueprint that BeginDragContent has set.
  BlueprintTrashCan::SetBlueprint(nullptr);
}

void WorldEditorBase::BeginDragContent(const std::shared_ptr<Shelf::BaseContent>& item) {
  Play::Blueprint* blueprint = BlueprintShelfView::Of(item.get());
  if (!blueprint) {
    Debug::LogError(ShortClassName() + notBlueprintText);
    return;
  }
  // A blueprint that can't be edited casts to null, which leaves the cans without anything to
  // remove.
  BlueprintTrashCan::SetBlueprint(dynamic_cast<Edit::Blueprint*>(blueprint));
  MenuSoundPlayer::Current().PlayMenuSound(dragSound);
}

void WorldEditorBase::PlaceNewInstance(Play::Blueprint& blueprint, float viewportX, float viewportY) {
  Edit::Project* project = EditorManager::EditingProject();
  Edit::Scene* scene = project ? ProjectHandler::GetMainScene(project) : nullptr;
  // Without an open project or its main scene nothing is placed.
  if (!scene) return;
  if (const Platform::Render::Camera* camera = WorldCamera()) {
    const auto world = camera->ViewportToWorldPoint({viewportX, viewportY, 0});
    // The view may look past the editable area. The wanted point is then replaced by the nearest
    // one inside the bounds and converted back, because CreateInstance is given viewport
    // coordinates.
    if (!EditorManager::IsInsideEditorBounds({world.x, world.y})) {
      const auto closest = EditorManager::GetClosestPointEditorBounds({world.x, world.y});
      // Keeps the depth of the first conversion, so both conversions refer to the same plane.
      const auto viewport = camera->WorldToViewportPoint({closest.x, closest.y, world.z});
      viewportX = viewport.x;
      viewportY = viewport.y;
    }
  }
  Play::Instance* made =
      InstanceManager::CreateInstance(blueprint, viewportX, viewportY, *scene, true,
                                      -std::numeric_limits<float>::infinity(), InstanceEffectManager::EffectType::BIG);
  // A new instance becomes the selection at once, which also brings up the matching footer through
  // the registered callback.
  if (made) InstanceHandler::Attach(made);
}

Play::Instance* WorldEditorBase::GetSelection(float screenX, float screenY, const std::vector<TAG>& tags) const {
  Edit::Project* project = EditorManager::EditingProject();
  Edit::Scene* scene = project ? ProjectHandler::GetMainScene(project) : nullptr;
  const Platform::Render::Camera* camera = WorldCamera();
  // Null also stands for a missing project, scene or camera, so callers treat those cases like a
  // tap on empty ground.
  if (!scene || !camera) return nullptr;
  const auto world = camera->ScreenToWorldPoint({screenX, screenY, 0});
  // The depth is set to 0; only x and y of the touched point take part in the choice.
  return InstanceManager::GetBestSelection({world.x, world.y, 0}, *scene, tags);
}

// --- Scale slider ---

void WorldEditorBase::OnStartScaleSlider() {
  if (TouchCount() > 1) return;
  // Another manipulation blocks the slider, but a running Scaling may start again, since the
  // slider and its button both lead here.
  if (InstanceHandler::IsPerformingAction() && InstanceHandler::CurrentActionType() != HandlerAction::Scaling) return;
  // The camera and the free gestures are both locked while scaling, so that the finger on the
  // slider moves nothing else. OnEndScaleSlider releases the two locks.
  NavigationHandler::Locked(true);
  InstanceHandler::LockedGestures(true);
  SetScalingIndicationsActive(true);
  UICameraManager::ShakeCamera(0.09f, 0.11f);
  if (InstanceHandler* handler = InstanceHandler::Singleton()) handler->StartAction({}, HandlerAction::Scaling);
}

void WorldEditorBase::OnScaleSliderChanged(float value) {
  InstanceHandler* handler = InstanceHandler::Singleton();
  if (!handler || !InstanceHandler::CurrentInstance()) return;
  // Every change renews a brief camera lock, so the view also keeps still when a change arrives
  // without a preceding pointer-down.
  NavigationHandler::SetLockedFor(0.1f);
  const auto [low, high] = handler->GetMinMaxScale();
  // The slider position is mapped linearly onto the allowed range: with limits 0.5 and 2.5,
  // position 0.25 gives 0.5 + 2.0 * 0.25 = 1.0. The same factor goes to x and y, while z stays 1.
  const float scale = low + (high - low) * value;
  handler->SetScale({scale, scale, 1}, true);
}

void WorldEditorBase::OnEndScaleSlider() {
  NavigationHandler::LockedRaw(false);
  InstanceHandler::LockedGestures(false);
  SetScalingIndicationsActive(false);
  UICameraManager::ShakeCamera(0.09f, 0.17f);
  // Closes the Scaling action that OnStartScaleSlider opened; left open, it would go on counting
  // as a running action.
  if (InstanceHandler* handler = InstanceHandler::Singleton()) handler->StopCurrentAction();
}

void WorldEditorBase::SetScalingIndicationsActive(bool active) {
  for (const auto& indication : scalingIndications) {
    if (Platform::Engine::SceneObject* object = indication.Get()) object->SetActive(active);
  }
}

// --- Selection feedback ---

void WorldEditorBase::OnSelectedInstance() {
  if (holdFrameWork) return;
  BaseInterface* normal = normalFooterInterface.Get();
  BaseInterface* sliderFooter = scaleSliderFooterInterface.Get();
  // A scalable selection gets the slider footer, any other the normal one, and the footer not
  // chosen is hidden at once.
  const bool scalable = InstanceHandler::CurrentInstance() && InstanceHandler::CanScaleCurrent(true);
  BaseInterface* hide = scalable ? normal : sliderFooter;
  BaseInterface* show = scalable ? sliderFooter : normal;
  if (hide) hide->SetActive(false);
  // The fade runs only for a footer that isn't active yet, so switching between two scalable
  // instances doesn't replay it.
  if (show && !show->GetActiveState()) show->ToggleVisibilityWithEffect(true, footerFadeTime, {}, true);
  if (Platform::UI::Slider* slider = scaleSlider.Get()) {
    // Setting the value with notification would call OnScaleSliderChanged and write the scale back
    // to the instance just because it was selected.
    slider->SetValueWithoutNotify(InstanceHandler::GetScaleNormalized());
  }
}

void WorldEditorBase::OnDeselectedInstance() {
  if (holdFrameWork) return;
  // The reverse of selecting: the slider footer and the scaling marks go at once, and the normal
  // footer fades in unless it is already there.
  if (BaseInterface* footer = scaleSliderFooterInterface.Get()) footer->SetActive(false);
  SetScalingIndicationsActive(false);
  BaseInterface* normal = normalFooterInterface.Get();
  if (normal && !normal->GetActiveState()) normal->ToggleVisibilityWithEffect(true, footerFadeTime, {}, true);
}

void WorldEditorBase::UpdateImageGraphics() {
  const bool attached = InstanceHandler::CurrentInstance() != nullptr;
  const EditorManager* manager = EditorManager::Instance();
  // Without a manager the no-selection colour is used, even while something is selected.
  const Color color = attached && manager ? manager->worldEditorColor : instanceNoSelectionColor;
  for (const auto& handle : onNothingSelectedImages) {
    if (Platform::UI::Image* image = handle.Get()) {
      // The first two image lists are opposites: one is visible without a selection, the other
      // with one. The third list changes colour but is never switched on or off.
      image->SetColor(color);
      image->GetSceneObject().SetActive(!attached);
    }
  }
  for (const auto& handle : onSelectedImages) {
    if (Platform::UI::Image* image = handle.Get()) {
      image->SetColor(color);
      image->GetSceneObject().SetActive(attached);
    }
  }
  for (const auto& handle : selectionColorChangeImages) {
    if (Platform::UI::Image* image = handle.Get()) image->SetColor(color);
  }
}

const std::vector<WorldEditorBase::TAG>& WorldEditorBase::GetSelectableTags() {
  // The default is filled in on first use, so a page that sets its own tags beforehand keeps them.
  if (selectableTags.empty()) selectableTags = {TAG::Transformable};
  return selectableTags;
}

// --- Toolbar ---

void WorldEditorBase::DecideToolbarButtons() {
  // Instance() logs an error when it finds no engaged toolbar. This runs every frame, so the empty
  // list is checked first to keep a scene without toolbars from filling the log.
  ToolBarManager* toolbar = ToolBarManager::Instances().empty() ? nullptr : ToolBarManager::Instance();
  Play::Instance* selected = InstanceHandler::CurrentInstance();
  if (toolbar) {
    ToolBarManager::ToolLayout& layout = toolbar->toolLayout;
    // Everything is switched off first, so a tool that isn't decided below, or that a derived page
    // doesn't add afterwards, stays hidden unless it is forced.
    layout.SetAllActive(false);
    if (selected) {
      const TAG tags = selected->GetTag();
      layout.cropButton.Active(Has(tags, TAG::Editable));
      // A virtual question: the derived page sets the rule, and the same rule guards
      // GoToColorSamplingManager.
      layout.colorSamplingButton.Active(CanColorSample());
      layout.duplicateButton.Active(Has(tags, TAG::Instantiable));
      layout.flipButton.Active(Has(tags, TAG::Instantiable));
    }
    layout.themeSelectionButton.Active(false);
  }
  ToolBarManager::Show(true);
  // Recorded even without a toolbar. Derived pages compare against it to notice a new selection,
  // so they must do that before calling this method.
  lastToolbarInstance = InstanceReference(selected);
}

// --- Frame bounds ---

void WorldEditorBase::UpdateFrameBounds(const EditorBounds& frame) {
  // The project reports half sizes as its size: the whole box is twice that.
  const EditorBounds reported = EditorManager::GetProjectBounds();
  const EditorBounds content{reported.center, {reported.extents.x * 2, reported.extents.y * 2, reported.extents.z * 2}};
  const Vec3 low = content.Min();
  const Vec3 high = content.Max();
  const Vec3 frameLow = frame.Min();
  const Vec3 frameHigh = frame.Max();
  // Content that just touches the frame still counts as inside, and depth isn't compared.
  const bool beyond = high.y > frameHigh.y || high.x > frameHigh.x || low.y < frameLow.y || low.x < frameLow.x;
  if (!beyond) {
    EditorManager::SetEditorBounds(frame);
    return;
  }
  // The new bounds are built from the content and not from the frame, with frameGrowth added to
  // the extents on x and y.
  EditorBounds grown = content;
  grown.extents.x += frameGrowth;
  grown.extents.y += frameGrowth;
  EditorManager::SetEditorBounds(grown);
}

// --- Sub-pages ---

void WorldEditorBase::OpenSubPage(UIObject& page, std::function<void(State)> onReport, std::shared_ptr<UXData> uxData) {
  // Taken before the move, because leaving this page detaches the selection.
  const InstanceReference selected(InstanceHandler::CurrentInstance());
  const Handle<WorldEditorBase> self(this);
  auto callback = std::make_shared<ReportCallback>([self, selected, onReport](State state) {
    // The sub-page's result is handled first, so a crop, for example, is applied before the
    // editing page comes back. This step runs even if the editing page is gone by then.
    if (onReport) onReport(state);
    WorldEditorBase* editing = self.Get();
    if (!editing) return;
    // The instance is attached again in the callback of the move, since entering the page clears
    // the handler. An instance that is gone by then stays unselected.
    editing->GoTo([selected] {
      if (Play::Instance* instance = selected.Get()) InstanceHandler::Attach(instance);
    });
  });
  page.GoTo(std::move(callback), nullptr, std::move(uxData));
}

void WorldEditorBase::GoToNewResource() {
  if (UIObject* page = subPages.newResource.Get()) OpenSubPage(*page, {});
}

void WorldEditorBase::GoToResourceLibrary() {
  if (UIObject* page = subPages.resourceLibrary.Get()) OpenSubPage(*page, {});
}

void WorldEditorBase::DecideVariableEditorAction(Play::Instance* selected, bool changed) {
  // Called every frame by the derived page, but it acts only when the selection has changed, so
  // the info bar's action isn't replaced each time.
  if (!selected || !changed || !InstanceHandler::CurrentBehavior()) return;
  // An expose level below 1 removes the action; the derived page's script tool asks the info bar
  // for this action and so goes off as well.
  if (InstanceHandler::CurrentBehavior()->GetHighestExposeLevel() < 1) {
    InstanceInfoBar::ClickVariableEditorAction(nullptr);
    return;
  }
  const Handle<WorldEditorBase> self(this);
  InstanceInfoBar::ClickVariableEditorAction([self] {
    if (self) self->GoToBehaviorViewer(nullptr);
  });
}

void WorldEditorBase::GoToCropTab() {
  Play::Instance* selected = InstanceHandler::CurrentInstance();
  // Repeats the toolbar's condition, because the action can be called without that frame's
  // decision, and refuses to leave in the middle of a manipulation.
  if (!selected || !Has(selected->GetTag(), TAG::Editable) || InstanceHandler::IsPerformingAction()) return;
  OpenCropTab(*selected);
}

void WorldEditorBase::OpenCropTab(Play::Instance& selected) {
  Play::Blueprint* blueprint = selected.GetBlueprint();
  auto* sheet = blueprint ? dynamic_cast<Edit::Tamble*>(blueprint->GetResource<Play::Tamble>()) : nullptr;
  auto* crop = dynamic_cast<CropTab*>(subPages.crop.Get());
  // A page that isn't assigned is looked up in the world; if there is none, the tool does nothing.
  if (!crop) crop = Platform::Engine::World::FindComponent<CropTab>(true);
  if (!sheet || !crop) return;
  crop->Set(sheet);
  const bool contentObject = Has(blueprint->GetTag(), TAG::ContentObject);
  const Handle<CropTab> page(crop);
  OpenSubPage(*crop, [page, sheet, contentObject](State state) {
    CropTab* done = page.Get();
    // Only SUCCESS applies the crop. The crop page keeps its sheet in a field that another opening
    // may have replaced, so its quad is used only if it still belongs to the sheet captured here.
    if (state != State::SUCCESS || !done || done->tamble != sheet) return;
    ApplyCrop(*sheet, done->GetCropQuad(), contentObject);
  });
}

bool WorldEditorBase::ApplyCrop(Edit::Tamble& sheet, std::unique_ptr<DataType::Quad> quad, bool contentObject) {
  // The pipeline crops with the sheet's quad, so the new one goes in first;
  // when the rebuild fails the old one comes back, matching the old image.
  std::unique_ptr<DataType::Quad> old;
  // SetCropQuad takes ownership of the new quad, so the current one has to be copied beforehand.
  // Its raw form is four corners as x, y pairs: values 0 and 1 make the first corner, 6 and 7 the
  // last.
  if (const DataType::Quad* current = sheet.GetCropQuad()) {
    const auto raw = current->GetRawPolyline();
    using DataType::Creator;
    old = std::make_unique<DataType::Quad>(Creator::Vector2(raw[0], raw[1]), Creator::Vector2(raw[2], raw[3]),
                                           Creator::Vector2(raw[4], raw[5]), Creator::Vector2(raw[6], raw[7]));
  }
  sheet.SetCropQuad(std::move(quad));
  // The sheet keeps its texture choice. The layers go in as a copy, because SetImage takes a list
  // of its own while the sheet still holds the present one.
  const bool rebuilt = sheet.SetImage(Edit::Tamble::TextureChoice::Keep(), CopyLayers(sheet.GetLayerList()), nullptr,
                                      contentObject ? 20.0f : 5.0f);
  if (!rebuilt) {
    // If the sheet had no crop before, this puts back null, which means no crop again.
    sheet.SetCropQuad(std::move(old));
    Debug::LogError(std::string(className) + ": The crop couldn't be applied, the sheet keeps its old crop.");
    return false;
  }
  // Announced only after a successful rebuild; a failed one has left quad and image as they were.
  sheet.OnChange();
  return true;
}

void WorldEditorBase::GoToBehaviorViewer(std::shared_ptr<UXData> uxData) {
  if (!InstanceHandler::CurrentInstance()) {
    Debug::Log(FullClassName() + noSelectionScriptText);
    return;
  }
  if (InstanceHandler::IsPerformingAction()) return;
  UIObject* page = subPages.scriptVariable.Get();
  if (!page) return;
  // The instance has to be set before the page opens, because OpenSubPage leaves this page and so
  // ends the selection.
  if (auto* variables = dynamic_cast<ScriptVariableEditTab*>(page)) variables->Set(InstanceHandler::CurrentInstance());
  OpenSubPage(*page, {}, std::move(uxData));
}

void WorldEditorBase::GoToColorSamplingManager() {
  if (!CanColorSample()) {
    Debug::Log(FullClassName() + noColorSampleText);
    return;
  }
  // Uses the current instance without a check. An override of CanColorSample must therefore return
  // true only while something is selected.
  Play::Blueprint* blueprint = InstanceHandler::CurrentInstance()->GetBlueprint();
  auto* edit = dynamic_cast<Edit::Blueprint*>(blueprint);
  auto* sampling = dynamic_cast<ColorSamplingNew*>(subPages.colorSampling.Get());
  if (!sampling) sampling = Platform::Engine::World::FindComponent<ColorSamplingNew>(true);
  if (!edit || !sampling) return;
  sampling->Set(*edit);
  OpenSubPage(*sampling, {});
}

void WorldEditorBase::GoToThemeSelection() {
  UIObject* page = subPages.themeSelection.Get();
  if (!page) page = Platform::Engine::World::FindComponent<ThemeSelectionTab>(true);
  if (!page) return;
  // The project is set on each opening, so the page doesn't mark or change the theme of one opened
  // earlier.
  if (auto* themes = dynamic_cast<ThemeSelectionTab*>(page)) themes->Set(EditorManager::EditingProject());
  OpenSubPage(*page, {});
}

// --- Points, play and publish ---

void WorldEditorBase::UpdateAssetValueUI() {
  const InstanceManager::AssetValueStats& stats = InstanceManager::AssetValues();
  if (ButtonInterface* root = assetValueRootButton.Get()) root->PlayClickedEffect(true);
  const float normalised = stats.CurrNormalizedValue();
  if (Platform::UI::Image* fill = assetValueDisplayImage.Get()) {
    fill->SetFillAmount(normalised);
    // The curve is optional; without it the colour follows the normalised value directly.
    const float blend = assetValueColorAnimCurve ? assetValueColorAnimCurve(normalised) : normalised;
    // Within the limit the colour runs from low to high. Above it one fixed colour is used, so the
    // blend has no effect.
    fill->SetColor(stats.IsValid() ? Blend(assetValueLowColor, assetValueHighColor, blend) : assetValueAboveLimitColor);
  }
  // Gives a text such as "120 / 500".
  assetValueText = Number(stats.CurrValue()) + " / " + Number(stats.MaxValue());
  if (Platform::UI::Label* text = assetValueDisplayText.Get()) text->SetText(assetValueText);
  // The comparison is strict: at exactly the limit the glow stays off.
  if (Platform::Engine::SceneObject* glow = assetValueHighGlow.Get())
    glow->SetActive(stats.CurrValue() > stats.MaxValue());
}

void WorldEditorBase::OnAssetValuesClick() {
  if (InstanceHandler::IsPerformingAction()) return;
  const InstanceManager::AssetValueStats& stats = InstanceManager::AssetValues();
  // The first text gives the points in use, the second just the excess: 520 of 500 shows an
  // overflow of 20.
  const std::string text =
      stats.IsValid()
          ? "You are currently using\n <b>" + Number(stats.CurrValue()) + " out of " + Number(stats.MaxValue()) +
                " Points</b>.\n Keep the Points below the limit."
          : "Too many objects in your scene, remove some to reduce your Points.\nOverflow: <b><color=#ffa500ff>" +
                Number(stats.CurrValue() - stats.MaxValue()) + "</color></b>";
  if (ConfirmScreen* dialog = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen)) {
    dialog->Set(text, false, {});
  }
  if (ButtonInterface* root = assetValueRootButton.Get()) root->PlayClickedEffect(true);
}

void WorldEditorBase::OnPlayButtonClick() {
  if (InstanceHandler::IsPerformingAction()) return;
  // A level over its limit doesn't start. The player sees the points dialog, which explains the
  // refusal; publishing is guarded the same way.
  if (!InstanceManager::AssetValues().IsValid()) {
    OnAssetValuesClick();
    return;
  }
  if (EditorManager* manager = EditorManager::Instance()) manager->ToggleRunGame(true);
}

void WorldEditorBase::OnPublishButtonClick() {
  if (InstanceHandler::IsPerformingAction()) return;
  if (!InstanceManager::AssetValues().IsValid()) {
    OnAssetValuesClick();
    return;
  }
  const Handle<WorldEditorBase> self(this);
  // Run directly for a new level, or later from the confirm dialog. The page may be gone by then,
  // so it is reached through a handle.
  const auto toChecklist = [self] {
    WorldEditorBase* page = self.Get();
    ChecklistTab* checklist = ChecklistTab::Instance();
    if (!page || !checklist) return;
    ButtonInterface* button = page->publishButton.Get();
    auto uxData =
        button ? std::make_shared<UXData>(&Platform::UI::RectTransform::Of(button->GetSceneObject())) : nullptr;
    checklist->GoTo(true, nullptr, std::move(uxData));
  };
  const auto metaData = EditorManager::EditingProjectMetaData();
  const OnlineFrontDoor& online = OnlineFrontDoor::Current();
  // Without metadata the key stays empty, and the level takes the path of one that was never
  // published.
  const std::string levelKey = metaData ? online.GetLevelUUID(metaData->referenceName) : "";
  if (!levelKey.empty() && online.IsOwnCreation(levelKey)) {
    if (ProjectScreen* dialog = ProjectScreen::CreateStandardConfirmScreen(ProjectScreen::importantConfirmTemplate)) {
      dialog->Set(metaData, republishTerm, true, toChecklist);
    }
    // For a level already published by the player, the checklist opens only through the dialog's
    // callback.
    return;
  }
  toChecklist();
}

// --- Taps ---

bool WorldEditorBase::TryAttachInstanceHandler(bool& pressedInstance) {
  pressedInstance = false;
  // Taps are ignored during play, during shelf use, on another page and over the interface. The
  // previous frame counts as well, because an interface element may have vanished under the finger
  // that pressed it.
  if (!HasInput() || EditorManager::Mode() == EditorManager::EditorMode::PLAY || DragShelf::IsDragging() ||
      BaseShelf::IsOnShelf() || UIObject::CurrentUIObject() != this || CanvasEventCaller::IsOverUI() ||
      CanvasEventCaller::WasOverUILastFrame()) {
    return false;
  }
  const auto position = InputHandler::CurrentPosition();
  Play::Instance* pressed = GetSelection(position.x, position.y, GetSelectableTags());
  // Tells the caller more than the result does: a tap on the instance already selected gives true
  // here but returns false, whereas empty ground gives false for both.
  pressedInstance = pressed != nullptr;
  if (!pressed || pressed == InstanceHandler::CurrentInstance()) return false;
  InstanceHandler::Attach(pressed);
  return true;
}

void WorldEditorBase::TryDetachInstanceHandler() {
  if (!HasInput() || EditorManager::Mode() == EditorManager::EditorMode::PLAY || DragShelf::IsDragging() ||
      BaseShelf::IsOnShelf() || UIObject::CurrentUIObject() != this || CanvasEventCaller::IsOverUI() ||
      CanvasEventCaller::WasOverUILastFrame()) {
    return;
  }
  const auto position = InputHandler::CurrentPosition();
  // Drops the selection only on empty ground; a hit on any selectable instance, including another
  // one, leaves it for TryAttachInstanceHandler.
  if (!GetSelection(position.x, position.y, GetSelectableTags())) InstanceHandler::UnAttach(false);
}

void WorldEditorBase::OnNormalTap() {
  // The two tap handlers divide the work by state: this one acts without a selection, OnQuickTap
  // with one.
  if (holdFrameWork || InstanceHandler::CurrentInstance()) return;
  bool pressed = false;
  TryAttachInstanceHandler(pressed);
  if (!pressed && !InstanceHandler::CurrentInstance()) {
    const auto position = InputHandler::CurrentPosition();
    InstanceEffectManager::PlayClickGroundEffect(position.x, position.y);
  }
}

void WorldEditorBase::OnQuickTap() {
  if (holdFrameWork || !InstanceHandler::CurrentInstance()) return;
  // Detaching comes first. On empty ground it clears the selection, so the ground effect below can
  // play. On another instance it does nothing, and the attach step then moves the selection over.
  TryDetachInstanceHandler();
  bool pressed = false;
  TryAttachInstanceHandler(pressed);
  if (!pressed && !InstanceHandler::CurrentInstance()) {
    const auto position = InputHandler::CurrentPosition();
    InstanceEffectManager::PlayClickGroundEffect(position.x, position.y);
  }
}

void WorldEditorBase::DettachInstanceHandler() { InstanceHandler::UnAttach(false); }

}  // namespace TambleEngine::GraphicalInterface::Editor
