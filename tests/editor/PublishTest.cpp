// Publishing the open project: the 2:1 framing of the publish page, the
// contest id a publish uses, what a publish grants, the save before the
// upload and the name asked for before an upload.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <optional>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/workspace/ChecklistTab.h"
#include "editor/workspace/EditorPublishServices.h"
#include "editor/workspace/PublishProjectFinishScreen.h"
#include "editor/workspace/PublishProjectTab.h"
#include "foundation/support/LogCapture.h"
#include "level/GameSession.h"
#include "play_screen/AudioManager.h"
#include "play_screen/FinishLevelManager.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScriptedInput.h"
#include "platform/ui/TextField.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "support/EditorFixture.h"
#include "support/SignedInFrontDoor.h"
#include "widgets/InputProjectNameScreen.h"

using namespace EditorTest;
using Editor::EditorPublishServices;
using Editor::PublishProjectTab;
using TambleEngine::GraphicalInterface::InputProjectNameScreen;
using TambleEngine::GraphicalInterface::OnlineFrontDoor;
using PublishType = CreateManager::PublishType;

namespace {

// Shared by both fakes below: a test scripts the answers here before publishing (events,
// promptAnswer, uploadFailure, uploadKey, nameAnswer) and afterwards reads what the publish did
// from the other fields. Because both fakes hold a reference to the same log, an upload made
// through one and a grant made through the other can be checked together.
struct PublishLog {
  std::map<int, EditorPublishServices::Event> events;
  std::vector<int> achievements;
  std::vector<std::string> experience;
  std::vector<std::string> creations;
  int uploads = 0;
  int rankUps = 0;
  std::vector<int> prompts;
  int promptAnswer = 1;
  std::vector<std::string> invites;
  // While this is set, an upload ends in its failure action with this text; while it is empty, the
  // upload succeeds with uploadKey.
  std::optional<std::string> uploadFailure;
  // The key stays the same between uploads unless a test changes it, so a second publish in one
  // test counts as a republish of the first.
  std::string uploadKey = "level-key-1";
  int nameAsks = 0;
  // The player's answer to the creator-name dialog: none keeps it waiting.
  std::optional<bool> nameAnswer = true;
  // Holds the dialog's answer action while nameAnswer is empty. Nothing here calls it, so the test
  // has to, with true to go on or false to cancel.
  std::function<void(bool)> pendingName;
};

class RecordingPublishServices final : public EditorPublishServices {
public:
  explicit RecordingPublishServices(PublishLog& initialLog) : log(initialLog) {}
  // An id that a test has not put into events is an unknown contest and gives nullopt.
  std::optional<Event> FindEvent(int id) const override {
    const auto found = log.events.find(id);
    if (found == log.events.end()) return std::nullopt;
    return found->second;
  }
  void PromptSelectEvent(const std::string&, EventType, EventPhase, int preselected,
                         std::function<void(int)> answer) override {
    // The id the prompt was opened with is noted before the answer runs, and the answer runs
    // inside this call, so the caller has the chosen contest when the prompt returns.
    log.prompts.push_back(preselected);
    answer(log.promptAnswer);
  }
  void UpdateAchievementProgress(int id, int change) override {
    // Adds one entry per step of progress, not per call: a change of 3 adds the id three times,
    // and a change of zero or less adds nothing. The size of the list is therefore the total
    // progress granted.
    for (int i = 0; i < change; ++i) log.achievements.push_back(id);
  }
  void AddXP(const std::string& action) override { log.experience.push_back(action); }
  void DisplayLastRankUp(Action done) override {
    ++log.rankUps;
    // Continues at once, so whatever waits for the rank-up display is not held up by it.
    done();
  }
  void AskCreatorName(std::function<void(bool)> answer) override {
    ++log.nameAsks;
    // With the default of true the publish goes straight on, so tests that are not about the
    // creator name need not deal with this question.
    if (log.nameAnswer)
      answer(*log.nameAnswer);
    else
      log.pendingName = std::move(answer);
  }
  bool ShowAchievementsAutomatic() const override { return true; }
  void SetShowAchievementsAutomatic(bool) override {}

private:
  PublishLog& log;
};

// The cloud as publishing sees it: an upload answers at once.
class RecordingPublishDoor final : public SignedInFrontDoor {
public:
  explicit RecordingPublishDoor(PublishLog& initialLog) : log(initialLog) {}
  Platform::Engine::Routine StartLevelUploadIE(UploadSuccess success, UploadFailure failure,
                                               std::shared_ptr<TambleEngine::Edit::Project>) override {
    // Counts attempts, so a refused upload is counted too. Exactly one of the two actions is
    // called, with no wait before it.
    ++log.uploads;
    if (log.uploadFailure) {
      failure(std::runtime_error(*log.uploadFailure));
    } else {
      // The name is fixed and does not follow the project's own; the thumbnail address is built
      // from the key.
      success(log.uploadKey, "Castle", "https://thumbnails/" + log.uploadKey);
    }
    co_return;
  }
  // Searches the keys noted by AddCreation, which is how a later publish in the same test can tell
  // a known level from a new one.
  bool HasCreation(const std::string& key) const override {
    return std::find(log.creations.begin(), log.creations.end(), key) != log.creations.end();
  }
  void AddCreation(const std::string& key) override { log.creations.push_back(key); }
  void InviteToLevel(const std::string& key, const std::string& url, const std::string& name, InviteType type,
                     TambleEngine::GraphicalInterface::Utility::ActionDelegate finished, int contestId) override {
    // Flattens the invitation into one string, in the order key, address, name, type as a number
    // and contest id, so that a test can compare all of it in one expectation.
    log.invites.push_back(key + " " + url + " " + name + " " + std::to_string(static_cast<int>(type)) + " " +
                          std::to_string(contestId));
    finished();
  }

private:
  PublishLog& log;
};

class PublishTest : public EditorFixture {
protected:
  // The base fixture is set up first, so the two recording fakes are the ones in place when the
  // test body starts.
  void SetUp() override {
    EditorFixture::SetUp();
    EditorPublishServices::Install(std::make_unique<RecordingPublishServices>(publish));
    OnlineFrontDoor::Install(std::make_unique<RecordingPublishDoor>(publish));
  }
  // Both fakes refer to the publish member, so they are taken out here, while the fixture and its
  // log still exist.
  void TearDown() override {
    EditorPublishServices::Install(nullptr);
    OnlineFrontDoor::Install(nullptr);
    EditorFixture::TearDown();
  }

