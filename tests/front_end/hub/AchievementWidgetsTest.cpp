// The achievement widgets over the shipped catalog's achievements: the
// card's state table and look, claims that show only what the cloud
// confirmed and fly currencies only from a shown card, callbacks kept for a
// later claim, the daily card's colours, the information pop-up's
// cool-down, claimed mark and held page moves, and the progress toast's
// icon from the catalog.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "front_end/hub/AchievementInfoConfirmScreen.h"
#include "front_end/hub/AchievementInterface.h"
#include "front_end/hub/AchievementTemplates.h"
#include "front_end/hub/CatalogRewardIcons.h"
#include "front_end/hub/DailyAchievementInterface.h"
#include "front_end/support/AchievementFixture.h"
#include "platform/ui/Controls.h"
#include "shell/pages/UIHandler.h"
#include "widgets/AchievementProgressNotification.h"

namespace {

using namespace AchievementTest;
using GI::AchievementInterface;
using GI::DailyAchievementInterface;
using CardState = AchievementInterface::AchievementState;
using Type = GI::CurrencyManager::CurrencyType;
namespace UI = Platform::UI;

// A card that notes the currencies it lets fly; "GOLD" is a currency.
class FlyingCard final : public AchievementInterface {
public:
  std::vector<std::pair<Type, int>> flown;

protected:
  // `type` is set even when the answer is false, so the return value alone tells whether the item
  // is a currency.
  bool RewardCurrency(const std::string& itemKey, Type& type) const override {
    type = Type::GOLD;
    return itemKey == "GOLD";
  }
  // Notes the amount in place of the flying effect, so a test can check both that something flew
  // and how much.
  void EmitCurrency(Type type, std::int32_t amount) override { flown.emplace_back(type, amount); }
};

class AchievementWidgetsTest : public AchievementFixture {
protected:
  void SetUp() override {
    AchievementFixture::SetUp();
    canvas = &UI::Controls::CreateCanvas("Cards", 0).GetSceneObject();
  }

  // Runs the card's own initialization at once, without waiting for a frame, and returns the
  // concrete type so that calls can be chained.
  template <class Card>
  Card& Made(Card& card) {
    card.TrySelfInitialize();
    return card;
  }
  AchievementInterface& Card() {
    return Made(GI::AchievementTemplates::BuildAchievementCard(*canvas, "Card" + std::to_string(++made)));
  }
  // Built without the template, so this card has none of the template's graphics. Tests that look
  // at its indications must allow for empty lists.
  FlyingCard& Flying() {
    auto& card = UI::RectTransform::CreateObject("Flying", canvas).GetSceneObject().AddComponent<FlyingCard>();
    return Made(card);
  }

