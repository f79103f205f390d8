// The daily-level cards and their presentation on the manual clock: the
// finished action of one presentation before the next starts, the time-out
// with its log, the hidden reward until the group is completed, the set
// switch, placements that wait for their cards, and the steps that repeat.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "front_end/browsing/BrowsingTemplates.h"
#include "front_end/browsing/DailyLevelDisplayHandler.h"
#include "front_end/browsing/DailyLevelGraphicsManager.h"
#include "front_end/browsing/DailyLevelModel.h"
#include "front_end/browsing/LevelRecordViews.h"
#include "shell/pages/UIManager.h"
#include "widgets/FrontEndShelfItems.h"
#include "widgets/ShelfServices.h"
#include "front_end/support/RewardFixture.h"
#include "progression/DailyLevelServices.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Controls.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "widgets/ProjectMetaDataInterface.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "widgets/LevelCardServices.h"

namespace RewardTest {
namespace {

namespace UI = Platform::UI;
using GI::DailyLevelDisplayHandler;
using GI::DailyLevelGraphicsManager;
using GI::DailyLevelModel;
using Set = DailyLevelModel::GroupType;

// Both fetches stay unanswered, so a card made from this record keeps whatever it shows without a
// picture.
struct QuietRecord final : TambleEngine::BaseMetaData {
  void FetchThumbnail(ThumbnailCallback, bool) override {}
  void FetchAvatarSprite(AvatarCallback) override {}
};

// Stands in for the daily group with plain fields that a test sets directly. The one behaviour it
// has is readiness: callbacks run at once when ready and wait in a list otherwise.
struct FakeModel final : DailyLevelModel {
  GroupType GetCurrentLevelSet() const override { return set; }
  void SetCurrentLevelSet(GroupType levelSet) override { set = levelSet; }
  void AddOnCurrentGroupReady(std::function<void()> callback) override {
    if (ready) {
      callback();
    } else {
      waiting.push_back(std::move(callback));
    }
  }
  bool IsReady() const override { return ready; }
  bool IsCompleted() const override { return completed; }
  std::optional<LevelList> GetDailyLevels() const override { return levels; }
  std::optional<TambleEngine::DailyLevelGroup::Reward> GetCurrentReward() const override { return reward; }
  // Readiness is raised before the callbacks run, so one that asks again is served at once instead
  // of being queued. The list is moved out first, which keeps the loop steady if a callback
  // touches waiting.
  void BecomeReady() {
    ready = true;
    auto pending = std::move(waiting);
    for (auto& callback : pending) callback();
  }
  GroupType set = GroupType::ONLINE;
  bool ready = true;
  bool completed = false;
  // Empty means there is no list at all, which differs from a list without levels. SetUp fills it
  // with three levels.
  std::optional<LevelList> levels;
  std::optional<TambleEngine::DailyLevelGroup::Reward> reward;
  std::vector<std::function<void()>> waiting;
};

class DailyLevelPresentationTest : public RewardFixture {
protected:
  void SetUp() override {
    RewardFixture::SetUp();
    if (HasFatalFailure()) return;
    auto installed = std::make_unique<FakeModel>();
    model = installed.get();
    DailyLevelModel::Install(std::move(installed));
    // The optional needs an empty list before the loop can push into it.
    model->levels = DailyLevelModel::LevelList{};
    for (int i = 0; i < 3; ++i) {
      auto record = std::make_shared<QuietRecord>();
      record->uuid = "daily" + std::to_string(i);
      record->name = "Daily " + std::to_string(i);
      model->levels->push_back(std::make_shared<TambleEngine::DailyLevel>(record));
    }
    canvas = &UI::Controls::CreateCanvas("Daily").GetSceneObject();
    caller = &canvas->AddComponent<GI::CanvasEventCaller>();
    SceneObject& managerObject = UI::RectTransform::CreateObject("DailyManager", canvas).GetSceneObject();
    manager = &managerObject.AddComponent<DailyLevelGraphicsManager>();
    // Builds a bare card without labels or pictures, enough to check placement and data. Tests
    // about the look replace this function before the cards are made.
    manager->metaInterfacePrefab = [](SceneObject& parent) -> GI::DailyLevelInterface& {
      return UI::RectTransform::CreateObject("DailyCard", &parent)
          .GetSceneObject()
          .AddComponent<GI::DailyLevelInterface>();
    };
    manager->rewardInterfacePrefab = [](SceneObject& parent) -> GI::RewardInterface& {
      GI::RewardInterface& tile = GI::RewardTemplates::BuildRewardTile(parent);
      // The built tile gets one lock object of its own, so there is something for the locked look
      // to switch.
      tile.LockedArray() = std::vector<Platform::Engine::Handle<UI::RectTransform>>{
          &UI::RectTransform::CreateObject("Lock", &tile.GetSceneObject())};
      return tile;
    };
    // Tests recognise the hidden reward by comparing texture pointers, so it matters that this is
    // a separate object, not what its pixels show.
    manager->hiddenRewardTexture = std::make_shared<Platform::Render::Texture2D>(4, 4);
    // Comes after the two builders and the texture are set, so the manager has them from its
    // initialisation on.
    manager->Init();
  }
  void TearDown() override {
    DailyLevelModel::Install(nullptr);
    RewardFixture::TearDown();
  }
  using SceneObject = Platform::Engine::SceneObject;

