// The Create tab's project list, the project viewer and unpublishing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "editor/workspace/EditorPublishServices.h"
#include "editor/workspace/ProjectScreen.h"
#include "editor/workspace/ProjectSelection.h"
#include "editor/workspace/ProjectViewerTab.h"
#include "foundation/FUtility.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "shell/services/OnlineFrontDoor.h"
#include "support/EditorFixture.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"

using namespace EditorTest;
using Editor::ProjectSelection;
using Editor::ProjectViewerTab;
using TambleEngine::GraphicalInterface::ConfirmScreen;
using TambleEngine::GraphicalInterface::LocalOnlineFrontDoor;
using TambleEngine::GraphicalInterface::OnlineFrontDoor;
using SlotType = ProjectSelection::SlotType;
using UserOwned = Editor::ProjectHandler::UserOwned;
using EnterType = CreateManager::EnterProjectType;
using Instruction = Editor::EditorProgressionServices::InstructionValue;

namespace {

// The signed-in player's creations and the cloud's answer to a removal.
struct OnlineLog {
  std::map<std::string, std::string> creations;  // reference name -> key
  // Level keys in the order of the calls. The three kinds of removal are kept apart so that a test
  // can tell which of them took place.
  std::vector<std::string> removedLevels, removedCreations, removedRecent;
  // Each share prompt: key, name and contest id.
  std::vector<std::tuple<std::string, std::string, int>> shares;
  // When set, RemoveLevel reports a failure and records nothing.
  bool removalFails = false;
  // The pending fetch of the player's own levels.
  std::function<void(const std::vector<OnlineFrontDoor::OwnLevelRow>&)> ownLevels;
  // Counted apart from the callback, so that a test can also show that no fetch was made.
  int ownLevelFetches = 0;
};

// The contest table with one contest, 7.
class OneContest final : public Editor::EditorPublishServices {
public:
  std::optional<Event> FindEvent(int id) const override {
    // Recorded before the id is judged, so lookups of unknown contests show up too. The list is
    // mutable because this method is const.
    asked.push_back(id);
    if (id != 7) return std::nullopt;
    return Event{"Spring Contest", EventPhase::Voting};
  }
  void PromptSelectEvent(const std::string&, EventType, EventPhase, int, std::function<void(int)> answer) override {
    // Answers before returning, so a caller never waits for a choice.
    answer(1);
  }
  void UpdateAchievementProgress(int, int) override {}
  void AddXP(const std::string&) override {}
  // Runs the continuation at once; a flow that waits for the rank display would otherwise stop
  // here.
  void DisplayLastRankUp(Action done) override { done(); }
  bool ShowAchievementsAutomatic() const override { return true; }
  void SetShowAchievementsAutomatic(bool) override {}
  // The contest ids looked up.
  mutable std::vector<int> asked;
};

// Leaves the login to the local front door, answers questions about creations from the shared
// OnlineLog and writes removals, shares and fetches into it. A test steers the service by changing
// the log and reads the outcome from the same place.
class RecordingOnline final : public OnlineFrontDoor {
public:
  explicit RecordingOnline(OnlineLog& initialLog) : log(initialLog) {}
  Platform::Engine::Routine InitIE() override { return local.InitIE(); }
  bool HasLoggedIn() const override { return local.HasLoggedIn(); }
  void WaitAsyncLogin(TambleEngine::GraphicalInterface::Utility::ActionDelegate action) override {
    local.WaitAsyncLogin(std::move(action));
  }
  void CheckSmartLink(std::function<void(bool)> answer) override { answer(false); }
  void PromptUserToPlaySharedLevel() override {}
  void SoftOpen() override {}
  bool StatisticsRecording() const override { return false; }
  void StatisticsReset(TambleEngine::GraphicalInterface::PlayingProject&) override {}
  void StatisticsStopRecording() override {}
  std::vector<std::string> GetLevelReferenceNameList() const override {
    std::vector<std::string> names;
    // The names come in the map's sorted order, not in the order in which they were published.
    for (const auto& [name, key] : log.creations) names.push_back(name);
    return names;
  }
  std::string GetLevelUUID(const std::string& referenceName) const override {
    const auto found = log.creations.find(referenceName);
    // An empty key means that the project has not been published.
    return found == log.creations.end() ? "" : found->second;
  }
  bool IsOwnCreation(const std::string& levelKey) const override {
    // The map is keyed by reference name, so finding a level key means walking the values. The
    // whole key has to match, folder included.
    for (const auto& [name, key] : log.creations) {
      if (key == levelKey) return true;
    }
    return false;
  }
  // Only records the call. The entry in creations stays, so the level still counts as published
  // afterwards unless the test erases it.
  void RemoveCreation(const std::string& levelKey) override { log.removedCreations.push_back(levelKey); }
  void FetchOwnLevels(std::function<void(const std::vector<OwnLevelRow>&)> arrived) override {
    ++log.ownLevelFetches;
    // The callback is kept instead of called, so a test can look at the cards before the rows
    // arrive and then deliver them itself. A second fetch replaces the callback of the first.
    log.ownLevels = std::move(arrived);
  }
  void PromptShareLevel(const std::string& levelKey, const std::string& levelName, int eventId) override {
    log.shares.emplace_back(levelKey, levelName, eventId);
  }
  void RemoveRecentlyPlayed(const std::string& levelKey) override { log.removedRecent.push_back(levelKey); }
  // Calls exactly one of the two callbacks, and does so before returning.
  void RemoveLevel(const std::string& levelKey, std::function<void()> succeeded,
                   std::function<void(const std::exception&)> failed) override {
    if (log.removalFails) {
      failed(std::runtime_error("offline"));
      return;
    }
    log.removedLevels.push_back(levelKey);
    succeeded();
  }

private:
  // Refers to the fixture's log, which must outlive this service.
  OnlineLog& log;
  LocalOnlineFrontDoor local;
};

// Enters the viewer without the page moves around it, with every button it knows.
class EnteredViewer final : public ProjectViewerTab {
public:
  // Must run before Enter. Each button is named after its field, so the lists that Shown returns
  // can be read as field names. The status label is not among them, since Shown covers buttons
  // only.
  EnteredViewer* Build() {
    const auto button = [this](const char* name) {
      return &TambleEngine::GraphicalInterface::DialogTemplates::BuildButton(GetSceneObject(), name, name,
                                                                             Platform::UI::Palette::Accent);
    };
    projectNameDisplay = button("projectNameDisplay");
    editButton = button("editButton");
    createClassicButton = button("createClassicButton");
    createAdvancedButton = button("createAdvancedButton");
    destroyButton = button("destroyButton");
    shareButton = button("shareButton");
    unPublishButton = button("unPublishButton");
    backButton = button("backButton");
    publishedStatusText = &Platform::UI::Controls::CreateLabel(GetSceneObject(), "publishedStatusText", "", 20.0f,
                                                               Platform::UI::Palette::Ink);
    return this;
  }
  // Can be called again after another project is set, so one viewer can be taken through several
  // projects in turn.
  void Enter() { OnEnter(); }
  // The names of the buttons shown, in the order above.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (auto* button : {projectNameDisplay, editButton, createClassicButton, createAdvancedButton, destroyButton,
                         shareButton, unPublishButton, backButton}) {
      // Reads the button's own active flag, which is how the viewer's choice of buttons becomes
      // visible to the tests.
      if (button->GetSceneObject().ActiveSelf()) shown.push_back(button->GetSceneObject().Name());
    }
    return shown;
  }
};

