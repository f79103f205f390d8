// A running game up to the main menu with the real UI handler, the editor
// scene as the game builds it, the world camera, theme and audio managers
// on the persistent host, a fresh data folder for the project store, and
// recording doubles of the play page, the depth order and progression.
// Helpers store a project and open it in the editor through the project
// flow, as the Create tab does.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorPlayTest.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "editor/workspace/EditorSceneTemplate.h"
#include "editor/workspace/EditorSection.h"
#include "editor/workspace/ThemeSelectionTab.h"
#include "editor/workspace/ToolBarManager.h"
#include "editor/workspace/WorldEditorBase.h"
#include "editor/workspace/EditorSortOrder.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "editing/Blueprint.h"
#include "editor/workspace/ProjectScreen.h"
#include "editor/workspace/PublishProjectFinishScreen.h"
#include "editing/ProjectFileManager.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/support/TempFolder.h"
#include "level/Systems/Creator.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "platform/engine/Application.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "play_screen/AudioManager.h"
#include "editor/workspace/NavigationHandler.h"
#include "play_screen/ThemeManager.h"
#include "play_screen/UICameraManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIPage.h"
#include "shell/pages/UIManager.h"
#include "shell/scenes/Scenes.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/services/UIServices.h"
#include "shell/support/RecordingUIServices.h"
#include "shell/support/ShellFixture.h"
#include "shell/support/TestPages.h"
#include "simulation/SheetMedia.h"
#include "simulation/SimulationInstall.h"
#include "shell/input/UIEventListener.h"
#include "widgets/ClickShelf.h"
#include "widgets/DialogTemplates.h"