  // A handler whose states each play one clip; "Long" never reaches 95 % in a test.
  DailyLevelDisplayHandler& MakeHandler(float clipLength, std::vector<UI::AnimationEvent> events = {}) {
    auto controller = std::make_shared<UI::AnimatorController>();
    // The parameter starts at -1 and the transition below needs more than -0.5. The handler
    // therefore idles until an index of 0 or higher is set; 1 and 2 both lead to "Show".
    controller->parameters.push_back({"AnimIndex", UI::AnimatorParameterType::Int, -1.0f});
    controller->states.push_back({"Idle", {"Idle", 0.0f, false, {}}});
    controller->states.push_back({"Show", {"Show", clipLength, false, std::move(events)}});
    controller->transitions.push_back(
        {"Idle", "Show", {{"AnimIndex", UI::AnimatorCondition::Mode::Greater, -0.5f}}, {}});
    controller->defaultState = "Idle";
    SceneObject& object = UI::RectTransform::CreateObject("Display", canvas).GetSceneObject();
    DailyLevelDisplayHandler& handler = object.AddComponent<DailyLevelDisplayHandler>();
    // The animator, the caller and the spots are all assigned before StartUp and Init, so both
    // find the handler complete.
    handler.animationHandle = std::make_shared<UI::Animator>(controller);
    handler.canvasEventCaller = caller;
    for (int i = 0; i < 3; ++i) handler.dailyLevelPositionList.push_back(&Spot("Spot" + std::to_string(i)));
    handler.rewardPosition = &Spot("RewardSpot");
    handler.StartUp();
    handler.Init();
    return handler;
  }
  UI::RectTransform& Spot(const std::string& name) { return UI::RectTransform::CreateObject(name, canvas); }