  // Publishes the open project and waits for its end; the error, if any.
  std::optional<std::string> PublishOpen(PublishType type) {
    // Both actions write to these locals by reference, so the function has to stay in its wait
    // until one of them has run. A publish that never ends would also return nullopt, the same as
    // a success; the expectation on the wait is what tells the two apart.
    bool finished = false;
    std::optional<std::string> error;
    CreateManager::PublishProject(
        EditingProjectPtr(), type, [&] { finished = true; },
        [&](const std::exception& failure) {
          error = failure.what();
          finished = true;
        });
    EXPECT_TRUE(FramesUntil([&] { return finished; }, 20));
    return error;
  }
  static std::shared_ptr<TambleEngine::Edit::Project> EditingProjectPtr() {
    TambleEngine::Edit::Project* project = EditorManager::EditingProject();
    // Relies on the open project being owned by a shared_ptr, as shared_from_this requires.
    // Without an open project the result is null.
    return project ? project->shared_from_this() : nullptr;
  }
  // Puts a directory where the store's temporary file would go, so that the file cannot be created
  // there. The file inside keeps the directory from being empty, so a plain remove does not clear
  // the way either.
  void BlockProjectWrites(const std::string& referenceName) {
    const std::filesystem::path blocker = ProjectFile(referenceName, ".Binary.tmp");
    std::filesystem::create_directories(blocker);
    std::ofstream(blocker / "keep") << "x";
  }

  // The publish page of the open editor scene, entered with a callback
  // that notes the report.
  PublishProjectTab& EnterPublishPage() {
    // The page belongs to the editor scene, so a project has to be open before this is called.
    PublishProjectTab* found = PublishProjectTab::Instance();
    EXPECT_NE(found, nullptr);
    PublishProjectTab& page = *found;
    auto report = std::make_shared<TambleEngine::GraphicalInterface::ReportCallback>(
        [this](State state) { reported.push_back(state); });
    // Going to the page takes some frames. The wait ends once the page is the current UI object,
    // so callers can use it directly afterwards.
    page.GoTo(report, nullptr);
    EXPECT_TRUE(
        FramesUntil([&] { return TambleEngine::GraphicalInterface::UIObject::CurrentUIObject() == &page; }, 60));
    return page;
  }
  // Gives the camera a known position, zoom, clamp mode and zoom limit before the page is entered,
  // so that a test can tell restored values from those the page sets.
  static void PlaceCamera() {
    using Nav = Editor::NavigationHandler;
    Nav::SetWantedPosition(3, 4, true);
    Nav::SetWantedZoom(12, true);
    Nav::ClampMode(Nav::CLAMPMODE::CAMERAINSIDE);
    Nav::MaxZoom(Nav::maxZoom);
  }

