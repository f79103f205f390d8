// The small reward widgets: the end-of-level indicator, the reward tile
// and the daily-achievement reward line.
#include <gtest/gtest.h>

#include <string>

#include "foundation/support/LogCapture.h"
#include "front_end/rewards/RewardShower.h"
#include "front_end/support/RewardFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/UITweens.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/UIEventListener.h"

namespace RewardTest {
namespace {

namespace UI = Platform::UI;

class RewardWidgetsTest : public RewardFixture {
protected:
  // Created on first use and then shared, so all widgets of one test hang under the same canvas.
  Platform::Engine::SceneObject& Canvas() {
    if (!canvas) canvas = &UI::Controls::CreateCanvas("RewardWidgets").GetSceneObject();
    return *canvas;
  }
  // Each call creates a fresh picture and label, so several indicators in one test do not
  // overwrite each other's text. The returned shower only points to these controls; they live
  // under the canvas.
  RewardManager::RewardShower Shower() {
    RewardManager::RewardShower shower;
    shower.rewardDisplayImage = &UI::Controls::CreateImage(Canvas(), "Picture");
    shower.rewardDisplayText = &UI::Controls::CreateLabel(Canvas(), "Amount", "");
    return shower;
  }
  Platform::Engine::SceneObject* canvas = nullptr;
};

TEST_F(RewardWidgetsTest, TheIndicatorShowsAtMostTheRewardsAmountOrTheItemsName) {
  RewardManager::RewardShower coins = Shower();
  coins.Set({Item("GOLD"), 10}, false);
  EXPECT_EQ(coins.rewardDisplayText->Text(), "+10");
  EXPECT_TRUE(coins.rewardDisplayImage->GetSprite()) << "the item's small picture";
  // The text shows the smaller of the requested amount and the reward's own: 3 of 10 gives "+3",
  // while 25 of 10 stays at "+10".
  coins.SetAmount(3, false);
  EXPECT_EQ(coins.rewardDisplayText->Text(), "+3");
  coins.SetAmount(25, false);
  EXPECT_EQ(coins.rewardDisplayText->Text(), "+10") << "never more than the reward";

  RewardManager::RewardShower avatar = Shower();
  // A single avatar is labelled with its name, not with "+1".
  avatar.Set({Item("AVATAR_ALIEN"), 1}, true);
  EXPECT_EQ(avatar.rewardDisplayText->Text(), "Alien");
  avatar.SetVisible(false);
  EXPECT_FALSE(avatar.rewardDisplayImage->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(avatar.rewardDisplayText->GetSceneObject().ActiveSelf());

  RewardManager::RewardShower empty = Shower();
  empty.rewardDisplayText->SetText("kept");
  // Set was never called on this one, so there is no reward to limit the amount and the text must
  // be left alone.
  empty.SetAmount(4, false);
  EXPECT_EQ(empty.rewardDisplayText->Text(), "kept") << "no reward, nothing shown";
}

TEST_F(RewardWidgetsTest, APopPunchesTheScaleAndSettlesBack) {
  RewardManager::RewardShower coins = Shower();
  coins.Set({Item("GOLD"), 10}, false);
  UI::RectTransform& picture = UI::RectTransform::Of(coins.rewardDisplayImage->GetSceneObject());
  // With true the new amount also pops: picture and text each get their own tween.
  coins.SetAmount(5, true);
  EXPECT_TRUE(GI::UITweens::Runner().IsTweening(&picture));
  EXPECT_TRUE(GI::UITweens::Runner().IsTweening(&UI::RectTransform::Of(coins.rewardDisplayText->GetSceneObject())));
  // Samples the scale while the punch is under way; the next wait brings the total to 0.4 seconds,
  // by which time it has ended and the scale is back at 1.
  Wait(0.1);
  EXPECT_NE(picture.LocalScale().x, 1.0f);
  Wait(0.3);
  EXPECT_FALSE(GI::UITweens::Runner().IsTweening(&picture));
  EXPECT_FLOAT_EQ(picture.LocalScale().x, 1.0f);
}

TEST_F(RewardWidgetsTest, TheTileShowsTheAmountFromTwoOnAndOtherwiseTheName) {
  GI::RewardInterface& tile = GI::RewardTemplates::BuildRewardTile(Canvas());
  // An amount of 1 shows the item's name; the 3 gems below show the number.
  tile.Set(Item("AVATAR_CAT"), 1, false, "Day 3");
  EXPECT_EQ(tile.titleText->Text(), "Day 3");
  EXPECT_EQ(tile.infoText->Text(), "Cat");
  EXPECT_EQ(tile.visualImage->GetTexture(), Item("AVATAR_CAT")->SmallDisplayTexture());
  tile.Set(Item("GEM"), 3, true, "");
  EXPECT_EQ(tile.infoText->Text(), "3");
  // The setting stays with the tile and affects the next Set: an amount of 1 then leaves the text
  // blank, as the name was all there was to show.
  tile.disallowDisplayItemName = true;
  tile.Set(Item("AVATAR_CAT"), 1, true, "");
  EXPECT_EQ(tile.infoText->Text(), "");
  // Clears the item and deactivates the picture's object without destroying it, so the tile can be
  // set again.
  tile.SetNull();
  EXPECT_FALSE(tile.Item());
  EXPECT_FALSE(tile.visualImage->GetSceneObject().ActiveSelf());
}

TEST_F(RewardWidgetsTest, AFollowingTileFillsItsRectangleAndIsHeardThroughTheCaller) {
  auto& caller = Canvas().AddComponent<GI::CanvasEventCaller>();
  UI::RectTransform& slot = UI::RectTransform::CreateObject("Slot", &Canvas());
  slot.SetSizeDelta({90.0f, 120.0f});
  GI::RewardInterface& tile = GI::RewardTemplates::BuildRewardTile(Canvas());
  UI::RectTransform& own = UI::RectTransform::Of(tile.GetSceneObject());
  // Starts from a wrong scale on purpose, so that the reset to 1 by SetFollowTransform can be
  // seen.
  own.SetLocalScale({2.0f, 2.0f, 1.0f});
  tile.SetFollowTransform(slot, caller);
  EXPECT_EQ(tile.GetSceneObject().Parent(), &slot.GetSceneObject());
  EXPECT_EQ(own.LocalScale().x, 1.0f);
  // Anchors running from 0 to 1 tie the tile to its parent's edges, so it follows the 90 by 120
  // slot.
  EXPECT_EQ(own.AnchorMin().x, 0.0f);
  EXPECT_EQ(own.AnchorMax().y, 1.0f);
  const auto* listener = tile.GetSceneObject().GetComponent<GI::UIEventListener>();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->GetCanvasEventCaller(), &caller);
}

TEST_F(RewardWidgetsTest, TheRewardLineReadsXAndTheAmountOnlyForAnOwnedItem) {
  GI::RewardVisual& line = GI::RewardTemplates::BuildRewardLine(Canvas());
  // Gold is in the inventory, so the line can be filled in.
  line.Set({"GOLD", 25});
  EXPECT_EQ(line.amountText->Text(), "x 25");
  EXPECT_TRUE(line.image->GetSprite());

  TestSupport::LogCapture log;
  // The owl is not owned: the line logs one error and returns without touching the text, which
  // therefore still reads as for the gold.
  line.Set({"AVATAR_OWL", 2});
  EXPECT_EQ(line.amountText->Text(), "x 25") << "left as it was";
  EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Error), 1u);
}

}  // namespace
}  // namespace RewardTest