  FakeModel* model = nullptr;
  SceneObject* canvas = nullptr;
  GI::CanvasEventCaller* caller = nullptr;
  DailyLevelGraphicsManager* manager = nullptr;
};

TEST_F(DailyLevelPresentationTest, TheFirstPresentationsActionRunsBeforeTheSecondStarts) {
  // A clip of 100 seconds cannot finish during the test, so the first presentation can end for no
  // other reason than the second one starting.
  DailyLevelDisplayHandler& handler = MakeHandler(100.0f);
  std::vector<std::string> order;
  handler.PlayAnimation(DailyLevelDisplayHandler::AnimationIndex::HIGHLIGHT, [&] { order.push_back("first"); });
  EXPECT_TRUE(handler.IsPlaying());
  handler.InvokeList().push_back([&] { order.push_back("second started"); });
  // Starting the second presentation ends the first, whose action runs right away. "second" is not
  // in the expected order, because the action of the running presentation is still waiting for its
  // own end.
  handler.PlayAnimation(DailyLevelDisplayHandler::AnimationIndex::FINISHED, [&] { order.push_back("second"); });
  handler.InvokeNextAction();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second started"}));
  // Both the handler and the animator's parameter must have moved on to FINISHED, which is index
  // 2.
  EXPECT_EQ(handler.CurrentAnimIndex(), 2);
  EXPECT_EQ(handler.animationHandle->GetInteger("AnimIndex"), 2);
}

TEST_F(DailyLevelPresentationTest, TheStateBehaviourEndsAPresentationAt95Percent) {
  DailyLevelDisplayHandler& handler = MakeHandler(1.0f);
  int finished = 0;
  handler.PlayAnimation(1, [&] { ++finished; });
  // The clip lasts 1 second, so 0.9 lies before the 95 % mark and the next 0.1 passes it.
  Wait(0.9);
  EXPECT_EQ(finished, 0);
  Wait(0.1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(handler.IsPlaying());
}

TEST_F(DailyLevelPresentationTest, AClipThatNeverReaches95PercentEndsByTheTimeOutOnce) {
  TestSupport::LogCapture logged;
  DailyLevelDisplayHandler& handler = MakeHandler(100.0f);
  int finished = 0;
  handler.PlayAnimation(1, [&] { ++finished; });
  // The clip would reach 95 % after 95 seconds, so the time-out has to end it. The checks at 7.9
  // and 8.1 seconds place that at about 8 seconds.
  Wait(7.9);
  EXPECT_EQ(finished, 0);
  Wait(0.2);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(logged.Contains(
      "TambleEngine.GraphicalInterface.DailyLevelDisplayHandler: Invoking callback timed out, animation didn't invoke "
      "in time or failed somehow.\nMake sure the animator is using finished behavior.",
      TambleEngine::Debug::LogType::Error));
  // Longer than another whole time-out, which shows that the action is not run a second time.
  Wait(9.0);
  EXPECT_EQ(finished, 1);
}

TEST_F(DailyLevelPresentationTest, NotReadyItLogsAndTheTimeOutCountsOnlyVisibleTimeAfterItsFirstFourSeconds) {
  TestSupport::LogCapture logged;
  DailyLevelDisplayHandler& handler = MakeHandler(100.0f);
  // Turned off after the handler is built, so it is the call to PlayAnimation that meets a group
  // that is not ready. The finished action is kept all the same and the time-out delivers it.
  model->ready = false;
  int finished = 0;
  handler.PlayAnimation(1, [&] { ++finished; });
  EXPECT_TRUE(
      logged.Contains("TambleEngine.GraphicalInterface.DailyLevelDisplayHandler: Wasn't ready to play "
                      "animation. Returning...",
                      TambleEngine::Debug::LogType::Error));
  Wait(4.0);
  // Hidden after 4 seconds; the 10 seconds that follow do not count. Visible again, 4 + 3.9 = 7.9
  // seconds is still short of 8, and another 0.2 passes it.
  handler.GetSceneObject().SetActive(false);
  Wait(10.0);
  EXPECT_EQ(finished, 0);
  handler.GetSceneObject().SetActive(true);
  Wait(3.9);
  EXPECT_EQ(finished, 0);
  Wait(0.2);
  EXPECT_EQ(finished, 1);
}

TEST_F(DailyLevelPresentationTest, SettingTheFinishedActionWhenNothingPlaysRunsItAtOnceWithAWarning) {
  TestSupport::LogCapture logged;
  DailyLevelDisplayHandler& handler = MakeHandler(1.0f);
  int finished = 0;
  // With no presentation running there is no later moment at which the action could be called, so
  // a caller that waits for it would never go on.
  handler.SetOnAnimationFinished([&] { ++finished; });
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(logged.Contains(
      "TambleEngine.GraphicalInterface.DailyLevelDisplayHandler: Already finished animation, no need to wait.",
      TambleEngine::Debug::LogType::Warning));
}

TEST_F(DailyLevelPresentationTest, GoldIsShownPlainlyAndAnyOtherRewardHiddenUntilTheGroupIsCompleted) {
  struct Case {
    std::string key;
    bool completed, hidden;
  };
  // The same avatar appears twice, hidden before completion and shown after it, so completion
  // alone makes the difference. Gold is shown even while the group is unfinished.
  for (const Case& c : {Case{"GOLD", false, false}, Case{"AVATAR_CAT", false, true}, Case{"AVATAR_CAT", true, false}}) {
    SCOPED_TRACE(c.key + (c.completed ? " completed" : ""));
    model->reward = TambleEngine::DailyLevelGroup::Reward{Item(c.key), 1};
    model->completed = c.completed;
    DailyLevelGraphicsManager::UpdateDailyLevels();
    GI::RewardInterface* reward = manager->GetRewardInterface();
    ASSERT_NE(reward, nullptr);
    // The hidden reward is told by the manager's own texture standing in the tile. Comparing with
    // c.hidden checks both directions.
    EXPECT_EQ(reward->visualImage->GetTexture() == manager->hiddenRewardTexture, c.hidden);
    EXPECT_EQ(reward->titleText->Text(), "Daily Level Reward");
    EXPECT_EQ(reward->GetHighlightLocked(), c.completed);
  }
  DailyLevelGraphicsManager::SetHasRewardToClaim(false);
  // The manager also answers true when the flag is raised in the services alone. Clearing it
  // through the manager has to lower the services' flag too, or the reward would be offered again.
  TambleEngine::DailyLevelServices::Current().SetHasRewardToClaim(true);
  EXPECT_TRUE(DailyLevelGraphicsManager::HasRewardToClaim());
  DailyLevelGraphicsManager::SetHasRewardToClaim(false);
  EXPECT_FALSE(TambleEngine::DailyLevelServices::Current().HasRewardToClaim());
  EXPECT_FALSE(DailyLevelGraphicsManager::IsHiddenReward("GOLD"));
  EXPECT_TRUE(DailyLevelGraphicsManager::IsHiddenReward("GEM"));
}

TEST_F(DailyLevelPresentationTest, TheSameSetKeepsThePresentedFlagAndPlacementsTheOtherClearsAndTakesTheCardsBack) {
  DailyLevelGraphicsManager::UpdateDailyLevels();
  ASSERT_EQ(manager->Cards().size(), 3u);
  UI::RectTransform& spot = Spot("Home");
  DailyLevelGraphicsManager::SetDailyLevelPosition(0, spot, *caller);
  DailyLevelGraphicsManager::SetHasPresentedDailyLevelCurrSession(true);

  // ONLINE is already the model's set, so this call must leave both the flag and the card at its
  // spot.
  DailyLevelGraphicsManager::SetCurrentLevelSet(Set::ONLINE);
  EXPECT_TRUE(DailyLevelGraphicsManager::HasPresentedDailyLevelCurrSession());
  EXPECT_EQ(manager->Cards()[0]->GetSceneObject().Parent(), &spot.GetSceneObject());

  // Changing to another set clears the flag and moves the card back under the manager, so a spot
  // does not keep a card of the previous set.
  DailyLevelGraphicsManager::SetCurrentLevelSet(Set::INTRODUCTION);
  EXPECT_EQ(model->set, Set::INTRODUCTION);
  EXPECT_FALSE(DailyLevelGraphicsManager::HasPresentedDailyLevelCurrSession());
  EXPECT_EQ(manager->Cards()[0]->GetSceneObject().Parent(), &manager->GetSceneObject());
}

TEST_F(DailyLevelPresentationTest, PlacementsAskedBeforeTheCardsExistWaitAndTheLastPerIndexWins) {
  model->ready = false;
  UI::RectTransform& early = Spot("Early");
  UI::RectTransform& late = Spot("Late");
  UI::RectTransform& other = Spot("Other");
  DailyLevelGraphicsManager::SetDailyLevelPosition(1, early, *caller);
  // The second request for index 1 replaces the first, so the card must end up in Late. Early is
  // later taken by the reward, whose placement is kept apart from the cards'.
  DailyLevelGraphicsManager::SetDailyLevelPosition(1, late, *caller);
  DailyLevelGraphicsManager::SetDailyLevelPosition(2, other, *caller);
  DailyLevelGraphicsManager::SetRewardPosition(&early, *caller);
  // Asked for while the group is not ready, so no card is made yet. BecomeReady then builds the
  // cards and carries out the waiting placements.
  DailyLevelGraphicsManager::UpdateDailyLevels();
  EXPECT_TRUE(manager->Cards().empty());
  model->BecomeReady();
  ASSERT_EQ(manager->Cards().size(), 3u);
  // No spot was asked for index 0, so that card stays under the manager.
  EXPECT_EQ(manager->Cards()[0]->GetSceneObject().Parent(), &manager->GetSceneObject());
  EXPECT_EQ(manager->Cards()[1]->GetSceneObject().Parent(), &late.GetSceneObject());
  EXPECT_EQ(manager->Cards()[2]->GetSceneObject().Parent(), &other.GetSceneObject());
  EXPECT_EQ(manager->GetRewardInterface()->GetSceneObject().Parent(), &early.GetSceneObject());
  // The bare card has no name label, and setting its data has to cope with that; the record still
  // arrives.
  EXPECT_EQ(manager->Cards()[1]->levelNameText.Get(), nullptr);
  EXPECT_EQ(manager->Cards()[1]->MetaData()->uuid, "daily1");
}

TEST_F(DailyLevelPresentationTest, TheFourthStepOfThreeRunsTheFirstAgain) {
  DailyLevelDisplayHandler& handler = MakeHandler(1.0f);
  std::vector<int> ran;
  // The index is captured by value, so each step keeps its own number after the loop variable has
  // moved on.
  for (int i = 0; i < 3; ++i) handler.InvokeList().push_back([&ran, i] { ran.push_back(i); });
  // Four calls over three steps run 0, 1, 2 and then 0 again: the position wraps round instead of
  // running past the end.
  for (int i = 0; i < 4; ++i) handler.InvokeNextAction();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(DailyLevelPresentationTest, ClipEventsCallTheHooksByName) {
  // The event names have to match the handler's hooks exactly, as they are looked up by text. All
  // three lie before the 0.5 seconds the test waits, and the clip's end lies after it.
  DailyLevelDisplayHandler& handler =
      MakeHandler(1.0f, {{0.1f, "SetInteractableInActive"}, {0.2f, "PlayAudioOpen"}, {0.3f, "InvokeNextAction"}});
  DailyLevelGraphicsManager::UpdateDailyLevels();
  int steps = 0;
  handler.InvokeList().push_back([&] { ++steps; });
  // An empty finished action is allowed.
  handler.PlayAnimation(1, {});
  Wait(0.5);
  EXPECT_FALSE(DailyLevelGraphicsManager::GetInteractable());
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(sounds.back(), "UI_RankUp_Confetti_FANFARE");
  // Playing a presentation fetches the cards into the handler's own spots, which is why they have
  // to exist beforehand.
  EXPECT_EQ(manager->Cards()[0]->GetSceneObject().Parent(), &handler.dailyLevelPositionList[0]->GetSceneObject());
}

TEST_F(DailyLevelPresentationTest, ADailyCardShowsItsStarsOnlyOnceCompletedAndTintsTwoFramesLater) {
  DailyLevelGraphicsManager::UpdateDailyLevels();
  GI::DailyLevelInterface& card = *manager->Cards()[0];
  TestSupport::LogCapture logged;
  // Made straight from the builder, so no daily level was ever given to it. Setting plain metadata
  // on such a card is reported as an error.
  GI::DailyLevelInterface& unbound = manager->metaInterfacePrefab(*canvas);
  unbound.SetLevelMetaData(nullptr);
  EXPECT_TRUE(
      logged.Contains("TambleEngine.GraphicalInterface.DailyLevelInterface: You forgot to set the daily level "
                      "first, invoke SetDailyLevel instead of this method.",
                      TambleEngine::Debug::LogType::Error));
  EXPECT_TRUE(card.LookActive("UNBEATEN"));
  (*model->levels)[0]->SetCompleted(1);
  card.UpdateDailyLevelCompletedGraphics();
  // One frame after the update the tint has not been applied; after two more it has. A check made
  // straight after the update would see the old colours.
  Frames(1);
  EXPECT_FALSE(card.ChangedColorChangeImages());
  Frames(2);
  EXPECT_TRUE(card.ChangedColorChangeImages());
  EXPECT_TRUE(card.LookActive("BEATEN"));
}

// --- The fixture shelf drawn headless ---

using GI::BrowsingTemplates::HillPicture;

struct ShelfProject final : GI::ProjectMetaDataView {
  const std::string& GetName() const override { return name; }
  const std::string& GetReferenceName() const override { return name; }
  // One-digit month, day, hour and minute show the padding with zeros: the card prints this as
  // "2024-03-07 09:05".
  std::optional<GI::Utility::Date> LastEditedDate() const override {
    GI::Utility::Date date;
    date.year = 2024;
    date.month = 3;
    date.day = 7;
    date.hour = 9;
    date.minute = 5;
    return date;
  }
  std::shared_ptr<Platform::Render::Texture2D> LocalThumbnail() const override { return picture; }
  std::string name = "My Park";
  std::shared_ptr<Platform::Render::Texture2D> picture = HillPicture({0.8f, 0.6f, 0.3f, 1.0f});
};

// A contest in its submission phase. Giving it to a level card switches that card to its contest
// look.
struct ShelfContest final : GI::ContestEventView {
  const std::string& GetName() const override { return name; }
  int GetID() const override { return 12; }
  EventPhase CurrentPhase() const override { return EventPhase::Submission; }
  std::string name = "Spring";
};

// Looks facts up by the records' uuid, so the keys here must agree with those the tests use. Any
// key other than "beaten" and "daily0" has no stars and counts as unbeaten.
struct ShelfFacts final : GI::LevelCardServices {
  std::optional<Stars> GetBeatenLevel(const std::string& key) const override {
    if (key == "beaten") return Stars{true, true, false};
    if (key == "daily0") return Stars{true, false, false};
    return std::nullopt;
  }
  bool IsOwnCreation(const std::string& key) const override { return key == "own"; }
};

struct PictureRecord final : TambleEngine::BaseMetaData {
  // Hands over the picture within the call itself, so a card has it as soon as its data is set and
  // the rendered image does not depend on timing.
  void FetchThumbnail(ThumbnailCallback callback, bool) override { callback(picture, true); }
  void FetchAvatarSprite(AvatarCallback) override {}
  std::shared_ptr<Platform::Render::Texture2D> picture;
};

class CardShelfRenderTest : public DailyLevelPresentationTest {
protected:
  void SetUp() override {
    DailyLevelPresentationTest::SetUp();
    // Installed after the base SetUp and removed before the base TearDown, so the facts are in
    // place for as long as a test draws cards.
    GI::LevelCardServices::Install(std::make_unique<ShelfFacts>());
  }
  void TearDown() override {
    GI::LevelCardServices::Install(nullptr);
    DailyLevelPresentationTest::TearDown();
  }

  // A card of the template filling the spot.
  template <class Card>
  static Card& InSpot(Card& card) {
    UI::RectTransform::Of(card.GetSceneObject()).Stretch();
    return card;
  }
  // A backdrop over the canvas on which cards stand in a grid of spots.
  SceneObject& MakeShelf() {
    SceneObject& shelf = UI::Controls::CreatePanel(*canvas, "Shelf", {0.3f, 0.45f, 0.6f, 1.0f}).GetSceneObject();
    UI::RectTransform::Of(shelf).Stretch();
    return shelf;
  }
  // Columns are 170 apart and rows 240, with boxes of 150 by 200, which leaves gaps of 20 and 40.
  // Column 3, row 1 starts at x = 20 + 510 = 530 and y = 380 - 240 = 140. The name hides the base
  // fixture's one-argument Spot in this class and those derived from it.
  static SceneObject& Spot(SceneObject& shelf, const std::string& name, int column, int row) {
    const UI::Vector2 min{20.0f + 170.0f * static_cast<float>(column), 380.0f - 240.0f * static_cast<float>(row)};
    return GI::BrowsingTemplates::Box(shelf, name, min, {150.0f, 200.0f}).GetSceneObject();
  }
  // Cards built directly, outside a shelf item, have to be started by hand, StartUp before Init.
  // Elements already initialised are skipped, so the same tree can be woken again after more cards
  // were added.
  static void Wake(SceneObject& root) {
    for (auto* element : root.GetComponentsInChildren<GI::UIElement>(true)) {
      if (element->IsInit()) continue;
      element->StartUp();
      element->Init();
    }
  }
};

TEST_F(CardShelfRenderTest, TheFixtureShelfOfLevelProjectDailyAndRewardCards) {
  SceneObject& shelf = MakeShelf();
  const auto spot = [&](const std::string& name, int column, int row) -> SceneObject& {
    return Spot(shelf, name, column, row);
  };
  const auto record = [](const std::string& key, const std::string& name, Platform::Render::Color ground) {
    auto made = std::make_shared<PictureRecord>();
    made->uuid = key;
    made->name = name;
    made->creatorUsername = "maker";
    made->picture = HillPicture(ground);
    return made;
  };
  GI::LevelMetaDataInterface& beaten = InSpot(GI::BrowsingTemplates::BuildLevelCard(spot("Beaten", 0, 0)));
  GI::LevelMetaDataInterface& own = InSpot(GI::BrowsingTemplates::BuildLevelCard(spot("Own", 1, 0)));
  GI::LevelMetaDataInterface& contest = InSpot(GI::BrowsingTemplates::BuildLevelCard(spot("Contest", 2, 0)));
  // The three level cards are woken before they get their data; the project card is added later
  // and woken by itself.
  Wake(shelf);
  beaten.SetLevelMetaData(std::make_shared<GI::LevelRecordView>(record("beaten", "Hills", {0.35f, 0.7f, 0.3f, 1.0f})));
  own.SetLevelMetaData(std::make_shared<GI::LevelRecordView>(record("own", "My Cave", {0.5f, 0.45f, 0.4f, 1.0f})));
  // The name contains markup tags, so the reference picture also fixes how a card draws such a
  // name.
  contest.SetLevelMetaData(
      std::make_shared<GI::LevelRecordView>(record("entry", "<b>Dune</b>", {0.9f, 0.8f, 0.45f, 1.0f})));
  contest.SetEventData(std::make_shared<ShelfContest>());

  GI::ProjectMetaDataInterface& project = InSpot(GI::BrowsingTemplates::BuildProjectCard(spot("Project", 3, 0)));
  SceneObject& projectNode = project.GetSceneObject();
  Wake(projectNode);
  project.Set(std::make_shared<ShelfProject>(), GI::ProjectMetaDataInterface::SlotType::Normal);
  project.SetPublished(true);

  // Replaced before UpdateDailyLevels makes the cards, so the manager builds the game's own card
  // here. It is woken inside the builder, since the manager fills it with data afterwards.
  manager->metaInterfacePrefab = [](SceneObject& parent) -> GI::DailyLevelInterface& {
    GI::DailyLevelInterface& card = GI::BrowsingTemplates::BuildDailyLevelCard(parent);
    Wake(card.GetSceneObject());
    return card;
  };
  manager->hiddenRewardTexture = GI::BrowsingTemplates::HiddenRewardPicture();
  for (int i = 0; i < 3; ++i) {
    // A reference to the slot in the model's list, so the assignment further down swaps the level
    // the manager will read.
    auto& daily = (*model->levels)[static_cast<std::size_t>(i)];
    auto picture = std::make_shared<PictureRecord>();
    // Keeps the uuid of the level being replaced, so that "daily0" still finds its star in
    // ShelfFacts.
    picture->uuid = daily->MetaData()->uuid;
    picture->name = "Daily " + std::to_string(i + 1);
    picture->creatorUsername = "tamble";
    // The red part grows with the index, 0.3, 0.5 and 0.7, which makes the three cards tell apart
    // in the picture.
    picture->picture = HillPicture({0.3f + 0.2f * i, 0.6f, 0.35f, 1.0f});
    // Only the first of the three is completed, so the picture holds both the beaten and the
    // unbeaten look.
    daily = std::make_shared<TambleEngine::DailyLevel>(picture, i == 0);
    DailyLevelGraphicsManager::SetDailyLevelPosition(i, UI::RectTransform::Of(spot("Daily" + std::to_string(i), i, 1)),
                                                     *caller);
  }
  model->reward = TambleEngine::DailyLevelGroup::Reward{Item("GOLD"), 50};
  // Like the three daily cards, the reward is given its spot before it exists and takes it once it
  // is made.
  DailyLevelGraphicsManager::SetRewardPosition(&UI::RectTransform::Of(spot("Reward", 3, 1)), *caller);
  DailyLevelGraphicsManager::UpdateDailyLevels();
  DailyLevelGraphicsManager::UpdateCompletedGraphics();
  // Leaves time for the tint, which follows a few frames after the completed look, and for the
  // cards' own animations.
  Wait(0.6);
  ASSERT_EQ(manager->Cards().size(), 3u);
  EXPECT_TRUE(beaten.LookActive("BEATEN"));
  EXPECT_TRUE(contest.LookActive("EVENT"));
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "browsing_card_shelf",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
}

// --- The card templates in the card pool ---

// The shelf's look-ups with one reward, GOLD, drawn as a coin.
class CoinShelf final : public GI::ShelfServices {
public:
  struct Coin final : GI::InventoryItemView {
    Kind GetKind() const override { return Kind::Other; }
    const std::string& ItemName() const override { return key; }
    const std::string& Key() const override { return key; }
    int SortingIndex() const override { return 0; }
    std::shared_ptr<Platform::Render::Texture> DisplayTexture() const override { return picture; }
    std::string key = "GOLD";
    std::shared_ptr<Platform::Render::Texture2D> picture = [] {
      auto texture = std::make_shared<Platform::Render::Texture2D>(32, 32);
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          // Squared distance from (16, 16), compared with the squared radii 10 and 14. The centre
          // gives 0 and is yellow, (28, 16) gives 144 and falls in the orange rim, and the corner
          // (0, 0) gives 512 and stays transparent.
          const int r = (x - 16) * (x - 16) + (y - 16) * (y - 16);
          texture->SetPixel(x, y,
                            r < 100   ? Platform::Render::Color{1.0f, 0.8f, 0.2f, 1.0f}
                            : r < 196 ? Platform::Render::Color{0.95f, 0.55f, 0.1f, 1.0f}
                                      : Platform::Render::Color{0.0f, 0.0f, 0.0f, 0.0f});
        }
      }
      // The pixels are written one by one and then applied together, so the texture is complete
      // before anything draws it.
      texture->Apply();
      return texture;
    }();
  };
  Platform::UI::Color GetTagColor(std::int32_t) const override { return UI::Color::White(); }
  // Nothing is locked by its key here, so a lock seen in these tests comes from the slot type or
  // the calendar.
  bool IsLocked(const std::string&) const override { return false; }
  std::optional<std::string> GetLockedInformation(const std::string&) const override { return std::nullopt; }
  void DisplayDialog(const std::string&, const std::string&, BubblePosition, std::shared_ptr<Platform::Render::Texture>,
                     BubbleType) override {}
  std::vector<std::shared_ptr<const GI::Shelf::ResourceView>> EditingProjectBlueprints(std::int32_t) const override {
    return {};
  }
  // GOLD is the one key it knows; any other gives null. The same coin is handed out every time, so
  // its picture is made once.
  std::shared_ptr<const GI::InventoryItemView> GetInventoryItemByKey(const std::string& key) const override {
    return key == coin->Key() ? coin : nullptr;
  }
  std::vector<std::string> GetLevelReferenceNameList() const override { return {"My Park"}; }
  std::shared_ptr<Coin> coin = std::make_shared<Coin>();
};

class CardPoolTest : public CardShelfRenderTest {
protected:
  void SetUp() override {
    CardShelfRenderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(UIManager(), nullptr);
    // A copy taken before the game's templates are registered. TearDown puts it back, so neither
    // they nor a template a test adds stay behind in the shared manager.
    kinds = UIManager()->InterfaceDictionary();
    GI::BrowsingTemplates::RegisterCardTemplates(*UIManager());
    GI::ShelfServices::Install(std::make_unique<CoinShelf>());
  }
  void TearDown() override {
    GI::ShelfServices::Install(nullptr);
    // The check covers a SetUp that stopped because there was no manager.
    if (UIManager()) UIManager()->InterfaceDictionary() = kinds;
    CardShelfRenderTest::TearDown();
  }
  static GI::UIManager* UIManager() { return GI::UIManager::Instance(); }