  PublishLog publish;
  std::vector<State> reported;
};

// The border is the share of the screen shaded on one side: x for left and right, y for top and
// bottom. On a screen narrower than 2:1 the window takes the full width and only y is above zero;
// on a wider one it takes the full height and only x is.
TEST(PublishBorderTest, TheWindowIsTwoToOneOnEveryScreen) {
  struct Case {
    float aspect;
    float x;
    float y;
  };
  // For 4:3 the window needs 1.333 / 2 = 0.667 of the height, which leaves 0.333, or 1/6 for each
  // shade. For 21:9 it needs 2 / 2.333 = 0.857 of the width, which leaves about 0.071 on each
  // side. At exactly 2:1 there is no shade.
  const Case cases[] = {
      {16.0f / 9.0f, 0.0f, (1 - 1 / 1.125f) / 2},  // shades of about 5.6 % top and bottom
      {4.0f / 3.0f, 0.0f, 1.0f / 6.0f},
      {2.0f, 0.0f, 0.0f},
      {21.0f / 9.0f, (1 - 2.0f / (21.0f / 9.0f)) / 2, 0.0f},
  };
  for (const Case& c : cases) {
    const auto border = PublishProjectTab::CalculateScreenshotBorderValues(2.0f, c.aspect);
    EXPECT_NEAR(border.x, c.x, 1e-5) << c.aspect;
    EXPECT_NEAR(border.y, c.y, 1e-5) << c.aspect;
  }
  const auto wide = PublishProjectTab::CalculateScreenshotBorderValues(2.0f, 16.0f / 9.0f);
  EXPECT_NEAR(wide.y, 0.0556, 1e-3);
  EXPECT_NEAR(1 - 2 * wide.y, 0.889, 1e-3) << "the capture's size factor";
}

// Contest 10 takes submissions and is kept, while 12 is already voting and 14 is not in events, so
// both fall back to 1. The ids 5 and 9 are not in events either, yet they are kept, so a missing
// event alone does not reset an id.
TEST_F(PublishTest, TheContestIdStaysOnlyForAContestTakingSubmissions) {
  publish.events[10] = {"Castles", EditorPublishServices::EventPhase::Submission};
  publish.events[12] = {"Towers", EditorPublishServices::EventPhase::Voting};
  struct Case {
    int id;
    int used;
  };
  const Case cases[] = {{5, 5}, {9, 9}, {10, 10}, {12, 1}, {14, 1}};
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED);
  ASSERT_TRUE(Open(metaData));
  for (const Case& c : cases) {
    // Made anew in each round, so the count below covers this publish only.
    TestSupport::LogCapture log;
    EditorManager::EditingProjectMetaData()->eventID = c.id;
    // The trial publish settles the contest id and stores it just as a real one does, but needs no
    // upload.
    ASSERT_EQ(PublishOpen(PublishType::Fake), std::nullopt);
    // Checks the open metadata first and the stored list after it, since an id corrected only in
    // memory would pass this line and still be wrong when the project is next loaded.
    EXPECT_EQ(EditorManager::EditingProjectMetaData()->eventID, c.used) << c.id;
    EXPECT_EQ(log.Count("Submitting level to event: Castles, 10."), c.id == 10 ? 1u : 0u);
    // The stored metadata holds the id used.
    Editor::ProjectHandler::ForgetLocalListForTests();
    const auto& stored = Editor::ProjectHandler::GetLocalProjectMetaDataList(true);
    const int index = Editor::ProjectHandler::LocalProjectMetaDataListFind(metaData->referenceName);
    ASSERT_GE(index, 0);
    EXPECT_EQ(stored[index]->eventID, c.used) << c.id;
  }
}

