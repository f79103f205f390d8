// The local store of the player's own projects: reference names that never
// overwrite a project, new projects and their default contents, saves that
// report their outcome, listings, copies and removals, and the editor's
// end-of-editing report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "editing/Blueprint.h"
#include "editing/Camera.h"
#include "editing/Instance.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectStoreServices.h"
#include "editing/Scene.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/Diagnostics.h"
#include "foundation/LocalOnlineServices.h"
#include "foundation/PlayerPrefs.h"
#include "foundation/support/FakeOnlineServices.h"
#include "foundation/support/LogCapture.h"
#include "shell/utility/Utility.h"
#include "support/PlacedGameObject.h"
#include "support/ProjectStoreFixture.h"

using namespace EditingTest;
using TambleEngine::ProjectMetaData;
using TambleEngine::GraphicalInterface::Editor::EditorAnalyticsValues;
using TambleEngine::GraphicalInterface::Editor::ProjectFileManager;
using TambleEngine::GraphicalInterface::Editor::ProjectHandler;
using TambleEngine::GraphicalInterface::Editor::StoreUserServices;
using TestSupport::LogCapture;
using LogType = TambleEngine::Debug::LogType;
using UserOwned = ProjectHandler::UserOwned;
using MetaDataPtr = ProjectHandler::MetaDataPtr;
using ProjectPtr = ProjectHandler::ProjectPtr;
using TAG = TambleEngine::Play::TagItem::TAG;
using ProjectType = TambleEngine::Play::ProjectType;

namespace {

namespace fs = std::filesystem;

// A signed-in player with published levels; notes what the store asks.
class RecordingUser final : public StoreUserServices {
public:
  // Kept outside the user object, which is handed over as a unique_ptr, so the test can still read
  // the calls. The user holds a reference, so the log must be alive whenever a removal reaches it.
  struct Log {
    std::vector<std::string> removedCreations;
    std::vector<std::string> unpublished;
  };
  RecordingUser(std::vector<std::string> published, Log& log) : published_(std::move(published)), log_(log) {}

  bool HasUser() const override { return true; }
  std::vector<std::string> GetLevelReferenceNameList() const override { return published_; }
  // Builds the key for published names: with B2 published, "B2" gives
  // "levels/test-identity/B2.lvl", the text the removal test expects to see in both logs.
  std::string GetLevelUUID(const std::string& referenceName) const override {
    for (const std::string& name : published_) {
      if (name == referenceName) return "levels/test-identity/" + name + ".lvl";
    }
    return "";
  }
  void RemoveCreation(const std::string& key) override { log_.removedCreations.push_back(key); }
  void RemoveLevel(const std::string& key) override { log_.unpublished.push_back(key); }

private:
  std::vector<std::string> published_;
  Log& log_;
};

// Constant answers, so the end-of-editing report can be checked against known numbers.
class FixedEditorValues final : public EditorAnalyticsValues {
public:
  float AssetValue() const override { return 42.5f; }
  int GetEditorEnterCount(const TambleEngine::Edit::Project&) const override { return 3; }
};

class ProjectStoreTest : public ProjectStoreFixture {
protected:
  void SetUp() override {
    ProjectStoreFixture::SetUp();
    HoldTransforms();
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
    // The name counter lives in these values and the project list in static state. Both outlive a
    // test, so they are cleared here and again in TearDown; otherwise the names a test expects
    // would depend on what ran before it.
    TambleEngine::PlayerPrefs::DeleteLocalValues();
    ProjectHandler::ForgetLocalListForTests();
  }

  void TearDown() override {
    // Projects go first, while the services and the utility set up for them still exist. Some
    // tests destroy their own projects, and a failed load can leave a null pointer here, so both
    // cases are skipped.
    for (const ProjectPtr& project : projects) {
      if (project && !project->IsDestroyed()) project->Destroy(false);
    }
    // Drops the test's own shared pointers before the handler releases its side.
    projects.clear();
    ProjectHandler::ReleaseAll();
    ProjectHandler::ForgetLocalListForTests();
    StoreUserServices::Install(nullptr);
    EditorAnalyticsValues::Install(nullptr);
    TambleEngine::PlayerPrefs::DeleteLocalValues();
    TambleEngine::GraphicalInterface::Utility::ResetForTests();
    // The base fixture was set up first, so it is taken down last.
    ProjectStoreFixture::TearDown();
  }

