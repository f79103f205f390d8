/*
 * Connects the hub, browsing, contest and editor pages to each other and to the progression,
 * contest and user managers, by implementing the service interfaces those pages call.
 * InstallHubServices hands one adapter per interface to its install point and registers the
 * builder that creates the project list, first-project and project viewer pages. A typical call
 * enters an adapter, has its enums converted or its target page looked up, and is forwarded;
 * several adapters quietly drop the request when the page or item is not there. The mutable state
 * sits in ProgramEditorProgression: a tutorial flag and the tab the editor wants next. Both are
 * read back through EditorProgressionServices::Current(), the tab by TakeEditorsNextTab, so
 * installation has to come first.
 */
#include "app/HubWiring.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/tabs/FirstProjectTab.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "editor/workspace/EditorPublishServices.h"
#include "editor/workspace/ProjectScreen.h"
#include "editor/workspace/ProjectSelection.h"
#include "editor/workspace/ProjectViewerTab.h"
#include "editor/workspace/ThemeSelectionTab.h"
#include "front_end/hub/CatalogRewardIcons.h"
#include "front_end/hub/PlayerAvatarSource.h"
#include "front_end/browsing/BrowsingServices.h"
#include "front_end/browsing/DailyLevelViewer.h"
#include "front_end/contests/ContestServices.h"
#include "front_end/browsing/SharedLevelScreens.h"
#include "front_end/hub/CreateManageTab.h"
#include "front_end/hub/HubServices.h"
#include "front_end/hub/MainMenuSceneTemplate.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "front_end/hub/PurchaseConfirmScreen.h"
#include "online/SocialLinkManager.h"
#include "online/UserManager.h"
#include "platform/statemachine/StateMachine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "progression/LockedAssetManager.h"
#include "progression/AchievementManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/InstructionStateManager.h"
#include "progression/Inventory.h"
#include "progression/Items/InventoryItemClasses.h"
#include "progression/RankManager.h"
#include "progression/RewardServices.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIHandler.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ClickShelf.h"
#include "widgets/DialogTemplates.h"
#include "progression/Events/Event.h"
#include "progression/Events/EventManager.h"
#include "shell/pages/BaseMetaData.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
namespace UI = Platform::UI;
using Platform::Engine::SceneObject;
using UI::Palette;

// Publishing's contests, achievements and experience through progression's managers.
using Contests = GI::Events::EventManager;

// Pairs the phases by meaning, since the two enums use different names: Validation becomes Voting,
// Closed becomes Finished and NotOpened becomes Announcement. ContestPhase is the exact inverse,
// so a phase added to one switch needs its partner in the other or it will not survive the round
// trip.
GI::Editor::EditorPublishServices::EventPhase EditorPhase(Contests::EventPhase phase) {
  using Phase = GI::Editor::EditorPublishServices::EventPhase;
  switch (phase) {
    case Contests::EventPhase::Submission: return Phase::Submission;
    case Contests::EventPhase::Validation: return Phase::Voting;
    case Contests::EventPhase::Closed: return Phase::Finished;
    case Contests::EventPhase::NotOpened: return Phase::Announcement;
  }
  // Reached only by a value outside the four cases, such as one cast from an integer. It then
  // counts as not opened yet, so it is never taken for a phase that accepts entries.
  return Phase::Announcement;
}

// Inverse of EditorPhase, used when the publish flow names the phase the picker should filter by.
// For example, Voting goes in as Validation, and EditorPhase would turn that back into Voting.
Contests::EventPhase ContestPhase(GI::Editor::EditorPublishServices::EventPhase phase) {
  using Phase = GI::Editor::EditorPublishServices::EventPhase;
  switch (phase) {
    case Phase::Submission: return Contests::EventPhase::Submission;
    case Phase::Voting: return Contests::EventPhase::Validation;
    case Phase::Finished: return Contests::EventPhase::Closed;
    case Phase::Announcement: return Contests::EventPhase::NotOpened;
  }
  return Contests::EventPhase::NotOpened;
}

