// The daily and story level viewers: the daily queue in the group's play
// order (completed levels first from the shown one, then the open ones;
// only the open ones from an open level; all of them repeating once all
// are completed), the refused metadata-only set, and the story viewer's
// reward, its plain-text description typed after 0.3 s, and its play type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "front_end/browsing/DailyLevelModel.h"
#include "front_end/browsing/DailyLevelViewer.h"
#include "front_end/browsing/StoryModeLevelViewer.h"
#include "front_end/browsing/StoryPageTemplate.h"
#include "front_end/support/StoryFixture.h"
#include "platform/ui/Controls.h"

namespace RewardTest {
namespace {

using GI::DailyLevelViewer;
using GI::ProjectViewerTab;
using GI::StoryModeLevelViewer;
using TambleEngine::DailyLevel;

// Lets a test decide whether the whole group counts as completed, apart from the completed flags
// of the single daily levels.
struct CompletionModel final : GI::DailyLevelModel {
  bool IsReady() const override { return true; }
  bool IsCompleted() const override { return completed; }
  // The handler's order, without its check that these are the current group's levels.
  std::optional<TambleEngine::DailyLevelGroupHandler::MetaDataList> GetMetaDataInPlayOrder(
      const TambleEngine::DailyLevelGroup::LevelPtr& first, const LevelList& list) const override {
    // Calls the real ordering function, so the queues expected below test the game's own order and
    // not a copy of it.
    return TambleEngine::DailyLevelGroupHandler::PlayOrder(first, list);
  }
  bool completed = false;
};

class StoryAndDailyViewersTest : public StoryModeFixture {
protected:
  // The raw pointer is taken before the model is moved into Install; afterwards the local owner is
  // empty, and the test still needs a way to change the completed flag.
  void SetUp() override {
    StoryModeFixture::SetUp();
    if (HasFatalFailure()) return;
    // The play type and the shown level are read through static calls, so what an earlier test
    // left there has to go before a viewer is built.
    ProjectViewerTab::ResetForTests();
    auto installed = std::make_unique<CompletionModel>();
    model = installed.get();
    GI::DailyLevelModel::Install(std::move(installed));
    canvas = &Platform::UI::Controls::CreateCanvas("Viewers").GetSceneObject();
  }
  // Undoes the set-up in reverse. Once the model has been uninstalled, the fixture's pointer to it
  // must not be used.
  void TearDown() override {
    GI::DailyLevelModel::Install(nullptr);
    ProjectViewerTab::ResetForTests();
    StoryModeFixture::TearDown();
  }

  // The uuid doubles as the name, and the completed flag goes to the daily level, not to its
  // metadata.
  static std::shared_ptr<DailyLevel> Daily(const std::string& uuid, bool completed) {
    auto record = std::make_shared<TambleEngine::LevelMetaData>();
    record->uuid = uuid;
    record->name = uuid;
    return std::make_shared<DailyLevel>(record, completed);
  }
  static std::vector<std::string> Keys(const TambleEngine::BaseMetaData::List& levels) {
    std::vector<std::string> keys;
    for (const auto& level : levels) keys.push_back(level->uuid);
    return keys;
  }

