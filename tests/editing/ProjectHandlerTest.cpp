// Loads through the project store's routines on the manual clock: the
// loading screen's progress, the frame budget, the standard-asset merge
// from the shipped project or a recycled one, stopping, and documents from
// other players that must end only their own load.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "editing/ProjectHandler.h"
#include "editing/ProjectHandlerCoroutines.h"
#include "foundation/BinaryCollectionStream.h"
#include "foundation/FUtility.h"
#include "foundation/support/FoundationFixture.h"
#include "foundation/support/LogCapture.h"
#include "foundation/support/TempFolder.h"
#include "level/Dummy.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/utility/Utility.h"
#include "support/LevelBuilder.h"

using namespace EditingTest;
using TambleEngine::GraphicalInterface::LoadingScreenManager;
using TambleEngine::GraphicalInterface::Editor::ProjectHandler;
using TestSupport::LogCapture;
using LogType = Debug::LogType;
using ProjectPtr = ProjectHandler::ProjectPtr;

namespace {

namespace fs = std::filesystem;

// Notes what the loads show; each progress report may move the manual
// clock on, as a slow device would.
class RecordingScreens final : public LoadingScreenManager::Screens {
public:
  // The frame number is kept beside the value so that the budget test can count how many frames
  // the resource steps were spread over.
  struct Report {
    float progress;
    std::int64_t frame;
  };

  std::vector<Report> reports;
  std::vector<std::string> texts;
  int begun = 0;
  // Counts calls, whether or not a screen was showing, so a load that ends a screen it did not
  // begin shows up here.
  int ended = 0;
  bool showing = false;
  // Manual seconds added after each report; zero leaves the clock alone, so the loads of most
  // tests use up no time through their reports.
  double secondsPerReport = 0;

  void BeginLoading(const std::string& text, LoadingScreenManager::LoadingType, bool, float, bool,
                    TambleEngine::GraphicalInterface::Utility::ActionDelegate began,
                    TambleEngine::GraphicalInterface::Utility::ActionDelegate,
                    const std::optional<std::string>&) override {
    ++begun;
    showing = true;
    texts.push_back(text);
    // Runs inside the call, with no fade or wait, so what the load hangs on the beginning of the
    // screen happens at once; an empty delegate is skipped.
    if (began) began();
  }
  void HandleLoading(float progress, const std::string&) override {
    // The report is stored before the clock moves, so the frame it carries is the one in which the
    // load made it.
    reports.push_back({progress, Platform::Engine::Clock::FrameCount()});
    if (secondsPerReport > 0) Platform::Engine::Clock::AdvanceManual(secondsPerReport);
  }
  void EndLoading(LoadingScreenManager::EndLoadingType, const std::optional<std::string>&) override {
    ++ended;
    showing = false;
  }
  bool IsShowingLoadingScreen() const override { return showing; }

  std::vector<float> Progress() const {
    std::vector<float> values;
    for (const Report& report : reports) values.push_back(report.progress);
    return values;
  }
};

// What a finished callback was given.
struct Finished {
  // Kept apart from the project because a refused load also calls back, with a null project; a
  // stopped load does not call back at all.
  bool called = false;
  ProjectPtr project;
  // Sampled inside the callback, since the load still counts as running there and no longer does
  // once the callback has returned.
  bool loadingDuringCallback = false;