class ProgramPublishServices final : public GI::Editor::EditorPublishServices {
public:
  // The publish flow asks the game's contests: a project made for a contest in its submission phase is published
  // into it.
  std::optional<Event> FindEvent(int id) const override {
    // Ids below EVENTMINID are rejected before any lookup, and an empty event dictionary gives the
    // same answer as an unknown id. Callers see nullopt in all of these cases and cannot tell them
    // apart.
    if (id < TambleEngine::BaseMetaData::EVENTMINID || GI::Events::EventManager::EventDict().empty())
      return std::nullopt;
    const auto contest = GI::Events::EventManager::GetEvent(id);
    if (!contest) return std::nullopt;
    // The phase is worked out at the moment of the call, so a caller that keeps the result across
    // a phase change holds an old answer and has to ask again.
    return Event{contest->name, EditorPhase(contest->CurrentPhase())};
  }
  // Publishing asks which running creation contest to enter through the contests' own picker; its answer is 1
  // when the player picks none, cancels, or no contest takes entries. The picker answers while its dialog still
  // holds page moves, so the publish flow, which leaves the play page, goes on in the next update.
  void PromptSelectEvent(const std::string& term, EventType, EventPhase phase, int preselected,
                         std::function<void(int)> answer) override {
    // The outer lambda owns the callback and the inner one takes a copy, because a captured value
    // is const inside a non-mutable lambda and has to outlive this call until the next update. The
    // id travels by value for the same reason.
    auto answerLater = [answer = std::move(answer)](int id) {
      // An empty std::function throws when called, so it is dropped here, before anything is
      // scheduled.
      if (!answer) return;
      GI::Utility::Coroutine::InvokeInNextUpdate([answer, id] { answer(id); });
    };
    // The term is translated here, so the picker receives display text and not a key. The picker
    // is asked for level creation contests whichever event type the caller passes.
    Contests::PromptSelectEvent(Platform::UI::Localization::Instance().Translate(term), std::move(answerLater),
                                Contests::EventType::LEVEL_CREATION, ContestPhase(phase), preselected);
  }
  void UpdateAchievementProgress(int id, int change) override {
    // The manager takes a list of ids, so the single id is wrapped in one. With no manager
    // instance the progress change is dropped and is not kept for later.
    if (auto* manager = GI::AchievementManager::Instance()) manager->UpdateAchievementProgress({id}, change, false, {});
  }
  void AddXP(const std::string& action) override { GI::RankManager::AddXP(action, false, true); }
  void AddPublishXP(const std::string& action, const std::string& levelKey) override {
    // Differs from AddXP only in passing the level key along, which ties the experience to the
    // level that was published.
    GI::RankManager::AddXP(action, false, true, levelKey);
  }
  void DisplayLastRankUp(Action done) override { GI::RankManager::DisplayLastRankUp(std::move(done)); }
  void AskCreatorName(std::function<void(bool)> answer) override {
    TambleEngine::Network::UserManager::ValidateAndInputUserName(std::move(answer), false, true, "");
  }
  bool ShowAchievementsAutomatic() const override { return GI::RewardServices::Current().ShowAchievementsAutomatic(); }
  void SetShowAchievementsAutomatic(bool show) override {
    GI::RewardServices::Current().SetShowAchievementsAutomatic(show);
  }
};

// The browsing pages unpublish through the editor's Create-tab flow.
class ProgramBrowsingServices final : public GI::BrowsingServices {
public:
  void UnPublishLevel(const std::string& levelKey, std::function<void()> finished) override {
    GI::Editor::CreateManager::UnPublishLevel(levelKey, std::move(finished));
  }
  // Daily levels always show with their group and without the report button.
  void OpenDailyLevelViewer(const std::shared_ptr<TambleEngine::DailyLevel>& level, const DailyLevels& group,
                            std::shared_ptr<GI::UIElement::UXData> uxData) override {
    auto* viewer = GI::UIHandler::TryGetUIObject<GI::DailyLevelViewer>();
    // Without a registered viewer page the request ends here, and the caller gets no sign of it.
    if (!viewer) return;
    // The level and its group are set before GoTo, so the page already has its content when it is
    // entered.
    viewer->Set(level, group, false);
    viewer->GoTo(true, nullptr, std::move(uxData));
  }
};