namespace EditorTest {

namespace Editor = TambleEngine::GraphicalInterface::Editor;
using Editor::CreateManager;
using Editor::EditorManager;
using Mode = EditorManager::EditorMode;
using MetaDataPtr = Editor::ProjectHandler::MetaDataPtr;
using ProjectPtr = Editor::ProjectHandler::ProjectPtr;
using ProjectType = TambleEngine::Play::ProjectType;
using State = TambleEngine::GraphicalInterface::ReportCallback::ReportCallbackState;

// Filled by RecordingPlayTest and read by the tests. The fixture holds it by value, so it outlives
// the double, which keeps only a reference.
struct PlayTestLog {
  std::vector<int> levelHandling;
  std::vector<std::pair<bool, bool>> sets;
  // One entry for each GoToPlayPage call, oldest first. Nothing takes entries out, so back() is
  // the callback of the latest visit.
  std::vector<std::shared_ptr<TambleEngine::GraphicalInterface::ReportCallback>> reports;
  int quits = 0;
  int publishModes = 0;
};

// The play page as the editor sees it: answers only when the test says.
class RecordingPlayTest final : public Editor::EditorPlayTest {
public:
  // The log must outlive this object. The fixture keeps that rule by installing nullptr in
  // TearDown, while its own members still exist.
  explicit RecordingPlayTest(PlayTestLog& initialLog) : log(initialLog) {}
  void SetLevelHandling(int flags) override { log.levelHandling.push_back(flags); }
  // The project is ignored. Each pair is stored as {saveStateOnPlay, loadStateOnQuit}, so
  // Set(project, true, false) adds {true, false}.
  void Set(TambleEngine::Edit::Project*, bool saveStateOnPlay, bool loadStateOnQuit) override {
    log.sets.emplace_back(saveStateOnPlay, loadStateOnQuit);
  }
  // The callback is kept and not invoked, which leaves the caller waiting until the test calls
  // Report or the editor calls QuitGameInstant.
  void GoToPlayPage(std::shared_ptr<TambleEngine::GraphicalInterface::ReportCallback> reportCallback) override {
    log.reports.push_back(std::move(reportCallback));
  }
  // The answer goes to the newest callback, which stays in the list. With no earlier GoToPlayPage
  // there is nobody to answer, and only the count goes up.
  void QuitGameInstant(bool) override {
    ++log.quits;
    // As the play page does: the caller hears SUCCESS at once.
    if (!log.reports.empty()) Report(log.reports.back(), State::SUCCESS);
  }
  void SetUsePublishMode() override { ++log.publishModes; }
  // The state is set before Invoke, so whoever is called back already reads the new result. The
  // callback is dereferenced unchecked and must not be null.
  static void Report(const std::shared_ptr<TambleEngine::GraphicalInterface::ReportCallback>& callback, State state) {
    callback->SetReportCallbackState(state);
    callback->Invoke();
  }

private:
  PlayTestLog& log;
};

// Each entry of inits is {nearPlane, farPlane} in call order, so a test can check both the values
// and how often the depth order was set up.
struct SortOrderLog {
  std::vector<std::pair<float, float>> inits;
  int forcedUpdates = 0;
};

class RecordingSortOrder final : public Editor::EditorSortOrder {
public:
  explicit RecordingSortOrder(SortOrderLog& initialLog) : log(initialLog) {}
  void Init(TambleEngine::Edit::Project*, float nearPlane, float farPlane) override {
    log.inits.emplace_back(nearPlane, farPlane);
  }
  // Unforced updates leave no trace: calls with true, false, true make forcedUpdates 2.
  void UpdateInstanceLists(bool force) override {
    if (force) ++log.forcedUpdates;
  }

private:
  SortOrderLog& log;
};

// Works in both directions. A test sets slots, nextTab, tutorial and the theme lists as the
// answers the editor will get, and reads the other members to see what the editor asked for.
struct ProgressionLog {
  std::vector<bool> currencyBar;
  int lockedAssetUpdates = 0;
  Editor::EditorProgressionServices::SlotItem slots{3, 10};
  Editor::EditorProgressionServices::TabType nextTab = Editor::EditorProgressionServices::TabType::Home;
  // Starts as finished, so a test that wants another tutorial state must set it before the editor
  // asks. FinishEditorTutorial brings it back to FINISHED.
  Editor::EditorProgressionServices::InstructionValue tutorial =
      Editor::EditorProgressionServices::InstructionValue::FINISHED;
  // {template, item, text} of each purchase offered, and what it runs after a purchase.
  std::vector<std::vector<std::string>> purchasePrompts;
  // Holds the callback of the latest prompt only, while purchasePrompts keeps them all. It is
  // empty until the first prompt, and calling an empty std::function throws. A test calls it to
  // play the purchase through.
  std::function<void()> purchased;
  // {character, key} of each line said.
  std::vector<std::pair<std::string, std::string>> says;
  int newProjects = 0;
  // Of those, the ones started as the player's first project.
  int firstProjects = 0;
  int createTabSelected = 0;
  // The player's theme items and the catalog's, and the reads of them.
  std::vector<std::shared_ptr<const Editor::ThemeItemView>> ownedThemes;
  std::vector<std::shared_ptr<const Editor::ThemeItemView>> catalogThemes;
  // Raised by InventoryThemes alone; CatalogThemes leaves it as it is.
  int themeReads = 0;
};

class RecordingProgression final : public Editor::EditorProgressionServices {
public:
  explicit RecordingProgression(ProgressionLog& initialLog) : log(initialLog) {}
  // Only the visibility is kept, in call order, so back() tells whether the bar was last shown or
  // hidden.
  void SetCurrencyBarVisible(bool visible, bool, bool) override { log.currencyBar.push_back(visible); }
  void UpdateLockedAssets() override { ++log.lockedAssetUpdates; }
  InstructionValue EditorTutorialState() const override { return log.tutorial; }
  void FinishEditorTutorial() override { log.tutorial = InstructionValue::FINISHED; }
  SlotItem ProjectSlotItem() const override { return log.slots; }
  // Nothing is bought here. The prompt is noted and its follow-up is stored, so a test can check
  // the state before the purchase and then run log.purchased itself.
  void PromptPurchase(const std::string& dialogTemplate, const std::string& itemKey, const std::string& text,
                      std::function<void()> onPurchased) override {
    log.purchasePrompts.push_back({dialogTemplate, itemKey, text});
    log.purchased = std::move(onPurchased);
  }
  void CharacterSay(const std::string& character, const std::string& key) override {
    log.says.emplace_back(character, key);
  }
  // The key list is ignored and ownedThemes comes back whole, so a test must put in exactly the
  // items it expects. The method can count although it is const, because log is a reference and
  // constness does not reach the object behind it.
  std::vector<std::shared_ptr<const Editor::ThemeItemView>> InventoryThemes(
      const std::vector<std::string>&) const override {
    ++log.themeReads;
    return log.ownedThemes;
  }
  std::vector<std::shared_ptr<const Editor::ThemeItemView>> CatalogThemes(
      const std::vector<std::string>&) const override {
    return log.catalogThemes;
  }
  // First projects are counted in both numbers: a call with true and then one with false give
  // newProjects 2 and firstProjects 1.
  void CreateTabNewProject(bool isFirstProject) override {
    ++log.newProjects;
    if (isFirstProject) ++log.firstProjects;
  }
  void MarkCreateTabSelected() override { ++log.createTabSelected; }
  void SetNextMainMenuTab(TabType tab) override { log.nextTab = tab; }
  TabType NextMainMenuTab() const override { return log.nextTab; }

private:
  ProgressionLog& log;
};

class RecordingSounds final : public TambleEngine::GraphicalInterface::MenuSoundPlayer {
public:
  // The names go straight into the caller's vector, here the fixture's sounds, so they can still
  // be read there without access to the installed player.
  explicit RecordingSounds(std::vector<std::string>& sink) : played(sink) {}
  void PlayMenuSound(const std::string& clipListName) override { played.push_back(clipListName); }
  std::vector<std::string>& played;
};

// A classic editor type for the tests, until the classic editor lands: its
// own entry page (a main editing page) and no blocks of its own.
class TestClassicEntryPage final : public Editor::WorldEditorBase {};
class TestClassicType final : public Editor::EditorTypeObject {};

// A derived fixture calls this SetUp first, then may change the editor scene with
// RegisterEditorScene, and only then stores and opens a project. The logs are members that the
// installed doubles write into, so SetUp and TearDown must install and remove those doubles in
// pairs.
class EditorFixture : public ShellTest::ShellFixture {
protected:
  using SceneObject = Platform::Engine::SceneObject;

