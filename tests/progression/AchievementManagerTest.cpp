/*
 * Drives the achievement manager against a cloud double that keeps writes and claims until a test
 * answers or fails them, so the state can be checked both before and after the reply. The set-up
 * gives achievements 1 and 2 an open record, while 3 and 9 stand only in the catalog. A shared log
 * notes the order of writes, claim visuals and popups put off until later, and stepped frames
 * carry the banner through its timing. The last test swaps in a toast receiver that records what
 * progress updates hand on.
 */
#include "progression/AchievementManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/support/LogCapture.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "progression/AchievementGraphicDictionary.h"
#include "progression/AchievementPopupManager.h"
#include "progression/support/RankFixture.h"

namespace {

using namespace ProgressionTest;
using TambleEngine::GraphicalInterface::AchievementGraphicDictionary;
using TambleEngine::GraphicalInterface::AchievementPopupManager;
using Type = AchievementManager::AchievementType;

class AchievementManagerTest : public RankFixture {
protected:
  void SetUp() override {
    RankFixture::SetUp();
    // The catalog and the badge dictionary have to exist before the manager's own SetUp, which
    // builds the achievement lists from the one and draws its badges into the other.
    LoadRankCatalog();
    Platform::Engine::SceneObject::Create("Badges")->AddComponent<AchievementGraphicDictionary>();
    Platform::Engine::SceneObject* object = Platform::Engine::SceneObject::Create("AchievementManager");
    manager = &object->AddComponent<AchievementManager>();
    auto& canvas = Platform::UI::Controls::CreateCanvas("PopupCanvas", 0, object);
    manager->achievementPopup = &AchievementPopupManager::BuildBanner(canvas.GetSceneObject());
    manager->SetUp();
    // The online record and the two calls after it must agree: achievement 1 stands at 0 and 2
    // stands at 1, both with date "0", which means not yet claimed. Achievement 3 gets no record
    // on purpose, as the failed-write test relies on one being made for it.
    manager->SetOnlineData(
        Json{{"1", {{"progress", 0}, {"completiondate", "0"}}}, {"2", {{"progress", 1}, {"completiondate", "0"}}}});
    manager->InitRegularAchievement(1, 0, "0");
    manager->InitRegularAchievement(2, 1, "0");
  }

  // The cloud's answer to the oldest write: the record with these progresses.
  void Answer(const Json& record) {
    // The write leaves the queue before its callback runs, because the callback may send the next
    // write at once. The queue then holds only unanswered writes. There must be a write waiting,
    // since front() on an empty queue is undefined.
    auto write = std::move(achievementCloudDouble->writes.front());
    achievementCloudDouble->writes.pop_front();
    write.onRecord(record);
  }
  // Takes the oldest write off the queue in the same way as Answer, but ends it through its
  // failure callback.
  void Fail() {
    auto write = std::move(achievementCloudDouble->writes.front());
    achievementCloudDouble->writes.pop_front();
    write.onFailure(std::runtime_error("offline"));
  }
  // The record is keyed by the id as text, so Progress(2, 7) gives a member "2" with progress 7,
  // still unclaimed.
  static Json Progress(int id, int progress) {
    return Json{{std::to_string(id), {{"progress", progress}, {"completiondate", "0"}}}};
  }
  AchievementPopupManager::Popup& Banner() {
    return manager->GetSceneObject().GetComponent<AchievementPopupManager>()->GetPopup();
  }

