// The toasts: one toast's slides on the manual clock and its tap, the bar
// and progress text (also for goals and fractions that would divide by
// nothing or are not numbers), and the queue: batches of one type in the
// spots, duplicates, the latest experience change, automatic mode and show
// requests, too few graphics, finished actions and the scene change.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "foundation/support/LogCapture.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "widgets/ExpChangedNotification.h"
#include "widgets/support/ToastFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using LogType = TambleEngine::Debug::LogType;

// Each test calls Start with the number of spots, the number of graphics per type and, optionally,
// false to turn automatic mode off. It then registers notifications and moves the manual clock
// with Wait, so the times in a test add up from the moment a toast appears. Toast picks a graphic
// by type and index, Spot a place on screen, and sounds lists what was played, in order.
class NotificationTest : public ToastFixture {
protected:
  void TearDown() override {
    // The reward icons are installed statically and outlive a test, so a Catalog left in place
    // would decide the pictures and log lines of the tests after it.
    AchievementProgressNotification::RewardIcons::Install(nullptr);
    ToastFixture::TearDown();
  }
};

// The catalog holds the items whose key starts with "known".
class Catalog final : public AchievementProgressNotification::RewardIcons {
public:
  explicit Catalog(std::shared_ptr<const Platform::UI::Sprite> smallPicture) : picture(std::move(smallPicture)) {}
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test: "known_hat" is in the catalog, while "unknown" is not, although it contains the word.
  bool InCatalog(const std::string& itemKey) const override { return itemKey.rfind("known", 0) == 0; }
  std::shared_ptr<const Platform::UI::Sprite> SmallPicture(const std::string&) const override { return picture; }
  std::shared_ptr<const Platform::UI::Sprite> picture;
};