  // The returned function holds this object's address, so a Finished must stay in place and
  // outlive the load it was passed to.
  ProjectHandler::FinishedCallback Callback() {
    return [this](ProjectPtr loaded) {
      called = true;
      project = std::move(loaded);
      loadingDuringCallback = ProjectHandler::LoadingProject();
    };
  }
};

// Each test works on temporary data and asset folders with a recording loading screen in place of
// a real one. Load starts a load, Frames and RunUntil drive it, and the tests then look at the
// callback's result, the recorded screen calls, the live project count and the files left behind.
// The base fixture is set up first and torn down last, so its services surround everything done
// here.
class ProjectHandlerTest : public FoundationFixture {
protected:
  void SetUp() override {
    FoundationFixture::SetUp();
    // Both paths must be read before the setters below replace them, because TearDown puts these
    // values back for whatever test runs next in the process.
    originalData = Platform::Engine::Application::PersistentDataPath();
    originalAssets = Platform::Engine::Application::StreamingAssetsPath();
    // The shipped standard-asset project, copied so that a test can take it away.
    fs::create_directories(folder.Path("assets/standardassets"));
    for (const char* name : {"standard_json.txt", "standard_binary.txt"}) {
      fs::copy_file(originalAssets / "standardassets" / name, fs::path(folder.Path("assets/standardassets")) / name);
    }
    Platform::Engine::Application::SetPersistentDataPath(folder.Path("data"));
    Platform::Engine::Application::SetStreamingAssetsPath(folder.Path("assets"));
    fs::create_directories(folder.Path("data"));
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
    auto recording = std::make_unique<RecordingScreens>();
    // The plain pointer is taken before the move empties the unique_ptr. It is for looking only,
    // and must not be used after TearDown installs a null in its place.
    screens = recording.get();
    LoadingScreenManager::Install(std::move(recording));
  }

  void TearDown() override {
    // A test may end while the store still holds a recycled project, as
    // StoppingWithNothingLoadingChangesNothing does, so the store lets go first, while the screens
    // and the temporary paths are still in place.
    ProjectHandler::ReleaseAll();
    LoadingScreenManager::Install(nullptr);
    TambleEngine::GraphicalInterface::Utility::ResetForTests();
    Platform::Engine::Application::SetPersistentDataPath(originalData);
    Platform::Engine::Application::SetStreamingAssetsPath(originalAssets);
    FoundationFixture::TearDown();
  }

  // A byte store on a file of its own that goes when the store is destroyed.
  std::unique_ptr<BinaryCollection> Store(const Bytes& bytes) {
    // The counter gives level0.bin, level1.bin and so on, because two loads may run side by side
    // in one test and each store needs a file that the other does not remove.
    const std::string path = folder.Path("blobs") + "/level" + std::to_string(stores++) + ".bin";
    fs::create_directories(folder.Path("blobs"));
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the store opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return std::make_unique<BinaryCollectionStream>(path, true, Utility::FUtility::FileMode::Open,
                                                    Utility::FUtility::FileAccess::ReadWrite);
  }

