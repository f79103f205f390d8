// The contest's project selection: which shelf a project stands on, the
// matching of projects to published levels, and the fetch's failures (a
// count mismatch, a time-out, a late answer).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ErrorDialog.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/contests/ContestServices.h"
#include "front_end/contests/EventProjectSelection.h"
#include "front_end/support/ContestDoubles.h"
#include "front_end/support/HubFixture.h"
#include "progression/Events/EventServices.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::ContestServices;
using GI::Events::EventManager;
using GI::Events::EventProjectSelection;
using Json = nlohmann::ordered_json;

// Checks how the project selection page joins local projects with the player's published levels
// and how it reports a failed fetch. PublishedLevels supplies the projects and the expected number
// of creations, and holds the fetch callback until a test calls it. RecordingErrors takes the
// place of the error dialogs, keeping each message and its confirm action in vectors of the
// fixture. The callbacks given to the page write to chosen, so a test opens the page, answers or
// waits, and then reads the shelves, errors and chosen.
class PublishedLevels final : public ContestServices {
public:
  void FetchOwnPublishedLevels(std::function<void(const LevelList&)> onFetched) override {
    ++fetches;
    // Only the latest callback is kept; fetches tells whether there was more than one.
    answer = std::move(onFetched);
  }
  std::size_t CreationCount() override { return creations; }
  ProjectList LocalProjects() override { return projects; }
  std::function<void(const LevelList&)> answer;
  int fetches = 0;
  std::size_t creations = 0;
  ProjectList projects;
};

// Holds references to the fixture's vectors, so it must be removed before they are destroyed. It
// reports no open dialog and creates none, which leaves it to the test to run a confirm action.
class RecordingErrors final : public TambleEngine::ErrorHandler::ErrorDialogFactory {
public:
  RecordingErrors(std::vector<std::string>& sink, std::vector<std::function<void()>>& confirmSink)
      : shown(sink), confirms(confirmSink) {}
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> FindOpenDialog() override { return nullptr; }
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> Create(const std::exception& exception, bool,
                                                                  std::function<void()> confirm) override {
    shown.push_back(exception.what());
    confirms.push_back(std::move(confirm));
    return nullptr;
  }
  std::vector<std::string>& shown;
  std::vector<std::function<void()>>& confirms;
};

std::shared_ptr<TambleEngine::ProjectMetaData> Project(const std::string& referenceName) {
  auto project = std::make_shared<TambleEngine::ProjectMetaData>();
  project->referenceName = referenceName;
  project->name = "Project " + referenceName;
  return project;
}

std::shared_ptr<TambleEngine::LevelMetaData> Level(const std::string& referenceName, int contest) {
  auto level = std::make_shared<TambleEngine::LevelMetaData>();
  // The reference name is the file name in the uuid, which ties the level to its project: "B1"
  // gives "levels/me/B1.lvl".
  level->uuid = "levels/me/" + referenceName + ".lvl";
  level->enabled = contest;
  return level;
}

class EventProjectSelectionTest : public HubTest::HubFixture {
protected:
  void SetUp() override {
    HubFixture::SetUp();
    auto owned = std::make_unique<PublishedLevels>();
    published = owned.get();
    ContestServices::Install(std::move(owned));
    // Contest 12 is the one the page is set to; 13 serves as another contest that a level can have
    // entered.
    GI::Events::EventServices::Install(std::make_unique<ContestTest::ContestList>(
        std::vector<ContestTest::ContestList::Entry>{{12, "2090-01-01T00:00:00Z"}, {13, "2090-01-01T00:00:00Z"}}));
    EventManager::ResetForTests();
    manager.FetchEventData({});
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(
        std::make_unique<RecordingErrors>(errors, confirms));
    page = GI::UIHandler::TryGetUIObject<EventProjectSelection>();
    ASSERT_NE(page, nullptr);
    page->Set(
        EventManager::GetEvent(12),
        [this](const auto& project, const auto& level, auto*) {
          // A null level means that the project has no published match, which is recorded as "1
          // unpublished" for project "1".
          chosen.push_back(project->referenceName + (level ? " " + level->uuid : std::string(" unpublished")));
        },
        [this] { chosen.push_back("add"); }, [this] { chosen.push_back("fail"); });
  }
  void TearDown() override {
    // The factory goes first because it refers to errors and confirms.
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(nullptr);
    EventManager::ResetForTests();
    GI::Events::EventServices::Install(nullptr);
    ContestServices::Install(nullptr);
    HubFixture::TearDown();
  }
  // Sets the creation count to the size of the list before the callback runs, so the page finds no
  // mismatch. The page must have started its fetch already, as calling an empty std::function
  // throws.
  void Answer(ContestServices::LevelList levels) {
    published->creations = levels.size();
    published->answer(levels);
    Frames(5);
  }
  // Counts 0.02 seconds a frame. Adding 0.5 rounds to the nearest frame, since the cast alone
  // would cut a quotient such as 739.99 to 739 instead of 740.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }
  // Keeps the order of the shelf, so the comparisons check order as well as content.
  static std::vector<std::string> Names(GI::ClickShelf& shelf) {
    std::vector<std::string> names;
    for (const auto& item : shelf.GetBaseContents())
      names.push_back(EventProjectSelection::ProjectOf(item)->referenceName);
    return names;
  }