  // The item's card, drawn on the canvas as a shelf draws it.
  template <class Card>
  Card* Draw(const std::shared_ptr<GI::Shelf::BaseContent>& item, SceneObject* parent = nullptr) {
    // Without a parent the card goes straight onto the canvas. The cast gives null when the item
    // built another kind of card, which is why callers assert the result first.
    item->InitInterface(parent ? *parent : *canvas, caller);
    return dynamic_cast<Card*>(item->GetBaseInterface());
  }
  // False for an empty handle as well as for a switched-off object, so a negative check does not
  // prove that the object exists.
  static bool Active(const Platform::Engine::Handle<SceneObject>& object) { return object && object->ActiveSelf(); }
  static bool LockedShown(const GI::InteractableInterface& card) {
    // The array is reached through a non-const method; the cast serves reading alone. Just the
    // first lock object is looked at, and a card without any counts as unlocked.
    const auto& locked = const_cast<GI::InteractableInterface&>(card).LockedArray();
    return locked && !locked->empty() && (*locked)[0] && (*locked)[0]->GetSceneObject().ActiveSelf();
  }

  GI::UIManager::InterfaceDict kinds;
};

TEST_F(CardPoolTest, EveryShelfItemOfTheseKindsBuildsTheGamesCardAndAnAuthoredTemplateIsKept) {
  using Kind = GI::UIManager::InterfaceObjectType;
  for (Kind kind : {Kind::LEVELMETADATA, Kind::DAILYLEVELMETADATA, Kind::PROJECTMETADATA, Kind::DAILYLOGIN}) {
    // Each kind must point at the template path the game registers for it, or a shelf item would
    // build some other card.
    EXPECT_EQ(UIManager()->InterfaceDictionary()[kind].baseInterface, GI::BrowsingTemplates::CardTemplatePath(kind));
  }
  auto record = std::make_shared<PictureRecord>();
  record->uuid = "entry";
  record->name = "Dune";
  record->picture = HillPicture({0.9f, 0.8f, 0.45f, 1.0f});
  auto* level = Draw<GI::LevelMetaDataInterface>(
      std::make_shared<GI::Shelf::LevelMetaDataContent>(std::make_shared<GI::LevelRecordView>(record)));
  ASSERT_NE(level, nullptr);
  // The game's card, not the plain fallback: it shows its picture and has the contest's score panel.
  EXPECT_FALSE(level->thumbnailDisplays.empty());
  ASSERT_TRUE(level->eventLevelScoreInterface);
  // The score panel is part of every such card but stays hidden until contest data is set, and
  // setting null hides it again.
  EXPECT_FALSE(level->eventLevelScoreInterface->GetSceneObject().ActiveSelf());
  level->SetEventData(std::make_shared<ShelfContest>());
  EXPECT_TRUE(level->eventLevelScoreInterface->GetSceneObject().ActiveSelf());
  level->SetEventData(nullptr);
  EXPECT_FALSE(level->eventLevelScoreInterface->GetSceneObject().ActiveSelf());

  auto* project = Draw<GI::ProjectMetaDataInterface>(std::make_shared<GI::Shelf::ProjectMetaDataContent>(
      std::make_shared<ShelfProject>(), GI::ProjectMetaDataInterface::SlotType::Normal, true));
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->lastTimeEditedText->Text(), "2024-03-07 09:05");
  // The day is counted from 0, so index 2 is titled "Day 3".
  auto* login = Draw<GI::DailyLoginInterface>(std::make_shared<GI::Shelf::DailyLoginContent>("GOLD", 50, 2, 2, false));
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->titleText->Text(), "Day 3");