// The first publish finds no creation with its key, so it grants one step of each of the five
// achievements, in this order, and notes the key. The second gets the same key back and finds it
// noted.
TEST_F(PublishTest, AFirstClassicPublishGrantsTheAchievementsAndTheExperience) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::CLASSIC)));
  ASSERT_EQ(PublishOpen(PublishType::Normal), std::nullopt);
  EXPECT_EQ(publish.achievements, (std::vector<int>{2230, 2231, 2232, 2233, 2234}));
  EXPECT_EQ(publish.experience, std::vector<std::string>{"publishedLevel"});
  EXPECT_EQ(publish.creations, std::vector<std::string>{"level-key-1"});
  ASSERT_TRUE(CreateManager::LastPublishInfo());
  EXPECT_EQ(CreateManager::LastPublishInfo()->levelKey, "level-key-1");
  EXPECT_EQ(CreateManager::LastPublishInfo()->publishType, PublishType::Normal);

  // Republishing the same key grants nothing and adds no key.
  ASSERT_EQ(PublishOpen(PublishType::Normal), std::nullopt);
  EXPECT_EQ(publish.achievements.size(), 5u);
  EXPECT_EQ(publish.experience.size(), 1u);
  EXPECT_EQ(publish.creations.size(), 1u);
  // The republish still uploads; only the grants are held back.
  EXPECT_EQ(publish.uploads, 2);
}

// The experience does not depend on the project type, but the achievements do: an advanced project
// gets none even on its first publish.
TEST_F(PublishTest, AnAdvancedPublishGrantsOnlyTheExperience) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  ASSERT_EQ(PublishOpen(PublishType::Normal), std::nullopt);
  EXPECT_TRUE(publish.achievements.empty());
  EXPECT_EQ(publish.experience, std::vector<std::string>{"publishedLevel"});
}

// No creation is noted, so nothing marks the second trial as a repeat: two publishes give 2 x 5 =
// 10 achievement steps and two experience grants. The publish info is still set, which is what the
// finished dialog later works from.
TEST_F(PublishTest, TheTrialPublishGrantsEveryTimeAndUploadsNothing) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::CLASSIC)));
  ASSERT_EQ(PublishOpen(PublishType::Fake), std::nullopt);
  ASSERT_EQ(PublishOpen(PublishType::Fake), std::nullopt);
  EXPECT_EQ(publish.uploads, 0);
  EXPECT_EQ(publish.achievements.size(), 10u);
  EXPECT_EQ(publish.experience.size(), 2u);
  EXPECT_TRUE(publish.creations.empty());
  ASSERT_TRUE(CreateManager::LastPublishInfo());
  EXPECT_EQ(CreateManager::LastPublishInfo()->levelKey, "");
}

TEST_F(PublishTest, AnUnknownPublishTypeFails) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  TestSupport::LogCapture log;
  // The cast gives a value that the publish does not know. It has to end in the failure action,
  // before the upload and the grants, and not be treated as one of the known types.
  EXPECT_EQ(PublishOpen(static_cast<PublishType>(7)), std::string(CreateManager::invalidPublishTypeText));
  EXPECT_EQ(log.Count(std::string(EditorManager::className) + ": Unknown publish type."), 1u);
  EXPECT_EQ(publish.uploads, 0);
  EXPECT_TRUE(publish.experience.empty());
}

TEST_F(PublishTest, AProjectTheStoreCannotSaveIsNotUploaded) {
  const MetaDataPtr metaData = StoreProject(ProjectType::CLASSIC);
  ASSERT_TRUE(Open(metaData));
  // Blocked only after the project has been stored and opened, since storing it needs the same
  // place.
  BlockProjectWrites(metaData->referenceName);
  EXPECT_EQ(PublishOpen(PublishType::Normal), std::string(EditorManager::saveFailedText));
  EXPECT_EQ(publish.uploads, 0);
  EXPECT_TRUE(publish.creations.empty());
  // A failed save ends the publish before the upload, and without publish info no finished dialog
  // can follow.
  EXPECT_FALSE(CreateManager::LastPublishInfo());
}

// The text of the upload's exception arrives unchanged at the caller's failure action. The project
// was saved by then, but neither the experience nor the publish info follows.
TEST_F(PublishTest, AFailedUploadReachesTheFailureActionAndGrantsNothing) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::CLASSIC)));
  publish.uploadFailure = "The level was refused.";
  EXPECT_EQ(PublishOpen(PublishType::Normal), std::string("The level was refused."));
  EXPECT_TRUE(publish.experience.empty());
  EXPECT_FALSE(CreateManager::LastPublishInfo());
}

// Covers two placeholder names, one of them in lower case. The name dialog has to come up within
// the call itself, as no frame runs before the search for it.
TEST_F(PublishTest, APlaceholderNameIsAskedForBeforeANormalPublish) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  for (const std::string name : {"my project", "Your First Project"}) {
    EditorManager::EditingProjectMetaData()->name = name;
    bool succeeded = false;
    EditorManager::TryPublishCurrentProject([&] { succeeded = true; }, {}, PublishType::Normal, false);
    auto* dialog = Platform::Engine::World::FindComponent<InputProjectNameScreen>();
    ASSERT_NE(dialog, nullptr) << name;
    EXPECT_EQ(publish.uploads, 0) << "no upload before the name";
    // Gives the dialog time to open before it is cancelled. The frames after the cancel let it
    // close, so the next round finds its own dialog and not this one.
    Frames(30);
    dialog->Cancel();
    Frames(5);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(publish.uploads, 0) << "a cancel ends the attempt";
    EXPECT_EQ(EditorManager::EditingProjectMetaData()->name, name);
  }
}