  AchievementManager* manager = nullptr;
};

TEST_F(AchievementManagerTest, TheListsComeFromTheCatalog) {
  // Achievements 1, 2 and 3 are the regular ones. 9 is of another type, which is why the full list
  // has four entries and the regular list three.
  EXPECT_EQ(manager->GetAchievementIDs(), (std::vector<int>{1, 2, 3, 9}));
  EXPECT_EQ(manager->GetRegularAchievements().size(), 3u);
  EXPECT_EQ(manager->GetAchievements(Type::ALL)->size(), 4u);
  {
    TestSupport::LogCapture capture;
    // A type without a list gives an empty result and one error, so callers must test the result
    // before using it.
    EXPECT_FALSE(manager->GetAchievements(Type::DAILY));
    EXPECT_EQ(capture.Count(TambleEngine::Debug::LogType::Error), 1u);
  }
  // Nothing is claimable yet, as achievement 1 is at 0 of 1 and achievement 2 at 1 of 2.
  EXPECT_FALSE(manager->HasClaimable(Type::REGULAR));
  // The set-up drew a badge for every achievement of the catalog.
  auto* badges = AchievementGraphicDictionary::Instance();
  ASSERT_NE(badges, nullptr);
  for (const int id : manager->GetAchievementIDs()) EXPECT_NE(badges->GetAchievementGraphic(id), nullptr) << id;
}

TEST_F(AchievementManagerTest, ABadgeFadesOutWithEveryDrawingUnderIt) {
  auto* badge = AchievementGraphicDictionary::Instance()->GetAchievementGraphic(2);
  ASSERT_NE(badge, nullptr);
  const auto graphics = badge->GetSceneObject().GetComponentsInChildren<Platform::UI::Graphic>(true);
  ASSERT_FALSE(graphics.empty());
  badge->FadeOut(0.4f);
  // Thirty frames of 0.02 s make 0.6 s, well past the 0.4 s fade, so each graphic must have
  // reached alpha 0.
  Frames(30, 0.02);
  for (const auto* graphic : graphics) EXPECT_FLOAT_EQ(graphic->GetColor().a, 0.0f);
  TestSupport::LogCapture capture;
  EXPECT_EQ(AchievementGraphicDictionary::Instance()->GetAchievementGraphic(404), nullptr);
  EXPECT_EQ(capture.Count(TambleEngine::Debug::LogType::Error), 1u);
}

TEST_F(AchievementManagerTest, AnUnknownCategoryIsLoggedAndSkipped) {
  // The fixture's manager read the same catalog before this capture began, so the single message
  // counted below comes from the second manager's set-up.
  TestSupport::LogCapture capture;
  Platform::Engine::SceneObject* object = Platform::Engine::SceneObject::Create("Another");
  auto& another = object->AddComponent<AchievementManager>();
  another.SetUp();
  EXPECT_EQ(
      capture.Count(std::string(AchievementManager::className) +
                    ": Unknown achievement category \"Weekly\". Skipping achievement creation for this category."),
      1u);
}

TEST_F(AchievementManagerTest, AGoalReachedWithInstantFeedbackShowsTheBannerAfterTheCloudsAnswer) {
  int callbacks = 0;
  // The goal is 1, so this one step reaches it. The callback passes through three stages: held
  // while the write is open, held while the banner shows, and run once the banner has gone.
  manager->UpdateAchievementProgress({1}, 1, true, [&callbacks] { ++callbacks; });
  EXPECT_EQ(log, (std::vector<std::string>{"write 1 +1"}));
  EXPECT_EQ(manager->GetAchievement(1)->progress.current, 0) << "nothing moves before the cloud says so";
  EXPECT_FALSE(Banner().IsShowing());
  Answer(Progress(1, 1));
  EXPECT_EQ(manager->GetAchievement(1)->progress.current, 1);
  EXPECT_TRUE(Banner().IsShowing());
  EXPECT_EQ(callbacks, 0) << "the callback waits for the banner";
  EXPECT_TRUE(manager->HasClaimable(Type::REGULAR));
  // 250 frames of 0.02 s are 5 s, beyond the roughly four seconds the banner takes from start to
  // callback.
  Frames(250, 0.02);
  EXPECT_FALSE(Banner().IsShowing());
  EXPECT_EQ(callbacks, 1);
}

TEST_F(AchievementManagerTest, ProgressWritesGoOneAfterTheOtherAndTheCloudCapsThem) {
  int later = 0;
  // Achievement 2 starts at 1 of 2, so this step reaches its goal. The second update has to wait
  // in the queue because the first write is still unanswered.
  manager->UpdateAchievementProgress({2}, 1, false, [&later] { ++later; });
  manager->UpdateAchievementProgress({3}, 1, false, {});
  EXPECT_EQ(achievementCloudDouble->writes.size(), 1u) << "one write in flight";
  EXPECT_EQ(manager->QueuedUpdates(), 1u);
  // The cloud's number replaces the local one but is cut to the goal, so 7 becomes 2. This one
  // answer also runs the later popup with its callback and sends the queued write, all before it
  // returns.
  Answer(Progress(2, 7));
  EXPECT_EQ(manager->GetAchievement(2)->progress.current, 2) << "at most the goal";
  EXPECT_EQ(log, (std::vector<std::string>{"write 2 +1", "later 2", "write 3 +1"}))
      << "a goal reached without instant feedback is shown later, then the next write goes";
  EXPECT_EQ(later, 1);
}

TEST_F(AchievementManagerTest, AFailedWriteRunsItsCallbackAndTheNextUpdateGoesAtOnce) {
  int callbacks = 0;
  manager->UpdateAchievementProgress({3}, 1, true, [&callbacks] { ++callbacks; });
  // A failure still runs the callback, so a caller waiting on it is not left hanging. It also
  // clears the updating flag, without which the next update would be queued instead of sent.
  Fail();
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(manager->GetAchievement(3)->progress.current, 0);
  EXPECT_FALSE(manager->IsUpdatingProgress());
  manager->UpdateAchievementProgress({3}, 1, false, {});
  EXPECT_EQ(achievementCloudDouble->writes.size(), 1u);
  // The online record is counted up when a write is sent and is not taken back on failure: the
  // failed update made it 1 and the new one makes it 2. The achievement's own progress stays at 0
  // until an answer arrives.
  EXPECT_EQ(manager->OnlineData()["3"]["progress"], 2) << "the record member made for it keeps counting";
}

TEST_F(AchievementManagerTest, OnlyClaimedOrUnknownIdsRunTheCallbackAtOnceAndSendNothing) {
  // A completion date other than "0" marks achievement 3 as claimed, so progress for it is no
  // longer sent.
  manager->InitRegularAchievement(3, 0, "2026-01-01T10:00:00");
  int callbacks = 0;
  manager->UpdateAchievementProgress({3}, 1, true, [&callbacks] { ++callbacks; });
  manager->UpdateAchievementProgress({77}, 1, true, [&callbacks] { ++callbacks; });
  EXPECT_EQ(callbacks, 2);
  EXPECT_TRUE(achievementCloudDouble->writes.empty());
  manager->UpdateAchievementProgress({}, 1, true, [&callbacks] { ++callbacks; });
  EXPECT_EQ(callbacks, 2) << "no ids: nothing at all";
  TestSupport::LogCapture capture;
  // The write for both ids still goes out and is answered below. Only the callback is dropped, so
  // the count stays at 2.
  manager->UpdateAchievementProgress({1, 2}, 1, true, [&callbacks] { ++callbacks; });
  EXPECT_EQ(capture.Count(TambleEngine::Debug::LogType::Error), 1u) << "a callback is refused for several ids";
  Answer(Json{{"1", {{"progress", 1}}}, {"2", {{"progress", 2}}}});
  EXPECT_EQ(callbacks, 2);
}

TEST_F(AchievementManagerTest, ARefusedClaimShowsTheErrorAndKeepsTheAchievementClaimable) {
  manager->InitRegularAchievement(1, 1, "0");
  manager->ClaimAchievement(1, RewardServices::VisualFeedback::INSTANT, {});
  ASSERT_EQ(achievementCloudDouble->claims.size(), 1u);
  // A claim is answered with an exception pointer: a set one means refused, a null one means
  // accepted. On refusal both the local and the online date must stay "0", or the reward could no
  // longer be claimed.
  achievementCloudDouble->claims.front()(std::make_exception_ptr(std::runtime_error("Failed claming achievement!")));
  EXPECT_EQ(manager->GetAchievement(1)->progress.completiondate, "0");
  EXPECT_EQ(manager->OnlineData()["1"]["completiondate"], "0");
  ASSERT_NE(dialogs_->OpenDialog(), nullptr);
  EXPECT_NE(dialogs_->OpenDialog()->Text().find("Something went wrong trying to claim an achievement."),
            std::string::npos);
  EXPECT_TRUE(manager->HasClaimable(Type::REGULAR));
}

TEST_F(AchievementManagerTest, ASuccessfulClaimDatesTheAchievementAndRunsTheOneShot) {
  manager->InitRegularAchievement(1, 1, "0");
  int oneShot = 0;
  int done = 0;
  // The accessor returns a reference to the stored callback, so it can be assigned here. It is
  // cleared after the claim, which the empty check further down confirms, so a later claim does
  // not run it again.
  manager->OnNextAchievementClaimCallback() = [&oneShot] { ++oneShot; };
  manager->ClaimAchievement(1, RewardServices::VisualFeedback::INSTANT, [&done] { ++done; });
  achievementCloudDouble->claims.front()(nullptr);
  EXPECT_TRUE(manager->GetAchievement(1)->IsCompleted());
  EXPECT_EQ(manager->OnlineData()["1"]["completiondate"], manager->GetAchievement(1)->progress.completiondate);
  EXPECT_EQ(oneShot, 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(log.back(), "claimed visuals 1");
  EXPECT_FALSE(manager->OnNextAchievementClaimCallback());

  // The answered claim was never taken off the double's list, so a size of 1 means the unknown id
  // added nothing. The player gets a dialog instead.
  manager->ClaimAchievement(55, RewardServices::VisualFeedback::INSTANT, {});
  EXPECT_EQ(achievementCloudDouble->claims.size(), 1u) << "an unknown achievement asks nothing of the cloud";
  ASSERT_NE(dialogs_->OpenDialog(), nullptr);
}

TEST_F(AchievementManagerTest, TheBannerSlidesInStartsOutAtThreeSecondsAndCallsBackAtFour) {
  auto& banner = Banner();
  int first = 0;
  manager->DisplayAchievementPopup(*manager->GetAchievement(1), [&first] { ++first; });
  const auto& rect = *banner.Rect();
  EXPECT_FLOAT_EQ(rect.AnchorMin().y, banner.ClosedAnchorMin().y);
  // The checks stand 0.1 s on either side of the three and four second marks, so rounding in the
  // summed frame times cannot tip them. The running totals are 35, 145, 155, 195 and 205 frames of
  // 0.02 s.
  Frames(35, 0.02);  // 0.7 s
  EXPECT_NEAR(rect.AnchorMin().y, banner.StartAnchorMin().y, 1e-3);
  Frames(110, 0.02);  // 2.9 s
  EXPECT_FALSE(banner.IsPlayingClose());
  Frames(10, 0.02);  // 3.1 s
  EXPECT_TRUE(banner.IsPlayingClose());
  Frames(40, 0.02);  // 3.9 s
  EXPECT_EQ(first, 0);
  Frames(10, 0.02);  // 4.1 s
  EXPECT_EQ(first, 1);
  EXPECT_FALSE(banner.IsShowing());

  int second = 0;
  manager->DisplayAchievementPopup(*manager->GetAchievement(1), [&first] { ++first; });
  Frames(10, 0.02);
  banner.PlayClose();
  EXPECT_TRUE(banner.IsPlayingClose()) << "a tap starts the exit at once";
  // A second banner does not queue behind the first. It ends the first at once, so that callback
  // brings the count to 2, and then starts afresh without the closing state.
  manager->DisplayAchievementPopup(*manager->GetAchievement(2), [&second] { ++second; });
  EXPECT_EQ(first, 2) << "a second banner finishes the first, its callback first";
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(banner.IsPlayingClose());
  EXPECT_TRUE(banner.IsShowing());
}

}  // namespace

namespace {

// The toasts handed on: "<id> <current>+<change>/<goal>" per updated achievement.
class RecordingToasts final : public AchievementManager::Toasts {
public:
  explicit RecordingToasts(std::vector<std::string>& noted) : log(noted) {}
  void RegisterProgress(const std::vector<const Achievement*>& updated, int change) override {
    for (const Achievement* achievement : updated)
      log.push_back(std::to_string(achievement->id) + " " + std::to_string(achievement->progress.current) + "+" +
                    std::to_string(change) + "/" + std::to_string(achievement->progress.goal));
  }
  std::vector<std::string>& log;
};

TEST_F(AchievementManagerTest, EachProgressUpdateHandsItsAchievementsToTheToasts) {
  std::vector<std::string> toasts;
  AchievementManager::SetToasts(std::make_unique<RecordingToasts>(toasts));
  // No write is answered in this test, so toasts are handed on when the update is asked for and
  // carry the progress before the change: achievement 1 reads "1 0+" and achievement 2 "2 1+".
  manager->UpdateAchievementProgress({1}, 1, false, {});
  manager->UpdateAchievementProgress({9}, 1, false, {});  // not one of the player's open ones: no toast
  manager->UpdateAchievementProgress({2}, 2, false, {});
  // The receiver is held statically and refers to the local list, so it must be removed before the
  // test ends.
  AchievementManager::SetToasts(nullptr);
  ASSERT_EQ(toasts.size(), 2u) << ::testing::PrintToString(toasts);
  EXPECT_EQ(toasts[0].substr(0, 4), "1 0+");
  EXPECT_EQ(toasts[1].substr(0, 4), "2 1+");
}

}  // namespace
