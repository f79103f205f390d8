// The count-down: a list run on the manual clock (when each item starts,
// how long it stays, when the finished action runs), the pop and its
// sound, showing one item by index during a run, a wrong index, and a run
// without items.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "widgets/CountDownObject.h"
#include "widgets/UIGameplaySoundPlayer.h"
#include "widgets/support/DialogFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Clock;

// Writes into a vector it doesn't own: the player is handed away as a unique_ptr on Install, so
// the fixture keeps the list and reads it there. The list has to outlive the installed player.
class RecordedGameplaySounds final : public UIGameplaySoundPlayer {
public:
  explicit RecordedGameplaySounds(std::vector<std::string>& sink) : played(sink) {}
  void PlayGameplaySound(const std::string& clipListName) override { played.push_back(clipListName); }
  std::vector<std::string>& played;
};

// When an item was first and last seen on screen, in seconds after the start.
struct Seen {
  // Stays empty for an item that never appeared, which a plain 0.0 could not tell apart from one
  // seen right at the start. `last` means something only once this is set.
  std::optional<double> first;
  double last = 0.0;
};

class CountDownObjectTest : public DialogFixture {
protected:
  void SetUp() override {
    DialogFixture::SetUp();
    UIGameplaySoundPlayer::Install(std::make_unique<RecordedGameplaySounds>(gameplaySounds));
    SceneObject& object = *SceneObject::Create("CountDown");
    Platform::UI::Controls::AddCanvas(object);
    countDown = &object.AddComponent<CountDownObject>();
    // A quarter of a run passes before the first item. With three items, Run(3.0f) waits 0.75 s
    // and leaves 2.25 s, so 0.75 s each: starts at 0.75, 1.5 and 2.25.
    countDown->initialWaitTime = 0.25f;
    for (const char* text : {"3", "2", "1"}) {
      CountDownObject::CountDownItem item;
      Platform::UI::Label& label = Platform::UI::Controls::CreateLabel(object, std::string("Item") + text, "");
      item.graphicRoot = &label.GetRectTransform();
      item.textComponent = &label;
      item.textToShow = text;
      countDown->countDownItemList.push_back(item);
    }
    countDown->Init();
  }
  void TearDown() override {
    UIGameplaySoundPlayer::Install(nullptr);
    DialogFixture::TearDown();
  }

  bool ItemShown(std::size_t index) const {
    return countDown->countDownItemList[index].graphicRoot->GetSceneObject().ActiveSelf();
  }

  // Runs frames for `seconds`, noting when items are on screen and when the run finished.
  void Watch(double seconds) {
    const double start = Clock::Time();
    // Keeps what earlier Watch calls noted, so several calls build one timeline counted from
    // runStart. After seen.clear() it makes fresh, empty entries instead.
    seen.resize(countDown->countDownItemList.size());
    // Ends on the first frame at or past `seconds`, so a call can overshoot by up to a frame.
    while (Clock::Time() - start < seconds) {
      Frames(1);
      const double now = Clock::Time() - runStart;
      for (std::size_t i = 0; i < seen.size(); ++i) {
        if (!ItemShown(i)) continue;
        if (!seen[i].first) seen[i].first = now;
        seen[i].last = now;
      }
    }
  }

  void Run(float startTime) {
    // Taken before Show, since the finished action and Watch both measure from it.
    runStart = Clock::Time();
    countDown->Show(startTime, [this] { finishedAt = Clock::Time() - runStart; });
  }

  CountDownObject* countDown = nullptr;
  std::vector<std::string> gameplaySounds;
  std::vector<Seen> seen;
  double runStart = 0.0;
  std::optional<double> finishedAt;
};

// One frame of the manual clock.
constexpr double frame = 0.02 + 1e-6;