TEST_F(NotificationTest, AToastSlidesInHoldsFromPointFourToOneSecondAndIsGoneAtOnePointFour) {
  Start(2, 2);
  EXPECT_EQ(manager->canvasHolder->SortingOrder(), SortingOrderUIManager::notificationManagerSortOrder);
  EXPECT_FALSE(manager->graphicObjectHolder->GetSceneObject().ActiveSelf());

  // The achievement stands at 2 and the registration adds 1, so the toast reads 3 of 10 and the
  // bar is filled to 0.3.
  NotificationManager::RegisterNotification({Daily("a", 2)}, 1, false);
  NotificationGraphic& toast = Toast(Type::DAILYACHIEVEMENT, 0);
  EXPECT_TRUE(manager->graphicObjectHolder->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(Shown(toast));
  EXPECT_TRUE(toast.IsBusy());
  // The toast already counts as shown here but still sits at the closed end of its spot, because
  // no time has passed since the slide began.
  EXPECT_TRUE(AtClosed(toast, Spot(0)));
  EXPECT_EQ(toast.TitleText(), "Title a");
  EXPECT_EQ(toast.DescriptionText(), "Play a");
  EXPECT_EQ(toast.progressComp->Text(), "3 / 10");
  EXPECT_FLOAT_EQ(toast.progressBarImage->FillAmount(), 0.3f);
  EXPECT_EQ(sounds, std::vector<std::string>{NotificationGraphic::enterSound});

  Wait(0.36);
  EXPECT_FALSE(InPlace(toast, Spot(0)));
  Wait(0.06);  // 0.42
  EXPECT_TRUE(InPlace(toast, Spot(0)));
  Wait(0.56);  // 0.98
  EXPECT_TRUE(InPlace(toast, Spot(0)));
  EXPECT_FALSE(toast.IsPlayingClose());
  Wait(0.04);  // 1.02
  EXPECT_TRUE(toast.IsPlayingClose());
  EXPECT_FALSE(InPlace(toast, Spot(0)));
  EXPECT_EQ(sounds.back(), NotificationGraphic::closeSound);
  Wait(0.34);  // 1.36
  EXPECT_TRUE(Shown(toast));
  Wait(0.06);  // 1.42
  EXPECT_FALSE(Shown(toast));
  EXPECT_FALSE(toast.IsBusy());
  // A finished toast has to give back its spot and also leave the list of current graphics. If
  // either stayed behind, later batches would find fewer places or wait for a toast that is gone.
  EXPECT_TRUE(Spot(0).Open());
  EXPECT_TRUE(manager->CurrentGraphicObjects().empty());
}

// The first tap comes at 0.2 s, halfway through the slide in, and the second at 0.4 s, halfway
// through the slide out. The toast must be gone at 0.62 s; a slide out started afresh by the
// second tap would last until 0.8 s. The sound list also shows that closing began only once.
TEST_F(NotificationTest, ATapWhileEnteringClosesAtOnceAndASecondTapDoesNothing) {
  Start(2, 2);
  NotificationManager::RegisterNotification(3, 0.5f, "Rank 3", false);
  NotificationGraphic& toast = Toast(Type::EXP, 0);
  Wait(0.2);
  toast.button->OnClick().Notify();
  EXPECT_TRUE(toast.IsPlayingClose());
  Wait(0.2);
  toast.button->OnClick().Notify();
  EXPECT_EQ(sounds, (std::vector<std::string>{NotificationGraphic::enterSound, NotificationGraphic::closeSound}));
  Wait(0.22);  // 0.42 after the first tap
  EXPECT_FALSE(Shown(toast));
  EXPECT_TRUE(AtClosed(toast, Spot(0)));
}

TEST_F(NotificationTest, TheExperienceToastShowsTheRankInfoTheFractionAndTheRank) {
  Start(2, 2);
  NotificationManager::RegisterNotification(7, 0.25f, "Rank 7: Sketcher", false);
  const NotificationGraphic& toast = Toast(Type::EXP, 0);
  EXPECT_EQ(toast.TitleText(), "Rank 7: Sketcher");
  EXPECT_EQ(toast.progressComp->Text(), "7");
  EXPECT_FLOAT_EQ(toast.progressBarImage->FillAmount(), 0.25f);
}

// Automatic mode is off, yet both toasts appear, because the last argument of the registration
// asks for them to be shown at once. "known_hat" passes the catalog's prefix test and "cape" does
// not, so exactly one error is expected and only the first toast gets the picture.
TEST_F(NotificationTest, ADailyToastShowsItsCatalogRewardsPictureAndOnlyAKeyTheCatalogLacksIsLogged) {
  Start(2, 2, false);
  const auto picture = std::make_shared<Platform::UI::Sprite>();
  AchievementProgressNotification::RewardIcons::Install(std::make_unique<Catalog>(picture));
  // An unclaimed achievement's reward is not owned yet: that alone is no error.
  Achievement unclaimed = Daily("a", 1);
  unclaimed.firstRewardItem = "known_hat";
  Achievement unknown = Daily("b", 1);
  unknown.firstRewardItem = "cape";
  TestSupport::LogCapture log;
  // Both achievements start at 1, so adding 20 would give 21 of 10 without the cap.
  NotificationManager::RegisterNotification({unclaimed, unknown}, 20, true);
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.Contains(std::string(AchievementProgressNotification::className) +
                               ": The user hasn't been rewarded this item yet as it doesn't exist in the inventory. "
                               "Make sure it has been added first.",
                           LogType::Error));
  EXPECT_EQ(Toast(Type::DAILYACHIEVEMENT, 0).iconImage->GetSprite(), picture);
  EXPECT_NE(Toast(Type::DAILYACHIEVEMENT, 1).iconImage->GetSprite(), picture);
  // The progress is capped at the goal.
  EXPECT_EQ(Toast(Type::DAILYACHIEVEMENT, 0).progressComp->Text(), "10 / 10");
}

// SetProgress is called directly on an idle graphic, so no notification or slide is involved. Only
// the bar is limited; the text keeps the numbers as they were passed, as in "15 / 10".
TEST_F(NotificationTest, TheBarIsAlwaysWithinZeroAndOne) {
  Start(1, 1);
  NotificationGraphic& toast = Toast(Type::DAILYACHIEVEMENT, 0);
  struct Case {
    int current;
    int goal;
    float fill;
    const char* text;
  };
  // Goals of zero or less need their own rule, as division gives the wrong answer even after
  // limiting. 2 / -3 is about -0.67 and would leave the bar empty where a full one is expected,
  // and -5 / -3 is about 1.67 and would fill it where an empty one is expected.
  for (const Case& c : {Case{3, 10, 0.3f, "3 / 10"}, Case{0, 0, 1.0f, "0 / 0"}, Case{-1, 0, 0.0f, "-1 / 0"},
                        Case{2, -3, 1.0f, "2 / -3"}, Case{-5, -3, 0.0f, "-5 / -3"}, Case{15, 10, 1.0f, "15 / 10"},
                        Case{-2, 10, 0.0f, "-2 / 10"}}) {
    SCOPED_TRACE(c.text);
    toast.SetProgress(c.current, c.goal);
    EXPECT_FLOAT_EQ(toast.progressBarImage->FillAmount(), c.fill);
    EXPECT_EQ(toast.progressComp->Text(), c.text);
  }
  constexpr float inf = std::numeric_limits<float>::infinity();
  // NaN compares false with every number, so an ordinary limit to the range 0 to 1 lets it
  // through. It has to be caught separately and shown as an empty bar, while the infinities go to
  // the nearer end.
  for (const auto& [fraction, fill] : {std::pair{std::nanf(""), 0.0f}, std::pair{inf, 1.0f}, std::pair{-inf, 0.0f},
                                       std::pair{1.5f, 1.0f}, std::pair{0.75f, 0.75f}}) {
    toast.SetProgress(fraction, "x");
    EXPECT_FLOAT_EQ(toast.progressBarImage->FillAmount(), fill) << fraction;
  }
}