  // A screen's own template of a kind stays what that kind builds.
  UIManager()->InterfaceDictionary()[Kind::PROJECTMETADATA] = {"UIEssentialAssets/SomeScreensProjectCard"};
  // Registering again must fill in what is absent and leave an entry that is already taken, or a
  // screen's own card would be lost.
  GI::BrowsingTemplates::RegisterCardTemplates(*UIManager());
  EXPECT_EQ(UIManager()->InterfaceDictionary()[Kind::PROJECTMETADATA].baseInterface,
            "UIEssentialAssets/SomeScreensProjectCard");
}

TEST_F(CardPoolTest, EmptyAndBuySlotsShowTheirOwnLooksLockedOnlyWhenTheirTypeSaysSo) {
  using Slot = GI::ProjectMetaDataInterface::SlotType;
  struct Case {
    Slot slot;
    bool empty, buy, locked;
  };
  // The slot type alone decides the look here: the project is null in all four cases. Each locked
  // type shares its graphics with the unlocked one and adds the lock.
  for (const Case& c :
       {Case{Slot::EmptySlot, true, false, false}, Case{Slot::EmptyButLockedSlot, true, false, true},
        Case{Slot::PromptBuySlot, false, true, false}, Case{Slot::PromptBuyButLockedSlot, false, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.slot));
    auto* card =
        Draw<GI::ProjectMetaDataInterface>(std::make_shared<GI::Shelf::ProjectMetaDataContent>(nullptr, c.slot, true));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(Active(card->normalSlotGraphics));
    EXPECT_EQ(Active(card->emptySlotGraphics), c.empty);
    EXPECT_EQ(Active(card->promptBuySlotGraphics), c.buy);
    EXPECT_EQ(LockedShown(*card), c.locked);
  }
  // A normal slot shows its project again, unlocked.
  auto* card = Draw<GI::ProjectMetaDataInterface>(
      std::make_shared<GI::Shelf::ProjectMetaDataContent>(nullptr, Slot::EmptyButLockedSlot, true));
  ASSERT_NE(card, nullptr);
  // The same card changes from a locked empty slot to a normal one, so both the empty graphics and
  // the lock have to be taken back, not merely left unset.
  card->Set(std::make_shared<ShelfProject>(), Slot::Normal);
  EXPECT_TRUE(Active(card->normalSlotGraphics));
  EXPECT_FALSE(Active(card->emptySlotGraphics));
  EXPECT_FALSE(LockedShown(*card));
}