  // A new project made to its end (the merge runs over frames).
  ProjectPtr Make(MetaDataPtr& metaData, ProjectType type) {
    ProjectPtr project;
    ProjectPtr made;
    bool called = false;
    // The new project arrives twice, through the first argument and through the callback, and both
    // must be the same object. The record is passed by reference too: an empty pointer lets the
    // call make a record, a filled one is used as it is.
    UserOwned::NewProject(project, metaData, type, [&](ProjectPtr done) {
      called = true;
      made = std::move(done);
    });
    // The limit turns a merge that never ends into a failed expectation instead of a hanging test.
    for (int i = 0; i < 400 && !called; ++i) Frames(1);
    EXPECT_TRUE(called);
    EXPECT_EQ(made, project);
    // Registered here so that TearDown can destroy it.
    projects.push_back(project);
    return project;
  }

  // A stored project of the player's root loaded to its end (none when
  // the load failed).
  ProjectPtr LoadStored(const std::string& referenceName) {
    // Two pointers on purpose: the first is filled by the fetch call, the second by the callback
    // at the end of loading. The second is returned, because it tells whether the load succeeded.
    ProjectPtr loaded;
    ProjectPtr result;
    bool called = false;
    EXPECT_TRUE(ProjectHandler::FetchAndLoadProject(
        loaded, referenceName, true,
        [&](ProjectPtr done) {
          called = true;
          result = std::move(done);
        },
        ProjectFileManager::PathType::PERSISTENT, "ProjectFiles"));
    // Registered before the frames run, so the project is cleaned up even if loading fails.
    projects.push_back(loaded);
    for (int i = 0; i < 400 && !called; ++i) Frames(1);
    return result;
  }

  // Starts from an empty record pointer, so the project gets a new record and with it a new name.
  ProjectPtr Make(ProjectType type) {
    MetaDataPtr metaData;
    return Make(metaData, type);
  }

  // A stored project is made of four files: a .json and a .Binary here, and a pair of the same
  // name in the metadata folder. B0, for example, has ProjectDirectory/B0.json and
  // ProjectMetaDirectory/B0.json.
  fs::path ProjectFile(const std::string& name, const char* extension) const {
    return Root("ProjectFiles") / "ProjectDirectory" / (name + extension);
  }
  fs::path MetaFile(const std::string& name, const char* extension) const {
    return Root("ProjectFiles") / "ProjectMetaDirectory" / (name + extension);
  }

  struct PairText {
    std::string json;
    std::string binary;
    // Compares both texts in full, so one expectation shows that neither file changed.
    bool operator==(const PairText&) const = default;
  };
  PairText ProjectPair(const std::string& name) const {
    return {ReadFile(ProjectFile(name, ".json")), ReadFile(ProjectFile(name, ".Binary"))};
  }
  PairText MetaPair(const std::string& name) const {
    return {ReadFile(MetaFile(name, ".json")), ReadFile(MetaFile(name, ".Binary"))};
  }

  static std::vector<std::string> ReferenceNames(const ProjectHandler::MetaDataList& list) {
    std::vector<std::string> names;
    for (const MetaDataPtr& record : list) names.push_back(record->referenceName);
    return names;
  }

  // Makes a record by hand. It takes no number from the name counter and isn't in the local list
  // until a test adds it.
  static MetaDataPtr Record(const std::string& referenceName) {
    auto record = std::make_shared<ProjectMetaData>();
    record->referenceName = referenceName;
    return record;
  }