TEST_F(NotificationTest, TwoDailyToastsSlideInTogetherAndTheNextBatchWaitsForBoth) {
  Start(2, 2);
  NotificationManager::RegisterNotification({Daily("a", 1), Daily("b", 4)}, 1, false);
  NotificationGraphic& first = Toast(Type::DAILYACHIEVEMENT, 0);
  NotificationGraphic& second = Toast(Type::DAILYACHIEVEMENT, 1);
  EXPECT_EQ(first.progressComp->Text(), "2 / 10");
  EXPECT_EQ(second.progressComp->Text(), "5 / 10");
  Wait(0.42);
  EXPECT_TRUE(InPlace(first, Spot(0)));
  EXPECT_TRUE(InPlace(second, Spot(1)));
  // A closed spot is an occupied one, so both places are taken here.
  EXPECT_EQ(manager->moveSpotManager.NumberClosedSpots(), 2);

  // Registered while the batch is on screen: waits until both have finished.
  NotificationManager::RegisterNotification(2, 0.5f, "Rank 2", false);
  const NotificationGraphic& exp = Toast(Type::EXP, 0);
  // A graphic for experience toasts is idle at this point, so it is the running batch that holds
  // this one back.
  EXPECT_FALSE(Shown(exp));
  Wait(0.2);  // the first of the batch taps out early
  first.button->OnClick().Notify();
  // At 1.06 s one spot is already free, but a batch counts as finished only when its last toast is
  // gone, so the rank toast still waits.
  Wait(0.44);
  EXPECT_FALSE(Shown(first));
  EXPECT_TRUE(Shown(second));
  EXPECT_FALSE(Shown(exp));
  Wait(0.4);  // the second has finished at 1.4 s
  EXPECT_FALSE(Shown(second));
  EXPECT_TRUE(Shown(exp));
  EXPECT_EQ(exp.TitleText(), "Rank 2");
}

// There are just two graphics for this type and both are busy when the second pair is registered.
// The pair can only be shown if the graphics are released before the next batch looks for idle
// ones. At 1.5 s the new toasts are 0.1 s into their slide in.
TEST_F(NotificationTest, TheNextBatchOfTheSameTypeReusesTheGraphicsThatJustFinished) {
  Start(2, 2);
  NotificationManager::RegisterNotification({Daily("a", 1), Daily("b", 1)}, 1, false);
  Wait(0.5);
  NotificationManager::RegisterNotification({Daily("c", 1), Daily("d", 1)}, 1, false);
  Wait(1.0);  // both of the first batch finish in the same frame
  EXPECT_EQ(Toast(Type::DAILYACHIEVEMENT, 0).TitleText(), "Title c");
  EXPECT_EQ(Toast(Type::DAILYACHIEVEMENT, 1).TitleText(), "Title d");
  EXPECT_TRUE(Shown(Toast(Type::DAILYACHIEVEMENT, 0)));
  EXPECT_TRUE(Shown(Toast(Type::DAILYACHIEVEMENT, 1)));
}

