// The contest entry list: at most `maxLevels` cards while the whole list
// goes to the fetch callback, an answer of an earlier display dropped, and
// a click handing over every card.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "front_end/contests/ContestServices.h"
#include "front_end/contests/SubmissionDisplayer.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "widgets/support/DialogFixture.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::ContestServices;
using GI::Events::SubmissionDisplayer;

// Overrides only the search, which is the one call these tests depend on. Answers are parked so
// that a test decides when each arrives.
class Searches final : public ContestServices {
public:
  void FetchLevelList(const TambleEngine::Network::GetLevelManager::Search&,
                      std::function<void(const LevelList&)> onFetched) override {
    answers.push_back(std::move(onFetched));
  }
  std::vector<std::function<void(const LevelList&)>> answers;
};

SubmissionDisplayer::LevelList Levels(int count) {
  SubmissionDisplayer::LevelList list;
  for (int i = 0; i < count; ++i) {
    auto level = std::make_shared<TambleEngine::LevelMetaData>();
    level->uuid = "levels/other/" + std::to_string(i) + ".lvl";
    level->name = "Entry " + std::to_string(i);
    list.push_back(level);
  }
  return list;
}

class SubmissionDisplayerTest : public DialogFixture {
protected:
  void SetUp() override {
    DialogFixture::SetUp();
    auto owned = std::make_unique<Searches>();
    // Kept as an observer before ownership moves on; TearDown uninstalls the services, after which
    // it must not be used.
    searches = owned.get();
    ContestServices::Install(std::move(owned));
    SceneObject& canvas = Platform::UI::RectTransform::CreateObject("Canvas", nullptr).GetSceneObject();
    SceneObject& shelfObject = Platform::UI::RectTransform::CreateObject("Shelf", &canvas).GetSceneObject();
    SceneObject& items = Platform::UI::RectTransform::CreateObject("Items", &shelfObject).GetSceneObject();
    // The smallest shelf that works here: an items object with a grid as the parent of the cards,
    // and the shelf's own rectangle as its collider.
    items.AddComponent<Platform::UI::GridLayoutGroup>();
    auto& shelf = shelfObject.AddComponent<GI::ClickShelf>();
    shelf.shelfCollider = &Platform::UI::RectTransform::Of(shelfObject);
    shelf.shelfParent = &items;
    displayer = &canvas.AddComponent<SubmissionDisplayer>();
    displayer->displayShelf = &shelf;
  }
  void TearDown() override {
    ContestServices::Install(nullptr);
    DialogFixture::TearDown();
  }
  Searches* searches = nullptr;
  SubmissionDisplayer* displayer = nullptr;
};

TEST_F(SubmissionDisplayerTest, ShowsAtMostItsCardsButHandsTheWholeListOn) {
  // The callback gets the full list because its receiver may need the true number of entries, not
  // just the cards that fit.
  std::size_t handed = 0;
  displayer->Display(
      TambleEngine::Network::GetLevelManager::Search{}, nullptr,
      [&handed](const SubmissionDisplayer::LevelList& list) { handed = list.size(); }, {}, "");
  ASSERT_EQ(searches->answers.size(), 1u);
  searches->answers[0](Levels(10));
  // The fixture leaves the card limit at its default, which is 3 here: ten entries give three
  // cards, while the callback still sees all ten.
  EXPECT_EQ(displayer->displayShelf->GetBaseContents().size(), 3u);
  EXPECT_EQ(handed, 10u);
}

TEST_F(SubmissionDisplayerTest, AnAnswerOfAnEarlierDisplayIsDropped) {
  int handed = 0;
  displayer->Display(
      TambleEngine::Network::GetLevelManager::Search{}, nullptr,
      [&handed](const SubmissionDisplayer::LevelList&) { ++handed; }, {}, "");
  std::vector<std::size_t> clicked;
  // This overload gets its list directly and sends no search, so `answers` still holds only the
  // first display's request.
  displayer->Display(
      Levels(2), nullptr, [&clicked](const auto&, const GI::Shelf::ContentList& all) { clicked.push_back(all.size()); },
      true, "Submissions");
  // Were this late answer accepted, five entries would fill the shelf with three cards and raise
  // `handed` to 1. It must leave the two cards alone and call nothing.
  searches->answers[0](Levels(5));
  EXPECT_EQ(handed, 0);
  ASSERT_EQ(displayer->displayShelf->GetBaseContents().size(), 2u);
  // The second card is clicked, yet the callback receives the contents of the whole shelf, hence
  // the recorded size of 2.
  displayer->OnClickLevel(displayer->displayShelf->GetBaseContents()[1]);
  EXPECT_EQ(clicked, (std::vector<std::size_t>{2}));
}

}  // namespace
