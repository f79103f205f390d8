#include "editor/workspace/EditorSceneTemplate.h"

#include <typeindex>

#include "editor/workspace/AdvancedEntryPage.h"
#include "editor/workspace/EditorWizardHost.h"
#include "photo/pages/CreateBlueprint.h"
#include "photo/pages/CreateBlueprintTemplates.h"
#include "editor/workspace/EditorAdvanced.h"
#include "editor/workspace/EditorCategories.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorRibbon.h"
#include "editor/workspace/EditorSection.h"
#include "editor/workspace/ImportantInstanceTracker.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/InstanceTrashCan.h"
#include "platform/engine/Transform.h"
#include "editor/workspace/InstanceWorldSpaceFollow.h"
#include "editor/workspace/NavigationHandler.h"
#include "editor/workspace/ProjectScreen.h"
#include "editor/workspace/PublishPagesTemplate.h"
#include "editor/workspace/PublishProjectFinishScreen.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "play_screen/PlayPageTemplate.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/pages/UIPage.h"
#include "shell/scenes/Scenes.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor::EditorSceneTemplate {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;
using Selection = Play::TagItem::SelectionType;

constexpr float ribbonHeight = 88.0f;

// The entry page's canvas: a ribbon across the top with the back button
// and the title, over the open desk where the level shows.
UIPage& BuildEntryCanvas(SceneObject& pagesRoot, EditorTypeObject& type) {
  SceneObject& canvasObject = UI::RectTransform::CreateObject(entryPageName, &pagesRoot).GetSceneObject();
  UI::Controls::AddCanvas(canvasObject);
  // The ribbon's buttons hear their presses through the canvas's caller.
  canvasObject.AddComponent<CanvasEventCaller>();
  auto& page = canvasObject.AddComponent<UIPage>();
  UI::Image& ribbon = UI::Controls::CreatePanel(canvasObject, "Ribbon", UI::Palette::Paper);
  UI::RectTransform& ribbonRect = UI::RectTransform::Of(ribbon.GetSceneObject());
  ribbonRect.Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {UI::Palette::kReferenceWidth, ribbonHeight});
  auto& ribbonComponent = ribbon.GetSceneObject().AddComponent<EditorRibbon>();
  ribbonComponent.graphic = &ribbon;
  ribbonComponent.root = &ribbonRect;
  UI::Image& edge =
      UI::Controls::CreateImage(ribbon.GetSceneObject(), "Edge", UI::BuiltinSprites::White(), UI::Palette::Accent);
  edge.SetRaycastTarget(false);
  UI::RectTransform::Of(edge.GetSceneObject())
      .Place({0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {UI::Palette::kReferenceWidth, 6.0f});
  UI::Label& title = UI::Controls::CreateLabel(ribbon.GetSceneObject(), "Title", "Level Editor",
                                               UI::Palette::kTitleSize, UI::Palette::Ink);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(title.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 64.0f});
  ButtonInterface& back =
      DialogTemplates::BuildButton(ribbon.GetSceneObject(), "BackButton", "Back", UI::Palette::InkMuted);
  UI::RectTransform::Of(back.GetSceneObject())
      .Place({0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {160.0f, ribbonHeight - 24.0f});
  type.buttonBackFromEditor = &back;
  return page;
}

void BuildAdvancedType(SceneObject& parent) {
  SceneObject* typeObject = SceneObject::Create(advancedName, &parent);
  auto& advanced = typeObject->AddComponent<EditorAdvanced>();
  advanced.editorType = EditorTypeObject::EditorType::Advanced;
  advanced.resourceTag = Play::TagItem::TAG::ContentObject;
  SceneObject* pagesRoot = SceneObject::Create("Pages", typeObject);
  SceneObject* objectsRoot = SceneObject::Create("Objects", typeObject);
  advanced.uiPagesRoot = pagesRoot->GetHandle();
  advanced.uiObjectsRoot = objectsRoot->GetHandle();
  BuildEntryCanvas(*pagesRoot, advanced);
  auto& entry = SceneObject::Create(entryPageName, objectsRoot)->AddComponent<AdvancedEntryPage>();
  advanced.entryUIObject = &entry;
  advanced.ownedUIObjects.emplace_back(&entry);
  // The road from a photo to a new object, opened by the new-resource page.
  advanced.ownedUIObjects.emplace_back(CreateBlueprintTemplates::Build(*objectsRoot, *pagesRoot).wizard);
  CreateBlueprintHost::Install(std::make_unique<EditorWizardHost>());
}