// For an achievement that is already waiting, the first registration is the one that stays: 1 + 2
// gives the expected 3, while the second call would give 5 + 4 = 9 for "a" and 1 + 4 = 5 for "r".
// Ranks work the other way round, and the last one registered replaces the one that waits.
TEST_F(NotificationTest, RegisteringKeepsOneToastPerWaitingAchievementRegularOrDailyAndOnlyTheLastRank) {
  Start(2, 2, false);
  Achievement regular = Daily("r", 1);
  regular.type = Achievement::Type::Regular;
  NotificationManager::RegisterNotification({Daily("a", 1), regular}, 2, false);
  NotificationManager::RegisterNotification({Daily("a", 5), regular}, 4, false);
  // Regular and daily achievements wait in the same list, under the daily type, in the order in
  // which they were registered.
  const auto waitingList = NotificationManager::GetNotifications(Type::DAILYACHIEVEMENT);
  ASSERT_EQ(waitingList->Count(), 2);
  const auto* daily = dynamic_cast<const AchievementProgressNotification*>((*waitingList)[0].get());
  const auto* ofRegular = dynamic_cast<const AchievementProgressNotification*>((*waitingList)[1].get());
  ASSERT_NE(daily, nullptr);
  ASSERT_NE(ofRegular, nullptr);
  EXPECT_EQ(daily->CurrentAchievementID(), "a");
  EXPECT_EQ(daily->Progress(), 3);
  EXPECT_EQ(ofRegular->CurrentAchievementID(), "r");
  EXPECT_EQ(ofRegular->Progress(), 3);

  NotificationManager::RegisterNotification(1, 0.2f, "Rank 1", false);
  NotificationManager::RegisterNotification(2, 0.4f, "Rank 2", false);
  const auto exp = NotificationManager::GetNotifications(Type::EXP);
  ASSERT_EQ(exp->Count(), 1);
  // A cast to a reference throws on a wrong type, so it needs no null check like the pointer casts
  // above.
  EXPECT_EQ(dynamic_cast<const ExpChangedNotification&>(*(*exp)[0]).RankInfo(), "Rank 2");
  // With automatic mode off, registering only fills the waiting lists; the toast appears on the
  // request below.
  EXPECT_FALSE(Shown(Toast(Type::EXP, 0)));
  EXPECT_FALSE(Shown(Toast(Type::DAILYACHIEVEMENT, 0)));

  NotificationManager::ShowNotificationsOfType(Type::EXP);
  EXPECT_EQ(Toast(Type::EXP, 0).TitleText(), "Rank 2");
  EXPECT_FALSE(Shown(Toast(Type::EXP, 1)));
}

// A request made while a batch is on screen is queued, and outside automatic mode the newest
// request takes the place of the one before it. The queue holds types, not toasts, so replacing a
// request leaves its notifications in their waiting list.
TEST_F(NotificationTest, WithoutAutomaticModeAShowRequestReplacesWhatElseWasQueued) {
  Start(2, 2, false);
  NotificationManager::RegisterNotification({Daily("a", 1)}, 1, false);
  NotificationManager::RegisterNotification(4, 0.5f, "Rank 4", false);
  NotificationManager::ShowNotificationsOfType(Type::DAILYACHIEVEMENT);
  EXPECT_TRUE(Shown(Toast(Type::DAILYACHIEVEMENT, 0)));
  // Queued behind the batch on screen, then replaced by a later request.
  NotificationManager::RegisterNotification({Daily("b", 1)}, 1, false);
  NotificationManager::ShowNotificationsOfType(Type::DAILYACHIEVEMENT);
  NotificationManager::ShowNotificationsOfType(Type::EXP);
  EXPECT_EQ(manager->QueuedTypes(), 1u);
  // The batch has finished at 1.4 s, so the spots are free when the next check finds no experience
  // toast.
  Wait(1.5);
  // Not automatic: nothing follows the batch by itself.
  EXPECT_FALSE(Shown(Toast(Type::EXP, 0)));
  NotificationManager::ShowNotificationsOfType(Type::EXP);
  EXPECT_TRUE(Shown(Toast(Type::EXP, 0)));
  // The achievement "b" still waits, because only the request for its type was replaced.
  EXPECT_EQ(NotificationManager::GetNotifications(Type::DAILYACHIEVEMENT)->Count(), 1);

  // Switching automatic mode on shows what is queued; off drops the queue.
  Wait(1.5);
  NotificationManager::ShowNotificationsOfType(Type::DAILYACHIEVEMENT);
  NotificationManager::SetPlayNotificationAutomatically(false);
  EXPECT_EQ(manager->QueuedTypes(), 0u);
}