TEST_F(CardPoolTest, APublishedProjectShowsThePlaceholderUntilItsCountsArriveThenTheCounts) {
  GI::ProjectMetaDataInterface& card = GI::BrowsingTemplates::BuildProjectCard(*canvas);
  Wake(card.GetSceneObject());
  card.Set(std::make_shared<ShelfProject>(), GI::ProjectMetaDataInterface::SlotType::Normal);
  card.SetPublished(true);
  EXPECT_TRUE(card.publishIcon->GetSceneObject().ActiveSelf());
  // Published but without counts yet: the placeholder stands where the likes and plays will be, so
  // no false numbers are shown.
  EXPECT_TRUE(Active(card.preFetchedStatsHolder));
  EXPECT_FALSE(Active(card.nrLikesHolder));
  card.SetLikesAndPlays(12, 340);
  EXPECT_FALSE(Active(card.preFetchedStatsHolder));
  ASSERT_TRUE(Active(card.nrLikesHolder) && Active(card.nrPlaysHolder));
  EXPECT_EQ(card.nrLikesHolder->GetComponentInChildren<UI::Label>(true)->Text(), "12");
  EXPECT_EQ(card.nrPlaysHolder->GetComponentInChildren<UI::Label>(true)->Text(), "340");
  card.PingPublishedProject();
  EXPECT_TRUE(Active(card.recentlyPublishedIndications.front()));
}

