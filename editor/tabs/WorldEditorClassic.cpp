/*
 * Runs the classic editing page around a single map object, which it looks up anew through
 * EditorClassic whenever it is needed. Entering starts the stopwatch, copies the behaviour's tag
 * to the map, fits frame and zoom to it and installs the draw tool's action; leaving reports the
 * time spent. The toolbar depends on whether nothing, the map or another piece is selected, with
 * IsMapSelected and CanColorSample deciding for both the buttons and the actions behind them.
 */
#include "editor/tabs/WorldEditorClassic.h"

#include <memory>
#include <string>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "editor/tabs/ClassicBaseTab.h"
#include "editor/tabs/GeometryConfigTab.h"
#include "editor/workspace/EditorClassic.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/NavigationHandler.h"
#include "editor/workspace/ToolBarManager.h"
#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"
#include "foundation/Diagnostics.h"
#include "foundation/OnlineServices.h"
#include "level/Instance.h"
#include "photo/pages/ColorSamplingNew.h"
#include "play_screen/ThemeManager.h"
#include "platform/engine/World.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

namespace {

using Self = Platform::Engine::Handle<WorldEditorClassic>;

std::shared_ptr<UIElement::UXData> Origin(ButtonInterface* button) {
  // A missing button gives a null origin instead of a failure, so callers can pass on whatever
  // their handle holds.
  return button ? std::make_shared<UIElement::UXData>(button->MyRectTransform()) : nullptr;
}

}  // namespace

// --- Map fitting ---

void WorldEditorClassic::UpdateBoundsToMap() {
  // Without a map (the editor tutorial's picture builds none) the project
  // has no extent, and a frame of that size would pin every piece, the
  // player's start and the goal to one point: the editor's start bounds
  // stand in, with the largest zoom of the smallest map.
  if (!EditorClassic::CurrentMapObject()) {
    UpdateFrameBounds(EditorManager::GetStartEditorBounds());
    NavigationHandler::MaxZoom(6.0f);
    return;
  }
  const EditorBounds project = EditorManager::GetProjectBounds();
  const EditorBounds editor = EditorManager::GetEditorBounds();
  const Vec3 size = project.Size();
  // The frame takes its centre from the editor bounds but its size from the project: a project of
  // 40 by 30 gets a frame of 80 by 60, with the fixed depth.
  UpdateFrameBounds(EditorBounds::FromCenterAndSize(editor.center, {2 * size.x, 2 * size.y, frameDepth}));
  // The zoom limit grows with the map: a scale of 4 allows 6 + 2 = 8.
  NavigationHandler::MaxZoom(6.0f + 0.5f * GetMapScale());
}

float WorldEditorClassic::GetMapScale() {
  Edit::Blueprint* map = EditorClassic::CurrentMapObject();
  if (!map || !map->GetGameObject()) {
    Debug::LogError(std::string(ClassicBaseTab::className) + noMapScaleText);
    return -1.0f;
  }
  // The x scale can speak for y as well, because SetMapScale writes the same value to both.
  return map->GetGameObject()->GetScale()->X();
}

void WorldEditorClassic::SetMapScale(float scale) {
  Edit::Blueprint* map = EditorClassic::CurrentMapObject();
  if (!map || !map->GetGameObject()) {
    Debug::LogError(std::string(ClassicBaseTab::className) + noMapToScaleText);
    return;
  }
  // Only the plane is scaled; z is set to 1 whatever the size.
  map->GetGameObject()->SetScale(scale, scale, 1);
}

// --- Page ---

void WorldEditorClassic::OnInit() {
  WorldEditorBase::OnInit();
  const Self self(this);
  if (ButtonInterface* button = retakePhotoButton.Get()) {
    button->SetOnClick([self] {
      if (self) self->TakeNewPhoto();
    });
  }
  if (ButtonInterface* button = backButton.Get()) {
    // The click handler needs only the button, as the origin of the prompt, so it holds a handle
    // to that and not to the page.
    const Platform::Engine::Handle<ButtonInterface> back(button);
    button->SetOnClick([back] { EditorManager::PromptLeaveProject(Origin(back.Get())); });
  }
}

void WorldEditorClassic::OnUnload() { UIObject::OnUnload(); }

void WorldEditorClassic::OnEnter() {
  WorldEditorBase::OnEnter();
  // OnLeave reads this stopwatch under the same name to report how long the page was open.
  Diagnostics::StartStopwatch(stopwatchName);
  hasPressedHighlightGeometryAfterEntering = false;
  if (Edit::Blueprint* map = EditorClassic::CurrentMapObject()) {
    // The map takes over its behaviour's tag on each entry, so a tag changed on the behaviour in
    // the meantime reaches the map here.
    if (auto* behavior = map->GetResource<Edit::Behavior>()) map->SetTag(behavior->GetTag());
  }
  ThemeManager::SetCurrentTheme(ThemeManager::ThemeType::NONE, Play::ProjectType::CLASSIC,
                                EditorManager::EditingProject(), 1.0f);
  UpdateBoundsToMap();
  // The action captures nothing and looks up page, toolbar and button at the time of the click, so
  // it can't hold on to objects that have since gone. Without a toolbar the page still opens, just
  // with no origin.
  ToolBarManager::SetDrawToolButton([] {
    if (InstanceHandler::IsPerformingAction()) return;
    auto* page = UIHandler::TryGetUIObject<GeometryConfigTab>();
    if (!page) return;
    ToolBarManager* toolbar = ToolBarManager::Instances().empty() ? nullptr : ToolBarManager::Instance();
    ButtonInterface* button = toolbar ? toolbar->toolLayout.drawToolButton.button.Get() : nullptr;
    page->GoTo(true, nullptr, Origin(button));
  });
}