  void SetUp() override {
    using namespace TambleEngine::GraphicalInterface;
    ShellFixture::SetUp();
    UITest::RenderContext(640, 360);
    TambleEngine::DataType::Native::GameObject::Register();
    TambleEngine::Play::Simulation::Install({.deterministicScripts = true});
    // Read before the next line replaces it, so that TearDown can put back the path that was in
    // force before the test.
    originalData = Platform::Engine::Application::PersistentDataPath();
    Platform::Engine::Application::SetPersistentDataPath(folder.Path("data"));
    Editor::ProjectHandler::ForgetLocalListForTests();
    PageHandler::Install(nullptr);  // the UI handler
    // From here the doubles take the services' places. Each Install receives ownership of its
    // double, while the logs stay in the fixture. They go in before StartUpToMainMenu, so code
    // that runs during the start already meets them.
    UIServices::Install(std::make_unique<TestSupport::RecordingUIServices>(std::make_shared<TestSupport::EventLog>()));
    MenuSoundPlayer::Install(std::make_unique<RecordingSounds>(sounds));
    Editor::EditorPlayTest::Install(std::make_unique<RecordingPlayTest>(playTest));
    Editor::EditorSortOrder::Install(std::make_unique<RecordingSortOrder>(sortOrder));
    Editor::EditorProgressionServices::Install(std::make_unique<RecordingProgression>(progressionLog));
    ButtonInterface::ResetForTests();
    BaseShelf::ResetForTests();
    RegisterGameScenes();
    // Registered before the start below, which needs the host's managers. The lambda captures
    // nothing, so it does not depend on the fixture's lifetime.
    Scenes::RegisterPersistentHost([](SceneObject& host) {
      SceneObject::Create("UIManager", &host)->AddComponent<UIManager>();
      UICameraManager::Build(host);
      ThemeManager::Build(host);
      AudioManager::Build(host);
    });
    Editor::EditorSceneTemplate::Register();
    DialogTemplates::Register();
    // A failed assertion leaves SetUp at this point. GoogleTest then skips the test body but still
    // runs TearDown, which therefore must cope with a start that got only part of the way.
    ASSERT_TRUE(StartUpToMainMenu());
    ASSERT_TRUE(UIHandler::IsInit());
  }