// A small card in the lower right corner: shown only while an autosave runs.
SceneObject& BuildIndicator(SceneObject& parent) {
  SceneObject& object = UI::RectTransform::CreateObject(indicatorName, &parent).GetSceneObject();
  UI::Controls::AddCanvas(object, SortingOrderUIManager::popUpScreenSortOrder - 1);
  UI::Image& card = UI::Controls::CreatePanel(object, "Card", UI::Palette::Paper);
  card.SetRaycastTarget(false);
  UI::RectTransform::Of(card.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 24.0f}, {220.0f, 64.0f});
  UI::Image& dot =
      UI::Controls::CreateImage(card.GetSceneObject(), "Dot", UI::BuiltinSprites::White(), UI::Palette::Success);
  dot.SetRaycastTarget(false);
  UI::RectTransform::Of(dot.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {20.0f, 20.0f});
  UI::Label& label =
      UI::Controls::CreateLabel(card.GetSceneObject(), "Label", "Saving...", UI::Palette::kBodySize, UI::Palette::Ink);
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(label.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {56.0f, 0.0f}, {150.0f, 48.0f});
  object.SetActive(false);
  return object;
}

void BuildCategories(SceneObject& parent) {
  auto& categories = SceneObject::Create("EditorCategories", &parent)->AddComponent<EditorCategories>();
  categories.resourceTypes = {
      {"Ground", {Selection::Environment, Selection::Platform}, nullptr},
      {"Creatures", {Selection::Creature}, nullptr},
      {"Traps", {Selection::Trap}, nullptr},
      {"Collectibles", {Selection::Collectibles}, nullptr},
      {"Decorations",
       {Selection::Decoration_Emoji, Selection::Decoration_Entertainment, Selection::Decoration_Food,
        Selection::Decoration_Nature, Selection::Decoration_Symbols},
       nullptr},
  };
}

}  // namespace

void Build(SceneObject& sectionObject) {
  sectionObject.AddComponent<EditorSection>();
  // Play tests run on the editor scene's own play page.
  PlayPageTemplate::AddToScene();
  SceneObject* root = SceneObject::Create("Editor");
  SceneObject* managerObject = SceneObject::Create(managerName, root);
  auto& manager = managerObject->AddComponent<EditorManager>();
  manager.mapColor = {0.36f, 0.62f, 0.86f, 1.0f};
  manager.contentColor = UI::Palette::Accent;
  manager.allColor = UI::Palette::Success;
  manager.worldEditorColor = UI::Palette::AccentDark;
  manager.autosavingIndication = BuildIndicator(*managerObject).GetHandle();
  BuildAdvancedType(*root);
  manager.advancedEditorObject = root->FindChild(advancedName)->GetComponent<EditorAdvanced>();
  BuildCategories(*root);
  PublishPagesTemplate::Build(*root);
  // Room for four colour-channel letters.
  SceneObject::Create("InstanceInfoBar", root)->AddComponent<InstanceInfoBar>().variableDisplayTextList.resize(4);
  SceneObject* follower = SceneObject::Create("InstanceWorldSpaceFollow", root);
  follower->AddComponent<Platform::Engine::Transform>();
  auto& follow = follower->AddComponent<InstanceWorldSpaceFollow>();
  for (const auto type : {InstanceHandler::ActionType::Moving, InstanceHandler::ActionType::Rotating,
                          InstanceHandler::ActionType::Scaling, InstanceHandler::ActionType::ScalingAndRotating}) {
    follow.actionTypeGraphicDict[type] = {};
  }
  SceneObject::Create("ImportantInstanceTracker", root)->AddComponent<ImportantInstanceTracker>();
  SceneObject::Create("InstanceTrashCan", root)->AddComponent<InstanceTrashCan>();
}

void Register() {
  ProjectScreen::RegisterTemplates();
  PublishProjectFinishScreen::RegisterTemplates();
  NavigationHandler::InstallCameraToggle();
  Scenes::RegisterSectionScene(SceneHandler::SceneIndex::EDIT, "EDIT", GraphicalInterfaceManager::SectionType::EDITOR,
                               std::type_index(typeid(EditorSection)), Build);
}

}  // namespace TambleEngine::GraphicalInterface::Editor::EditorSceneTemplate