void WorldEditorClassic::OnLeave(UIObject* nextUIObject) {
  WorldEditorBase::OnLeave(nextUIObject);
  OnlineServices::Current().CustomEvent("menu_change",
                                        {{"changed_from", "WorldEditorClassic"},
                                         {"duration", Diagnostics::GetStopwatchTime(stopwatchName, true)},
                                         {"used_highlight_geometry", hasPressedHighlightGeometryAfterEntering}});
}

const std::vector<WorldEditorBase::TAG>& WorldEditorClassic::GetSelectableTags() {
  // The list is filled on first use only, so tags already present are kept.
  if (selectableTags.empty()) selectableTags = {TAG::Transformable};
  return selectableTags;
}

bool WorldEditorClassic::IsMapSelected() {
  const Play::Instance* selected = InstanceHandler::CurrentInstance();
  const Edit::Blueprint* map = EditorClassic::CurrentMapObject();
  // Blueprints are compared, not instances, so any instance made from the map's blueprint counts
  // as the map.
  return selected && map && selected->GetBlueprint() == map;
}

bool WorldEditorClassic::CanColorSample() const {
  const auto metaData = EditorManager::EditingProjectMetaData();
  // Missing metadata counts as having no template image and so doesn't rule out sampling.
  const bool templateImage = metaData && metaData->ContainsKeyword(ProjectMetaData::KeywordFlag::HasTemplateImage);
  // The map's own toolbar offers it too: with another piece selected the
  // player would be sampling something else than what they picked.
  return !templateImage && EditorClassic::CurrentMapObject() &&
         (!InstanceHandler::CurrentInstance() || IsMapSelected());
}

void WorldEditorClassic::DecideToolbarButtons() {
  Play::Instance* selected = InstanceHandler::CurrentInstance();
  // The comparison comes before the base call, so nothing the base does to the remembered instance
  // can affect it.
  const bool changed = selected != LastToolbarInstance();
  // The base sets every tool inactive, then crop for editable and
  // duplicate and flip for instantiable selections, and shows the bar.
  WorldEditorBase::DecideToolbarButtons();
  DecideVariableEditorAction(selected, changed);
  if (ToolBarManager* toolbar = ToolBarManager::Instances().empty() ? nullptr : ToolBarManager::Instance()) {
    ToolBarManager::ToolLayout& layout = toolbar->toolLayout;
    // The map's sheet is cropped and sampled from its own toolbar, though
    // its tags make it neither editable nor a piece.
    const bool map = IsMapSelected();
    // Crop is only ever switched on here; for other selections the base's choice stands.
    if (map) layout.cropButton.Active(true);
    // CanColorSample also accepts an empty selection, so the button asks for the map explicitly.
    // With nothing selected the draw tool is offered instead.
    layout.colorSamplingButton.Active(map && CanColorSample());
    layout.drawToolButton.Active(selected == nullptr);
    layout.themeSelectionButton.Active(false);
  }
  ToolBarManager::Show(true);
}

void WorldEditorClassic::GoToCropTab() {
  if (!IsMapSelected()) {
    WorldEditorBase::GoToCropTab();
    return;
  }
  // The base method is bypassed for the map, whose tags don't make it editable. IsMapSelected has
  // already shown that the current instance isn't null, which allows the dereference.
  if (!InstanceHandler::IsPerformingAction()) OpenCropTab(*InstanceHandler::CurrentInstance());
}

void WorldEditorClassic::GoToColorSamplingManager() {
  // The condition is tested here too, so a call that doesn't come from the button is held to the
  // same rule.
  if (!CanColorSample()) {
    Debug::Log(std::string(className) + noColorSampleText);
    return;
  }
  // The page assigned as sub-page is preferred; the world is searched only if that one is missing
  // or of another type.
  auto* sampling = dynamic_cast<ColorSamplingNew*>(subPages.colorSampling.Get());
  if (!sampling) sampling = Platform::Engine::World::FindComponent<ColorSamplingNew>(true);
  Edit::Blueprint* map = EditorClassic::CurrentMapObject();
  if (!sampling || !map) return;
  // The map is set before GoTo, so the sampling page has it by the time it is entered.
  sampling->Set(*map);
  const Self self(this);
  // The reported state is ignored: however sampling ends, the player returns to this page.
  sampling->GoTo(std::make_shared<ReportCallback>([self](State) {
                   if (self) self->GoTo(false, nullptr);
                 }),
                 nullptr);
}

void WorldEditorClassic::TakeNewPhoto() {
  // A photo isn't started while an instance action is running, since that would leave the page in
  // the middle of it.
  if (InstanceHandler::IsPerformingAction()) return;
  const Self self(this);
  EditorClassic::NewPhoto(
      [self](State) {
        if (self) self->GoTo(false, nullptr);
      },
      Origin(retakePhotoButton.Get()));
}

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