  // Starts the load of a saved level into a new empty project.
  ProjectPtr Load(const Saved& saved, Finished& finished, bool standardAssets = true) {
    // Shared ownership matters for recycling: a project the store does not share is released at
    // once instead of being kept, as the last part of AProjectRecycledBeforeItsLoadEndedIsNotKept
    // shows.
    auto project = std::make_shared<Edit::Project>(true);
    // True means that the load was started, not that the document is good; a bad document is
    // reported later through the callback. The text is parsed here, so it must be valid JSON even
    // in the malformed cases. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(ProjectHandler::LoadProject(project, "level", Json::parse(saved.json), Store(saved.bytes),
                                            standardAssets, true, finished.Callback()));
    return project;
  }

  // One frame into the document's load, or on until the shipped project
  // loads beside it for the merge (a second live project).
  static void IntoTheLoad(bool untilTheMerge) {
    Frames(1);
    // The count is 1 for the level's own project and 2 once the shipped one exists, so no other
    // project may be live when this is called. The bound of 100 frames turns a merge that does not
    // start into a failure below instead of a hang.
    for (int i = 0; untilTheMerge && i < 100 && Play::Project::ProjectCounter() < 2; ++i) Frames(1);
    ASSERT_EQ(Play::Project::ProjectCounter(), untilTheMerge ? 2u : 1u);
    ASSERT_TRUE(ProjectHandler::LoadingProject());
  }

  // Loads to its end and expects the load to have ended cleanly with no project.
  void ExpectRefused(const Saved& saved) {
    // Refused means that the callback did run, with null, and that the half-loaded project was
    // destroyed. A load that just stops without a callback fails at the first assertion.
    Finished finished;
    ProjectPtr project = Load(saved, finished);
    RunUntil(finished);
    ASSERT_TRUE(finished.called);
    EXPECT_EQ(finished.project, nullptr);
    EXPECT_TRUE(project->IsDestroyed());
    // Bad input ends its own load and must not raise the game's fatal state, in contrast to a
    // callback that throws, where that state is expected.
    EXPECT_FALSE(ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
    EXPECT_FALSE(ProjectHandler::LoadingProject());
  }

  // Frames until the callback ran (bounded).
  static void RunUntil(const Finished& finished, int limit = 400) {
    // Running out of frames is not reported here, so callers check the result themselves. If the
    // callback has already run, no frame passes.
    for (int i = 0; i < limit && !finished.called; ++i) Frames(1);
  }

  // A level of `count` drawings, saved as the store saves it.
  static Saved Drawings(int count) {
    Edit::Project project(false);
    for (int i = 0; i < count; ++i) project.Create<Edit::Tamble>().SetName("Drawing" + std::to_string(i));
    Saved saved = SaveLevel(project, Flag::Edit | Flag::NoStandardAssets);
    // Destroyed before the load begins, because IntoTheLoad and the checks for zero live projects
    // would otherwise count this source project too.
    project.Destroy();
    return saved;
  }

  // A level that uses the standard player, saved without the standard assets.
  static Saved UsesThePlayer() {
    Edit::Project project(false);
    auto& player = project.Create<Edit::Blueprint>(false, std::vector<Play::Resource::Key>{});
    // The name is what ties this empty blueprint to the shipped player: the merge finds the
    // standard asset by it and fills the placeholder.
    player.SetName("Standard_PlatformPlayer");
    Edit::Scene& scene = project.Create<Edit::Scene>();
    scene.AddToInstanceList(std::make_unique<Play::Instance>(scene, player));
    Saved saved = SaveLevel(project, Flag::Edit | Flag::NoStandardAssets);
    project.Destroy();
    return saved;
  }

  // The player needs the IsDummy check because the level itself names it, so a lookup finds its
  // placeholder even when no merge took place. The goal and the grass are not in the saved level,
  // so finding them shows that the merge also brings assets the level does not use.
  static bool HasStandardAssets(const Edit::Project& project) {
    const auto* goal = project.FindResourceByName<Play::Blueprint>("Standard_Goal");
    const auto* player = project.FindResourceByName<Play::Blueprint>("Standard_PlatformPlayer");
    return goal != nullptr && player != nullptr && !player->IsDummy() &&
           project.FindResourceByName<Play::Blueprint>("Standard_Grass_Flat") != nullptr;
  }

  // Deletes the copy made in SetUp; the originals that other tests copy from stay where they are.
  void RemoveShippedAssets() { fs::remove_all(folder.Path("assets/standardassets")); }

  // Files a load may leave behind: the shipped project's unpacked blobs in
  // the data folder and the level's own byte stores.
  std::vector<std::string> LeftoverFiles() const {
    std::vector<std::string> files;
    for (const char* dir : {"data", "blobs"}) {
      std::error_code error;
      // With the error code a folder that does not exist gives an empty listing instead of an
      // exception; blobs is created by the first call of Store.
      for (const auto& entry : fs::directory_iterator(folder.Path(dir), error)) {
        const std::string name = entry.path().filename().string();
        // In blobs each file belongs to a byte store and counts. The data folder may hold other
        // things, so there a file counts when its name has the standard prefix.
        if (std::string(dir) == "blobs" || name.starts_with("Standard_")) files.push_back(name);
      }
    }
    return files;
  }

  TestSupport::TempFolder folder;
  TestSupport::FakeFactories factories;
  RecordingScreens* screens = nullptr;
  int stores = 0;

private:
  fs::path originalData;
  fs::path originalAssets;
};

}  // namespace