// Two ways past the name dialog: a real name, or a trial publish, which goes on even with a
// placeholder name. The upload count stays at 1 after the second publish because the trial does
// not upload.
TEST_F(PublishTest, AValidNameAndTheTrialPublishAreNotAsked) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED, "Castle")));
  bool succeeded = false;
  EditorManager::TryPublishCurrentProject([&] { succeeded = true; }, {}, PublishType::Normal, false);
  EXPECT_EQ(Platform::Engine::World::FindComponent<InputProjectNameScreen>(), nullptr);
  EXPECT_TRUE(FramesUntil([&] { return succeeded; }, 60));
  EXPECT_EQ(publish.uploads, 1);

  EditorManager::EditingProjectMetaData()->name = "My Project";
  succeeded = false;
  EditorManager::TryPublishCurrentProject([&] { succeeded = true; }, {}, PublishType::Fake, false);
  EXPECT_EQ(Platform::Engine::World::FindComponent<InputProjectNameScreen>(), nullptr);
  EXPECT_TRUE(FramesUntil([&] { return succeeded; }, 60));
  EXPECT_EQ(publish.uploads, 1);
}

TEST_F(PublishTest, ANormalPublishAsksForTheCreatorsNameAfterTheProjectsAndACancelUploadsNothing) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED, "Castle")));
  // With no answer set, the fake keeps the action in pendingName and the publish waits there.
  publish.nameAnswer.reset();
  bool succeeded = false;
  EditorManager::TryPublishCurrentProject([&] { succeeded = true; }, {}, PublishType::Normal, false);
  EXPECT_EQ(publish.nameAsks, 1);
  Frames(30);
  EXPECT_EQ(publish.uploads, 0) << "no upload while the name is asked";
  // Empties pendingName before the answer runs, so that the check after the second attempt can
  // only pass if the name was asked for again.
  std::exchange(publish.pendingName, {})(false);
  Frames(30);
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(publish.uploads, 0) << "a cancel ends the attempt";

  // A cancel is not remembered: the next attempt asks once more, which brings nameAsks to 2, and
  // goes on to the upload once it is answered with true.
  EditorManager::TryPublishCurrentProject([&] { succeeded = true; }, {}, PublishType::Normal, false);
  ASSERT_TRUE(publish.pendingName);
  std::exchange(publish.pendingName, {})(true);
  EXPECT_TRUE(FramesUntil([&] { return succeeded; }, 60));
  EXPECT_EQ(publish.uploads, 1);

  EditorManager::TryPublishCurrentProject([&] { succeeded = true; }, {}, PublishType::Fake, false);
  EXPECT_EQ(publish.nameAsks, 2) << "the trial publish signs nothing";
}

TEST_F(PublishTest, PublishingWithoutAnOpenProjectFails) {
  TestSupport::LogCapture log;
  std::string error;
  // The failure action runs inside this call, so the error can be read at once without running
  // frames.
  EditorManager::TryPublishCurrentProject(
      {}, [&](const std::exception& failure) { error = failure.what(); }, PublishType::Normal, false);
  EXPECT_EQ(error, EditorManager::brokenPublishText);
  EXPECT_EQ(log.Count(std::string(EditorManager::className) +
                      ": Tried publishing but the project and its project meta data wasn't linked properly."),
            1u);
}

