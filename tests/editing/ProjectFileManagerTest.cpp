/*
 * Checks that projects are stored, listed, copied and removed as complete units on disk. A project
 * is two pairs of files under a root, one pair for the project and one for its metadata, each a
 * .json and a .Binary sharing the reference name. Tests either save through the manager or write
 * the files by hand, then compare directory listings, file bytes and logged messages. The save
 * step hook is static and lets a test stop a save midway; it has to be emptied again before the
 * next save. Looking up a project also settles what a stopped save left behind, so lookups come
 * before the checks on files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "editing/ProjectFileManager.h"
#include "editing/ProjectMetaData.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/BinaryCollectionStream.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/Application.h"
#include "support/LevelBuilder.h"
#include "support/ProjectStoreFixture.h"

using namespace EditingTest;
using TambleEngine::Json;
using TambleEngine::ProjectMetaData;
using TambleEngine::GraphicalInterface::Editor::ProjectFileManager;
using TestSupport::LogCapture;
using LogType = TambleEngine::Debug::LogType;
namespace fs = std::filesystem;

namespace {

// The root used by default. Other roots are given only where a test needs a second, separate
// store.
constexpr const char* own = ProjectFileManager::ownFilesDirectoryPath;

// Stands for the process being killed: no code of the save runs after it.
struct Killed {};

// The contents of the two files of a pair.
struct PairFiles {
  std::string json;
  std::string binary;
  // Two pairs are equal only when both files match byte for byte, so a document of one version
  // beside the binary of another equals neither.
  bool operator==(const PairFiles&) const = default;
};

// Gives each test the paths of the two directories and two ways to fill them: Record for saves
// through the manager, WriteMeta and WriteProject for files laid down directly, including ones the
// manager would not write itself.
class ProjectFileManagerTest : public ProjectStoreFixture {
protected:
  fs::path ProjectDirectory(const std::string& root = own) const {
    return Root(root) / ProjectFileManager::projectDirectoryPath;
  }
  fs::path MetaDirectory(const std::string& root = own) const {
    return Root(root) / ProjectFileManager::metaDirectoryPath;
  }

  std::shared_ptr<ProjectMetaData> Record(const std::string& referenceName, const std::string& name = "Level") {
    auto record = std::make_shared<ProjectMetaData>();
    record->referenceName = referenceName;
    record->name = name;
    // The length of the name goes into the picture, so "Old" passes 3 and "New version" passes 11.
    // Names of equal length pass the same value.
    record->localThumbnail = Picture(16, 12, static_cast<int>(name.size()));
    return record;
  }

  // A metadata pair written as it lies on disk.
  void WriteMeta(const std::string& fileName, const std::string& json) const {
    TestSupport::TempFolder::WriteAll((MetaDirectory() / (fileName + ".json")).string(), json);
    TestSupport::TempFolder::WriteAll((MetaDirectory() / (fileName + ".Binary")).string(), "");
  }
  void WriteProject(const std::string& fileName) const {
    // An empty object is enough here, because the listing accepts a project such as B1 with no
    // more content than this.
    TestSupport::TempFolder::WriteAll((ProjectDirectory() / (fileName + ".json")).string(), "{}");
    TestSupport::TempFolder::WriteAll((ProjectDirectory() / (fileName + ".Binary")).string(), "");
  }

  static PairFiles Files(const fs::path& directory, const std::string& referenceName) {
    return {ReadFile(directory / (referenceName + ".json")), ReadFile(directory / (referenceName + ".Binary"))};
  }

  // Not a pure read: the listing creates the directories when they are absent and deletes metadata
  // that has no project.
  std::vector<std::string> Listed(const std::string& root = own) {
    ProjectFileManager::MetaDataList list;
    ProjectFileManager::LoadProjectMetaDataList(list, PathType::PERSISTENT, root);
    std::vector<std::string> names;
    for (const auto& record : list) names.push_back(record->referenceName);
    return names;
  }

  TestSupport::FakeFactories factories;
  PixelTextures pixelTextures;
};

}  // namespace

TEST_F(ProjectFileManagerTest, ListingBeforeAnySaveMakesTheDirectoriesAndFindsNothing) {
  // Proves that the directories found afterwards come from the listing and not from the fixture.
  EXPECT_FALSE(fs::exists(Root(own)));
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(fs::is_directory(MetaDirectory()));
  EXPECT_TRUE(fs::is_directory(ProjectDirectory()));
}

// Two of the six metadata pairs are fit to be listed, B1 and EditorTut. B3 has no project and is
// deleted. B5, B6 and B7 are skipped but stay on disk, so a record that cannot be read does not
// cost the user the files.
TEST_F(ProjectFileManagerTest, ListingKeepsCompleteProjectsAndSkipsOrDropsTheRest) {
  const std::string plain = R"({"referenceName": "B1", "name": "Fine"})";
  WriteMeta("B1", plain);
  WriteProject("B1");
  WriteMeta("B3", R"({"referenceName": "B3"})");  // no project
  WriteMeta("B6", R"({"referenceName": "B6", "genre": "Comedy"})");
  WriteProject("B6");
  // The name inside must match the file name. A project B4 exists as well, so trusting the inner
  // name would list B4 through a file called B5.
  WriteMeta("B5", R"({"referenceName": "B4"})");  // a name read from inside the file
  WriteProject("B4");
  WriteProject("B5");
  // Cut off in the middle, so it does not parse; the listing has to go on with the other records.
  WriteMeta("B7", R"({"referenceName": "B7", )");
  WriteProject("B7");
  WriteMeta("EditorTut", R"({"referenceName": "EditorTut"})");
  WriteProject("EditorTut");

  LogCapture log;
  EXPECT_EQ(Listed(), (std::vector<std::string>{"B1", "EditorTut"}));

  EXPECT_TRUE(log.Contains(std::string(ProjectFileManager::className) +
                               ".LoadProjectMetaDataList: Removing mismatch project meta data file (B3)",
                           LogType::Log));
  EXPECT_TRUE(log.Contains(
      "We tried loading a projectmetadata but something went wrong. The data seem to be incorrect.", LogType::Error));
  // Six pairs were written and only B3 is gone, which leaves five pairs, or ten files.
  EXPECT_EQ(FileNames(MetaDirectory()),
            (std::vector<std::string>{"B1.Binary", "B1.json", "B5.Binary", "B5.json", "B6.Binary", "B6.json",
                                      "B7.Binary", "B7.json", "EditorTut.Binary", "EditorTut.json"}));
  // The six project pairs are untouched, B4 included, although no metadata file is named after it.
  EXPECT_EQ(FileNames(ProjectDirectory()).size(), 12u);
}

TEST_F(ProjectFileManagerTest, ASavedProjectAndItsMetadataLoadBack) {
  SampleLevel level = BuildSampleLevel();
  auto record = Record("B12", "Hill Run");
  level.project->SetProjectMetaData(record);
  // Fatal when it fails, since the steps below read what this save stored.
  ASSERT_TRUE(ProjectFileManager::SaveAndStoreProject(level.project.get(), PathType::PERSISTENT, own));

  EXPECT_EQ(FileNames(ProjectDirectory()), (std::vector<std::string>{"B12.Binary", "B12.json"}));
  EXPECT_EQ(FileNames(MetaDirectory()), (std::vector<std::string>{"B12.Binary", "B12.json"}));
  EXPECT_TRUE(ProjectFileManager::ProjectExists("B12", PathType::PERSISTENT, own));
  EXPECT_TRUE(ProjectFileManager::ProjectMetaDataExists("B12", PathType::PERSISTENT, own));

  Json document;
  std::unique_ptr<TambleEngine::BinaryCollection> collection;
  ASSERT_TRUE(ProjectFileManager::FetchProjectFromFile(*record, document, collection, PathType::PERSISTENT, own));
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(document["referenceName"], "B12");
  // The project reads back from what was stored, its blobs included.
  Edit::Project loaded(document.dump(), collection->ToList(), Flag::Edit, false);
  // Saving both projects again and comparing the results covers the whole content, without naming
  // single fields.
  EXPECT_EQ(SaveLevel(loaded), SaveLevel(*level.project));
  loaded.Destroy();
  // Called only after the loaded project has been compared and destroyed, as that project was
  // built from this collection's bytes.
  collection->Destroy();

  std::shared_ptr<ProjectMetaData> read;
  EXPECT_TRUE(ProjectFileManager::LoadProjectMetaData("B12", read, PathType::PERSISTENT, own));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->name, "Hill Run");
  EXPECT_EQ(Listed(), std::vector<std::string>{"B12"});
  level.project->Destroy();
}

// Takes the refusals one after another: no project, no metadata, then names that differ. Each step
// removes the cause of the one before, so each false has its own reason.
TEST_F(ProjectFileManagerTest, AProjectThatCannotBeSavedWritesNothing) {
  SampleLevel level = BuildSampleLevel();
  LogCapture log;
  EXPECT_FALSE(ProjectFileManager::SaveAndStoreProject(nullptr, PathType::PERSISTENT, own));
  EXPECT_TRUE(log.Contains(std::string(ProjectFileManager::className) + ": You tried saving a null project, returning.",
                           LogType::Log));
  EXPECT_FALSE(ProjectFileManager::SaveAndStoreProject(level.project.get(), PathType::PERSISTENT, own));
  EXPECT_TRUE(log.Contains(std::string(ProjectFileManager::className) +
                               ": The project that you tried saving didn't have a project meta data.",
                           LogType::Error));

  level.project->SetProjectMetaData(Record("B13"));
  // The metadata says B13 and the project B12, so the save has no single name to store under.
  level.project->SetReferenceName("B12");
  EXPECT_FALSE(ProjectFileManager::SaveAndStoreProject(level.project.get(), PathType::PERSISTENT, own));
  EXPECT_TRUE(log.Contains(std::string(ProjectFileManager::className) +
                               ": There was a mismatch between the project and the project meta data reference name. "
                               "Maybe they were created wrong from the beginning.",
                           LogType::Error));

  // The names agree now. This false comes from the call with its last argument set to true, made
  // while nothing is stored under B12.
  level.project->SetProjectMetaData(Record("B12"));
  EXPECT_FALSE(ProjectFileManager::SaveAndStoreProject(level.project.get(), PathType::PERSISTENT, own, true));
  EXPECT_TRUE(FileNames(ProjectDirectory()).empty());
  EXPECT_TRUE(FileNames(MetaDirectory()).empty());
  level.project->Destroy();
}

// Saves a new version over an old one again and again, stopping one step later each round, until a
// round runs to its end. After each stop the files must equal one of the two reference versions,
// which were saved whole under separate roots beforehand.
TEST_F(ProjectFileManagerTest, ASaveStoppedAtAnyStepLeavesExactlyTheOldOrTheNewVersion) {
  SampleLevel level = BuildSampleLevel();
  auto* photo = dynamic_cast<PixelTexture*>(level.tamble->GetColorTexture());
  ASSERT_NE(photo, nullptr);
  const auto oldRecord = Record("B12", "Old");
  const auto newRecord = Record("B12", "New version");
  // The two versions differ in the theme, the record and the pixels. With 4 bytes against 12 even
  // the sizes of the binary parts differ, so a mixed pair cannot pass for a whole one.
  const auto saveOld = [&](const std::string& root) {
    photo->pixels = {1, 2, 3, 4};
    level.project->SetThemeType(1);
    level.project->SetProjectMetaData(oldRecord);
    return ProjectFileManager::SaveAndStoreProject(level.project.get(), PathType::PERSISTENT, root);
  };
  const auto saveNew = [&](const std::string& root) {
    photo->pixels = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9, 8};
    level.project->SetThemeType(3);
    level.project->SetProjectMetaData(newRecord);
    return ProjectFileManager::SaveAndStoreProject(level.project.get(), PathType::PERSISTENT, root);
  };
  // With the time held still, saving the same version later under another root gives the same
  // bytes, which the comparisons with the reference files need.
  ProjectMetaData::SetClock([] { return std::chrono::system_clock::time_point(std::chrono::hours(500000)); });
  ASSERT_TRUE(saveOld("Old"));
  ASSERT_TRUE(saveNew("New"));
  const PairFiles oldProject = Files(ProjectDirectory("Old"), "B12");
  const PairFiles newProject = Files(ProjectDirectory("New"), "B12");
  const PairFiles oldMeta = Files(MetaDirectory("Old"), "B12");
  const PairFiles newMeta = Files(MetaDirectory("New"), "B12");
  // Were the versions alike, the checks below would pass without proving anything, so the test
  // stops here.
  ASSERT_NE(oldProject.binary, newProject.binary);
  ASSERT_NE(oldMeta.json, newMeta.json);

  std::set<ProjectFileManager::SaveStep> stoppedAfter;
  // The loop has no bound of its own. Once stopAt is past the last step of a save, the hook never
  // throws, the save finishes and the break ends the loop.
  for (int stopAt = 0;; ++stopAt) {
    SCOPED_TRACE("stopped at step " + std::to_string(stopAt));
    // Each round starts from the old version alone, saved while no hook is set, so nothing from
    // the round before can affect the result.
    ProjectFileManager::RemoveAllProjects(PathType::PERSISTENT, own);
    ASSERT_TRUE(saveOld(own));
    int step = 0;
    ProjectFileManager::SetSaveStepHook([&](ProjectFileManager::SaveStep reached, const std::string&) {
      // The step is compared before it is counted up: with stopAt 0 the first call throws, with
      // stopAt 2 the third.
      if (step++ == stopAt) {
        stoppedAfter.insert(reached);
        throw Killed{};
      }
    });
    bool finished = false;
    try {
      // Killed does not derive from std::exception, so a handler for that type inside the save
      // cannot catch it, and the undo work done for an ordinary failure does not run.
      finished = saveNew(own);
    } catch (const Killed&) {
    }
    // Must come before the round ends, because the hook refers to step and stopAt, which belong to
    // this round.
    ProjectFileManager::SetSaveStepHook({});

    // Comes before the directory checks on purpose: the lookup brings a stopped save to a definite
    // state, and only then may no extra files remain.
    EXPECT_EQ(Listed().size(), 1u);
    for (const fs::path& directory : {ProjectDirectory(), MetaDirectory()}) {
      EXPECT_EQ(FileNames(directory), (std::vector<std::string>{"B12.Binary", "B12.json"}));
    }
    const PairFiles project = Files(ProjectDirectory(), "B12");
    const PairFiles meta = Files(MetaDirectory(), "B12");
    // Each pair is judged by itself. A new project beside old metadata is accepted, but a pair
    // made of halves from both versions is not.
    EXPECT_TRUE(project == oldProject || project == newProject);
    EXPECT_TRUE(meta == oldMeta || meta == newMeta);
    // A save that was not stopped has no excuse for old content, so here only the new version
    // counts.
    if (finished) {
      EXPECT_EQ(project, newProject);
      EXPECT_EQ(meta, newMeta);
      break;
    }
  }
  // Every kind of step was a stopping point.
  EXPECT_EQ(stoppedAfter.size(), 7u);
  level.project->Destroy();
}

// Here the hook throws an ordinary exception, as a full disk might cause, so the save goes on
// running and has to undo its own work. It reports this through its return value and lets no
// exception out.
TEST_F(ProjectFileManagerTest, AWriteThatFailsBeforeItsCommitReturnsFalseAndChangesNothing) {
  SampleLevel level = BuildSampleLevel();
  level.project->SetProjectMetaData(Record("B12", "Old"));
  ASSERT_TRUE(ProjectFileManager::SaveAndStoreProject(level.project.get(), PathType::PERSISTENT, own));
  const PairFiles oldProject = Files(ProjectDirectory(), "B12");
  const PairFiles oldMeta = Files(MetaDirectory(), "B12");

  using Step = ProjectFileManager::SaveStep;
  for (const Step failing :
       {Step::BinaryWritten, Step::JsonWritten, Step::JsonMovedAside, Step::BinaryMovedAside, Step::BinaryRenamed}) {
    SCOPED_TRACE(static_cast<int>(failing));
    // The theme changes with each round, so a project file that was replaced after all would
    // differ from the old bytes.
    level.project->SetThemeType(static_cast<int>(failing) + 5);
    level.project->SetProjectMetaData(Record("B12", "New"));
    bool failed = false;
    ProjectFileManager::SetSaveStepHook([&](Step reached, const std::string&) {
      // The flag lets the hook throw once per round. Later calls go through, so the work that
      // follows the failure is not disturbed by a second one.
      if (reached == failing && !failed) {
        failed = true;
        throw std::runtime_error("No space left on device");
      }
    });
    LogCapture log;
    EXPECT_FALSE(ProjectFileManager::SaveAndStoreProject(level.project.get(), PathType::PERSISTENT, own));
    ProjectFileManager::SetSaveStepHook({});
    // One failure makes one error, even though two pairs are involved.
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(Files(ProjectDirectory(), "B12"), oldProject);
    EXPECT_EQ(Files(MetaDirectory(), "B12"), oldMeta);
    EXPECT_EQ(FileNames(ProjectDirectory()), (std::vector<std::string>{"B12.Binary", "B12.json"}));
    EXPECT_EQ(FileNames(MetaDirectory()), (std::vector<std::string>{"B12.Binary", "B12.json"}));
  }

  // Once the last pair is renamed in, a failure only costs the clean-up.
  level.project->SetProjectMetaData(Record("B12", "Newest"));
  ProjectFileManager::SetSaveStepHook([](Step reached, const std::string& json) {
    // The second argument holds the path of the document, which tells the two pairs apart. Only
    // the metadata pair, the last one to be renamed in, meets this failure.
    if (reached == Step::JsonRenamed && json.find(ProjectFileManager::metaDirectoryPath) != std::string::npos) {
      throw std::runtime_error("Input/output error");
    }
  });
  EXPECT_TRUE(ProjectFileManager::SaveAndStoreProject(level.project.get(), PathType::PERSISTENT, own));
  ProjectFileManager::SetSaveStepHook({});
  std::shared_ptr<ProjectMetaData> read;
  ASSERT_TRUE(ProjectFileManager::LoadProjectMetaData("B12", read, PathType::PERSISTENT, own));
  // A result of true has to mean that the new version can be read, not merely that the failure was
  // ignored.
  EXPECT_EQ(read->name, "Newest");
  EXPECT_EQ(FileNames(MetaDirectory()), (std::vector<std::string>{"B12.Binary", "B12.json"}));
  level.project->Destroy();
}

TEST_F(ProjectFileManagerTest, NamesThatAreNotPlainReferenceNamesAreRefusedEverywhere) {
  // A pair that a path climbing out of the metadata directory would reach.
  const fs::path victim = Root(own) / "Victim";
  TestSupport::TempFolder::WriteAll(victim.string() + ".json", R"({"referenceName": "Victim"})");
  TestSupport::TempFolder::WriteAll(victim.string() + ".Binary", "");
  // Drops a clock set earlier in the same process, such as the fixed one used for the stopped
  // saves.
  ProjectMetaData::SetClock({});
  // B1 is complete and valid, so the copies below can fail only because of the other name they are
  // given.
  auto good = Record("B1");
  ASSERT_TRUE(ProjectFileManager::SaveAndStoreProjectMetaData(*good, PathType::PERSISTENT, own));
  WriteProject("B1");

  // The names cover climbing paths, a path that leads back to an existing pair, a backslash, a
  // blank, the empty name, an extension and letters outside ASCII. "B1/../B1" would reach a real
  // file, so it has to be refused for its form and not because nothing is found.
  for (const std::string name : {"../Victim", "..", "B1/../B1", "a\\b", "B 1", "", "B1.json", "Ünï"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    auto record = Record(name);
    std::shared_ptr<ProjectMetaData> read;
    Json document;
    std::unique_ptr<TambleEngine::BinaryCollection> collection;
    EXPECT_FALSE(ProjectFileManager::ProjectExists(name, PathType::PERSISTENT, own));
    EXPECT_FALSE(ProjectFileManager::ProjectMetaDataExists(name, PathType::PERSISTENT, own));
    EXPECT_FALSE(ProjectFileManager::SaveAndStoreProjectMetaData(*record, PathType::PERSISTENT, own));
    EXPECT_FALSE(ProjectFileManager::StoreProject(*record, "{}", {}));
    EXPECT_FALSE(ProjectFileManager::FetchProjectFromFile(name, document, collection, PathType::PERSISTENT, own));
    EXPECT_FALSE(ProjectFileManager::CopyProjectAndProjectMetaData("B1", PathType::PERSISTENT, own, name,
                                                                   PathType::PERSISTENT, own));
    // The other direction: the target B2 is a plain name and the source is the bad one.
    EXPECT_FALSE(ProjectFileManager::CopyProjectAndProjectMetaData(name, PathType::PERSISTENT, own, "B2",
                                                                   PathType::PERSISTENT, own));
    // Left out for this one name, because the call also accepts metadata files by path, as the end
    // of the test shows.
    if (name != "B1.json") {
      EXPECT_FALSE(ProjectFileManager::LoadProjectMetaData(name, read, PathType::PERSISTENT, own));
    }
    // The removals return nothing. Whether they were refused shows after the loop, where the pair
    // outside the directory and the B1 pairs must still exist.
    ProjectFileManager::RemoveProjectAndProjectMetaData(*record, PathType::PERSISTENT, own);
    ProjectFileManager::RemoveProjectMetaData(*record, PathType::PERSISTENT, own);
    // A refused name gives an empty path, so a caller has to check for that before using the
    // result.
    EXPECT_EQ(ProjectFileManager::GetWholeFilePath(name, ProjectFileManager::metaDirectoryPath, ".json",
                                                   PathType::PERSISTENT, own),
              "");
    EXPECT_GT(log.Count(LogType::Error), 0u);
  }
  EXPECT_TRUE(fs::exists(victim.string() + ".json"));
  EXPECT_TRUE(fs::exists(victim.string() + ".Binary"));
  EXPECT_EQ(FileNames(MetaDirectory()), (std::vector<std::string>{"B1.Binary", "B1.json"}));
  EXPECT_EQ(FileNames(ProjectDirectory()), (std::vector<std::string>{"B1.Binary", "B1.json"}));
  // A metadata file is found by its path in the metadata directory, and not elsewhere.
  std::shared_ptr<ProjectMetaData> read;
  EXPECT_TRUE(
      ProjectFileManager::LoadProjectMetaData((MetaDirectory() / "B1.json").string(), read, PathType::PERSISTENT, own));
  EXPECT_FALSE(ProjectFileManager::LoadProjectMetaData((ProjectDirectory() / "B1.json").string(), read,
                                                       PathType::PERSISTENT, own));
}

// Three different gaps: B2 has both pairs but its document is cut off, B3 has metadata without a
// project, and B4 has neither.
TEST_F(ProjectFileManagerTest, ABrokenStoredProjectIsRefusedWithoutThrowing) {
  WriteMeta("B2", R"({"referenceName": "B2"})");
  TestSupport::TempFolder::WriteAll((ProjectDirectory() / "B2.json").string(), "{\"resourceDict\": ");
  TestSupport::TempFolder::WriteAll((ProjectDirectory() / "B2.Binary").string(), "");
  WriteMeta("B3", R"({"referenceName": "B3"})");
  Json document;
  std::unique_ptr<TambleEngine::BinaryCollection> collection;
  LogCapture log;
  EXPECT_FALSE(ProjectFileManager::FetchProjectFromFile("B2", document, collection, PathType::PERSISTENT, own));
  EXPECT_FALSE(ProjectFileManager::FetchProjectFromFile("B3", document, collection, PathType::PERSISTENT, own));
  EXPECT_TRUE(log.Contains(std::string(ProjectFileManager::className) +
                               ": Tried loading a project, but there was no corresponding project to the given "
                               "project meta data.",
                           LogType::Error));
  EXPECT_FALSE(ProjectFileManager::FetchProjectFromFile("B4", document, collection, PathType::PERSISTENT, own));
  EXPECT_TRUE(log.Contains(std::string(ProjectFileManager::className) +
                               ": Tried loading a project, but the given project meta data didn't exist.",
                           LogType::Error));
  // After three refusals both outputs are as they were before the first call, so a caller never
  // sees a half-filled result.
  EXPECT_EQ(collection, nullptr);
  EXPECT_TRUE(document.is_null());

  // Half a pair is reported and counts by its ".json".
  TestSupport::TempFolder::WriteAll((ProjectDirectory() / "B5.Binary").string(), "");
  // With only the binary there the project does not exist. Half a pair with only its document does
  // count as existing, as the interrupted save further down shows.
  EXPECT_FALSE(ProjectFileManager::ProjectExists("B5", PathType::PERSISTENT, own));
  EXPECT_TRUE(log.Contains(std::string(ProjectFileManager::className) +
                               ": The path did exist for one of either the binary or the Json file, this is weird, "
                               "both should either exist or not.",
                           LogType::Error));
}

TEST_F(ProjectFileManagerTest, TheTutorialProjectIsCopiedByteForByteUnderTheTargetName) {
  // The shipped root, lower-cased as files under the streaming assets are.
  const fs::path assets = Platform::Engine::Application::StreamingAssetsPath();
  const fs::path shipped = folder.Path("assets");
  Platform::Engine::Application::SetStreamingAssetsPath(shipped);
  // The binary contents are given with their length, 7 and 6 bytes. The first one begins with a
  // zero byte and would be an empty string if its end were searched for.
  const std::map<std::string, std::string> sources = {
      {"tutorialfiles/projectdirectory/editortut.json", R"({"referenceName": "EditorTut", "themeType": 1})"},
      {"tutorialfiles/projectdirectory/editortut.binary", std::string("\x00\x01\xFFtail", 7)},
      {"tutorialfiles/projectmetadirectory/editortut.json", R"({"referenceName": "EditorTut", "name": "Tutorial"})"},
      {"tutorialfiles/projectmetadirectory/editortut.binary", std::string("\xFF\xD8jpeg", 6)},
  };
  for (const auto& [path, content] : sources) TestSupport::TempFolder::WriteAll((shipped / path).string(), content);

  const bool copied = ProjectFileManager::CopyProjectAndProjectMetaData("EditorTut", PathType::STREAMING,
                                                                        ProjectFileManager::tutorialFilesDirectoryPath,
                                                                        "B2", PathType::PERSISTENT, own);
  // Put back before the assertion, which leaves the function when it fails and would keep the
  // changed path for later tests.
  Platform::Engine::Application::SetStreamingAssetsPath(assets);
  ASSERT_TRUE(copied);
  // Only the file names change. The copied document still says EditorTut inside, although it now
  // lies under B2.
  EXPECT_EQ(Files(ProjectDirectory(), "B2"),
            (PairFiles{sources.at("tutorialfiles/projectdirectory/editortut.json"),
                       sources.at("tutorialfiles/projectdirectory/editortut.binary")}));
  EXPECT_EQ(Files(MetaDirectory(), "B2"),
            (PairFiles{sources.at("tutorialfiles/projectmetadirectory/editortut.json"),
                       sources.at("tutorialfiles/projectmetadirectory/editortut.binary")}));
  EXPECT_EQ(FileNames(ProjectDirectory()), (std::vector<std::string>{"B2.Binary", "B2.json"}));
  EXPECT_EQ(FileNames(MetaDirectory()), (std::vector<std::string>{"B2.Binary", "B2.json"}));

  LogCapture log;
  // The source B9 does not exist, and this is reported for the metadata, not for the project.
  EXPECT_FALSE(ProjectFileManager::CopyProjectAndProjectMetaData("B9", PathType::PERSISTENT, own, "B3",
                                                                 PathType::PERSISTENT, own));
  EXPECT_TRUE(log.Contains(std::string(ProjectFileManager::className) +
                               ": Tried coping a project, but the given source project meta data didn't exist.",
                           LogType::Error));
}

TEST_F(ProjectFileManagerTest, RemovalsDeletePairsAndLeaveTheDirectories) {
  for (const char* name : {"B1", "B2", "B3"}) {
    WriteMeta(name, std::string(R"({"referenceName": ")") + name + "\"}");
    WriteProject(name);
  }
  const auto first = Record("B1");
  // Takes away both pairs of B1, so the listing afterwards shows the other two only.
  ProjectFileManager::RemoveProjectAndProjectMetaData(*first, PathType::PERSISTENT, own);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"B2", "B3"}));

  const auto second = Record("B2");
  ProjectFileManager::RemoveProjectMetaData(*second, PathType::PERSISTENT, own);
  LogCapture log;
  // The second call finds nothing to delete, which is logged as an error and not thrown.
  ProjectFileManager::RemoveProjectMetaData(*second, PathType::PERSISTENT, own);
  EXPECT_TRUE(log.Contains(
      std::string(ProjectFileManager::className) + ": Tried removing a project meta data but it did not exist.",
      LogType::Error));

  // At this point B2 is a project without metadata and B3 is complete. Both have to go, so the
  // clearing cannot rely on the metadata alone.
  ProjectFileManager::RemoveAllProjects(PathType::PERSISTENT, own);
  EXPECT_TRUE(fs::is_directory(MetaDirectory()));
  EXPECT_TRUE(fs::is_directory(ProjectDirectory()));
  EXPECT_TRUE(FileNames(MetaDirectory()).empty());
  EXPECT_TRUE(FileNames(ProjectDirectory()).empty());
}

// The usual recovery puts back two files. Here the old version had only one, so the new binary has
// to disappear instead of being replaced by an old one.
TEST_F(ProjectFileManagerTest, AnInterruptedSaveOverHalfAPairPutsBackTheHalf) {
  // An old project of which only the document is left.
  TestSupport::TempFolder::WriteAll((ProjectDirectory() / "B12.json").string(), R"({"referenceName": "B12"})");
  SampleLevel level = BuildSampleLevel();
  level.project->SetProjectMetaData(Record("B12"));
  ProjectFileManager::SetSaveStepHook([](ProjectFileManager::SaveStep reached, const std::string& json) {
    // At this step the new binary already has its final name, while the new document has not been
    // renamed in yet. The path check limits the stop to the project pair.
    if (reached == ProjectFileManager::SaveStep::BinaryRenamed && json.find("ProjectDirectory") != std::string::npos) {
      throw Killed{};
    }
  });
  // Killed has to pass through the save unhandled; a plain false would mean that the save had
  // tidied up by itself.
  EXPECT_THROW(ProjectFileManager::SaveAndStoreProject(level.project.get(), PathType::PERSISTENT, own), Killed);
  ProjectFileManager::SetSaveStepHook({});
  // Looking for the pair puts the old state back: the document alone.
  EXPECT_TRUE(ProjectFileManager::ProjectExists("B12", PathType::PERSISTENT, own));
  // A new binary left beside the old document would make a pair that was never saved, so only the
  // document may remain.
  EXPECT_EQ(FileNames(ProjectDirectory()), std::vector<std::string>{"B12.json"});
  EXPECT_EQ(ReadFile(ProjectDirectory() / "B12.json"), R"({"referenceName": "B12"})");
  level.project->Destroy();
}

namespace {

// A play test that destroyed an object leaves its instance without a game
// object; written, that document could never be read back, so it is refused
// before it replaces the stored project.
TEST(ProjectFileManagerDocumentTest, ADocumentWithALostInstanceIsRefused) {
  using TambleEngine::GraphicalInterface::Editor::ProjectFileManager;
  // The mark "none" counts only in the game object of a placed instance: the second row is refused
  // because of its second instance, while the same mark in a blueprint passes. A document cut off
  // midway is refused as well, so text that cannot be read does not replace a stored project.
  const struct {
    const char* document;
    bool refused;
  } cases[] = {
      {R"({"resourceDict": {"Scene": [{"instances": [{"gameObject": {"guid": 2}}]}]}})", false},
      {R"({"resourceDict": {"Scene": [{"instances": [{"gameObject": {"guid": 2}}, {"gameObject": {"none": ""}}]}]}})",
       true},
      {R"({"resourceDict": {"Scene": [{"instances": []}], "Blueprint": [{"gameObject": {"none": ""}}]}})", false},
      {R"({"resourceDict": {}})", false},
      {R"({"resourceDict": {"Scene": [{"instances": [{"gameObj)", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.document);
    EXPECT_EQ(ProjectFileManager::HoldsLostInstances(row.document), row.refused);
  }
}

}  // namespace