TEST_F(ProjectHandlerTest, ALoadShowsItsProgressAndCountsAsLoadingThroughItsCallback) {
  const Saved saved = Drawings(4);
  Finished finished;
  LogCapture log;
  // Without the standard assets there is no merge, so the reports and the resource count below
  // come from the four drawings alone.
  ProjectPtr project = Load(saved, finished, false);
  EXPECT_TRUE(ProjectHandler::LoadingProject()) << "already when the call returns";
  RunUntil(finished);

  ASSERT_TRUE(finished.called);
  EXPECT_EQ(finished.project, project);
  EXPECT_TRUE(finished.loadingDuringCallback);
  EXPECT_FALSE(ProjectHandler::LoadingProject());
  // 0, counter / (k - 1) per resource step, 1, 0, the initialisation's own values, 1.
  const std::vector<float> expected = {0, 0, 1.0f / 3, 2.0f / 3, 1, 1, 0, 0.25f, 0.5f, 0.75f, 1, 1};
  // For four drawings the steps are 0/3, 1/3, 2/3 and 3/3, between an opening 0 and a closing 1;
  // then come 0, the quarters up to 1, and a last 1. The values are compared exactly and in order,
  // so a report added, dropped or moved fails here.
  EXPECT_EQ(screens->Progress(), expected);
  EXPECT_EQ(screens->texts, std::vector<std::string>{"Drawing the world..."});
  EXPECT_EQ(screens->ended, 1);
  EXPECT_EQ(project->GetAllResources().size(), 4u);
  EXPECT_TRUE(project->LoadedAndPlayable());
  bool timed = false;
  // Matched by its beginning, since the measured time that follows differs from run to run.
  for (const auto& entry : log.Entries()) timed |= entry.message.starts_with("Load project time: ");
  EXPECT_TRUE(timed);
  EXPECT_EQ(LeftoverFiles(), std::vector<std::string>{});
  project->Destroy();
}

TEST_F(ProjectHandlerTest, ProgressStaysFiniteForTinyLevels) {
  // With one drawing, counter / (k - 1) would be 0 / 0, which is not a number, and with none the
  // divisor would be -1; both must still give values from 0 to 1.
  for (int count : {0, 1}) {
    SCOPED_TRACE(count);
    // One recorder serves both rounds, so the reports of the first are dropped before the second
    // begins.
    screens->reports.clear();
    Finished finished;
    ProjectPtr project = Load(Drawings(count), finished, false);
    RunUntil(finished);
    ASSERT_TRUE(finished.called);
    for (float value : screens->Progress()) {
      EXPECT_TRUE(std::isfinite(value));
      EXPECT_GE(value, 0.0f);
      EXPECT_LE(value, 1.0f);
    }
    project->Destroy();
  }
}

TEST_F(ProjectHandlerTest, SeveralResourcesLoadPerFrameWithinTheBudgetAndTheFrameStillEnds) {
  const Saved saved = Drawings(12);
  screens->secondsPerReport = 0.03;  // four reports use up the 0.1 s of a frame
  Finished finished;
  ProjectPtr project = Load(saved, finished, false);
  RunUntil(finished);
  ASSERT_TRUE(finished.called);

  // The resource steps: the reports after the first 0 up to the first 1.
  std::map<std::int64_t, int> perFrame;
  for (std::size_t i = 1; i < screens->reports.size() && screens->reports[i].progress < 1; ++i) {
    // A frame not seen before starts at zero, so the size of the map is the number of frames in
    // which at least one step was reported.
    ++perFrame[screens->reports[i].frame];
  }
  EXPECT_GT(perFrame.size(), 1u) << "the budget ends the frame";
  EXPECT_LT(perFrame.size(), 12u) << "several resources share a frame";
  project->Destroy();
}