TEST_F(CardPoolTest, APublishedProjectsItemShowsThePlaceholderNotZeroCountsUntilTheCountsAreKnown) {
  auto item = std::make_shared<GI::Shelf::ProjectMetaDataContent>(std::make_shared<ShelfProject>(),
                                                                  GI::ProjectMetaDataInterface::SlotType::Normal, true);
  auto* card = Draw<GI::ProjectMetaDataInterface>(item);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->IsPublished());
  // The item was never given counts, and the card must not mistake that for counts of zero.
  EXPECT_FALSE(card->HasReceivedPlaysAndLikes());
  EXPECT_TRUE(Active(card->preFetchedStatsHolder));
  EXPECT_FALSE(Active(card->nrLikesHolder));
  // Zero likes is a known count and has to end the placeholder just like any other number.
  item->SetLikesAndPlays(0, 7);
  EXPECT_FALSE(Active(card->preFetchedStatsHolder));
  EXPECT_EQ(card->nrPlaysHolder->GetComponentInChildren<UI::Label>(true)->Text(), "7");
  // Counts known before the card is built reach it when it is.
  auto known = std::make_shared<GI::Shelf::ProjectMetaDataContent>(
      std::make_shared<ShelfProject>(), GI::ProjectMetaDataInterface::SlotType::Normal, true);
  // Here the order is reversed: the item has its counts before any card exists and must pass them
  // on when it builds one.
  known->SetLikesAndPlays(5, 9);
  auto* knownCard = Draw<GI::ProjectMetaDataInterface>(known);
  ASSERT_NE(knownCard, nullptr);
  EXPECT_TRUE(Active(knownCard->nrLikesHolder));
  EXPECT_EQ(knownCard->nrLikesHolder->GetComponentInChildren<UI::Label>(true)->Text(), "5");
}