  void TearDown() override {
    using namespace TambleEngine::GraphicalInterface;
    // CountSaves installs a hook that captures this fixture, so it has to be gone before the
    // fixture is destroyed. Clearing it first also keeps saves made during the cleanup out of the
    // count.
    Editor::ProjectFileManager::SetSaveStepHook({});
    // The open project goes with its manager while the engine still runs.
    if (EditorManager* manager = EditorManager::Instance()) Platform::Engine::World::DestroyImmediate(manager);
    // Comes after the manager is destroyed, so the editor no longer works with a project when the
    // handler lets go of its projects.
    Editor::ProjectHandler::ReleaseAll();
    Editor::ProjectHandler::ForgetLocalListForTests();
    Editor::ProjectScreen::UnregisterTemplates();
    Editor::PublishProjectFinishScreen::UnregisterTemplates();
    DialogTemplates::Unregister();
    UIHandler::UnPause();
    UIHandler::ResetForTests();
    // This and the next four calls drop the doubles, which hold references to the fixture's logs.
    // They must run before the fixture's members go out of scope.
    UIServices::Install(nullptr);
    MenuSoundPlayer::Install(nullptr);
    Editor::EditorPlayTest::Install(nullptr);
    Editor::EditorSortOrder::Install(nullptr);
    Editor::EditorProgressionServices::Install(nullptr);
    Editor::EditorManager::ResetForTests();
    Editor::InstanceHandler::ResetForTests();
    Editor::NavigationHandler::ResetForTests();
    Editor::ToolBarManager::ResetForTests();
    CreateManager::SetLastPublishInfo(std::nullopt);
    ButtonInterface::ResetForTests();
    BaseShelf::ResetForTests();
    // The base fixture is taken down after the editor's own state, the reverse of SetUp, where it
    // comes first.
    ShellFixture::TearDown();
    TambleEngine::Play::Project::SetPlayingProject(nullptr);
    TambleEngine::Play::Simulation::SheetMedia::Unregister();
    TambleEngine::Play::Systems::Creator::Install({});
    TambleEngine::DataType::Creator::RegisterGameObjects({});
    // The path goes back while the temporary folder still exists, since that folder is a member
    // and is destroyed only after TearDown.
    Platform::Engine::Application::SetPersistentDataPath(originalData);
    Platform::Render::RenderTexture::SetActive(nullptr);
  }

  // From now on the editor scene also holds the classic test type, a page
  // "OtherPage" that is not a main editing page, and a shelf, when asked.
  void RegisterEditorScene(bool withClassicType, bool withOtherPage, bool withShelf = false) {
    using namespace TambleEngine::GraphicalInterface;
    // The flags are captured by value because the builder is stored and runs when the scene is
    // built, after this function has returned. Call it before Open; a scene that is already built
    // is not changed by it.
    Scenes::RegisterSectionScene(SceneIndex::EDIT, "EDIT", GraphicalInterfaceManager::SectionType::EDITOR,
                                 std::type_index(typeid(Editor::EditorSection)),
                                 [withClassicType, withOtherPage, withShelf](SceneObject& section) {
                                   // Must come first: AddClassicType looks up the EditorManager in
                                   // the scene and dereferences it without a check.
                                   Editor::EditorSceneTemplate::Build(section);
                                   if (withClassicType) AddClassicType();
                                   if (withOtherPage) AddPage<TestSupport::TestPage>("OtherPage", nullptr);
                                   if (withShelf) AddShelf();
                                 });
  }
  // Replaces the whole registration instead of adding to it, so an "OtherPage" or a shelf asked
  // for earlier is no longer in the scene.
  void AddClassicTypeToScene() { RegisterEditorScene(true, false); }

  // A page and its canvas page under the two roots (those of the type when given).
  template <class Page>
  static Page& AddPage(const std::string& name, Editor::EditorTypeObject* type) {
    using namespace TambleEngine::GraphicalInterface;
    // Without a type, each call makes new root objects of its own. With a type, both of its roots
    // must already be set, as AddClassicType does before it calls this.
    SceneObject* pagesRoot = type ? type->uiPagesRoot.Get() : SceneObject::Create("ExtraPages");
    SceneObject* objectsRoot = type ? type->uiObjectsRoot.Get() : SceneObject::Create("ExtraObjects");
    // The canvas object and the page object below get the same name but sit under different roots.
    // The canvas side is complete before the Page component is added.
    SceneObject& canvas = Platform::UI::RectTransform::CreateObject(name, pagesRoot).GetSceneObject();
    canvas.AddComponent<Platform::UI::Canvas>();
    canvas.AddComponent<UIPage>();
    return SceneObject::Create(name, objectsRoot)->AddComponent<Page>();
  }