TEST_F(ProjectHandlerTest, TheMergeFillsTheStandardAssetsFromTheShippedProject) {
  Finished finished;
  ProjectPtr project = Load(UsesThePlayer(), finished);
  RunUntil(finished);
  ASSERT_TRUE(finished.called);
  ASSERT_EQ(finished.project, project);
  EXPECT_TRUE(HasStandardAssets(*project));
  // The placed instance now stands for the real player.
  Play::Scene* scene = project->GetAllResources<Play::Scene>().front();
  // Compares addresses: the instance must point at the very blueprint that the lookup by name
  // finds, not at a leftover placeholder of the same name.
  EXPECT_EQ(scene->GetInstanceList().front()->GetBlueprint(),
            project->FindResourceByName<Play::Blueprint>("Standard_PlatformPlayer"));
  EXPECT_EQ(LeftoverFiles(), std::vector<std::string>{}) << "the unpacked standard blobs go with their store";
  // The shipped project is a second live project during the merge, so a count of 1 shows that it
  // was released afterwards.
  EXPECT_EQ(Play::Project::ProjectCounter(), 1u);
  project->Destroy();
}

TEST_F(ProjectHandlerTest, ARecycledProjectIsTheNextSourceAndServesOneMergeOnly) {
  Finished first;
  ProjectPtr recycled = Load(UsesThePlayer(), first);
  RunUntil(first);
  ASSERT_TRUE(first.project);
  // Passing true offers the finished project to the store as a source of standard assets, instead
  // of releasing it now.
  recycled->Destroy(true);
  ASSERT_TRUE(ProjectHandler::HoldsRecycledProject());

  // With the shipped files gone, only the recycled project can serve.
  RemoveShippedAssets();
  Finished second;
  ProjectPtr project = Load(UsesThePlayer(), second);
  RunUntil(second);
  ASSERT_TRUE(second.project);
  EXPECT_TRUE(HasStandardAssets(*project));
  EXPECT_FALSE(ProjectHandler::HoldsRecycledProject());
  // The merge uses the recycled project up. The test's own pointer keeps the object itself in
  // memory, so it can still be asked for its state.
  EXPECT_TRUE(recycled->IsDestroyed());
  project->Destroy();

  // The next load reads the shipped project again, and finds it gone.
  ExpectRefused(UsesThePlayer());
}

TEST_F(ProjectHandlerTest, AStoppedLoadIsNeverRecycledAndTheNextLoadReadsTheShippedProject) {
  // Stopped while its document loads, and while the shipped project loads for its merge.
  for (bool untilTheMerge : {false, true}) {
    SCOPED_TRACE(untilTheMerge);
    Finished stopped;
    ProjectPtr project = Load(Drawings(6), stopped);
    IntoTheLoad(untilTheMerge);
    ASSERT_FALSE(stopped.called);
    ProjectHandler::StopAllProjectCoroutines();
    // Gives a routine that survived the stop the chance to go on and call back, which the next
    // checks would notice.
    Frames(2);
    EXPECT_FALSE(stopped.called);
    EXPECT_FALSE(ProjectHandler::LoadingProject());
    EXPECT_TRUE(project->IsDestroyed());
    EXPECT_FALSE(ProjectHandler::HoldsRecycledProject());
    // The stopped project is still held by the test's pointer, so the count follows destruction of
    // the project, not the lifetime of the object.
    EXPECT_EQ(Play::Project::ProjectCounter(), 0u);
    EXPECT_EQ(LeftoverFiles(), std::vector<std::string>{});
  }
  Finished next;
  // The asset files must have survived both stops, as no recycled project is there to serve this
  // merge.
  ProjectPtr project = Load(UsesThePlayer(), next);
  RunUntil(next);
  ASSERT_TRUE(next.project);
  EXPECT_TRUE(HasStandardAssets(*project));
  project->Destroy();
}

TEST_F(ProjectHandlerTest, StoppingWithNothingLoadingChangesNothing) {
  Finished first;
  ProjectPtr recycled = Load(UsesThePlayer(), first);
  RunUntil(first);
  recycled->Destroy(true);
  // Stopping is aimed at running loads; a recycled project belongs to a load that has ended, so it
  // must still be there for the next merge.
  ProjectHandler::StopAllProjectCoroutines();
  EXPECT_TRUE(ProjectHandler::HoldsRecycledProject());
  EXPECT_FALSE(ProjectHandler::LoadingProject());
}