// Enters the list without the page moves around it.
class EnteredSelection final : public ProjectSelection {
public:
  void Enter() { OnEnter(); }
};

// Gives each test an empty online log, a reset viewer and a list marked dirty. The viewer's
// project, the dirty mark and the installed services are static, so they would otherwise carry
// over from one test to the next.
class ProjectSelectionTest : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    OnlineFrontDoor::Install(std::make_unique<RecordingOnline>(onlineLog));
    ProjectViewerTab::ResetForTests();
    // Marks the list as out of date; updating the display clears the mark.
    ProjectSelection::SetProjectsDirty(true);
    selection = &SceneObject::Create("ProjectSelection")->AddComponent<EnteredSelection>();
  }
  void TearDown() override {
    ::TambleEngine::Utility::FUtility::SetDiskSpaceQuery({});
    Editor::EditorPublishServices::Install(nullptr);
    ProjectViewerTab::ResetForTests();
    // The installed service refers to onlineLog, a member of this fixture, so it is taken out
    // before the fixture is destroyed.
    OnlineFrontDoor::Install(nullptr);
    EditorFixture::TearDown();
  }

  // Reduces the cards to their slot types, so that one comparison checks their number, kinds and
  // order.
  static std::vector<SlotType> Types(const std::vector<ProjectSelection::Card>& cards) {
    std::vector<SlotType> types;
    for (const auto& card : cards) types.push_back(card.slotType);
    return types;
  }
  // Fixes the reported free space in megabytes until it is set again or TearDown clears the query.
  static void FreeSpace(std::int64_t megabytes) {
    ::TambleEngine::Utility::FUtility::SetDiskSpaceQuery([megabytes] { return megabytes; });
  }

  OnlineLog onlineLog;
  EnteredSelection* selection = nullptr;
};