// Follows a visit to the page up to its cancel: entering changes the clamp mode and the zoom
// limit, the capture swaps the buttons and fills the thumbnail, and the failed report puts the
// earlier camera back.
TEST_F(PublishTest, ThePublishPageFramesCapturesAndRestoresTheCameraOnCancel) {
  using Nav = Editor::NavigationHandler;
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED, "Castle")));
  PlaceCamera();
  PublishProjectTab& page = EnterPublishPage();
  EXPECT_EQ(Nav::ClampMode(), Nav::CLAMPMODE::POSITIONINSIDE);
  const auto bounds = EditorManager::GetEditorBounds();
  // The smaller limit wins, so the view fits the editor bounds both ways. With extents of 32 by 20
  // on a 16:9 screen, 32 / 1.778 = 18 is below 20, so the width sets the limit.
  EXPECT_FLOAT_EQ(Nav::MaxZoom(), std::min(bounds.extents.y, bounds.extents.x / PublishProjectTab::ScreenAspect()));
  EXPECT_FALSE(page.publishButton->GetSceneObject().ActiveSelf()) << "no publish before a capture";
  EXPECT_EQ(page.LevelDescriptionShown(), "Once upon a time...");

  page.CaptureScreenshot();
  EXPECT_TRUE(page.publishButton->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(page.captureScreenshotButton->GetSceneObject().ActiveSelf());
  const auto& thumbnail = EditorManager::EditingProjectMetaData()->publishedThumbnail;
  ASSERT_NE(thumbnail, nullptr);
  // The stored thumbnail is 512 by 256, the 2:1 shape of the framed window. The preview is a
  // separate, larger texture.
  EXPECT_EQ(thumbnail->Width(), 512);
  EXPECT_EQ(thumbnail->Height(), 256);
  EXPECT_EQ(thumbnail->Name(), "PublishThumbnail (Castle)");
  ASSERT_NE(page.Preview(), nullptr);
  EXPECT_EQ(page.Preview()->Width(), 2048);
  // The preview image shows the capture.
  const auto* preview = page.capturedScreenshotPreview->GetComponent<Platform::UI::RawImage>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetTexture(), page.Preview());

  // Moves the camera away from both the saved view and the captured one, so that the values
  // checked below can only come from the restore.
  Nav::SetWantedPosition(8, 9, true);
  Nav::SetWantedZoom(6, true);
  page.ReportBack(State::FAILED);
  EXPECT_EQ(reported, std::vector<State>{State::FAILED});
  EXPECT_FLOAT_EQ(Nav::WantedPosition().x, 3);
  EXPECT_FLOAT_EQ(Nav::WantedPosition().y, 4);
  EXPECT_FLOAT_EQ(Nav::WantedZoom(), 12);
  EXPECT_EQ(Nav::ClampMode(), Nav::CLAMPMODE::CAMERAINSIDE);
  EXPECT_FLOAT_EQ(Nav::MaxZoom(), Nav::maxZoom);
}

// Counterpart of the cancel: after a success the position stays at 8, where the player framed it,
// but the clamp mode and the zoom limit still go back, as those belong to the page and not to the
// view.
TEST_F(PublishTest, ASuccessfulPublishFromThePageKeepsTheFramedView) {
  using Nav = Editor::NavigationHandler;
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED, "Castle")));
  PlaceCamera();
  PublishProjectTab& page = EnterPublishPage();
  // The publish button is shown only after a capture, so the test takes the same order as a
  // player.
  page.CaptureScreenshot();
  Nav::SetWantedPosition(8, 9, true);
  page.Publish();
  ASSERT_TRUE(FramesUntil([&] { return !reported.empty(); }, 60));
  EXPECT_EQ(reported, std::vector<State>{State::SUCCESS});
  EXPECT_EQ(publish.uploads, 1);
  EXPECT_FLOAT_EQ(Nav::WantedPosition().x, 8);
  EXPECT_EQ(Nav::ClampMode(), Nav::CLAMPMODE::CAMERAINSIDE);
  EXPECT_FLOAT_EQ(Nav::MaxZoom(), Nav::maxZoom);
}

TEST_F(PublishTest, TheTrialsFinishedDialogRemovesTheTrialProjectAndEndsTheTutorialOnConfirm) {
  using Tutorial = Editor::EditorProgressionServices::InstructionValue;
  progressionLog.tutorial = Tutorial::STARTED;
  const MetaDataPtr trial = StoreProject(ProjectType::CLASSIC, "Trial");
  // Sets the publish info directly, so the dialog can be tested without running a publish. Showing
  // the dialog uses the info up.
  CreateManager::SetLastPublishInfo(CreateManager::PublishInfo(trial, PublishType::Fake, "", "", ""));
  CreateManager::TryDisplayFinishedPublishing();
  EXPECT_FALSE(CreateManager::LastPublishInfo()) << "shown once";
  auto* dialog = Platform::Engine::World::FindComponent<Editor::PublishProjectFinishScreen>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "UI_RankUp_Confetti_FANFARE"), 1);
  Frames(30);
  EXPECT_EQ(progressionLog.tutorial, Tutorial::STARTED) << "the tutorial runs until the dialog is answered";
  // For a trial publish, confirming deletes the project and ends the tutorial instead of inviting
  // anyone; the rank-up is shown as well.
  dialog->Confirm();
  Frames(5);
  EXPECT_FALSE(Editor::ProjectHandler::GetProjectExists(trial->referenceName));
  EXPECT_EQ(progressionLog.tutorial, Tutorial::FINISHED) << "the next new project is the player's own";
  EXPECT_EQ(publish.rankUps, 1);
  EXPECT_TRUE(publish.invites.empty());
}