  Platform::Engine::SceneObject* canvas = nullptr;
  int made = 0;
};

TEST_F(AchievementWidgetsTest, TheStateFollowsTheGoalAndTheClaimWhateverTheDate) {
  struct Case {
    int progress;
    const char* date;
    CardState state;
  };
  // A claim date of "0" stands for not claimed. The goal is looked at first: with progress 0 the
  // card stays in progress even when a date is present, and only a reached goal lets the date
  // decide between claimable and owned.
  for (const Case& c : {Case{1, "0", CardState::Claimable}, Case{1, "2026-12-01", CardState::Owned},
                        Case{0, "2026-12-01", CardState::InProgress}, Case{0, "0", CardState::InProgress}}) {
    SCOPED_TRACE(std::to_string(c.progress) + " " + c.date);
    AchievementInterface& card = Card();
    card.Set(Progress(firstVictory, c.progress, c.date));
    EXPECT_EQ(card.State(), c.state);
    card.ValidateStateGraphics();
    EXPECT_EQ(card.claimableIndications.front()->ActiveSelf(), c.state == CardState::Claimable);
    EXPECT_EQ(card.ownedIndications.front()->ActiveSelf(), c.state == CardState::Owned);
    EXPECT_EQ(card.GetHighlightLocked(), c.state == CardState::InProgress);
    EXPECT_EQ(card.GetHighlightIndicate(), c.state == CardState::Claimable);
  }
}

TEST_F(AchievementWidgetsTest, AnOwnedCardLosesItsPressAndPressingItClaimsNothing) {
  AchievementInterface& card = Card();
  card.Set(Progress(firstVictory, 1, "2026-12-01"));
  card.SetOnClick([&card] { card.TryClaim(); });
  card.ValidateStateGraphics();
  // The handler set above is gone once the graphics follow the owned state. The direct call to
  // `TryClaim` further down checks that the claim itself refuses too, not only the button.
  EXPECT_FALSE(card.OnClick());
  Press(card);
  card.TryClaim();
  EXPECT_TRUE(cloud->claimed.empty());
}

TEST_F(AchievementWidgetsTest, AClaimShowsOnlyAfterTheCloudConfirmedItAndFliesTheGold) {
  FlyingCard& card = Flying();
  Achievement& achievement = Progress(firstVictory, 1);
  card.Set(achievement);
  int after = 0;
  card.TryClaim([&after] { ++after; });
  EXPECT_EQ(cloud->claimed, std::vector<int>{firstVictory});
  // Nothing is shown before the cloud's answer.
  EXPECT_TRUE(card.flown.empty());
  EXPECT_EQ(after, 0);
  // The request is out, but the state must not run ahead of the answer, or a refused claim would
  // look like an owned reward.
  EXPECT_EQ(card.State(), CardState::Claimable);
  Confirm();
  EXPECT_EQ(notes, std::vector<std::string>{"visuals " + std::to_string(firstVictory)});
  // The amount comes from the achievement's reward, 50 gold. It flies once, and the callback and
  // the owned state come with the same confirmation.
  EXPECT_EQ(card.flown, (std::vector<std::pair<Type, int>>{{Type::GOLD, 50}}));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(card.State(), CardState::Owned);
  // This bare card may have no indications, so the check applies only if there is one.
  EXPECT_TRUE(card.ownedIndications.empty() || card.ownedIndications.front()->ActiveSelf());
}

TEST_F(AchievementWidgetsTest, AClaimOnAnUnfinishedAchievementKeepsItsCallbackForALaterClaim) {
  FlyingCard& card = Flying();
  Achievement& achievement = Progress(adventurer, 3);
  card.Set(achievement);
  int first = 0;
  int second = 0;
  // Progress is 3 of 10, so no request goes out, but the callback is kept and not thrown away.
  card.TryClaim([&first] { ++first; });
  EXPECT_TRUE(cloud->claimed.empty());
  // The card sees this change without a new `Set`, so it works on the achievement itself and not
  // on a copy. The second try now passes, and a single confirmed claim runs both callbacks.
  achievement.progress.current = 10;
  card.TryClaim([&second] { ++second; });
  Confirm();
  EXPECT_EQ(cloud->claimed, std::vector<int>{adventurer});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(AchievementWidgetsTest, AClaimFinishedWhileTheCardIsHiddenFliesNothing) {
  FlyingCard& card = Flying();
  card.Set(Progress(firstVictory, 1));
  int after = 0;
  card.TryClaim([&after] { ++after; });
  // Hidden between the request and its answer. The currency has no visible card to fly from, but
  // the caller's callback must still run, or whoever waits for the claim would hang.
  card.GetSceneObject().SetActive(false);
  Confirm();
  EXPECT_TRUE(card.flown.empty());
  EXPECT_EQ(after, 1);
}

TEST_F(AchievementWidgetsTest, TheCardShowsTheBadgeTitleAndProgressAndAMissingBadgeIsLogged) {
  AchievementInterface& card = Card();
  card.Set(Progress(adventurer, 4));
  EXPECT_EQ(card.AchievementID(), adventurer);
  EXPECT_EQ(card.titleText->Text(), "Adventurer");
  EXPECT_EQ(card.descriptionText->Text(), "Beat 10 levels.");
  EXPECT_EQ(card.progressText->Text(), "4");
  // 4 of 10 fills the bar to 0.4, while the text shows only the current count.
  EXPECT_FLOAT_EQ(card.progressBarImage->FillAmount(), 0.4f);
  EXPECT_EQ(card.graphicsHolder->GetSceneObject().ChildCount(), 1u);

  // An achievement with no badge graphics. The missing badge is logged as an error, and the rest
  // of the card, such as the title, is filled in all the same.
  Achievement unknown;
  unknown.id = 404;
  unknown.title = "Nowhere";
  TestSupport::LogCapture log;
  AchievementInterface& bare = Card();
  EXPECT_EQ(bare.AchievementID(), AchievementInterface::unsetAchievementID);
  bare.Set(unknown);
  EXPECT_TRUE(log.Contains(std::string(AchievementInterface::className) + ": Missing graphics of achievement.",
                           TambleEngine::Debug::LogType::Error));
  EXPECT_EQ(bare.titleText->Text(), "Nowhere");
}

TEST_F(AchievementWidgetsTest, TheDailyCardsBarTakesItsColourFromHowFarThePlayerIs) {
  struct Case {
    int current;
    int goal;
    UI::Color color;
  };
  // The share done decides the colour in these cases: 1 of 2 and 1 of 4 give 0.5 and 0.25 and take
  // `nearColor`, 3 of 5 gives 0.6 and takes `farColor`.
  for (const Case& c :
       {Case{1, 2, DailyAchievementInterface::nearColor}, Case{1, 4, DailyAchievementInterface::nearColor},
        Case{3, 5, DailyAchievementInterface::farColor}}) {
    SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.goal));
    DailyAchievementInterface& card = Made(GI::AchievementTemplates::BuildDailyAchievementCard(*canvas, "Daily"));
    Achievement daily;
    daily.id = 2246;
    daily.type = Achievement::AchievementType::Daily;
    daily.rewards = {{"GOLD", 20}};
    daily.progress.current = c.current;
    daily.progress.goal = c.goal;
    card.Set(daily);
    card.ValidateStateGraphics();
    EXPECT_EQ(card.progressText->Text(), std::to_string(c.current) + " / " + std::to_string(c.goal));
    const UI::Color shown = card.progressBarFill->GetColor();
    EXPECT_FLOAT_EQ(shown.r, c.color.r);
    EXPECT_FLOAT_EQ(shown.g, c.color.g);
    EXPECT_FLOAT_EQ(shown.b, c.color.b);
  }
}

