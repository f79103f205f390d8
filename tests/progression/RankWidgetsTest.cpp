// The rank bar's count-up on the manual clock, and the rank-up screen drawn
// headless, compared with its reference frame under tests/progression/reference.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "progression/RankExpInterface.h"
#include "progression/RankRewardInterface.h"
#include "progression/RankUpConfirmScreen.h"
#include "progression/support/RankFixture.h"
#include "shell/utility/Utility.h"

namespace {

using namespace ProgressionTest;
using TambleEngine::GraphicalInterface::RankExpInterface;
using TambleEngine::GraphicalInterface::RankRewardInterface;
using TambleEngine::GraphicalInterface::RankUpConfirmScreen;
using TambleEngine::GraphicalInterface::UIElement;
namespace UI = Platform::UI;

// Ranks needing 100, 150, 200, 300 and 400.
Json FiveRanks() {
  // Entry i belongs to rank i + 1. Its reward amount is 25 * (i + 1), so the entries pay 25, 50,
  // 75, 100 and 125. The third one pays GRASS and the others GOLD, which puts two kinds of item on
  // show around rank 3.
  Json ranks = Json::array();
  const int needs[] = {100, 150, 200, 300, 400};
  for (int i = 0; i < 5; ++i)
    ranks.push_back({{"xpToNext", needs[i]}, {"rewards", {RankReward(i == 2 ? "GRASS" : "GOLD", 25 * (i + 1))}}});
  return ranks;
}

// A small picture drawn in code: a top band over a body, round corners cut.
std::shared_ptr<Platform::Render::Texture2D> Picture(Platform::Render::Color32 top, Platform::Render::Color32 body) {
  constexpr int size = 32;
  auto texture = std::make_shared<Platform::Render::Texture2D>(size, size);
  std::vector<Platform::Render::Color32> pixels(size * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distances to the nearest vertical and horizontal edge, so that one test covers all four
      // corners.
      const int dx = std::min(x, size - 1 - x);
      const int dy = std::min(y, size - 1 - y);
      // Cuts each corner along a diagonal: the edge row loses four pixels, the next three, then
      // two, then one.
      const bool corner = dx + dy < 4;
      // With 32 rows the band starts at 32 * 2 / 3 = 21, so rows 21 to 31 take the top colour and
      // rows 0 to 20 the body colour. Cut corners are fully transparent.
      pixels[y * size + x] = corner ? Platform::Render::Color32{0, 0, 0, 0} : (y >= size * 2 / 3 ? top : body);
    }
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

// Changes the item object the catalog hands out, so the key must already be loaded. The function
// returns void because the fatal assertion needs that; on failure it leaves only this helper, and
// the calling test goes on.
void Dress(const std::string& key, const std::string& name, const std::string& description,
           std::shared_ptr<Platform::Render::Texture2D> picture) {
  auto item = std::dynamic_pointer_cast<TambleEngine::Items::InventoryItem>(CatalogDatabase::GetItemByKey(key));
  ASSERT_NE(item, nullptr);
  item->itemName = name;
  item->itemDescription = description;
  item->displayTexture = std::move(picture);
}

// Runs StartUp and then Init on each element in turn. Callers wire the widget's fields first, so
// that both calls find them set.
void BringToLife(Platform::Engine::SceneObject& root) {
  for (auto* element : root.GetComponentsInChildren<UIElement>(true)) {
    element->StartUp();
    element->Init();
  }
}

class RankWidgetsTest : public RankFixture {
protected:
  // The manual clock makes time move by the steps the tests hand out, so durations come out the
  // same on any machine. The rank data must be loaded before a test initializes RankManager from
  // it.
  void SetUp() override {
    RankFixture::SetUp();
    Platform::Engine::Clock::UseManualClock(true);
    LoadRankCatalog(FiveRanks());
  }

  // Builds a bar without a template: the labels and images are made under one scene object and
  // hooked to the fields by hand. The reference points into that object, so it is good only as
  // long as the object lives.
  RankExpInterface& MakeBar() {
    UI::RectTransform& rect = UI::RectTransform::CreateObject("RankBar");
    auto& object = rect.GetSceneObject();
    auto& bar = object.AddComponent<RankExpInterface>();
    bar.rankText = &UI::Controls::CreateLabel(object, "Rank", "");
    bar.expGainText = &UI::Controls::CreateLabel(object, "Gain", "");
    bar.experienceCurrentBarImage = &UI::Controls::CreateImage(object, "Bar");
    bar.experiencePrevBarImage = &UI::Controls::CreateImage(object, "Base");
    bar.rankUpIndications = {&UI::RectTransform::CreateObject("RankUp", &object).GetSceneObject()};
    // Last on purpose, once every field above has its target.
    BringToLife(object);
    return bar;
  }
};

TEST_F(RankWidgetsTest, ACountUpPassesEachRankUpAndLastsAtLeastItsMinimum) {
  RankManager::InitializeFromServer(5, 30, 100);
  RankExpInterface& bar = MakeBar();
  int finished = 0;
  const double start = Platform::Engine::Clock::Time();
  // The arguments are the starting rank and experience, the final rank and experience, and the
  // action to run at the end. Rank 3 needs 200, so 150 are left from 50; rank 4 adds its full 300,
  // and 30 go into rank 5.
  bar.Set(3, 50, 5, 30, [&finished] { ++finished; });
  EXPECT_EQ(bar.expGainText->Text(), "+480") << "150 + 300 + 30";
  std::set<int> ranksShown;
  int rankUps = 0;
  // Read after Set, so the starting rank is not itself counted as a change.
  int lastRank = bar.CurrentRank();
  // The condition doubles as a probe of the rank on display. The set shows that no rank is
  // skipped, while the change count of two shows that the display does not jump back and forth
  // between them.
  ASSERT_TRUE(FramesUntil(
      [&] {
        ranksShown.insert(bar.CurrentRank());
        if (bar.CurrentRank() != lastRank) ++rankUps;
        lastRank = bar.CurrentRank();
        return finished > 0;
      },
      3000));
  EXPECT_TRUE(bar.DoRankUpIndication());
  EXPECT_EQ(ranksShown, (std::set<int>{3, 4, 5}));
  EXPECT_EQ(rankUps, 2);
  EXPECT_EQ(bar.CurrentExp(), 30);
  EXPECT_EQ(bar.rankText->Text(), "5");
  EXPECT_GE(Platform::Engine::Clock::Time() - start, RankExpInterface::minimumDuration);
  EXPECT_EQ(finished, 1);
}

TEST_F(RankWidgetsTest, ACountUpWithinARankWaitsOutItsMinimumAndADecreaseIsRefused) {
  RankManager::InitializeFromServer(2, 0, 100);
  RankExpInterface& bar = MakeBar();
  int finished = 0;
  bar.Set(2, 10, 2, 11, [&finished] { ++finished; });
  EXPECT_EQ(bar.expGainText->Text(), "+1");
  // A gain of a single point would be counted almost at once, so it is the minimum that holds the
  // end back. The action must run after 1.1 s and by 1.3 s, which is 65 frames of 0.02 s.
  Frames(55, 0.02);  // 1.1 s
  EXPECT_EQ(finished, 0);
  Frames(10, 0.02);
  EXPECT_EQ(finished, 1);
  // Rank 3 to rank 2 is a decrease. Two more seconds leave the counter at 1, so the action of a
  // refused call is not run either.
  bar.Set(3, 0, 2, 0, [&finished] { ++finished; });
  Frames(100, 0.02);
  EXPECT_EQ(finished, 1) << "a decreasing count-up starts nothing";
}

TEST_F(RankWidgetsTest, ASecondCountUpStopsTheFirstInsteadOfRunningBesideIt) {
  RankManager::InitializeFromServer(4, 0, 100);
  RankExpInterface& bar = MakeBar();
  int first = 0;
  int second = 0;
  bar.Set(4, 0, 4, 100, [&first] { ++first; });
  bar.Set(4, 0, 4, 100, [&second] { ++second; });
  Frames(15 + 10, 0.02);  // the 0.3 s delay, then ten steps of one frame each
  // Two routines side by side would make about twenty steps in these ten frames; the limit of 12
  // leaves a little room for where the delay ends.
  EXPECT_LE(bar.CurrentExp(), 12) << "one routine counts one step a frame";
  ASSERT_TRUE(FramesUntil([&] { return second > 0; }, 3000));
  // The replaced count-up still reports its end, exactly once, so a caller waiting for it is not
  // left hanging.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(RankWidgetsTest, APausedCountUpWaitsAndEveryBarCanShowTheCurrentRank) {
  RankManager::InitializeFromServer(4, 120, 100);
  RankExpInterface& bar = MakeBar();
  int finished = 0;
  bar.Set(4, 0, 4, 100, [&finished] { ++finished; });
  bar.SetDoAnimate(false);
  // Four seconds, well past the starting delay, so a bar that ignored the pause would have moved
  // by now.
  Frames(200, 0.02);
  EXPECT_EQ(finished, 0) << "paused, not ended";
  EXPECT_EQ(bar.CurrentExp(), 0);
  bar.SetDoAnimate(true);
  ASSERT_TRUE(FramesUntil([&] { return finished > 0; }, 3000));
  EXPECT_EQ(bar.CurrentExp(), 100);

  // The count-up stopped at 100 while the manager holds 120. The new fill therefore shows that the
  // bar takes its value from the manager and not from its last count-up.
  RankExpInterface::UpdateAllToCurrent();
  EXPECT_EQ(bar.rankText->Text(), "4");
  // Rank 4 needs 300, so 120 points fill 0.4 of the bar.
  EXPECT_FLOAT_EQ(bar.experiencePrevBarImage->FillAmount(), 120.0f / 300.0f);
  EXPECT_FALSE(bar.DoRankUpIndication());
}

TEST_F(RankWidgetsTest, RankTilesShowThePastThePresentAndTheFuture) {
  RankManager::InitializeFromServer(3, 0, 100);
  auto& object = UI::RectTransform::CreateObject("Tile").GetSceneObject();
  auto& tile = object.AddComponent<RankRewardInterface>();
  tile.rankText = &UI::Controls::CreateLabel(object, "Rank", "");
  tile.itemNameText = &UI::Controls::CreateLabel(object, "Name", "");
  BringToLife(object);
  // One tile is reused for ranks 1, 4 and 3 with the player at rank 3. Going from 4 to 3 also
  // shows that the grey look of a future rank is taken off again.
  tile.Set(1);
  EXPECT_EQ(tile.itemNameText->Text(), "") << "rank 1 is nobody's reward";
  EXPECT_EQ(tile.ShownType(), RankRewardInterface::RankType::Previous);
  tile.Set(4);
  EXPECT_EQ(tile.rankText->Text(), "4");
  EXPECT_EQ(tile.ShownType(), RankRewardInterface::RankType::Future);
  EXPECT_TRUE(tile.IsGreyed());
  tile.Set(3);
  EXPECT_EQ(tile.ShownType(), RankRewardInterface::RankType::Current);
  EXPECT_FALSE(tile.IsGreyed());
}

TEST_F(RankWidgetsTest, TheRankUpScreenForRankFour) {
  UITest::RenderContext(640, 360);
  RankUpConfirmScreen::RegisterTemplate();
  RankManager::InitializeFromServer(4, 0, 100);
  // Both items that the ranks pay get fixed names and pictures drawn in code, which keeps the
  // reference frame independent of the shipped art.
  Dress("GOLD", "Gold", "Coins to spend.", Picture({255, 213, 79, 255}, {255, 160, 0, 255}));
  Dress("GRASS", "Grass Edge", "A new level piece.", Picture({124, 179, 66, 255}, {141, 110, 99, 255}));
  RankUpConfirmScreen* screen =
      RankUpConfirmScreen::CreateStandardConfirmScreen(RankUpConfirmScreen::templateName, nullptr);
  ASSERT_NE(screen, nullptr);
  BringToLife(screen->GetSceneObject());
  screen->Set(4);
  // Lets 1.2 s of manual time pass before drawing, so the frame is taken at the same moment in
  // every run.
  Frames(60, 0.02);
  EXPECT_EQ(screen->levelText->Text(), "4");
  EXPECT_EQ(screen->newRankDisplay->ShownType(), RankRewardInterface::RankType::Current);
  EXPECT_EQ(screen->prevRankDisplay->ShownType(), RankRewardInterface::RankType::Previous);
  // The picture comes last; the checks above name a wrong rank or tile in words before a pixel
  // difference has to be read.
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "rank_up_screen_rank4",
                                     RenderTest::SourceDir() / "tests/progression/reference");
}

}  // namespace