TEST_F(ProjectSelectionTest, CardsFollowTheSlotsTheListAndTheTutorial) {
  struct Case {
    const char* name;
    // The number of stored projects, the slots the player owns, and the cap the tutorial puts on
    // usable slots.
    int projects, owned, localMax;
    bool canBuy;
    std::vector<SlotType> expected;
  };
  // Stands for no cap, so the owned slots alone limit the cards.
  const int all = ProjectSelection::unlimitedProjects;
  // Five projects in three slots give three project cards and the offer to buy; the other two get
  // no card. In the tutorial, one project under a cap of one leaves the second slot locked, and
  // the offer is locked as well. One project in three slots leaves two empty ones, with no offer
  // when nothing can be bought. With no project and a cap of one, the first slot is open and the
  // second locked.
  const std::vector<Case> cases = {
      {"more projects than slots",
       5,
       3,
       all,
       true,
       {SlotType::Normal, SlotType::Normal, SlotType::Normal, SlotType::PromptBuySlot}},
      {"tutorial with two slots",
       1,
       2,
       1,
       true,
       {SlotType::Normal, SlotType::EmptyButLockedSlot, SlotType::PromptBuyButLockedSlot}},
      {"free slots, none to buy", 1, 3, all, false, {SlotType::Normal, SlotType::EmptySlot, SlotType::EmptySlot}},
      {"empty tutorial list", 0, 2, 1, false, {SlotType::EmptySlot, SlotType::EmptyButLockedSlot}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<ProjectSelection::MetaDataPtr> projects;
    // Each project is a separate object, so the comparison below checks which project a card
    // holds, not just that it holds one.
    for (int i = 0; i < test.projects; ++i) projects.push_back(std::make_shared<TambleEngine::ProjectMetaData>());
    const auto cards = ProjectSelection::BuildCards(projects, test.owned, test.localMax, test.canBuy);
    EXPECT_EQ(Types(cards), test.expected);
    for (std::size_t i = 0; i < cards.size(); ++i) {
      // Project cards come first in every case, so card i belongs to project i. The other kinds of
      // card must hold no project.
      EXPECT_EQ(cards[i].metaData, cards[i].slotType == SlotType::Normal ? projects[i] : nullptr);
    }
  }
}

TEST_F(ProjectSelectionTest, TheStoredListFillsTheOwnedSlotsInTheStoresOrder) {
  // Three slots owned out of ten, with five projects stored: three project cards plus the offer
  // make four.
  progressionLog.slots = {3, 10};
  for (int i = 0; i < 5; ++i) StoreProject(ProjectType::ADVANCED, "P" + std::to_string(i));
  selection->UpdateProjectDisplay();
  EXPECT_EQ(selection->LocalMaxNrProjects(), ProjectSelection::unlimitedProjects);
  // The expected order is taken from the store itself, so this test does not depend on how the
  // store sorts.
  const auto sorted =
      UserOwned::GetSortedProjectMetaDataList(false, TambleEngine::ProjectMetaData::KeywordFlag::None, false);
  // Asserted, since the lines below index into the cards.
  ASSERT_EQ(selection->Cards().size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(selection->Cards()[i].metaData->referenceName, sorted[i]->referenceName);
  EXPECT_EQ(selection->Cards()[3].slotType, SlotType::PromptBuySlot);
  EXPECT_FALSE(ProjectSelection::ProjectsDirty());
}

TEST_F(ProjectSelectionTest, LikesAndPlaysComeFromTheRowEndingWithTheReferenceName) {
  auto castle = std::make_shared<TambleEngine::ProjectMetaData>();
  castle->referenceName = "B1";
  auto hut = std::make_shared<TambleEngine::ProjectMetaData>();
  hut->referenceName = "B2";
  // The counts start at 9 so that a reset to 0 can be seen. The last card has no project and must
  // be passed over without reading its null metadata.
  std::vector<ProjectSelection::Card> cards = {
      {castle, SlotType::Normal, 9, 9}, {hut, SlotType::Normal, 9, 9}, {nullptr, SlotType::EmptySlot, 0, 0}};
  // "B11.lvl" does not end with "B1.lvl"; the first matching row counts.
  ProjectSelection::ApplyLevelRows(
      cards, {{"levels/me/B11.lvl", 5, 50, 0}, {"levels/me/B1.lvl", 3, 30, 0}, {"levels/me/B1.lvl", 7, 70, 0}});
  EXPECT_EQ(cards[0].likes, 3);
  EXPECT_EQ(cards[0].plays, 30);
  EXPECT_EQ(cards[1].likes, 0) << "no row: reset";
  EXPECT_EQ(cards[1].plays, 0);
}

TEST_F(ProjectSelectionTest, TheShelfAnimatesItsCardsInOneAfterAnotherAndAPressedCardActs) {
  AddShelf();
  // Assigned before the display is updated, because the update is what fills the shelf.
  selection->projectShelf = Platform::Engine::World::FindComponent<TambleEngine::GraphicalInterface::ClickShelf>(true);
  StoreProject(ProjectType::ADVANCED, "Castle");
  selection->UpdateProjectDisplay();
  const auto& contents = selection->ShownContents();
  // The fixture starts with three owned slots, so one project leaves two of them empty.
  ASSERT_EQ(contents.size(), 4u) << "the project, two empty slots and the buy card";
  EXPECT_EQ(contents[0]->projectMetaData->GetName(), "Castle");
  EXPECT_EQ(selection->projectShelf->GetBaseContents().size(), 4u);
  // Reads whether each card's scene object is active; the contents are captured by reference, so
  // each call sees the current state.
  const auto shown = [&contents] {
    std::vector<bool> active;
    for (const auto& content : contents) active.push_back(content->GetBaseInterface()->GetSceneObject().ActiveSelf());
    return active;
  };
  // No frame has run yet, so every card is still hidden.
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
  Frames(1, 0.03);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
  // Three frames make 0.09 s: past the second card's turn at 0.06 s but short of the third's at
  // 0.12 s.
  Frames(2, 0.03);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false})) << "0.06 s apart";
  // Nine frames make 0.27 s, beyond the fourth card's turn at 0.18 s.
  Frames(6, 0.03);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));

  // Enough room for a new project; at 20 MB or less the press below would be refused.
  FreeSpace(100);
  // Index 1 is the first empty slot, and index 3 below is the buy card at the end.
  selection->projectShelf->OnPointerUp(contents[1]);
  EXPECT_EQ(progressionLog.newProjects, 1) << "an empty slot starts a project";
  selection->projectShelf->OnPointerUp(contents[3]);
  ASSERT_EQ(progressionLog.purchasePrompts.size(), 1u) << "the buy card offers a slot";
}