  // Not owned: the installed model belongs to the place it was handed to.
  CompletionModel* model = nullptr;
  Platform::Engine::SceneObject* canvas = nullptr;
};

TEST_F(StoryAndDailyViewersTest, TheDailyQueueFollowsTheGroupsPlayOrderAndRepeatsOnlyOnceAllAreCompleted) {
  DailyLevelViewer& viewer = GI::StoryPageTemplate::BuildDailyViewer(*canvas, *canvas);
  std::vector<std::string> played;
  // Replaces the start of play with a note of the repeat flag and the queue length, so no level is
  // really loaded.
  viewer.playLevels = [&played](const TambleEngine::BaseMetaData::List& levels, auto, bool keep) {
    played.push_back((keep ? "repeat " : "once ") + std::to_string(levels.size()));
  };
  const std::vector<std::shared_ptr<DailyLevel>> group{Daily("a", true), Daily("b", false), Daily("c", true)};
  // With a and c completed and b open: from a the completed levels run a, c and then b follows;
  // from c they wrap round to a before b; from b, which is open, the queue is b alone.
  const struct {
    int shown;
    std::vector<std::string> queue;
  } cases[] = {{0, {"a", "c", "b"}}, {2, {"c", "a", "b"}}, {1, {"b"}}};
  for (const auto& row : cases) {
    viewer.Set(group[static_cast<std::size_t>(row.shown)], group, false);
    EXPECT_EQ(Keys(viewer.LevelsToPlay()), row.queue) << row.shown;
    EXPECT_EQ(ProjectViewerTab::CurrentPlayType(), ProjectViewerTab::PlayType::DAILY);
    EXPECT_EQ(viewer.beatenGraphics[0]->ActiveSelf(), group[static_cast<std::size_t>(row.shown)]->Completed());
  }
  // The last case left b shown, so this plays a queue of one level without repeating, noted as
  // "once 1".
  viewer.PlayCurrentLevel();
  const std::vector<std::shared_ptr<DailyLevel>> done{Daily("a", true), Daily("b", true), Daily("c", true)};
  // Has to be set before playing: the repeat flag is expected to follow the model's answer for the
  // group. Starting at b, the queue then wraps round to c and a, noted as "repeat 3".
  model->completed = true;
  viewer.Set(done[1], done, false);
  EXPECT_EQ(Keys(viewer.LevelsToPlay()), (std::vector<std::string>{"b", "c", "a"}));
  viewer.PlayCurrentLevel();
  EXPECT_EQ(played, (std::vector<std::string>{"once 1", "repeat 3"}));

  TestSupport::LogCapture log;
  // The overload with metadata alone carries no group to build a queue from. It is expected to log
  // one message and leave b as the shown level.
  viewer.Set(Daily("x", false)->MetaData(), true);
  EXPECT_EQ(log.Count(std::string(DailyLevelViewer::className) + DailyLevelViewer::invalidMethodText), 1u);
  EXPECT_EQ(ProjectViewerTab::MetaData()->uuid, "b") << "nothing changed";
}

TEST_F(StoryAndDailyViewersTest, TheStoryViewerTypesAnotherPlayersDescriptionAsPlainTextAfterAPause) {
  LoadStory();
  StoryModeLevelViewer& viewer = GI::StoryPageTemplate::BuildStoryViewer(*canvas, *canvas);
  auto first = StoryModeManager::GetLevel("m/1");
  ASSERT_NE(first, nullptr);
  // Mixes a closed tag, an ampersand and a colour tag that is never closed. Read as markup, the
  // visible text would differ from the string compared at the end.
  first->levelDescription = "<b>Bold</b> & <color=red>red";
  viewer.Set(TambleEngine::BaseMetaData::List{first, StoryModeManager::GetLevel("m/2")}, false);
  EXPECT_EQ(ProjectViewerTab::CurrentPlayType(), ProjectViewerTab::PlayType::STORY);
  EXPECT_EQ(viewer.LevelList().size(), 2u);
  EXPECT_EQ(sounds.back(), StoryModeLevelViewer::shelfSound);
  // The waits add up: at 0.2 s the text is still empty, at 0.4 s the pause of 0.3 s is over and
  // the bubble has sounded, and at 1.4 s the whole description is typed.
  Wait(0.2);
  EXPECT_EQ(viewer.levelDescriptionText->Text(), "") << "typed only after 0.3 s";
  Wait(0.2);
  EXPECT_EQ(sounds.back(), StoryModeLevelViewer::bubbleSound);
  Wait(1.0);
  EXPECT_EQ(viewer.levelDescriptionText->Text(), first->levelDescription) << "markup shown as typed";
  EXPECT_FALSE(viewer.levelDescriptionText->RichTextEnabled());
}

TEST_F(StoryAndDailyViewersTest, AStoryViewerWithoutItsListRefusesTheLevelAlone) {
  LoadStory();
  StoryModeLevelViewer& viewer = GI::StoryPageTemplate::BuildStoryViewer(*canvas, *canvas);
  viewer.Set(StoryModeManager::GetLevel("m/1"), false);
  // Asserted rather than expected, because the next line reads the first entry and must not run on
  // an empty list.
  ASSERT_EQ(errors.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // the message may go on after the fixed text.
  EXPECT_EQ(errors[0].rfind(std::string("fatal ") + StoryModeLevelViewer::nullListText, 0), 0u) << errors[0];
}

}  // namespace
}  // namespace RewardTest