  EventManager manager;
  PublishedLevels* published = nullptr;
  EventProjectSelection* page = nullptr;
  std::vector<std::string> chosen;
  std::vector<std::string> errors;
  std::vector<std::function<void()>> confirms;
};

TEST_F(EventProjectSelectionTest, ProjectsStandOnTheShelfOfTheirPublishedLevelsContest) {
  published->projects = {Project("B1"), Project("B2"), Project("B3"), Project("B4"), Project("1")};
  page->GoTo();
  Frames(5);
  EXPECT_EQ(published->fetches, 1);
  EXPECT_TRUE(page->projectShelf->GetBaseContents().empty()) << "nothing until the list arrived";
  // B1 entered this contest, B2 another, B3 the level browser (contest 1); B4 is unpublished, and
  // project "1" does not match the level "11".
  Answer({Level("B1", 12), Level("B2", 13), Level("B3", 1), Level("11", 1)});
  EXPECT_EQ(Names(*page->submittedShelf), (std::vector<std::string>{"B1"}));
  EXPECT_EQ(Names(*page->projectShelf), (std::vector<std::string>{"B2", "B3", "B4", "1"}));

  page->SelectProject(page->submittedShelf->GetBaseContents()[0]);
  // Index 3 is project "1", behind B2, B3 and B4. Its "unpublished" result confirms that it was
  // not paired with level "11".
  page->SelectProject(page->projectShelf->GetBaseContents()[3]);
  EXPECT_EQ(chosen, (std::vector<std::string>{"B1 levels/me/B1.lvl", "1 unpublished"}));
}

TEST_F(EventProjectSelectionTest, ACountMismatchShowsItsErrorAndFailsWhenConfirmed) {
  page->GoTo();
  Frames(5);
  // Two creations against a list of one level. Answer() would make the numbers equal, so the
  // callback is called directly.
  published->creations = 2;
  published->answer({Level("B1", 12)});
  EXPECT_EQ(errors, (std::vector<std::string>{EventProjectSelection::mismatchText}));
  EXPECT_FALSE(page->IsOnlineLevelListsFetched());
  EXPECT_TRUE(chosen.empty());
  // Stands for the player confirming the dialog; the fail callback must not run before that.
  confirms.back()();
  EXPECT_EQ(chosen, (std::vector<std::string>{"fail"}));
}

TEST_F(EventProjectSelectionTest, ALateAnswerFindsTheTimeOutShownAndStillFillsTheShelves) {
  published->projects = {Project("B1")};
  page->GoTo();
  Frames(5);
  // With the 5 frames above this makes 745 frames, or 14.9 seconds, just short of the time-out.
  // The next wait brings it to 15.3 seconds, past it.
  Wait(14.8);
  EXPECT_TRUE(errors.empty());
  Wait(0.4);
  EXPECT_EQ(errors, (std::vector<std::string>{EventProjectSelection::timeoutText}));
  Wait(1.0);
  // The level belongs to contest 13, so its project goes to the project shelf and not to the
  // submitted one.
  Answer({Level("B1", 13)});
  EXPECT_TRUE(page->IsOnlineLevelListsFetched());
  EXPECT_EQ(Names(*page->projectShelf), (std::vector<std::string>{"B1"}));
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