  TestSupport::FakeFactories factories;
  std::vector<ProjectPtr> projects;
};

// Looks for the text anywhere in a message, so tests can match the telling part without repeating
// the whole line.
bool Mentions(const LogCapture& log, const std::string& text) {
  const auto& entries = log.Entries();
  return std::any_of(entries.begin(), entries.end(),
                     [&](const auto& entry) { return entry.message.find(text) != std::string::npos; });
}

struct Placed {
  std::string blueprint;
  float position[3];
  // An x of 0 means that the scale isn't checked, as for the player and the camera.
  float scale[3];
  // Whether the object has to be an Edit::Instance; false demands that it isn't one.
  bool edit;
};

void ExpectPlaced(const TambleEngine::Play::Instance& instance, const Placed& expected) {
  SCOPED_TRACE(expected.blueprint);
  // A failed ASSERT leaves just this helper, so the caller still checks the remaining objects.
  ASSERT_NE(instance.GetBlueprint(), nullptr);
  EXPECT_EQ(instance.GetBlueprint()->GetName(), expected.blueprint);
  EXPECT_EQ(dynamic_cast<const TambleEngine::Edit::Instance*>(&instance) != nullptr, expected.edit);
  float x = 0, y = 0, z = 0;
  instance.GetGameObject()->GetPosition(x, y, z);
  EXPECT_EQ(x, expected.position[0]);
  EXPECT_EQ(y, expected.position[1]);
  EXPECT_EQ(z, expected.position[2]);
  if (expected.scale[0] != 0) {
    instance.GetGameObject()->GetScale(x, y, z);
    EXPECT_EQ(x, expected.scale[0]);
    EXPECT_EQ(y, expected.scale[1]);
    EXPECT_EQ(z, expected.scale[2]);
  }
}

}  // namespace

TEST_F(ProjectStoreTest, ReferenceNamesSkipEveryTakenNameAndTheCounterOnlyGrows) {
  // Counter 5, nothing taken.
  TambleEngine::PlayerPrefs::SetLocalValue("BaseReferenceCount", 5);
  // The name is "B" plus the counter, and the counter moves on as soon as the name is given out: 5
  // gives B5 and leaves 6.
  EXPECT_EQ(UserOwned::GetUniqueProjectReferenceName(), "B5");
  EXPECT_EQ(TambleEngine::PlayerPrefs::GetLocalValue("BaseReferenceCount", 0), 6);

  // B5 listed, B6 published.
  TambleEngine::PlayerPrefs::SetLocalValue("BaseReferenceCount", 5);
  ASSERT_TRUE(ProjectHandler::LocalProjectMetaDataListAdd(Record("B5")));
  RecordingUser::Log log;
  StoreUserServices::Install(std::make_unique<RecordingUser>(std::vector<std::string>{"B6"}, log));
  // From 5 on, B5 is in the list and B6 is published, so the search ends at B7. The counter is
  // left at 8, past the skipped names as well, so the next call doesn't try them again.
  EXPECT_EQ(UserOwned::GetUniqueProjectReferenceName(), "B7");
  EXPECT_EQ(TambleEngine::PlayerPrefs::GetLocalValue("BaseReferenceCount", 0), 8);
}

TEST_F(ProjectStoreTest, AResetCounterNeverNamesAPairAlreadyOnDisk) {
  // An orphan project pair (its metadata lost): it does not show in the
  // list, and a new project under its name would overwrite it.
  MetaDataPtr orphan = Record("B0");
  ASSERT_TRUE(ProjectFileManager::StoreProject(*orphan, "{}", {}));
  // Deletes the metadata pair, so the project files are the sole sign that B0 is taken.
  fs::remove(MetaFile("B0", ".json"));
  fs::remove(MetaFile("B0", ".Binary"));
  const PairText kept = ProjectPair("B0");

  // SetUp cleared the counter, so B0 would be the first candidate. The list can't rule it out; the
  // files on disk have to.
  const MetaDataPtr made = UserOwned::NewProjectMetaData();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->referenceName, "B1");
  // The orphan's bytes must still be the same, not merely present.
  EXPECT_EQ(ProjectPair("B0"), kept);
}