TEST_F(ProjectSelectionTest, OnlyTheShownListPingsTheCardOfAProject) {
  AddShelf();
  // Added as a page so that it can become the current one; the fixture's own selection is a bare
  // component.
  auto& shown = AddPage<EnteredSelection>("ShownSelection", nullptr);
  shown.projectShelf = Platform::Engine::World::FindComponent<TambleEngine::GraphicalInterface::ClickShelf>(true);
  auto castle = StoreProject(ProjectType::ADVANCED, "Castle");
  auto hut = StoreProject(ProjectType::ADVANCED, "Hut");
  shown.GoTo();
  Frames(10);
  ASSERT_EQ(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject(), &shown);
  Frames(10);
  // Each project card gets a mark to show when it pings.
  std::map<std::string, SceneObject*> marks;
  for (const auto& content : shown.ShownContents()) {
    auto* card = dynamic_cast<TambleEngine::GraphicalInterface::ProjectMetaDataInterface*>(content->GetBaseInterface());
    // Empty slots and the buy card have no project and therefore get no mark.
    if (!card || !content->projectMetaData) continue;
    SceneObject* mark = SceneObject::Create("Mark", &card->GetSceneObject());
    // Starts hidden, so an active mark can only come from a ping.
    mark->SetActive(false);
    card->recentlyPublishedIndications.emplace_back(mark);
    marks[content->projectMetaData->GetReferenceName()] = mark;
  }
  ASSERT_EQ(marks.size(), 2u);
  shown.PlayIndicateProject(hut->referenceName);
  EXPECT_TRUE(marks[hut->referenceName]->ActiveSelf());
  EXPECT_FALSE(marks[castle->referenceName]->ActiveSelf());

  AddPage<TestSupport::TestPage>("OtherPage", nullptr).GoTo();
  Frames(10);
  ASSERT_NE(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject(), &shown);
  // Castle is used because its mark is still off; Hut's was already switched on by the ping above.
  shown.PlayIndicateProject(castle->referenceName);
  EXPECT_FALSE(marks[castle->referenceName]->ActiveSelf()) << "a list that is not shown pings nothing";
}