TEST_F(PublishTest, TheFinishedDialogInvitesOnConfirmAndStillShowsTheRankUpOnCancel) {
  const MetaDataPtr published = StoreProject(ProjectType::CLASSIC, "Castle");
  // The same published project goes through both answers, with the publish info set again in each
  // round because showing the dialog clears it.
  for (const bool confirm : {true, false}) {
    CreateManager::SetLastPublishInfo(
        CreateManager::PublishInfo(published, PublishType::Normal, "key-7", "Castle", "https://thumbnails/key-7"));
    CreateManager::TryDisplayFinishedPublishing();
    auto* dialog = Platform::Engine::World::FindComponent<Editor::PublishProjectFinishScreen>();
    ASSERT_NE(dialog, nullptr);
    Frames(30);
    if (confirm) {
      dialog->Confirm();
    } else {
      dialog->Cancel();
    }
    Frames(30);
  }
  // Only the confirmed round invites, while both rounds show the rank-up. The closing "0 1" is the
  // invite type as a number, followed by the contest id.
  EXPECT_EQ(publish.invites, std::vector<std::string>{"key-7 https://thumbnails/key-7 Castle 0 1"});
  EXPECT_EQ(publish.rankUps, 2);
  EXPECT_TRUE(Editor::ProjectHandler::GetProjectExists(published->referenceName)) << "a real level stays";
}

TEST_F(PublishTest, TheFinishRecordLeadsToThePublishPageOnlyWhenItMayBePublished) {
  using TambleEngine::GraphicalInterface::AudioManager;
  using TambleEngine::GraphicalInterface::FinishLevelManager;
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED, "Castle")));
  ASSERT_NE(PublishProjectTab::Instance(), nullptr);
  PublishProjectTab& page = *PublishProjectTab::Instance();
  TambleEngine::Play::Player::GameSession session(*EditorManager::EditingProject());
  FinishLevelManager::FinishData record(session, FinishLevelManager::SessionType::EDITOR, nullptr, nullptr, "Castle",
                                        true, 0);
  {
    TestSupport::LogCapture log;
    // The record has not been marked as publishable yet, so the call stops with a log line before
    // it asks for a contest.
    EditorManager::ToPublishTab(record);
    EXPECT_EQ(log.Count(std::string(EditorManager::className) + ": Not allowed to publish"), 1u);
    EXPECT_TRUE(publish.prompts.empty());
  }

  record.canBePublished = true;
  // The current contest, 12, has to come up as the preselected one. The answer, 14, is taken as it
  // is, although events holds no such contest: the id is settled by a publish, and none runs here.
  EditorManager::EditingProjectMetaData()->eventID = 12;
  publish.promptAnswer = 14;
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  // Starts the music, so that the pause checked below must come from going to the page.
  audio->SetMusicPaused(false, true);
  const int quits = playTest.quits;
  EditorManager::ToPublishTab(record);
  EXPECT_EQ(publish.prompts, std::vector<int>{12});
  EXPECT_EQ(EditorManager::EditingProjectMetaData()->eventID, 14);
  EXPECT_EQ(playTest.quits, quits + 1) << "the play test ends";
  EXPECT_TRUE(audio->GetMusicPaused());
  ASSERT_TRUE(FramesUntil([&] { return TambleEngine::GraphicalInterface::UIObject::CurrentUIObject() == &page; }, 60));
  page.ReportBack(State::FAILED);
  EXPECT_TRUE(audio->GetMusicPaused()) << "the main editing page edits again, without music";
  EXPECT_NE(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject(), &page) << "back to the main editing page";

  // The editor tutorial's project is asked for no contest.
  EditorManager::EditingProjectMetaData()->Keyword(
      static_cast<std::uint32_t>(TambleEngine::ProjectMetaData::KeywordFlag::IntroEditorTutorial));
  // The page is reached a second time, but the number of prompts stays at 1 because the project
  // now carries the tutorial keyword.
  EditorManager::ToPublishTab(record);
  EXPECT_EQ(publish.prompts.size(), 1u);
  EXPECT_TRUE(FramesUntil([&] { return TambleEngine::GraphicalInterface::UIObject::CurrentUIObject() == &page; }, 60));
}