TEST_F(ProjectStoreTest, NewProjectsHoldTheDefaultObjects) {
  const float none[3] = {0, 0, 0};
  // The order counts: the checks below compare by index and rely on the player being first and the
  // camera third.
  const std::vector<Placed> common = {
      {"Standard_PlatformPlayer", {-5.0f, -0.232968f, -1.0f}, {none[0], none[1], none[2]}, false},
      {"Standard_Goal", {5.0f, 1.390148f, -1.0f}, {4.0f, 4.0f, 1.0f}, false},
      {"Camera", {-5.0f, 0.0f, 0.0f}, {none[0], none[1], none[2]}, false},
  };
  std::vector<Placed> advanced = common;
  advanced.push_back({"Standard_Grass_Left", {-5.697655f, -4.888032f, 0.0f}, {8.0f, 8.0f, 1.0f}, true});
  // The negative x scale mirrors the middle piece, so its sign is part of the check.
  advanced.push_back({"Standard_Grass_Flat", {0.07164705f, -5.107473f, 0.0f}, {-8.0f, 8.0f, 1.0f}, true});
  advanced.push_back({"Standard_Grass_Right", {6.168026f, -5.040417f, 0.0f}, {8.0f, 8.0f, 1.0f}, true});

  std::vector<const TambleEngine::Play::Blueprint*> cameras;
  for (const auto& [type, expected] :
       {std::pair{ProjectType::CLASSIC, common}, std::pair{ProjectType::ADVANCED, advanced}}) {
    SCOPED_TRACE(static_cast<int>(type));
    ProjectPtr project = Make(type);
    ASSERT_NE(project, nullptr);
    auto* scene = ProjectHandler::GetMainScene(project.get());
    ASSERT_NE(scene, nullptr);
    const auto& instances = scene->GetInstanceList();
    ASSERT_EQ(instances.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ExpectPlaced(*instances[i], expected[i]);
      // Exactly one object, the player at index 0, is the one the camera follows.
      EXPECT_EQ(instances[i]->GetCameraTarget(), i == 0);
    }
    EXPECT_TRUE(instances[0]->GetOverloadProperties());
    const auto* camera = instances[2]->GetBlueprint();
    EXPECT_EQ(camera->GetTag(), TAG::Hidden);
    // The camera blueprint belongs to the project itself, unlike an asset shared between projects.
    EXPECT_EQ(camera->GetProject(), project.get());
    cameras.push_back(camera);
    EXPECT_EQ(project->GetProjectMetaData()->GetProjectType(), type);
    project->Destroy(false);
  }
  // Each of the two projects must have made its own camera blueprint.
  EXPECT_NE(cameras[0], cameras[1]);
}

TEST_F(ProjectStoreTest, ANewProjectForAListedRecordKeepsItsNameAndChangesOnlyItsType) {
  MetaDataPtr metaData = UserOwned::NewProjectMetaData();
  ASSERT_NE(metaData, nullptr);
  const std::string name = metaData->referenceName;
  // A second pointer to the record, because Make takes it by reference and could put another
  // record in its place; the original stays in metaData for the comparison.
  MetaDataPtr same = metaData;
  ProjectPtr project = Make(same, ProjectType::ADVANCED);
  EXPECT_EQ(same, metaData);
  EXPECT_EQ(metaData->referenceName, name);
  EXPECT_EQ(project->GetReferenceName(), name);
  EXPECT_EQ(metaData->GetProjectType(), ProjectType::ADVANCED);
  // A count of 1 shows that no second record was listed beside the given one.
  EXPECT_EQ(ProjectHandler::GetLocalProjectMetaDataList(false).size(), 1u);
}

TEST_F(ProjectStoreTest, ASavedProjectListsAndSavesTheSameAfterARestart) {
  ProjectPtr project = Make(ProjectType::ADVANCED);
  project->GetProjectMetaData()->name = "Castle";
  ASSERT_TRUE(ProjectHandler::SaveAndStoreProject(project.get()));
  const std::string name = project->GetReferenceName();
  const auto before = ReferenceNames(ProjectHandler::GetLocalProjectMetaDataList(false));
  // The reference for all later saves: what the project looked like on disk before it was ever
  // loaded.
  const PairText stored = ProjectPair(name);
  project->Destroy(false);

  std::vector<PairText> saves;
  std::vector<std::string> metaSaves;
  // The second run loads what the first one saved, so a change that creeps in with every load and
  // save shows up too.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // A new run: nothing in memory.
    ProjectHandler::ReleaseAll();
    // With the list forgotten, the next listing has to come from the files.
    ProjectHandler::ForgetLocalListForTests();
    const auto& listed = ProjectHandler::GetLocalProjectMetaDataList(false);
    EXPECT_EQ(ReferenceNames(listed), before);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->name, "Castle");
    EXPECT_EQ(listed[0]->GetProjectType(), ProjectType::ADVANCED);

    ProjectPtr result = LoadStored(name);
    ASSERT_NE(result, nullptr);
    // Three common objects plus the three grass pieces of an advanced project. A higher count
    // would mean that loading placed the defaults a second time.
    EXPECT_EQ(ProjectHandler::GetMainScene(result.get())->GetInstanceList().size(), 6u);
    ASSERT_TRUE(ProjectHandler::SaveAndStoreProject(result.get()));
    saves.push_back(ProjectPair(name));
    metaSaves.push_back(ReadFile(MetaFile(name, ".json")));
    result->Destroy(false);
  }
  // The metadata differs only in its date.
  const std::regex date("\"lastEditedDate\"[^}]*\\}");
  // The pattern runs from the date's key to the first closing brace, which is enough because the
  // date object has no object inside it. Cutting it from both texts leaves the parts that must be
  // equal.
  EXPECT_EQ(std::regex_replace(metaSaves[1], date, ""), std::regex_replace(metaSaves[0], date, ""));
  // Loading merges the standard assets in again; that must neither reorder
  // the stored lists nor move the stored counters.
  for (const PairText& save : saves) {
    EXPECT_EQ(save.json, stored.json);
    EXPECT_EQ(save.binary, stored.binary);
  }
}