TEST_F(ProjectSelectionTest, OwnLevelsShowTheirLikesPlaysAndContestOnTheCards) {
  auto contests = std::make_unique<OneContest>();
  // Taken before ownership moves to the installed service. Moving the unique_ptr leaves the object
  // where it is, so the reference holds until TearDown uninstalls it.
  const OneContest& table = *contests;
  Editor::EditorPublishServices::Install(std::move(contests));
  auto castle = StoreProject(ProjectType::ADVANCED, "Castle");
  auto hut = StoreProject(ProjectType::ADVANCED, "Hut");
  selection->UpdateProjectDisplay();
  EXPECT_EQ(onlineLog.ownLevelFetches, 0) << "nothing published: nothing fetched";

  // An entry here is what makes Castle count as published; Hut stays local.
  onlineLog.creations[castle->referenceName] = "levels/me/" + castle->referenceName + ".lvl";
  // The first update cleared the mark, so it is set again to have the list rebuilt with the new
  // creation.
  ProjectSelection::SetProjectsDirty(true);
  selection->UpdateProjectDisplay();
  // Asserted, because without a fetch there would be no callback to call below.
  ASSERT_EQ(onlineLog.ownLevelFetches, 1);
  const auto& contents = selection->ShownContents();
  const auto castleCard = std::find_if(contents.begin(), contents.end(), [&](const auto& content) {
    return content->projectMetaData && content->projectMetaData->GetName() == "Castle";
  });
  const auto hutCard = std::find_if(contents.begin(), contents.end(), [&](const auto& content) {
    return content->projectMetaData && content->projectMetaData->GetName() == "Hut";
  });
  ASSERT_NE(castleCard, contents.end());
  ASSERT_NE(hutCard, contents.end());
  EXPECT_FALSE((*castleCard)->HasLikesAndPlays()) << "a placeholder until the rows arrive";
  // Delivers the rows by hand. Castle's gives 4 likes, 40 plays and contest 7; the other belongs
  // to no project in the list.
  onlineLog.ownLevels({{"levels/me/" + castle->referenceName + ".lvl", 4, 40, 7}, {"levels/me/Other.lvl", 9, 90, 7}});
  EXPECT_EQ((*castleCard)->LikesAndPlays(), (std::pair<int, int>{4, 40}));
  EXPECT_EQ((*hutCard)->LikesAndPlays(), (std::pair<int, int>{0, 0})) << "no row of its own";
  // Once the rows have arrived, zeros are a result and no longer a placeholder.
  EXPECT_TRUE((*hutCard)->HasLikesAndPlays());
  // Both rows name contest 7, so a lookup per row would have recorded it twice.
  EXPECT_EQ(table.asked, std::vector<int>{7}) << "only the card with a row asks for its contest";
  const auto& cards = selection->Cards();
  // Cards and ShownContents run in parallel, so an offset in one is an index into the other.
  EXPECT_EQ(cards[static_cast<std::size_t>(castleCard - contents.begin())].contestId, 7);
}

TEST_F(ProjectSelectionTest, ClearingAllProjectsDeletesTheFilesAndShowsNoCards) {
  auto stored = StoreProject(ProjectType::ADVANCED, "Castle");
  selection->UpdateProjectDisplay();
  // Makes sure there was something to clear.
  ASSERT_FALSE(selection->Cards().empty());
  selection->ClearAllProjects();
  EXPECT_TRUE(selection->Cards().empty());
  EXPECT_TRUE(selection->LoadedProjectMetaDataList().empty());
  EXPECT_FALSE(std::filesystem::exists(ProjectFile(stored->referenceName, ".json")));
}

TEST_F(ProjectSelectionTest, TheTutorialDisplayRefusesASlotAndTheFullListSaysSo) {
  progressionLog.tutorial = Instruction::STARTED;
  progressionLog.slots = {2, 10};
  auto tutorial = StoreProject(ProjectType::ADVANCED, "Tutorial");
  tutorial->Keyword(static_cast<std::uint32_t>(TambleEngine::ProjectMetaData::KeywordFlag::IntroEditorTutorial));
  // Stored again, so that the flag is on record when the list is read.
  ASSERT_TRUE(Editor::ProjectHandler::SaveAndStoreProjectMetaData(tutorial));
  selection->UpdateProjectDisplay();
  // A started tutorial caps the list at one project although two slots are owned. This locks the
  // second slot and the offer to buy.
  EXPECT_EQ(selection->LocalMaxNrProjects(), 1);
  ASSERT_EQ(Types(selection->Cards()),
            (std::vector<SlotType>{SlotType::Normal, SlotType::EmptyButLockedSlot, SlotType::PromptBuyButLockedSlot}));
  // The buy card is pressed first and the locked slot second; the spoken lines below are expected
  // in that order.
  selection->SelectProject(selection->Cards()[2]);
  selection->SelectProject(selection->Cards()[1]);
  EXPECT_EQ(progressionLog.says,
            (std::vector<std::pair<std::string, std::string>>{{"WorkshopKeeperSad", "Dialogue/CanNotBuyProjectSlot"},
                                                              {"WorkshopKeeperSad", "Dialogue/LockedProjectSlot"}}));
  EXPECT_TRUE(progressionLog.purchasePrompts.empty());

  progressionLog.tutorial = Instruction::FINISHED;
  // One slot owned out of one at most: the project fills it and there is none left to buy. With
  // the tutorial over, the refusal has to come from the full list.
  progressionLog.slots = {1, 1};
  selection->UpdateProjectDisplay();
  // Drops the two lines of the tutorial part, so that only the next refusal is compared.
  progressionLog.says.clear();
  selection->TryCreateNewProject(ProjectSelection::NewProjectActionType::AddButton);
  EXPECT_EQ(progressionLog.says,
            (std::vector<std::pair<std::string, std::string>>{{"WorkshopKeeper", "Dialogue/FullProjectSlots"}}));
  EXPECT_EQ(progressionLog.newProjects, 0);
}