TEST_F(CardPoolTest, ADayCardTakesTheBackgroundOfItsDayAndTheLookOfItsPlaceInTheCalendar) {
  struct Case {
    int day, current;
    std::size_t background;
    const char* title;
    bool claimed, attention;
  };
  // Days count from 0. Day 0 takes the first background, days 3 and 5 the middle one, 6 and 9 the
  // last. Day 3 with day 4 current is already claimed, day 0 on day 0 is the one to claim and gets
  // the rim, and day 5 on day 2 is still ahead and gets neither.
  for (const Case& c :
       {Case{0, 0, 0, "Day 1", false, true}, Case{3, 4, 1, "Day 4", true, false}, Case{5, 2, 1, "Day 6", false, false},
        Case{6, 3, 2, "Day 7", false, false}, Case{9, 3, 2, "Day 10", false, false}}) {
    SCOPED_TRACE(c.title);
    auto* card = Draw<GI::DailyLoginInterface>(
        std::make_shared<GI::Shelf::DailyLoginContent>("GOLD", 50, c.day, c.current, false));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->dailyLoginBackgrounds.size(), 3u);
    EXPECT_EQ(card->rewardBackgroundImage->GetSprite(), card->dailyLoginBackgrounds[c.background]);
    EXPECT_EQ(card->titleText->Text(), c.title);
    EXPECT_EQ(LockedShown(*card), c.claimed);
    // The rim comes as an optional array, so both its presence and its content are asserted before
    // the first element is used.
    const auto& rim = card->HighlightArray();
    ASSERT_TRUE(rim && !rim->empty());
    EXPECT_EQ((*rim)[0]->GetSceneObject().ActiveSelf(), c.attention);
    // The reward's picture and amount are on the card.
    EXPECT_TRUE(card->visualImage->GetTexture() != nullptr);
    EXPECT_EQ(card->textField->Text(), "x50");
    // The info text belongs to days that are not yet claimed and disappears with the lock's
    // arrival.
    EXPECT_EQ(card->infoText->GetSceneObject().ActiveSelf(), !c.claimed);
  }
  // The three backgrounds are three different pictures.
  const auto first = GI::BrowsingTemplates::DayBackgroundPicture(0);
  const auto middle = GI::BrowsingTemplates::DayBackgroundPicture(1);
  const auto last = GI::BrowsingTemplates::DayBackgroundPicture(2);
  // One pixel where the two pictures of a pair differ is enough to tell them apart. Each pair is
  // compared at its own place.
  EXPECT_NE(first->GetPixel(30, 60), middle->GetPixel(30, 60));
  EXPECT_NE(middle->GetPixel(30, 40), last->GetPixel(30, 40));
}

TEST_F(CardPoolTest, TheSlotLooksAndTheDailyLoginCalendar) {
  SceneObject& shelf = MakeShelf();
  const auto spot = [&](const std::string& name, int column, int row) -> SceneObject& {
    return Spot(shelf, name, column, row);
  };
  using Slot = GI::ProjectMetaDataInterface::SlotType;
  const std::pair<Slot, const char*> slots[] = {{Slot::Normal, "Counting"},
                                                {Slot::EmptySlot, "Empty"},
                                                {Slot::EmptyButLockedSlot, "EmptyLocked"},
                                                {Slot::PromptBuySlot, "Buy"},
                                                {Slot::PromptBuyButLockedSlot, "BuyLocked"}};
  int column = 0;
  for (const auto& [slot, name] : slots) {
    GI::ProjectMetaDataInterface& card = InSpot(GI::BrowsingTemplates::BuildProjectCard(spot(name, column++, 0)));
    Wake(card.GetSceneObject());
    // Only the normal slot has a project; the others are set with null. It is also published
    // without counts, so the picture shows its placeholder.
    card.Set(slot == Slot::Normal ? std::make_shared<ShelfProject>() : nullptr, slot);
    card.SetPublished(slot == Slot::Normal);
  }
  // With day 1 as the current one, these are a claimed day, the day to claim, a coming day and the
  // seventh day with the last background.
  const std::pair<int, int> days[] = {{0, 1}, {1, 1}, {2, 1}, {6, 1}};
  // Starts the second row at the left again; the slots above used columns 0 to 4.
  column = 0;
  for (const auto& [day, current] : days) {
    auto* card = Draw<GI::DailyLoginInterface>(
        std::make_shared<GI::Shelf::DailyLoginContent>("GOLD", 50 * (day + 1), day, current, false),
        &spot("Day" + std::to_string(day), column++, 1));
    ASSERT_NE(card, nullptr);
    InSpot(*card);
  }
  // Takes column 4 of the second row, the one place the four day cards leave free.
  GI::LevelMetaDataInterface& contest = InSpot(GI::BrowsingTemplates::BuildLevelCard(spot("Contest", 4, 1)));
  Wake(contest.GetSceneObject());
  auto record = std::make_shared<PictureRecord>();
  record->uuid = "entry";
  record->name = "Dune";
  record->creatorUsername = "maker";
  record->picture = HillPicture({0.9f, 0.8f, 0.45f, 1.0f});
  contest.SetLevelMetaData(std::make_shared<GI::LevelRecordView>(record));
  contest.SetEventData(std::make_shared<ShelfContest>());
  Wait(0.6);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "browsing_slot_and_login_cards",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
}

}  // namespace
}  // namespace RewardTest