TEST_F(AchievementWidgetsTest, ADailyCardDoneGoesToTheEndOfItsListAndFadesOut) {
  DailyAchievementInterface& done = Made(GI::AchievementTemplates::BuildDailyAchievementCard(*canvas, "Done"));
  // A second card is needed so that the finished one does not already stand last; only then does
  // the check on its position prove that it moved.
  Made(GI::AchievementTemplates::BuildDailyAchievementCard(*canvas, "Open"));
  Achievement daily;
  daily.id = 2245;
  daily.type = Achievement::AchievementType::Daily;
  daily.rewards = {{"GOLD", 20}};
  daily.progress.current = 1;
  daily.progress.goal = 1;
  done.Set(daily);
  // No claim was made: a daily achievement counts as owned as soon as its goal is reached.
  EXPECT_EQ(done.State(), CardState::Owned);
  done.ValidateStateGraphics();
  EXPECT_EQ(done.GetSceneObject().SiblingIndex(), static_cast<int>(canvas->ChildCount()) - 1);
  EXPECT_FLOAT_EQ(done.progressBarFill->GetColor().a, 0.0f);
}

TEST_F(AchievementWidgetsTest, TheInfoPopUpMarksExactlyAClaimedAchievementAndHoldsPageMovesUntilConfirmed) {
  struct Case {
    int progress;
    const char* date;
    bool claimed;
  };
  // Only a reached goal together with a claim date counts as claimed. Either one alone shows the
  // other mark, and exactly one of the two is on in each case.
  for (const Case& c : {Case{1, "2026-12-01", true}, Case{1, "0", false}, Case{0, "2026-12-01", false}}) {
    SCOPED_TRACE(std::string(c.date) + " " + std::to_string(c.progress));
    auto* screen =
        GI::AchievementInfoConfirmScreen::CreateStandardConfirmScreen(GI::AchievementInfoConfirmScreen::templateName);
    ASSERT_NE(screen, nullptr);
    int confirmed = 0;
    screen->Set(Progress(firstVictory, c.progress, c.date), [&confirmed] { ++confirmed; });
    EXPECT_EQ(screen->titleText->Text(), "First Victory");
    EXPECT_EQ(screen->rewardAmountText->Text(), "50");
    EXPECT_NE(screen->rewardImage->GetTexture(), nullptr);
    EXPECT_EQ(screen->hasClaimedIndication->ActiveSelf(), c.claimed);
    EXPECT_EQ(screen->hasNotClaimedIndication->ActiveSelf(), !c.claimed);
    EXPECT_TRUE(GI::UIHandler::IsUILocked());
    // Within the cool-down a press does nothing.
    Press(*screen->confirmButton);
    // The press came right after opening, so it is ignored: the pop-up stays and the page lock
    // holds. This keeps a hasty second tap from closing it unread.
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(screen->Exists());
    // Long enough to pass the cool-down. The lock has to outlast it, because only the confirmation
    // releases it.
    Wait(0.2);
    EXPECT_TRUE(GI::UIHandler::IsUILocked());
    Press(*screen->confirmButton);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(GI::UIHandler::IsUILocked());
    // Lets the closed pop-up finish before the next case opens its own.
    Wait(0.5);
  }
}

TEST_F(AchievementWidgetsTest, AProgressToastTakesItsIconFromTheCatalogAndCapsItsProgress) {
  GI::CatalogRewardIcons icons;
  EXPECT_TRUE(icons.InCatalog("GOLD"));
  EXPECT_FALSE(icons.InCatalog("NO_SUCH_ITEM"));
  EXPECT_NE(icons.SmallPicture("GOLD"), nullptr);
  // Makes the catalog the source of icons for all notifications. The setting is static, so the
  // last line of the test takes it out again.
  GI::CatalogRewardIcons::Install();
  TestSupport::LogCapture log;
  GI::AchievementProgressNotification::Achievement daily{
      "2246", "Daily Winner", "Beat 3 levels today.", GI::AchievementProgressNotification::Achievement::Type::Daily, 0,
      3,      "GOLD"};
  // Seven wins against a goal of three are capped, so the toast reads 3 of 3. The absence of
  // logged errors shows that the icon for "GOLD" was found.
  const GI::AchievementProgressNotification toast(daily, 7, GI::BaseNotification::NotificationType::DAILYACHIEVEMENT);
  EXPECT_EQ(toast.Progress(), 3);
  EXPECT_EQ(toast.Goal(), 3);
  EXPECT_EQ(toast.CurrentAchievementID(), "2246");
  EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Error), 0u);
  GI::AchievementProgressNotification::RewardIcons::Install(nullptr);
}

}  // namespace