TEST_F(ProjectStoreTest, AFailedOrRefusedSaveChangesNothingAndSaysSo) {
  // The clock below captures this by reference, so changing it moves the time for later saves.
  int hours = 0;
  ProjectMetaData::SetClock(
      [&] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50 + hours)); });
  ProjectPtr project = Make(ProjectType::CLASSIC);
  ASSERT_TRUE(ProjectHandler::SaveAndStoreProject(project.get()));
  const std::string name = project->GetReferenceName();
  // Snapshots of files, date and list, taken after a good save. Each one is compared again after
  // the failing one.
  const PairText projectBefore = ProjectPair(name);
  const PairText metaBefore = MetaPair(name);
  const MetaDataPtr record = project->GetProjectMetaData();
  const auto dateBefore = record->ProjectLastEditedDate();
  const auto listBefore = ProjectHandler::GetLocalProjectMetaDataList(false);

  // Gives the failing save something new to write; without a change, files that were rewritten
  // could look untouched.
  project->GetProjectMetaData()->name = "Changed";
  hours = 5;  // a failed save must not leave the record stamped with this hour
  // The store folder cannot be written (tests run as root, so the failure
  // is made at the first write).
  ProjectFileManager::SetSaveStepHook(
      [](ProjectFileManager::SaveStep, const std::string&) { throw std::runtime_error("Read-only file system"); });
  {
    LogCapture log;
    EXPECT_FALSE(ProjectHandler::SaveAndStoreProject(project.get()));
    EXPECT_GE(log.Count(LogType::Error), 1u);
    // The message that a project is being saved must not appear when nothing was stored.
    EXPECT_FALSE(Mentions(log, " - Saving project: "));
  }
  // The hook has to go before the next case, or that save would fail because of it and not because
  // of the names.
  ProjectFileManager::SetSaveStepHook({});
  EXPECT_EQ(ProjectPair(name), projectBefore);
  EXPECT_EQ(MetaPair(name), metaBefore);
  // Compares record pointers, so the changed name makes no difference: the same records have to be
  // listed in the same order.
  EXPECT_EQ(ProjectHandler::GetLocalProjectMetaDataList(false), listBefore);
  // No newest date means that the two are equal. The record was therefore left with its old hour,
  // although the clock had moved on by five.
  EXPECT_FALSE(
      TambleEngine::GraphicalInterface::Utility::Date::GetNewestDate(record->ProjectLastEditedDate(), dateBefore)
          .has_value());

  // Refused: the document's name differs from its record's.
  project->SetReferenceName("B999");
  {
    LogCapture log;
    // The project now calls itself B999 while its record keeps the old name. Such a save is
    // refused, since the files would go under one name and carry another inside.
    EXPECT_FALSE(ProjectHandler::SaveAndStoreProject(project.get()));
    EXPECT_FALSE(Mentions(log, " - Saving project: "));
  }
  EXPECT_EQ(ProjectPair(name), projectBefore);
  // Nothing may have been started under the new name either.
  EXPECT_FALSE(fs::exists(ProjectFile("B999", ".json")));
  // A null project is answered with false as well.
  EXPECT_FALSE(ProjectHandler::SaveAndStoreProject(nullptr));
}