class ProgramHubServices final : public GI::MainMenu::HubServices {
public:
  void GoToProject(const MetaDataPtr& metaData, EnterType type) override {
    // The cast carries the number across, not the name, so EnterType and EnterProjectType must
    // list their values in the same order. Reordering one of them still compiles but enters the
    // project in a different mode.
    GI::Editor::CreateManager::GoToProject(metaData, static_cast<GI::Editor::CreateManager::EnterProjectType>(type));
  }
  void OpenProjectViewer(const MetaDataPtr& metaData, EnterType type, std::function<void()> onReport) override {
    auto* viewer = GI::UIHandler::TryGetUIObject<GI::Editor::ProjectViewerTab>();
    if (!viewer) return;
    // Set is static and takes the project for the page as a whole, while the instance found above
    // is needed only for GoTo. Looking the page up first means nothing is set when there is no
    // page to show it.
    GI::Editor::ProjectViewerTab::Set(metaData, static_cast<GI::Editor::CreateManager::EnterProjectType>(type));
    // The hub's callback takes no argument, so the report state is discarded and onReport runs for
    // whichever state arrives. It is captured by copy because the report can come after this
    // method has returned.
    viewer->GoTo(std::make_shared<GI::ReportCallback>([onReport](GI::ReportCallback::ReportCallbackState) {
                   if (onReport) onReport();
                 }),
                 nullptr);
  }
  // One answer for the hub and the editor: the editor's.
  InstructionValue EditorTutorialState() const override {
    // Asks Current() on each call and keeps no copy, so the hub follows the tutorial finishing, or
    // another progression service being installed. The cast relies on both InstructionValue enums
    // having matching numbers.
    return static_cast<InstructionValue>(GI::Editor::EditorProgressionServices::Current().EditorTutorialState());
  }
  void GoToProjectPage(ProjectPage page) override {
    if (page == ProjectPage::FirstProject) {
      if (auto* first = GI::UIHandler::TryGetUIObject<GI::Editor::FirstProjectTab>()) first->GoTo();
      // Returns even when the first-project page was not found, so a request for it never lands on
      // the project list instead. Any page value other than FirstProject goes to the list.
      return;
    }
    if (auto* list = GI::UIHandler::TryGetUIObject<GI::Editor::ProjectSelection>()) list->GoTo();
  }
  void BroadcastStateMachineEvent(const std::string& event) override {
    Platform::StateMachine::StateMachine::BroadcastEvent(event);
  }
  // The cloud deletes first; local data goes only once it has.
  void DeleteUser(std::function<void(bool success)> done) override {
    TambleEngine::Network::UserManager::DeleteUser(std::move(done));
  }
  void SetPushNotificationsEnabled(bool enabled) override {
    TambleEngine::Network::SocialLinkManager::SetPushNotificationsEnabled(enabled);
  }
};

// The contest page's parts of the editor: the project dialog and the project slots.
class ProgramContestServices final : public GI::Events::ContestServices {
public:
  bool ShowProjectDialog(const std::string& templateName, const std::shared_ptr<TambleEngine::ProjectMetaData>& project,
                         const std::string& text, Action onConfirm) override {
    auto* screen = GI::Editor::ProjectScreen::CreateStandardConfirmScreen(templateName);
    // False means no dialog was filled in and onConfirm will not run, so the caller must handle
    // that case itself and not wait for the callback.
    if (!screen || !project) return false;
    // The last argument is a callable that does nothing, so cancelling has no effect on the
    // contest page and only confirming reports back.
    screen->Set(project, text, std::move(onConfirm), [] {});
    return true;
  }
  bool CanCreateNewProject() override { return GI::Editor::CreateManager::Slot::CanCreateNewProject(); }
  bool CanBuyMoreSlots() override { return GI::Editor::CreateManager::Slot::CanBuyMoreSlots(); }
  void PromptToBuyProjectSlots(Action purchased) override {
    GI::Editor::CreateManager::Slot::PromptToBuyProjectSlots(std::move(purchased));
  }
};

// A theme of the catalog as the editor's theme page shows it.
class CatalogThemeView final : public GI::Editor::ThemeItemView {
public:
  // Shares ownership of the catalog item, which keeps the references returned by ItemName and Key
  // valid for as long as the view exists. The item must not be null, as the getters dereference it
  // unchecked; ThemeViews passes only successful casts.
  explicit CatalogThemeView(std::shared_ptr<const TambleEngine::Items::ThemeItem> initialItem)
      : item(std::move(initialItem)) {}
  const std::string& ItemName() const override { return item->itemName; }
  const std::string& Key() const override { return item->key; }
  int SortingIndex() const override { return item->sortingIndex; }
  GI::ThemeManager::ThemeType ThemeType() const override {
    return static_cast<GI::ThemeManager::ThemeType>(item->themeType);
  }

private:
  std::shared_ptr<const TambleEngine::Items::ThemeItem> item;
};