// Three spots but two graphics per type: the third toast gets a spot and then finds no graphic.
// Its spot must be opened again, or it would stay taken with no toast that could ever release it.
TEST_F(NotificationTest, AToastWithoutAnIdleGraphicIsSkippedAndItsSpotGivenBack) {
  Start(3, 2);
  // The capture has to exist before the registration, because automatic mode tries to show the
  // batch at once and logs while doing so.
  TestSupport::LogCapture log;
  int finished = 0;
  NotificationManager::RegisterNotification({Daily("a", 1), Daily("b", 1), Daily("c", 1)}, 1, false);
  NotificationManager::ShowNotificationsOfType(Type::DAILYACHIEVEMENT, [&] { ++finished; });
  EXPECT_TRUE(
      log.Contains(std::string(NotificationManager::className) + ": Couldn't show notification.", LogType::Warning));
  EXPECT_TRUE(log.Contains(std::string(NotificationManager::className) +
                               ": Too few graphic objects to display all notifications, they will be skipped. Add more "
                               "graphic objects to be able to handle more notifications.",
                           LogType::Error));
  EXPECT_EQ(manager->moveSpotManager.NumberClosedSpots(), 2);
  EXPECT_TRUE(Spot(2).Open());
  EXPECT_EQ(manager->CurrentGraphicObjects().size(), 2u);

  Wait(1.5);
  EXPECT_EQ(manager->moveSpotManager.NumberClosedSpots(), 0);
  // The skipped toast must neither keep the finished action from running nor make it run a second
  // time.
  EXPECT_EQ(finished, 1);
  // The next batch starts.
  NotificationManager::RegisterNotification(5, 0.1f, "Rank 5", false);
  EXPECT_TRUE(Shown(Toast(Type::EXP, 0)));
}

// Without graphics no slide ever starts, so no toast can report that it has ended. The batch has
// to finish by itself within these calls, which is why the test never moves the clock; otherwise
// the queue would stay blocked.
TEST_F(NotificationTest, ABatchWhoseToastsAreAllSkippedLetsTheNextQueuedTypeShow) {
  Start(2, 0);
  int finished = 0;
  NotificationManager::RegisterNotification({Daily("a", 1)}, 1, false);
  NotificationManager::ShowNotificationsOfType(Type::DAILYACHIEVEMENT, [&] { ++finished; });
  EXPECT_EQ(manager->moveSpotManager.NumberClosedSpots(), 0);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(manager->QueuedTypes(), 0u);
}

// The daily batch ends at 1.4 s and the rank follows in the same spots until 2.8 s. The checks at
// 1.5 s and 3.0 s lie just after each end, so an action that is lost, repeated or given to the
// wrong batch shows up in the list.
TEST_F(NotificationTest, EachBatchRunsItsFinishedActionOnceEvenWhenTheNextHasTakenTheSpots) {
  Start(2, 2);
  std::vector<std::string> finished;
  NotificationManager::RegisterNotification({Daily("a", 1)}, 1, false);
  NotificationManager::ShowNotificationsOfType(Type::DAILYACHIEVEMENT, [&] { finished.push_back("daily"); });
  NotificationManager::RegisterNotification(2, 0.5f, "Rank 2", false);
  NotificationManager::ShowNotificationsOfType(Type::EXP, [&] { finished.push_back("exp"); });
  Wait(1.5);
  EXPECT_TRUE(Shown(Toast(Type::EXP, 0)));
  EXPECT_EQ(finished, std::vector<std::string>{"daily"});
  Wait(1.5);
  EXPECT_EQ(finished, (std::vector<std::string>{"daily", "exp"}));
  // Nothing waiting: the action runs at once.
  NotificationManager::ShowNotificationsOfType(Type::EXP, [&] { finished.push_back("empty"); });
  EXPECT_EQ(finished.back(), "empty");
}

// After 0.5 s both toasts are in their hold and would stay until 1.4 s by themselves. The rank is
// only waiting, since it was registered without a request to show it. The scene change must clear
// both kinds, yet keep the same manager instance.
TEST_F(NotificationTest, ASceneChangeEndsEveryToastOpensEverySpotAndDropsTheWaitingOnes) {
  Start(2, 2, false);
  NotificationManager::RegisterNotification({Daily("a", 1), Daily("b", 1)}, 1, true);
  NotificationManager::RegisterNotification(3, 0.5f, "Rank 3", false);
  Wait(0.5);
  SceneHandler::GoToScene(SceneIndex::EDIT, {}, {}, LoadingScreenManager::LoadingType::FULLSCREEN, false);
  ASSERT_TRUE(FramesUntil([] { return SceneHandler::CurrentSceneIndex() == SceneIndex::EDIT; }));
  EXPECT_FALSE(Shown(Toast(Type::DAILYACHIEVEMENT, 0)));
  EXPECT_FALSE(Shown(Toast(Type::DAILYACHIEVEMENT, 1)));
  EXPECT_EQ(manager->moveSpotManager.NumberClosedSpots(), 0);
  EXPECT_TRUE(manager->CurrentGraphicObjects().empty());
  EXPECT_EQ(NotificationManager::GetNotifications(Type::EXP)->Count(), 0);
  EXPECT_EQ(NotificationManager::Instance(), manager);
}

}  // namespace