TEST_F(ProjectSelectionTest, ABuyableSlotIsOfferedAndAPurchaseRebuildsTheShelf) {
  // One slot is owned and filled, but up to ten are possible, so the full list leads to an offer
  // instead of a refusal.
  progressionLog.slots = {1, 10};
  StoreProject(ProjectType::ADVANCED, "Only");
  selection->UpdateProjectDisplay();
  selection->TryCreateNewProject(ProjectSelection::NewProjectActionType::AddButton);
  ASSERT_EQ(progressionLog.purchasePrompts.size(), 1u);
  EXPECT_EQ(progressionLog.purchasePrompts[0], (std::vector<std::string>{"BasicPurchaseScreen", "PROJECT_SLOTS",
                                                                         "Would you like to buy a project slot?"}));
  // The purchase is played out by hand: the slot count rises first, then the stored callback runs.
  // The display is not updated here, so the new cards must come from the callback.
  progressionLog.slots = {2, 10};
  ASSERT_TRUE(progressionLog.purchased);
  progressionLog.purchased();
  EXPECT_EQ(Types(selection->Cards()),
            (std::vector<SlotType>{SlotType::Normal, SlotType::EmptySlot, SlotType::PromptBuySlot}));
}

TEST_F(ProjectSelectionTest, ANewProjectNeedsMoreThanTwentyMegabytes) {
  selection->UpdateProjectDisplay();
  // Exactly the limit, which is still too little: 20 MB is refused and 21 MB below is accepted.
  FreeSpace(20);
  selection->TryCreateNewProject(ProjectSelection::NewProjectActionType::AddButton);
  EXPECT_EQ(progressionLog.newProjects, 0);
  // A refused attempt sends no analytics event either.
  EXPECT_EQ(CountEvents("edit_new_project"), 0);
  auto* refused = Platform::Engine::World::FindComponent<ConfirmScreen>();
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->infoText->Text(), "You only have 20 MB available, you need atleast 20 MB.");

  FreeSpace(21);
  selection->TryCreateNewProject(ProjectSelection::NewProjectActionType::AddButton);
  // A card made by hand without a project, taking the route of a pressed empty slot. Together with
  // the call above it makes two new projects.
  selection->SelectProject({nullptr, SlotType::EmptySlot});
  EXPECT_EQ(progressionLog.newProjects, 2);
  ASSERT_EQ(CountEvents("edit_new_project"), 2);
  std::vector<std::string> types;
  // Picks out the new-project events in order; each type tells which route started the project.
  for (const auto& [name, properties] : online->events) {
    if (name == "edit_new_project") types.push_back(properties.at("new_project_type"));
  }
  EXPECT_EQ(types, (std::vector<std::string>{"AddButton", "ProjectSlot"}));
}

TEST_F(ProjectSelectionTest, EnteringTheListTellsItsStateAndTheTutorialFlag) {
  progressionLog.tutorial = Instruction::STARTED;
  selection->Enter();
  // Also guarantees that the list of events is not empty before its last entry is read.
  ASSERT_EQ(CountEvents("menu_change"), 1);
  const auto& [name, properties] = online->events.back();
  EXPECT_EQ(properties.at("changed_to"), "ProjectSelection");
  EXPECT_EQ(properties.at("is_tutorial_project"), true);
  // The fixture's default number of owned slots.
  EXPECT_EQ(properties.at("owned_project_slots"), 3);
  EXPECT_EQ(progressionLog.createTabSelected, 1);
}

// --- Viewer ---