TEST_F(ProjectStoreTest, RemovingAPublishedProjectUnpublishesItOnce) {
  RecordingUser::Log log;
  // With B0 published, the counter starting at 0 has to skip it, so the two projects below become
  // B1 and B2.
  StoreUserServices::Install(std::make_unique<RecordingUser>(std::vector<std::string>{"B0"}, log));
  TambleEngine::PlayerPrefs::SetLocalValue("BaseReferenceCount", 0);
  ProjectPtr unpublished = Make(ProjectType::CLASSIC);
  ProjectPtr published = Make(ProjectType::CLASSIC);
  // B0 is published, so the new ones are B1 and B2; publish B1 in the record.
  ASSERT_EQ(unpublished->GetReferenceName(), "B1");
  // Replaces the user once the names are given out. Now B2 counts as published and B1 doesn't,
  // which is what the variable names say. Both users write to the same log.
  StoreUserServices::Install(std::make_unique<RecordingUser>(std::vector<std::string>{"B2"}, log));
  for (const ProjectPtr& project : {unpublished, published}) {
    ASSERT_TRUE(ProjectHandler::SaveAndStoreProject(project.get()));
  }

  // The local files are removed, but nothing is sent to the user's account, because B1 was never
  // published there.
  UserOwned::RemoveProjectAndProjectMetaData(unpublished->GetProjectMetaData());
  EXPECT_TRUE(log.unpublished.empty());
  EXPECT_TRUE(log.removedCreations.empty());
  EXPECT_FALSE(ProjectHandler::GetProjectExists("B1"));

  UserOwned::RemoveProjectAndProjectMetaData(published->GetProjectMetaData());
  // The calls get the level's full key, not the reference name B2.
  EXPECT_EQ(log.unpublished, std::vector<std::string>{"levels/test-identity/B2.lvl"});
  EXPECT_EQ(log.removedCreations, std::vector<std::string>{"levels/test-identity/B2.lvl"});
  EXPECT_FALSE(ProjectHandler::GetProjectExists("B2"));
  EXPECT_FALSE(fs::exists(MetaFile("B2", ".json")));
  EXPECT_TRUE(ProjectHandler::GetLocalProjectMetaDataList(false).empty());

  // A second removal finds nothing and sends nothing.
  UserOwned::RemoveProjectAndProjectMetaData(published->GetProjectMetaData());
  // Still 1 from the first removal, though this user goes on listing B2 as published: with the
  // local project gone, no second request is made.
  EXPECT_EQ(log.unpublished.size(), 1u);
}

TEST_F(ProjectStoreTest, FilteredListsKeepTheirKindNewestFirst) {
  int minute = 0;
  // The clock reads the minute by reference, so each save below gets a later date than the one
  // before.
  ProjectMetaData::SetClock([&] {
    return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50) + std::chrono::minutes(minute));
  });
  const auto tutorial = static_cast<std::uint32_t>(ProjectMetaData::KeywordFlag::IntroEditorTutorial);
  struct Made {
    std::uint32_t keyword;
    bool visible;
  };
  // By index: 0, 2 and 4 have the keyword, 3 and 4 are hidden. Each filter below can be checked
  // against this table.
  const std::vector<Made> made = {{tutorial, true}, {0, true}, {tutorial, true}, {0, false}, {tutorial, false}};
  std::vector<std::string> names;
  for (const Made& entry : made) {
    MetaDataPtr record = UserOwned::NewProjectMetaData();
    record->Keyword(entry.keyword);
    record->visible = entry.visible;
    // Raised before the save, so entry 0 is stamped with minute 1 and entry 4 with minute 5.
    ++minute;
    ASSERT_TRUE(ProjectHandler::SaveAndStoreProjectMetaData(record));
    names.push_back(record->referenceName);
  }
  using Flag = ProjectMetaData::KeywordFlag;
  // Leaves out hidden records, so entry 4 is missing; 2 comes before 0 because it was saved later.
  EXPECT_EQ(ReferenceNames(UserOwned::GetSortedProjectMetaDataList(false, Flag::IntroEditorTutorial, false)),
            (std::vector<std::string>{names[2], names[0]}));
  // A first argument of true lets hidden records in, and entry 4 leads as the newest.
  EXPECT_EQ(ReferenceNames(UserOwned::GetSortedProjectMetaDataList(true, Flag::IntroEditorTutorial, false)),
            (std::vector<std::string>{names[4], names[2], names[0]}));
  // Asking for no keyword keeps every visible record. This list isn't sorted by date, so it keeps
  // the order in which the records were made.
  EXPECT_EQ(ReferenceNames(UserOwned::GetProjectMetaDataList(false, Flag::None, false)),
            (std::vector<std::string>{names[0], names[1], names[2]}));
  MetaDataPtr found;
  // Looking up by name ignores visibility: hidden entry 4 is found.
  EXPECT_TRUE(UserOwned::FindProjectMetaData(names[4], found));
  EXPECT_FALSE(found->visible);
}