  static void AddShelf() {
    using namespace TambleEngine::GraphicalInterface;
    SceneObject& canvas = Platform::UI::RectTransform::CreateObject("ShelfCanvas").GetSceneObject();
    canvas.AddComponent<Platform::UI::Canvas>();
    SceneObject& shelfObject = Platform::UI::RectTransform::CreateObject("Shelf", &canvas).GetSceneObject();
    // Created before anything else under the shelf, because shelfParent is taken as Child(0)
    // further down. Another child made earlier would become the item parent instead.
    Platform::UI::RectTransform::CreateObject("Items", &shelfObject).Stretch();
    auto& shelf = shelfObject.AddComponent<ClickShelf>();
    shelf.shelfCollider = &Platform::UI::RectTransform::Of(shelfObject);
    shelf.shelfParent = shelfObject.Child(0);
  }

  // As when the pointer comes onto the shelf.
  static void TouchShelf() {
    using namespace TambleEngine::GraphicalInterface;
    // Works only in a scene registered with withShelf, or one that has a ClickShelf of its own.
    // Without a shelf or its listener the assertion fails, but it ends this helper only and not
    // the test that called it.
    auto* shelf = Platform::Engine::World::FindComponent<ClickShelf>(true);
    auto* listener = shelf ? shelf->GetSceneObject().GetComponent<UIEventListener>() : nullptr;
    ASSERT_NE(listener, nullptr);
    // PointerInside() returns the handler and the second pair of parentheses runs it, so the shelf
    // reacts at once without simulated pointer input.
    listener->PointerInside()();
  }

  // Builds the type from the roots down: the roots are set first because AddPage reads them, the
  // entry page is then both the entry and an owned object, and last the type is handed to the
  // EditorManager.
  static void AddClassicType() {
    SceneObject* typeObject = SceneObject::Create("TestClassic");
    auto& classic = typeObject->AddComponent<TestClassicType>();
    classic.editorType = Editor::EditorTypeObject::EditorType::Classic;
    classic.uiPagesRoot = SceneObject::Create("Pages", typeObject)->GetHandle();
    classic.uiObjectsRoot = SceneObject::Create("Objects", typeObject)->GetHandle();
    auto& entry = AddPage<TestClassicEntryPage>("ClassicEntryPage", &classic);
    classic.entryUIObject = &entry;
    classic.ownedUIObjects.emplace_back(&entry);
    Platform::Engine::World::FindComponent<EditorManager>(true)->classicEditorObject = &classic;
  }

  // A new project of that type, stored in the player's root.
  MetaDataPtr StoreProject(ProjectType type, const std::string& name = "Castle") {
    using UserOwned = Editor::ProjectHandler::UserOwned;
    MetaDataPtr metaData = UserOwned::NewProjectMetaData();
    metaData->name = name;
    ProjectPtr project;
    ProjectPtr made;
    // The project arrives through the callback, possibly some frames later, so made stays null
    // until then and the wait below watches it.
    UserOwned::NewProject(project, metaData, type, [&](ProjectPtr done) { made = std::move(done); });
    EXPECT_TRUE(FramesUntil([&] { return made != nullptr; }, 400));
    // EXPECT is used instead of ASSERT because GoogleTest's ASSERT macros need a void function.
    // This return keeps a null project from being saved, after the failure has been noted.
    if (!made) return metaData;
    EXPECT_TRUE(Editor::ProjectHandler::SaveAndStoreProject(made.get()));
    // The copy in memory goes once it is stored, so Open has to load the project from the store as
    // for a player.
    made->Destroy(false);
    return metaData;
  }

  // Opens the stored project through the project flow; true once editing.
  bool Open(const MetaDataPtr& metaData, CreateManager::EnterProjectType type = CreateManager::EnterProjectType::EDIT) {
    // The request only starts the flow, so the result is polled for up to 600 frames. Edit mode
    // alone is not enough: the project must also be loaded and a current page must exist, since
    // tests use both right after this returns true.
    CreateManager::GoToProject(metaData, type);
    return FramesUntil(
        [] {
          auto* project = EditorManager::EditingProject();
          return EditorManager::Mode() == Mode::EDIT && project && project->LoadedAndPlayable() &&
                 TambleEngine::GraphicalInterface::UIObject::CurrentUIObject() != nullptr;
        },
        600);
  }