// Wraps the themes in a range of shared item pointers and leaves out the rest, keeping the order:
// theme A, some other item, theme B gives views of A and B. Null pointers fail the cast and are
// left out too. Each call makes new views, so compare themes by Key and not by pointer.
template <class Items>
std::vector<std::shared_ptr<const GI::Editor::ThemeItemView>> ThemeViews(const Items& items) {
  std::vector<std::shared_ptr<const GI::Editor::ThemeItemView>> views;
  for (const auto& item : items)
    if (auto theme = std::dynamic_pointer_cast<const TambleEngine::Items::ThemeItem>(item))
      views.push_back(std::make_shared<CatalogThemeView>(std::move(theme)));
  return views;
}

// The editor's stand-in values until progression installs its own, with
// the Create tab's two operations of the main menu.
class ProgramEditorProgression final : public GI::Editor::EditorProgressionServices {
public:
  // The player's themes and the catalog's, in catalog order.
  std::vector<std::shared_ptr<const GI::Editor::ThemeItemView>> InventoryThemes(
      const std::vector<std::string>& tags) const override {
    auto* user = TambleEngine::Network::UserManager::User.get();
    // Casting the address and not the reference makes a different inventory type yield null where
    // a reference cast would throw. No user and an unsuitable inventory therefore both end as an
    // empty theme list.
    const auto* inventory = user ? dynamic_cast<const TambleEngine::Items::Inventory*>(&user->Inventory()) : nullptr;
    return inventory ? ThemeViews(inventory->GetItemsByTags(tags))
                     : std::vector<std::shared_ptr<const GI::Editor::ThemeItemView>>{};
  }
  std::vector<std::shared_ptr<const GI::Editor::ThemeItemView>> CatalogThemes(
      const std::vector<std::string>& tags) const override {
    return ThemeViews(TambleEngine::Database::CatalogDatabase::GetItemsWithTags(tags));
  }
  explicit ProgramEditorProgression(bool initialTutorialFinished) : tutorialFinished(initialTutorialFinished) {}
  void SetCurrencyBarVisible(bool visible, bool absolute, bool updateDisplay) override {
    GI::CurrencyManager::SetVisible(visible, absolute, updateDisplay);
  }
  void UpdateLockedAssets() override { GI::LockedAssetManager::UpdateLockedAssets(); }
  // Once the tutorial's flow has finished, the editor and the Create tab see it finished.
  InstructionValue EditorTutorialState() const override {
    using States = GI::InstructionStateManager;
    // Either source is enough: the local flag, set at construction or by FinishEditorTutorial, or
    // the stored instruction state. Installed with true, this reports FINISHED whatever the stored
    // state says. Every stored value other than FINISHED is reported as STARTED, including a
    // tutorial not yet begun.
    if (tutorialFinished || States::GetState(States::StateDictID::HasEditorTutorial) == States::Value::FINISHED) {
      return InstructionValue::FINISHED;
    }
    return InstructionValue::STARTED;
  }
  void FinishEditorTutorial() override {
    using States = GI::InstructionStateManager;
    // The local flag is set before the stored state, so code that runs during SetState and asks
    // for the tutorial state already gets FINISHED.
    tutorialFinished = true;
    States::SetState(States::StateDictID::HasEditorTutorial, States::Value::FINISHED);
  }
  SlotItem ProjectSlotItem() const override { return {3, 10}; }
  // A theme on offer (project slots are bought through their own price).
  void PromptPurchase(const std::string& dialogTemplate, const std::string& itemKey, const std::string& text,
                      std::function<void()> purchased) override {
    // Project slots are turned away before the catalog is searched. On this and the other early
    // exits purchased is never called, so callers must not use it as a signal that the request has
    // ended.
    if (itemKey == GI::CurrencyManager::projectSlotsKey) return;
    auto item = std::dynamic_pointer_cast<TambleEngine::Items::InventoryItem>(
        TambleEngine::Database::CatalogDatabase::GetItemByKey(itemKey));
    // Covers both a key the catalog does not know and an item that is not an InventoryItem, since
    // the pointer cast gives null for each.
    if (!item) return;
    if (auto* dialog = GI::PurchaseConfirmScreen::CreateConfirmScreen(dialogTemplate, nullptr))
      dialog->Set(item, text, std::move(purchased), nullptr);
  }
  // Only records the wish; the menu learns of it when TakeEditorsNextTab runs. A second call
  // before then replaces the first.
  void SetNextMainMenuTab(TabType tab) override { nextTab = tab; }
  TabType NextMainMenuTab() const override { return nextTab; }
  void CreateTabNewProject(bool isFirstProject) override { GI::MainMenu::CreateManageTab::NewProject(isFirstProject); }
  void MarkCreateTabSelected() override {
    if (auto* tabBar = GI::UIHandler::TryGetUIObject<GI::MainMenu::MenuSelectionTab>()) {
      tabBar->SetTabSelected(GI::MainMenu::MenuSelectionTab::TabType::Create);
    }
  }

private:
  // Home doubles as "nothing requested", which is why it is both the starting value and what
  // TakeEditorsNextTab writes back.
  TabType nextTab = TabType::Home;
  // Within this class it only ever goes from false to true, so a finished tutorial stays finished
  // for the life of the object.
  bool tutorialFinished = true;
};