TEST_F(ProjectStoreTest, ACopyIsNamedAnewInsideAndOutAndCanBeSaved) {
  ProjectPtr source = Make(ProjectType::CLASSIC);
  ASSERT_TRUE(ProjectHandler::SaveAndStoreProject(source.get()));
  const std::string sourceName = source->GetReferenceName();

  MetaDataPtr copy;
  const auto tutorial = ProjectMetaData::KeywordFlag::IntroEditorTutorial;
  // The copy's record comes back through the first argument, with the given keyword set and a new
  // reference name.
  ASSERT_TRUE(ProjectHandler::CopyProjectAndProjectMetaData(copy, tutorial, sourceName,
                                                            ProjectFileManager::PathType::PERSISTENT, "ProjectFiles"));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->referenceName, sourceName);
  EXPECT_TRUE(copy->ContainsKeyword(tutorial));
  EXPECT_TRUE(ProjectHandler::LocalProjectMetaDataListExists(copy->referenceName));
  const std::string document = ReadFile(ProjectFile(copy->referenceName, ".json"));
  // The name inside the document has to be changed along with the file name. If the source's name
  // stayed there, saving the loaded copy would be refused because document and record disagree.
  EXPECT_NE(document.find("\"referenceName\": \"" + copy->referenceName + "\""), std::string::npos);
  source->Destroy(false);

  // Loaded and edited, the copy saves.
  ProjectPtr result = LoadStored(copy->referenceName);
  ASSERT_NE(result, nullptr);
  // A real edit before the save, so the copy is used as a project and not merely written back.
  result->SetThemeType(3);
  EXPECT_TRUE(ProjectHandler::SaveAndStoreProject(result.get()));

  // A missing source copies nothing.
  MetaDataPtr none;
  // No project B404 is stored, so the call reports failure and leaves the record pointer null.
  EXPECT_FALSE(ProjectHandler::CopyProjectAndProjectMetaData(none, tutorial, "B404",
                                                             ProjectFileManager::PathType::PERSISTENT, "ProjectFiles"));
  EXPECT_EQ(none, nullptr);
}

TEST_F(ProjectStoreTest, AMissingStandardBlueprintSkipsOnlyItsObject) {
  // A project that received no standard assets at all.
  auto project = std::make_shared<TambleEngine::Edit::Project>(false);
  projects.push_back(project);
  auto metaData = Record("B3");
  metaData->SetProjectType(ProjectType::ADVANCED);
  project->SetProjectMetaData(metaData);
  // The goal is the one standard blueprint this project has; the player and the grass pieces can't
  // be found.
  auto& goal = project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
  goal.SetName("Standard_Goal");
  LogCapture log;
  ProjectHandler::SetUpDefaultResources(*project);
  const auto& instances = ProjectHandler::GetMainScene(project.get())->GetInstanceList();
  // Of the six objects of an advanced project two are left: the goal, whose blueprint was added
  // above, and the camera, whose blueprint the set-up makes itself. The missing ones are named in
  // the log and don't stop the rest.
  ASSERT_EQ(instances.size(), 2u);
  EXPECT_EQ(instances[0]->GetBlueprint()->GetName(), "Standard_Goal");
  EXPECT_EQ(instances[1]->GetBlueprint()->GetName(), "Camera");
  EXPECT_TRUE(Mentions(log, "Standard_PlatformPlayer"));
  EXPECT_TRUE(Mentions(log, "Standard_Grass_Flat"));
}