  // Keeps the main editing page from driving the camera and the selection,
  // for tests that drive them themselves.
  static void HoldEditingPage() {
    // dynamic_cast gives null both for no current page and for a page of another kind, and then
    // nothing is held. Call it after Open, when the editing page is the current one.
    auto* page = dynamic_cast<Editor::WorldEditorBase*>(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject());
    if (page) page->holdFrameWork = true;
  }

  // Runs frames of 0.02 s until `seconds` of game time have passed.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

  // Counts the saves of project documents from now on.
  void CountSaves() {
    // Only the JsonWritten step of a path containing "ProjectDirectory" counts, so other steps and
    // other files do not raise the number. The hook stays until TearDown, and calling this again
    // does not set saves back to 0.
    Editor::ProjectFileManager::SetSaveStepHook(
        [this](Editor::ProjectFileManager::SaveStep step, const std::string& path) {
          if (step == Editor::ProjectFileManager::SaveStep::JsonWritten &&
              path.find("ProjectDirectory") != std::string::npos) {
            ++saves;
          }
        });
  }

  static double Now() { return Platform::Engine::Clock::Time(); }

  // The open project's selection performs an action of that type from now
  // on (None ends it); an instance is placed and selected first when none is.
  void SetSelectionAction(Editor::InstanceHandler::ActionType type) {
    using Editor::InstanceHandler;
    // An existing selection is reused as it is. Otherwise an instance is made, which needs an open
    // project and a main scene.
    if (!InstanceHandler::Singleton()) {
      auto* project = EditorManager::EditingProject();
      ASSERT_NE(project, nullptr);
      auto& blueprint =
          project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
      blueprint.SetName("Busy");
      blueprint.SetTag(TambleEngine::Play::TagItem::TAG::ContentObject |
                       TambleEngine::Play::TagItem::TAG::Transformable);
      auto* placed =
          Editor::InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *Editor::ProjectHandler::GetMainScene(project),
                                                  true, 20, Editor::InstanceEffectManager::EffectType::SMALL);
      // Attaching is what makes the placed instance the selection, and so gives the Singleton used
      // below.
      InstanceHandler::Attach(placed);
      ASSERT_NE(InstanceHandler::Singleton(), nullptr);
    }
    InstanceHandler& handler = *InstanceHandler::Singleton();
    // Whatever runs is stopped first, also when a new action follows. For None this stop is the
    // whole job, so the next line returns.
    handler.StopCurrentAction();
    if (type == InstanceHandler::ActionType::None) return;
    // Past the delay that follows a selection.
    handler.DisableActionsFor(0, false);
    ASSERT_TRUE(handler.StartAction({}, type));
  }

  // Gives the name of the page's scene object, or "none" when there is no current page, so a
  // comparison fails with a readable text instead of a null access.
  static std::string CurrentPage() {
    const auto* page = TambleEngine::GraphicalInterface::UIObject::CurrentUIObject();
    return page ? page->GetSceneObject().Name() : "none";
  }

  // Null when no manager exists, so callers must check the result before using it.
  static SceneObject* Indicator() {
    EditorManager* manager = EditorManager::Instance();
    return manager ? manager->autosavingIndication.Get() : nullptr;
  }

  // The extension is appended as it stands and must bring its own dot: "abc" with ".json" gives
  // data/ProjectFiles/ProjectDirectory/abc.json inside the temporary folder. The file need not
  // exist.
  std::filesystem::path ProjectFile(const std::string& referenceName, const char* extension) const {
    return std::filesystem::path(folder.Path("data")) / "ProjectFiles" / "ProjectDirectory" /
           (referenceName + extension);
  }

  // Counts exact name matches and ignores the properties: for events a, b, a, CountEvents("a")
  // returns 2.
  int CountEvents(const std::string& name) const {
    int count = 0;
    for (const auto& [eventName, properties] : online->events) count += eventName == name ? 1 : 0;
    return count;
  }

  TestSupport::TempFolder folder;
  PlayTestLog playTest;
  SortOrderLog sortOrder;
  ProgressionLog progressionLog;
  std::vector<std::string> sounds;
  int saves = 0;

private:
  std::filesystem::path originalData;
};

}  // namespace EditorTest