TEST_F(PublishTest, TheChecklistShowsTheNameAndStartsThePlayTestInPublishMode) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED, "My Project")));
  Editor::ChecklistTab* checklist = Editor::ChecklistTab::Instance();
  ASSERT_NE(checklist, nullptr);
  checklist->GoTo(false, nullptr);
  ASSERT_TRUE(
      FramesUntil([&] { return TambleEngine::GraphicalInterface::UIObject::CurrentUIObject() == checklist; }, 60));
  EXPECT_EQ(checklist->ProjectNameShown(), "My Project");
  // A placeholder name does not stop the play test: it is asked for on the publish page.
  checklist->publishButton->OnClick()();
  EXPECT_TRUE(FramesUntil([] { return EditorManager::Mode() == Mode::PLAY; }, 120));
  EXPECT_EQ(playTest.publishModes, 1);
  EXPECT_EQ(Platform::Engine::World::FindComponent<InputProjectNameScreen>(), nullptr);
}

}  // namespace

// The buttons shown together along the page's foot never cover each other,
// before and after the capture.
TEST_F(PublishTest, ThePublishPagesShownButtonsDoNotOverlap) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED, "Castle")));
  PublishProjectTab& page = EnterPublishPage();
  // Compares each pair of visible buttons once and returns how many were visible. A button under a
  // hidden parent is left out, since the whole hierarchy has to be active.
  const auto check = [&page](const char* step) {
    std::vector<std::array<Platform::UI::Vector3, 4>> shown;
    for (const auto* button :
         {&page.cancelButton, &page.redoScreenshotButton, &page.captureScreenshotButton, &page.projectNameChangeButton,
          &page.levelDescriptionChangeButton, &page.publishButton}) {
      auto& object = (*button)->GetSceneObject();
      if (object.ActiveInHierarchy()) shown.push_back(Platform::UI::RectTransform::Of(object).GetWorldCorners());
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        // Corner 0 holds the smallest x and y and corner 2 the largest. Two buttons are apart if
        // one ends before the other begins on either axis; shared edges are allowed, so spans of 0
        // to 10 and 10 to 20 do not overlap.
        const bool apart = shown[i][2].x <= shown[j][0].x || shown[j][2].x <= shown[i][0].x ||
                           shown[i][2].y <= shown[j][0].y || shown[j][2].y <= shown[i][0].y;
        EXPECT_TRUE(apart) << step << ": buttons " << i << " and " << j << " overlap";
      }
    }
    return shown.size();
  };
  // The counts keep the overlap check from passing just because too few buttons were shown. After
  // the capture, five of the six listed are visible, with the capture button hidden.
  EXPECT_EQ(check("before the capture"), 3u);
  page.CaptureScreenshot();
  EXPECT_EQ(check("after the capture"), 5u);
}

// The editor scene's dialogs take typing: a press on a name dialog's field
// focuses it while the play page (with its own event system) is hidden.
TEST_F(PublishTest, TheNameDialogsFieldTakesTypingInTheEditor) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED, "Castle")));
  ASSERT_NE(Platform::UI::EventSystem::Current(), nullptr);
  InputProjectNameScreen* dialog = InputProjectNameScreen::CreateProjectNameInputScreen();
  ASSERT_NE(dialog, nullptr);
  dialog->Set(
      TambleEngine::GraphicalInterface::ProjectNameMetaData{"My Project", "B0"}, CreateManager::renameText,
      CreateManager::minNameLength, CreateManager::maxNameLength, [](const std::optional<std::string>&) {},
      TambleEngine::GraphicalInterface::InputScreen::ContentType::Standard,
      TambleEngine::GraphicalInterface::InputScreen::KeyboardType::ASCIICapable);
  // The field has to be active before it can be pressed, and the dialog needs some frames to get
  // there.
  ASSERT_TRUE(FramesUntil([&] { return dialog->input->GetSceneObject().ActiveInHierarchy(); }, 60));
  Frames(30);
  const auto centre = Platform::UI::RectTransform::Of(dialog->input->GetSceneObject()).Position();
  // Press and release fall in separate frames, so that the event system sees the button held in
  // one update and let go in the next.
  Platform::UI::ScriptedInput::PressMouse({centre.x, centre.y});
  Frames(1);
  Platform::UI::ScriptedInput::ReleaseMouse({centre.x, centre.y});
  Frames(1);
  EXPECT_TRUE(dialog->input->IsFocused());
}