TEST_F(ProjectStoreTest, CreateEndCountsPlacedInstancesByCategory) {
  auto online = std::make_unique<FakeOnlineServices>();
  // A plain pointer kept for reading the events, because ownership moves to the services on the
  // next line. It is valid until other services are installed at the end of the test.
  FakeOnlineServices* events = online.get();
  TambleEngine::OnlineServices::Install(std::move(online));
  EditorAnalyticsValues::Install(std::make_unique<FixedEditorValues>());
  TambleEngine::Diagnostics::StartStopwatch("Editor");
  // Moves the clock by hand, so the duration in the report is above zero without waiting.
  Platform::Engine::Clock::AdvanceManual(2.0);
  Frames(1);

  auto project = std::make_shared<TambleEngine::Edit::Project>(false);
  projects.push_back(project);
  auto metaData = Record("B8");
  metaData->name = "Caves";
  project->SetProjectMetaData(metaData);
  const std::vector<TambleEngine::Play::Resource::Key> noTypes;
  const auto blueprint = [&](const char* name, TAG tag) -> TambleEngine::Edit::Blueprint& {
    auto& made = project->Create<TambleEngine::Edit::Blueprint>(false, noTypes);
    made.SetName(name);
    made.SetTag(tag);
    return made;
  };
  auto& goal = blueprint("Standard_Goal", TAG::Objective);
  // Carries two tags at once, so each placed instance counts in both categories: three of them
  // give three creatures and three traps.
  auto& monster = blueprint("Spiky", static_cast<TAG>(static_cast<int>(TAG::Creature) | static_cast<int>(TAG::Trap)));
  // Has every tag but is never placed. The report counts instances, not blueprints, so it must add
  // nothing.
  blueprint("Unplaced", TAG::ALL);
  auto& hidden = blueprint("Hidden", TAG::Platform);
  auto& scene = *ProjectHandler::GetMainScene(project.get());
  auto& inactive = project->Create<TambleEngine::Edit::Scene>();
  // Takes the second scene out of the active ones. The platform placed there must not be counted,
  // so the environment numbers stay 0.
  project->RemoveActiveScene(inactive);
  for (int i = 0; i < 2; ++i) TambleEngine::Play::Instance::Place(scene, goal);
  for (int i = 0; i < 3; ++i) TambleEngine::Play::Instance::Place(scene, monster);
  TambleEngine::Play::Instance::Place(inactive, hidden);

  // Publishing or leaving changes just the end type; names, counts and values must be the same
  // both times.
  for (const bool publish : {false, true}) {
    project->PostAnalytics(publish);
    ASSERT_FALSE(events->events.empty());
    // The latest event is the one just posted, whatever was sent before it.
    const auto& [name, data] = events->events.back();
    EXPECT_EQ(name, "create_end");
    std::vector<std::string> keys;
    for (const auto& [key, value] : data.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"level_name_backend", "level_name", "end_type", "standard_environment_num",
                                        "standard_creature_num", "standard_trap_num", "standard_objective_num",
                                        "user_environment_num", "user_creature_num", "user_trap_num",
                                        "user_objective_num", "duration", "asset_value", "variable_editor"}));
    EXPECT_EQ(data["level_name_backend"], "B8");
    EXPECT_EQ(data["level_name"], "Caves");
    EXPECT_EQ(data["end_type"], publish ? "Published" : "Exit");
    // The two goals count as standard objects and the three Spiky ones as the user's own, so each
    // placed blueprint fills one group and leaves the other at 0.
    const std::map<std::string, int> counts = {{"standard_environment_num", 0},
                                               {"standard_creature_num", 0},
                                               {"standard_trap_num", 0},
                                               {"standard_objective_num", 2},
                                               {"user_environment_num", 0},
                                               {"user_creature_num", 3},
                                               {"user_trap_num", 3},
                                               {"user_objective_num", 0}};
    for (const auto& [key, count] : counts) EXPECT_EQ(data[key], count) << key;
    EXPECT_FLOAT_EQ(data["duration"].get<float>(), TambleEngine::Diagnostics::GetStopwatchTime("Editor", false));
    EXPECT_GT(data["duration"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(data["asset_value"].get<float>(), 42.5f);
    EXPECT_EQ(data["variable_editor"], 3);
  }

  // Without metadata: empty names and a warning.
  project->SetProjectMetaData(std::shared_ptr<ProjectMetaData>());
  // Starts after the earlier posts, so the warning counted below comes from the report without
  // metadata.
  LogCapture log;
  project->PostAnalytics(false);
  EXPECT_EQ(events->events.back().second["level_name_backend"], "");
  EXPECT_EQ(events->events.back().second["level_name"], "");
  EXPECT_GE(log.Count(LogType::Warning), 1u);
  // Has to be the last step: it replaces the fake services, and the events pointer can't be used
  // after that.
  TambleEngine::OnlineServices::Install(std::make_unique<TambleEngine::LocalOnlineServices>());
}