// Gives the page buttons one size, 240 by 72, and one anchor, so callers choose only the position.
// The viewer's columns at -260, 0 and 260 leave 20 between neighbours, and its rows at 40 and 130
// leave 18.
GI::ButtonInterface& PageButton(SceneObject& canvas, const std::string& name, const std::string& text, UI::Color color,
                                UI::Vector2 position) {
  GI::ButtonInterface& button = GI::DialogTemplates::BuildButton(canvas, name, text, color);
  UI::RectTransform::Of(button.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, position, {240.0f, 72.0f});
  return button;
}

// Each page is made of two halves: a component on an object below the tab bar, and its visuals on
// a canvas below canvasRoot. The pointer fields set here are what join them, so renaming or
// dropping a control means updating the matching field. The pages hold plain addresses and do not
// own the controls.
void BuildProjectPages(GI::MainMenu::MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  namespace Template = GI::MainMenu::MainMenuSceneTemplate;
  auto& list =
      SceneObject::Create("ProjectSelection", &tabBar.GetSceneObject())->AddComponent<GI::Editor::ProjectSelection>();
  Template::AsTabPage(list);
  SceneObject& listCanvas = Template::CanvasPage(canvasRoot, "ProjectSelection", 0, true);
  // The cards in one row, animated in one after another.
  SceneObject& shelfObject =
      UI::Controls::CreatePanel(listCanvas, "ProjectShelf", Palette::AccentDark).GetSceneObject();
  UI::RectTransform::Of(shelfObject).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f}, {1180.0f, 250.0f});
  SceneObject& items = UI::RectTransform::CreateObject("Items", &shelfObject).GetSceneObject();
  // The 15 unit margins leave 1150 by 220 inside the 1180 by 250 panel. That height is exactly one
  // 220 cell, and six cards fit across: 6 x 170 plus 5 gaps of 16 is 1100, while seven would need
  // 1286. Change panel, margin and cell size together.
  UI::RectTransform::Of(items).Stretch({15.0f, 15.0f}, {15.0f, 15.0f});
  auto& grid = items.AddComponent<UI::GridLayoutGroup>();
  grid.SetCellSize({170.0f, 220.0f});
  grid.SetSpacing({16.0f, 0.0f});
  auto& shelf = shelfObject.AddComponent<GI::ClickShelf>();
  // The collider is the whole panel, margins included, while the cards' parent is the inner object
  // that carries the grid. Using the panel as the parent would put the cards outside the grid's
  // layout.
  shelf.shelfCollider = &UI::RectTransform::Of(shelfObject);
  shelf.shelfParent = &items;
  list.projectShelf = &shelf;
  list.addProjectButton = &PageButton(listCanvas, "addProjectButton", "New project", Palette::Success, {0.0f, 40.0f});

  auto& first =
      SceneObject::Create("FirstProjectTab", &tabBar.GetSceneObject())->AddComponent<GI::Editor::FirstProjectTab>();
  Template::AsTabPage(first);
  SceneObject& firstCanvas = Template::CanvasPage(canvasRoot, "FirstProjectTab", 0, true);
  UI::Label& welcome =
      UI::Controls::CreateLabel(firstCanvas, "firstProjectText", "Make your first level!", 40.0f, Palette::TextOnDark);
  welcome.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(welcome.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 60.0f}, {800.0f, 80.0f});
  first.createButton = &PageButton(firstCanvas, "createButton", "Create", Palette::Success, {0.0f, 40.0f});

  auto& viewer =
      SceneObject::Create("ProjectViewerTab", &tabBar.GetSceneObject())->AddComponent<GI::Editor::ProjectViewerTab>();
  Template::AsTabPage(viewer);
  SceneObject& viewerCanvas = Template::CanvasPage(canvasRoot, "ProjectViewerTab", 0, true);
  viewer.projectNameDisplay = &GI::DialogTemplates::BuildButton(viewerCanvas, "projectNameDisplay", "", Palette::Paper);
  UI::RectTransform::Of(viewer.projectNameDisplay->GetSceneObject())
      .Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 60.0f}, {520.0f, 90.0f});
  // Ink on the paper plate: the light button text would not read on it.
  // The button's own record of its text's colour takes the ink too, or its
  // first state change paints the light colour back.
  for (auto& text : viewer.projectNameDisplay->AllGraphicTexts()) text.SetBaseColor(Palette::Ink);
  UI::Label& status = UI::Controls::CreateLabel(viewerCanvas, "publishedStatusText", "", 28.0f, Palette::TextOnDark);
  UI::RectTransform::Of(status.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -20.0f}, {520.0f, 50.0f});
  viewer.publishedStatusText = &status;
  // Edit and the classic Create button share the same position, so only one of the two can
  // usefully be visible at a time. Moving one means moving the other.
  viewer.editButton = &PageButton(viewerCanvas, "editButton", "Edit", Palette::Success, {-260.0f, 40.0f});
  viewer.createClassicButton =
      &PageButton(viewerCanvas, "createClassicButton", "Create", Palette::Success, {-260.0f, 40.0f});
  viewer.createAdvancedButton =
      &PageButton(viewerCanvas, "createAdvancedButton", "Advanced", Palette::Accent, {-260.0f, 130.0f});
  viewer.destroyButton = &PageButton(viewerCanvas, "destroyButton", "Destroy", Palette::Danger, {0.0f, 40.0f});
  viewer.shareButton = &PageButton(viewerCanvas, "shareButton", "Share", Palette::Accent, {0.0f, 130.0f});
  viewer.unPublishButton = &PageButton(viewerCanvas, "unPublishButton", "Unpublish", Palette::Danger, {260.0f, 130.0f});
  viewer.backButton = &PageButton(viewerCanvas, "backButton", "Back", Palette::AccentDark, {260.0f, 40.0f});
}

}  // namespace