TEST_F(ProjectSelectionTest, BackingOutOfANewProjectRemovesWhatItMade) {
  auto fresh = UserOwned::NewProjectMetaData();
  ProjectViewerTab::Set(fresh, EnterType::NEW);
  // Setting a project as new gives it a default name.
  EXPECT_EQ(fresh->name, "My Project");
  MetaDataPtr found;
  // Shows that setting the project already registered it, so the failed lookup after backing out
  // means a removal.
  EXPECT_TRUE(UserOwned::FindProjectMetaData(fresh->referenceName, found));
  // The default name does not count as a change by the player.
  EXPECT_FALSE(ProjectViewerTab::HasChanges());
  auto* viewer = &SceneObject::Create("Viewer")->AddComponent<ProjectViewerTab>();
  // FAILED is the report for backing out; on a new project it undoes the registration.
  viewer->ReportBack(ProjectViewerTab::State::FAILED);
  EXPECT_FALSE(UserOwned::FindProjectMetaData(fresh->referenceName, found));

  // The tutorial copy brought files of its own: they go too.
  auto copy = StoreProject(ProjectType::ADVANCED, "Copied");
  // The document must exist beforehand, or its absence at the end would prove nothing.
  ASSERT_TRUE(std::filesystem::exists(ProjectFile(copy->referenceName, ".json")));
  ProjectViewerTab::Set(copy, EnterType::NEWBUTEXISTS);
  EXPECT_EQ(copy->name, "Your First Project");
  viewer->ReportBack(ProjectViewerTab::State::FAILED);
  EXPECT_FALSE(UserOwned::FindProjectMetaData(copy->referenceName, found));
  EXPECT_FALSE(std::filesystem::exists(ProjectFile(copy->referenceName, ".json")));
  EXPECT_EQ(ProjectViewerTab::CurrentProjectMetaData(), nullptr);
}

TEST_F(ProjectSelectionTest, BackingOutAfterARenameKeepsTheProjectUnderItsNewName) {
  auto stored = StoreProject(ProjectType::ADVANCED, "Castle");
  ProjectViewerTab::Set(stored, EnterType::EDIT);
  // An existing project opened for editing keeps its name, unlike the two new kinds.
  EXPECT_EQ(stored->name, "Castle");
  ProjectViewerTab::RenameStep("Fortress");
  EXPECT_TRUE(ProjectViewerTab::HasChanges());
  // The list shows project names, so a rename marks it for rebuilding.
  EXPECT_TRUE(ProjectSelection::ProjectsDirty());
  auto* viewer = &SceneObject::Create("Viewer")->AddComponent<ProjectViewerTab>();
  viewer->ReportBack(ProjectViewerTab::State::FAILED);
  // Drops the list held in memory, so the lookup below has to find the new name in storage and not
  // in the object already at hand.
  Editor::ProjectHandler::ForgetLocalListForTests();
  MetaDataPtr found;
  ASSERT_TRUE(UserOwned::FindProjectMetaData(stored->referenceName, found));
  EXPECT_EQ(found->name, "Fortress");
  EXPECT_TRUE(std::filesystem::exists(ProjectFile(stored->referenceName, ".json")));
}

TEST_F(ProjectSelectionTest, APublishedProjectShowsItsStatus) {
  auto published = StoreProject(ProjectType::ADVANCED, "Castle");
  auto local = StoreProject(ProjectType::ADVANCED, "Hut");
  // Published means that the front door knows a level key for the project's reference name.
  onlineLog.creations[published->referenceName] = "levels/me/" + published->referenceName + ".lvl";
  ProjectViewerTab::Set(published, EnterType::EDIT);
  EXPECT_TRUE(ProjectViewerTab::IsPublishedProject());
  ProjectViewerTab::Set(local, EnterType::EDIT);
  EXPECT_FALSE(ProjectViewerTab::IsPublishedProject());
}

TEST_F(ProjectSelectionTest, TheViewerShowsTheButtonsOfItsProjectAndSharesAPublishedOne) {
  auto published = StoreProject(ProjectType::ADVANCED, "Castle");
  const std::string key = "levels/me/" + published->referenceName + ".lvl";
  onlineLog.creations[published->referenceName] = key;
  auto* viewer = SceneObject::Create("Viewer")->AddComponent<EnteredViewer>().Build();
  using Names = std::vector<std::string>;

  ProjectViewerTab::Set(published, EnterType::EDIT);
  viewer->Enter();
  EXPECT_EQ(viewer->publishedStatusText->Text(), "(Published)");
  // The two create buttons are missing, as the project already exists.
  EXPECT_EQ(viewer->Shown(), (Names{"projectNameDisplay", "editButton", "destroyButton", "shareButton",
                                    "unPublishButton", "backButton"}));
  EXPECT_EQ(viewer->projectNameDisplay->Text(), "Castle");
  viewer->shareButton->TriggerClickEvent();
  EXPECT_EQ(onlineLog.shares, (std::vector<std::tuple<std::string, std::string, int>>{{key, "Castle", 1}}));

  // A project only on the device: no status, nothing to share or unpublish.
  auto local = StoreProject(ProjectType::ADVANCED, "Hut");
  // The same viewer is entered again, so the share and unpublish buttons shown for the previous
  // project must be hidden once more.
  ProjectViewerTab::Set(local, EnterType::EDIT);
  viewer->Enter();
  EXPECT_EQ(viewer->publishedStatusText->Text(), "");
  EXPECT_EQ(viewer->Shown(), (Names{"projectNameDisplay", "editButton", "destroyButton", "backButton"}));

  // A project being made: only the create button leads on, never the advanced one.
  ProjectViewerTab::Set(UserOwned::NewProjectMetaData(), EnterType::NEW);
  viewer->Enter();
  // A project still being made offers neither editing nor deletion.
  EXPECT_EQ(viewer->Shown(), (Names{"projectNameDisplay", "createClassicButton", "backButton"}));
  EXPECT_EQ(viewer->projectNameDisplay->Text(), "My Project");
  viewer->backButton->TriggerClickEvent();
  // Still the single share from the published project: going back adds none.
  EXPECT_EQ(onlineLog.shares.size(), 1u);
}