TEST_F(CountDownObjectTest, AListRunWaitsItsShareThenShowsEachItemInTurnAndFinishesAtTheEnd) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(ItemShown(i));
  Run(3.0f);
  Watch(0.1);
  EXPECT_EQ(countDown->countDownItemList[0].graphicRoot->LocalScale().x, 1.0f);  // not popped yet
  Watch(0.7);                                                                    // 0.8 s
  EXPECT_EQ(countDown->countDownItemList[0].textComponent->Text(), "3");
  // Reaches 3.4 s. The last item starts at 2.25 and stays 0.825 s, until about 3.075, so stopping
  // at the run's end of 3.0 would miss its last frames.
  Watch(2.6);
  ASSERT_TRUE(finishedAt.has_value());
  EXPECT_NEAR(*finishedAt, 3.0, frame);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(seen[i].first.has_value());
    EXPECT_NEAR(*seen[i].first, 0.75 * static_cast<double>(i + 1), frame);
    // On screen for 1.1 of its display time, the next one appearing meanwhile.
    EXPECT_NEAR(seen[i].last - *seen[i].first, 1.1 * 0.75, 2 * frame);
  }
  EXPECT_EQ(gameplaySounds, std::vector<std::string>(3, CountDownObject::showSound));
}

TEST_F(CountDownObjectTest, AnItemPopsFromPointFourAndFadesIn) {
  countDown->ShowIndex(1, 1.0f);
  const auto& root = *countDown->countDownItemList[1].graphicRoot;
  EXPECT_TRUE(ItemShown(1));
  // No frame has run yet: ShowIndex itself must put the item in its starting state, or it would
  // flash at full size.
  EXPECT_FLOAT_EQ(root.LocalScale().x, CountDownObject::popStartScale);
  EXPECT_FLOAT_EQ(countDown->countDownItemList[1].textComponent->GetColor().a, 0.0f);
  Wait(0.3);
  EXPECT_FLOAT_EQ(root.LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(countDown->countDownItemList[1].textComponent->GetColor().a, 1.0f);
  Wait(0.74);  // 1.04
  EXPECT_TRUE(ItemShown(1));
  EXPECT_LT(root.LocalScale().x, 1.0f);  // shrinking since 0.9
  // The display time is 1 s, so the item goes at 1.1 s: still there at 1.04, gone by 1.12.
  Wait(0.08);                            // 1.12
  EXPECT_FALSE(ItemShown(1));
}

TEST_F(CountDownObjectTest, ShowIndexDuringARunEndsItAndShowsOnlyThatItem) {
  Run(3.0f);
  Watch(0.8);
  ASSERT_TRUE(ItemShown(0));
  countDown->ShowIndex(2, 0.56f);
  EXPECT_FALSE(ItemShown(0));
  EXPECT_TRUE(ItemShown(2));
  // Drops the sighting of item 0 from before the switch, so the checks below see only what came
  // after it.
  seen.clear();
  // Runs to about 3.8 s, past 1.5 s, where item 1 was due, and past 3.0 s, where the run would
  // have finished.
  Watch(3.0);
  EXPECT_FALSE(seen[0].first.has_value());
  EXPECT_FALSE(seen[1].first.has_value());
  EXPECT_FALSE(finishedAt.has_value());
}

TEST_F(CountDownObjectTest, AnIndexPastTheListIsLoggedAndShowsNothing) {
  TestSupport::LogCapture log;
  // 3 is one past the last index and -1 lies below the first; each must log once, hence the count
  // of 2.
  for (int index : {3, -1}) countDown->ShowIndex(index, 0.4f);
  const std::string message = std::string(CountDownObject::className) +
                              ": Tried showing count down object by index, but the index didn't exist.";
  EXPECT_EQ(log.Count(message), 2u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(ItemShown(i));
}

TEST_F(CountDownObjectTest, ARunWithoutItemsWaitsItsShareAndFinishes) {
  countDown->countDownItemList.clear();
  Run(2.0f);
  // The wait is 0.25 of 2 s, so 0.5 s: not finished at 0.46, finished by 0.56. Without items no
  // display time follows the wait.
  Watch(0.46);
  EXPECT_FALSE(finishedAt.has_value());
  Watch(0.1);
  ASSERT_TRUE(finishedAt.has_value());
  EXPECT_NEAR(*finishedAt, 0.5, frame);
}

}  // namespace