// Each call builds new adapters and passes their ownership on. The argument reaches only the
// progression adapter, whose tutorial flag starts from it and whose next tab starts at Home.
void InstallHubServices(bool editorTutorialFinished) {
  GI::MainMenu::HubServices::Install(std::make_unique<ProgramHubServices>());
  GI::BrowsingServices::Install(std::make_unique<ProgramBrowsingServices>());
  GI::Events::ContestServices::Install(std::make_unique<ProgramContestServices>());
  GI::Editor::EditorProgressionServices::Install(std::make_unique<ProgramEditorProgression>(editorTutorialFinished));
  GI::Editor::EditorPublishServices::Install(std::make_unique<ProgramPublishServices>());
  // Registered and not called, because the builder needs the tab bar and canvas root, which it
  // receives as arguments when the menu scene is built.
  GI::MainMenu::MainMenuSceneTemplate::SetProjectPagesBuilder(BuildProjectPages);
  GI::CatalogRewardIcons::Install();
  GI::PlayerAvatarSource::Install();
  // Shared-level links open the game's own dialogs, browser and contest pages.
  GI::SharedLevelScreens::Install();
}

// Moves the editor's request for a tab over to the main menu and clears it, so each request is
// used once: with a tab other than Home pending, the first call passes it on and a second call
// returns early. Asking for Home looks the same as asking for nothing.
void TakeEditorsNextTab() {
  using EditorTab = GI::Editor::EditorProgressionServices::TabType;
  auto& editor = GI::Editor::EditorProgressionServices::Current();
  const EditorTab tab = editor.NextMainMenuTab();
  if (tab == EditorTab::Home) return;
  // Another cast by number, so the editor's TabType and the menu's TabType must keep the same
  // order.
  GI::MainMenu::MenuSelectionTab::SetNextTab(static_cast<GI::MainMenu::MenuSelectionTab::TabType>(tab));
  // Without this reset the same tab would be handed to the menu again on the next call.
  editor.SetNextMainMenuTab(EditorTab::Home);
}