TEST_F(ProjectHandlerTest, AMalformedDownloadEndsOnlyItsOwnLoad) {
  struct Case {
    const char* what;
    const char* json;
    // The binary part that goes with the document. The blob case supplies 10 bytes while its
    // document asks for 9 from index 4, which would reach 13.
    Bytes bytes;
  };
  // Each text is valid JSON with a wrong shape or value, because Load parses it before the store
  // sees it; broken syntax would throw in the helper instead of testing the load.
  const Case cases[] = {
      {"document not an object", "[1, 2]", {}},
      {"tables not an object", R"({"resourceDict": [{"Camera": []}]})", {}},
      {"table not an array", R"({"resourceDict": {"Camera": {"name": "a"}}})", {}},
      {"member of the wrong type", R"({"resourceDict": {"Camera": [{"name": 5}]}})", {}},
      {"blob past the binary part", R"({"resourceDict": {"Tamble": [{"colorTexture": {"index": 4, "length": 9}}]}})",
       Bytes(10, 1)},
      {"unknown layer type", R"({"resourceDict": {"Tamble": [{"layers": [{"type": "System.IO.File"}]}]}})", {}},
      {"two held resources of one type",
       R"({"resourceDict": {"Blueprint": [{"resources": [{"index": 0, "id": "Tamble"}, {"index": 1, "id": "Tamble"}]}]}})",
       {}},
      {"counter out of range", R"({"resourceDict": {}, "resourceNrCounter": -1})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    screens->showing = false;  // so that this load begins the screen it shows
    // The recorder's count runs on through all the cases, so each one is checked by the difference
    // it makes.
    const int endedBefore = screens->ended;
    ExpectRefused({c.json, c.bytes});
    int lines = 0;
    for (const auto& entry : log.Entries()) {
      // The text after this prefix depends on the case, so the beginning is matched; exactly one
      // such line is wanted, neither silence nor a repeat for the same failure.
      if (entry.message.starts_with(std::string(ProjectHandler::className) +
                                    ".LoadProject: The project could not be loaded: ")) {
        ++lines;
        EXPECT_EQ(entry.type, LogType::Error);
      }
      EXPECT_EQ(entry.message.find("~Finalizer"), std::string::npos) << entry.message;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(screens->ended, endedBefore + 1) << "the loading screen it began is ended";
    EXPECT_FALSE(ProjectHandler::HoldsRecycledProject());
  }
  // A good load beside a broken one is not touched.
  Finished good;
  ProjectPtr goodProject = Load(UsesThePlayer(), good);
  Finished broken;
  // Started before any frame has run for the good load, so the two are in progress together. Case
  // 4 is the blob that reaches past its bytes.
  ProjectPtr brokenProject = Load({cases[4].json, cases[4].bytes}, broken);
  RunUntil(good);
  // If the broken load ended while the good one was being driven, this returns at once.
  RunUntil(broken);
  EXPECT_TRUE(broken.called);
  EXPECT_EQ(broken.project, nullptr);
  ASSERT_TRUE(good.project);
  EXPECT_TRUE(HasStandardAssets(*goodProject));
  EXPECT_FALSE(ProjectHandler::LoadingProject());
  EXPECT_EQ(LeftoverFiles(), std::vector<std::string>{});
  goodProject->Destroy();
}

TEST_F(ProjectHandlerTest, ADownloadNamingAStandardAssetThatDoesNotExistEndsItsLoadAfterTheMerge) {
  // Saved without standard assets, the blueprint is a placeholder that the
  // merge cannot fill: the level would play with the instance dropped.
  Edit::Project project(false);
  auto& missing = project.Create<Edit::Blueprint>(false, std::vector<Play::Resource::Key>{});
  // The test rests on the shipped project having no asset of this name, so the lookup during the
  // merge finds nothing to fill the blueprint with.
  missing.SetName("Standard_NoSuchThing");
  Edit::Scene& scene = project.Create<Edit::Scene>();
  scene.AddToInstanceList(std::make_unique<Play::Instance>(scene, missing));
  const Saved saved = SaveLevel(project, Flag::Edit | Flag::NoStandardAssets);
  project.Destroy();
  LogCapture log;
  // The document is well formed and its own load succeeds; the refusal can come no sooner than the
  // merge, when the placeholder is found still unfilled.
  ExpectRefused(saved);
  int lines = 0;
  for (const auto& entry : log.Entries()) {
    if (entry.message.starts_with(std::string(ProjectHandler::className) +
                                  ".LoadProject: The project could not be loaded: ")) {
      ++lines;
    }
  }
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(ProjectHandler::HoldsRecycledProject());
}

TEST_F(ProjectHandlerTest, ABrokenShippedProjectEndsTheLoadThatMergesIt) {
  // The first text breaks off, so it does not parse at all; the second parses but is an array
  // where an object is needed. The two fail at different points of reading the shipped project.
  for (const char* text : {"{\"resourceDict\": ", "[]"}) {
    SCOPED_TRACE(text);
    // The temporary stream closes with the statement, so the load reads the new text. It replaces
    // the copy in the temporary folder, not the original.
    std::ofstream(folder.Path("assets/standardassets") + "/standard_json.txt", std::ios::trunc) << text;
    // The level is good here; its load is refused because of the source it merges from, and both
    // projects must be gone afterwards.
    ExpectRefused(UsesThePlayer());
    EXPECT_EQ(Play::Project::ProjectCounter(), 0u);
    EXPECT_EQ(LeftoverFiles(), std::vector<std::string>{});
  }
}

TEST_F(ProjectHandlerTest, AStoredProjectIsFetchedWithItsRecordAndLoaded) {
  using PathType = ProjectHandler::PathType;
  const std::string root = TambleEngine::GraphicalInterface::Editor::ProjectFileManager::ownFilesDirectoryPath;
  ProjectPtr project;
  // Lives until the end of the test, so that a late callback from the failed fetch would still be
  // seen by the check after the second load.
  Finished missing;
  LogCapture log;
  // With no record stored under this name the fetch fails within the call: it returns false,
  // leaves the pointer null and reports through the log, not through the callback.
  EXPECT_FALSE(
      ProjectHandler::FetchAndLoadProject(project, "B5", true, missing.Callback(), PathType::PERSISTENT, root));
  EXPECT_EQ(project, nullptr);
  EXPECT_TRUE(log.Contains(std::string(ProjectHandler::className) +
                               ": Tried loading a project, but the given project meta data didn't exist.",
                           LogType::Error));

  const Saved saved = UsesThePlayer();
  const std::string files = folder.Path("data") + "/" + root;
  TestSupport::TempFolder::WriteAll(files + "/ProjectMetaDirectory/B5.json",
                                    R"({"referenceName": "B5", "name": "Hill"})");
  TestSupport::TempFolder::WriteAll(files + "/ProjectMetaDirectory/B5.Binary", "");
  TestSupport::TempFolder::WriteAll(files + "/ProjectDirectory/B5.json", saved.json);
  // Built from a range, so the length comes from the data and a zero byte inside it does not cut
  // the file short.
  TestSupport::TempFolder::WriteAll(files + "/ProjectDirectory/B5.Binary",
                                    std::string(saved.bytes.begin(), saved.bytes.end()));
  Finished finished;
  ASSERT_TRUE(
      ProjectHandler::FetchAndLoadProject(project, "B5", true, finished.Callback(), PathType::PERSISTENT, root));
  // The project and its record are in place when the call returns, before a frame has run; the
  // resources follow with the frames.
  ASSERT_NE(project, nullptr);
  ASSERT_NE(project->GetProjectMetaData(false), nullptr);
  EXPECT_EQ(project->GetReferenceName(), "B5");
  RunUntil(finished);
  EXPECT_FALSE(missing.called);
  ASSERT_EQ(finished.project, project);
  EXPECT_TRUE(HasStandardAssets(*project));
  project->Destroy();
}

TEST_F(ProjectHandlerTest, ALoadLeavesAScreenThatWasShowingBeforeInPlace) {
  // Set before the load starts, so the load finds a screen it did not begin and must leave it for
  // its owner to end.
  screens->showing = true;
  Finished finished;
  ProjectPtr project = Load(UsesThePlayer(), finished);
  RunUntil(finished);
  ASSERT_TRUE(finished.project);
  EXPECT_EQ(screens->ended, 0);
  EXPECT_TRUE(screens->showing);
  project->Destroy();
}

TEST_F(ProjectHandlerTest, AProjectRecycledBeforeItsLoadEndedIsNotKept) {
  // While its document loads, and while the shipped project loads for its merge.
  for (bool untilTheMerge : {false, true}) {
    SCOPED_TRACE(untilTheMerge);
    LogCapture log;
    Finished finished;
    ProjectPtr project = Load(Drawings(6), finished);
    IntoTheLoad(untilTheMerge);
    ASSERT_FALSE(finished.called);
    // Recycling in the middle of a load must not hand the store a half-filled project as a source
    // for later merges, so it acts as a plain destroy that also stops the load.
    project->Destroy(true);
    EXPECT_FALSE(ProjectHandler::LoadingProject()) << "nothing goes on loading for it";
    Frames(4);
    EXPECT_FALSE(finished.called);
    EXPECT_TRUE(project->IsDestroyed());
    EXPECT_FALSE(ProjectHandler::HoldsRecycledProject());
    EXPECT_FALSE(ProjectHandler::LoadingProject());
    EXPECT_EQ(Play::Project::ProjectCounter(), 0u) << "the shipped project loading for it went too";
    EXPECT_EQ(LeftoverFiles(), std::vector<std::string>{});
    // Giving up a load this way is the caller's choice, so it must not be logged as a project that
    // could not be loaded.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
  }

  // Nor is a project the store does not share; it is released at once.
  Edit::Project alone(false);
  alone.Destroy(true);
  EXPECT_TRUE(alone.IsDestroyed());
  EXPECT_FALSE(ProjectHandler::HoldsRecycledProject());
}

TEST_F(ProjectHandlerTest, AFinishedCallbackThatThrowsIsAFaultOfTheGameNotOfTheDocument) {
  int calls = 0;
  // Built by hand instead of through Load, whose Finished callback does not throw.
  auto project = std::make_shared<Edit::Project>(true);
  const Saved saved = UsesThePlayer();
  ProjectHandler::LoadProject(project, "level", Json::parse(saved.json), Store(saved.bytes), true, true,
                              [&](ProjectPtr) {
                                ++calls;
                                throw std::runtime_error("the caller's own fault");
                              });
  for (int i = 0; i < 400 && calls == 0; ++i) Frames(1);
  // A store that took the exception for a failed load would call back again with null; these
  // frames give that second call time to show.
  Frames(2);
  EXPECT_EQ(calls, 1) << "told once, not once more as a failed load";
  EXPECT_TRUE(ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  // The document was good and the load complete, so the project stays with its owner, and the test
  // has to destroy it itself.
  EXPECT_FALSE(project->IsDestroyed());
  project->Destroy();
}

TEST_F(ProjectHandlerTest, UsedResourcesOfAnyShapeDoNotStopTheMerge) {
  // A list with a number among its names, a bare number and an object: a reader that expects a
  // list of strings would trip over each of them.
  for (const char* used : {R"(["Standard_PlatformPlayer", 5])", "5", R"({"a": 1})"}) {
    SCOPED_TRACE(used);
    Saved saved = UsesThePlayer();
    Json document = Json::parse(saved.json);
    document["usedResources"] = Json::parse(used);
    // Turned back into text because Load takes the document as text and parses it again.
    saved.json = document.dump();
    Finished finished;
    ProjectPtr project = Load(saved, finished);
    RunUntil(finished);
    ASSERT_TRUE(finished.project);
    EXPECT_TRUE(HasStandardAssets(*project)) << "every standard asset, whatever the list names";
    project->Destroy();
  }
}