// --- Unpublishing ---

TEST_F(ProjectSelectionTest, SomeoneElsesLevelIsNotUnpublished) {
  int finished = 0;
  // No creation is registered in this test, so the key is not the player's own. The refusal comes
  // before any question is asked.
  CreateManager::UnPublishLevel(std::string("levels/other/Castle.lvl"), [&] { ++finished; });
  ASSERT_NE(dialogs_->OpenDialog(), nullptr);
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), CreateManager::notOwnLevelText);
  EXPECT_EQ(Platform::Engine::World::FindComponent<ConfirmScreen>(), nullptr);
  EXPECT_TRUE(onlineLog.removedLevels.empty());
  EXPECT_EQ(finished, 0);
}

TEST_F(ProjectSelectionTest, AConfirmedUnpublishRemovesTheLevelEverywhere) {
  auto published = StoreProject(ProjectType::ADVANCED, "Castle");
  const std::string key = "levels/me/" + published->referenceName + ".lvl";
  onlineLog.creations[published->referenceName] = key;
  int finished = 0;
  // Takes the project itself, so the level key has to be found through its reference name.
  CreateManager::UnPublishLevel(published, [&] { ++finished; });
  auto* prompt = Platform::Engine::World::FindComponent<ConfirmScreen>();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->infoText->Text(), "Would you like to unpublish your level?");
  prompt->ForceConfirm();
  // Lets the confirmed prompt carry out the removal before the results are read.
  Frames(2);
  EXPECT_EQ(onlineLog.removedLevels, std::vector<std::string>{key});
  // After the cloud accepts the removal, the level also leaves the player's creations and the
  // recently played list, under the same key.
  EXPECT_EQ(onlineLog.removedCreations, std::vector<std::string>{key});
  EXPECT_EQ(onlineLog.removedRecent, std::vector<std::string>{key});
  EXPECT_EQ(sounds, std::vector<std::string>{"UI_Project_Delete"});
  auto* shown = Platform::Engine::World::FindComponent<Editor::ProjectScreen>();
  ASSERT_NE(shown, nullptr) << "the unpublished project's dialog";
  EXPECT_EQ(shown->projectMetaData, published);
  EXPECT_EQ(finished, 0) << "only once that dialog closes";
  shown->ForceConfirm();
  EXPECT_EQ(finished, 1);
}

TEST_F(ProjectSelectionTest, AFailedUnpublishSaysSoAndFinishesAfterTheDialog) {
  // No project is stored under this name; unpublishing by key needs only the creation entry.
  onlineLog.creations["Castle"] = "levels/me/Castle.lvl";
  onlineLog.removalFails = true;
  int finished = 0;
  CreateManager::UnPublishLevel(std::string("levels/me/Castle.lvl"), [&] { ++finished; });
  auto* prompt = Platform::Engine::World::FindComponent<ConfirmScreen>();
  ASSERT_NE(prompt, nullptr);
  prompt->ForceConfirm();
  Frames(2);
  ASSERT_NE(dialogs_->OpenDialog(), nullptr);
  // Searches for the sentence instead of comparing the whole text, so the dialog may say more.
  EXPECT_NE(dialogs_->OpenDialog()->Text().find("Something went wrong unpublishing the level."), std::string::npos);
  // A refused removal leaves the player's own record of the creation in place.
  EXPECT_TRUE(onlineLog.removedCreations.empty());
  EXPECT_EQ(finished, 0);
  dialogs_->OpenDialog()->Confirm();
  // The caller is told that the flow has ended even after a failure, but only once the dialog has
  // been confirmed.
  EXPECT_EQ(finished, 1);
}

}  // namespace
