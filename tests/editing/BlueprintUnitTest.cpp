// One blueprint with what it depends on as a unit: isolation with the
// standard-asset marker taken out, copies that own their dependencies,
// export to a blueprint file and import back, the marker put in front on an
// import as standard assets, and blueprint files that are refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "editing/BlueprintFile.h"
#include "editing/Sound.h"
#include "foundation/support/LogCapture.h"
#include "foundation/support/TempFolder.h"
#include "level/Scene.h"
#include "level/Scripting/VariableTypes.h"
#include "platform/engine/Application.h"
#include "support/LevelBuilder.h"

using namespace EditingTest;
using TestSupport::LogCapture;
using LogType = Debug::LogType;
using Play::Resource;
using Reference = DataType::Scripting::VariableType::ReferenceVariable;

namespace {

// Class and name of every resource of the project, sorted.
std::multiset<std::pair<std::string, std::string>> Contents(const Play::Project& project) {
  // A multiset keeps equal entries apart, so a resource that turns up twice or loses its twin
  // makes a difference.
  std::multiset<std::pair<std::string, std::string>> contents;
  for (const Resource* resource : project.GetAllResources()) {
    contents.emplace(std::string(resource->FullClassName()), resource->GetName());
  }
  return contents;
}

// Class and name of the blueprint's unit.
std::multiset<std::pair<std::string, std::string>> UnitOf(const Play::Project& project, const Resource& blueprint) {
  // Resource numbers are left out on purpose: they differ between projects, and without them the
  // units of two projects can be compared directly.
  std::multiset<std::pair<std::string, std::string>> unit;
  for (const Resource* resource : project.GetDependenciesRecursive(blueprint)) {
    unit.emplace(std::string(resource->FullClassName()), resource->GetName());
  }
  return unit;
}

// Counts only errors that begin with one of the two import prefixes. Other lines, such as a detail
// logged ahead of the refusal, do not add to the number.
std::size_t Refusals(const LogCapture& log) {
  return static_cast<std::size_t>(std::count_if(log.Entries().begin(), log.Entries().end(), [](const auto& entry) {
    return entry.type == LogType::Error && (entry.message.starts_with("TambleEngine.Edit.Project.LoadBlueprint: ") ||
                                            entry.message.starts_with("TambleEngine.Edit.Project.Load: "));
  }));
}

// Fixture around a sample level whose blueprint has a drawing, a behaviour and a script. The
// constructor adds a sound that the script refers to and a drawing that nothing uses, so a test
// can see what belongs to the unit and what must stay behind. Blueprint files go to a temporary
// folder.
class BlueprintUnitTest : public ::testing::Test {
protected:
  BlueprintUnitTest() {
    // The data path is global to the process. It is kept here so that the destructor can put it
    // back for the tests that follow.
    originalData = Platform::Engine::Application::PersistentDataPath();
    Platform::Engine::Application::SetPersistentDataPath(folder.Path());
    sound = &level.project->Create<Edit::Sound>();
    sound->SetName("Step_Sound");
    // The script knows the sound only by its number in a reference variable. The sound is part of
    // the unit through that number alone.
    level.script->AddVariable(DataType::Scripting::ScriptVariable::Create("target", typeid(Reference)))
        .GetVariable()
        .SetValue(sound->GetResourceNumber());
    level.project->Create<Edit::Tamble>().SetName("Unrelated_Tamble");
  }
  ~BlueprintUnitTest() override {
    // The hook is static and would reach into later tests. It is cleared here so that this happens
    // even when a test stops halfway.
    Edit::Project::SetIsolationRemovalHook({});
    // `other` stays null in most tests, and a project may already be destroyed; both are skipped.
    for (Edit::Project* project : {level.project.get(), other.get()}) {
      if (project != nullptr && !project->IsDestroyed()) project->Destroy();
    }
    Platform::Engine::Application::SetPersistentDataPath(originalData);
  }

  std::filesystem::path FileOf(const std::string& name) const {
    return std::filesystem::path(folder.Path()) / "Blueprints" / name;
  }

  // Members are built in this order, so the fakes and the textures are in place before
  // BuildSampleLevel runs, and they are destructed after the projects.
  TestSupport::FakeFactories factories;
  PixelTextures textures;
  TestSupport::TempFolder folder;
  std::filesystem::path originalData;
  SampleLevel level = BuildSampleLevel();
  Edit::Sound* sound = nullptr;
  std::unique_ptr<Edit::Project> other;
};

TEST_F(BlueprintUnitTest, IsolationKeepsTheUnitAndTakesTheMarkerOutOfItsNames) {
  struct Case {
    const char* drawing;
    const char* isolated;
  };
  // The marker is taken out wherever it stands: "My_Standard_Rock" becomes "My_Rock". A name
  // without it is left alone.
  for (const Case& c : {Case{"Standard_Rock", "Rock"}, Case{"My_Standard_Rock", "My_Rock"}, Case{"Rock", "Rock"}}) {
    SCOPED_TRACE(c.drawing);
    level.tamble->SetName(c.drawing);
    // The saved form before and after is compared to show that isolating works on a copy and
    // renames nothing in the source.
    const Saved before = SaveLevel(*level.project);
    std::unique_ptr<Edit::Project> isolated = level.project->IsloateBlueprint(*level.blueprint);
    ASSERT_NE(isolated, nullptr);
    // The sound is expected because the script refers to it. The behaviour was given no name and
    // so appears under its class name.
    const std::multiset<std::pair<std::string, std::string>> expected = {
        {"TambleEngine.Edit.Behavior", "TambleEngine.Edit.Behavior"},
        {"TambleEngine.Edit.Blueprint", "Hill"},
        {"TambleEngine.Edit.ScriptData", "Walker"},
        {"TambleEngine.Edit.Sound", "Step_Sound"},
        {"TambleEngine.Edit.Tamble", c.isolated},
    };
    EXPECT_EQ(Contents(*isolated), expected) << "no scene, no unrelated resource";
    // The isolated project is separate and unknown to the fixture's destructor, so it is destroyed
    // here.
    isolated->Destroy();
    EXPECT_EQ(SaveLevel(*level.project), before) << "the source project is left as it was";
  }
}

TEST_F(BlueprintUnitTest, CopiesAreNamedAfterTheirOriginalAndOwnTheirDependencies) {
  Edit::Project& project = *level.project;
  Edit::Blueprint* copy = project.CopyBlueprint(*level.blueprint);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "Hill_Copy");
  EXPECT_EQ(copy->GetDisplayName(), "Hill_Copy");
  EXPECT_EQ(copy->GetProject(), &project);
  // Names need not be unique: the second copy is called "Hill_Copy" as well, and only the pointer
  // tells it from the first.
  Edit::Blueprint* second = project.CopyBlueprint(*level.blueprint);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, copy) << "the copy that arrived, not the first of its name";
  EXPECT_EQ(second->GetName(), "Hill_Copy");
  Edit::Blueprint* copyOfCopy = project.CopyBlueprint(*copy);
  ASSERT_NE(copyOfCopy, nullptr);
  EXPECT_EQ(copyOfCopy->GetName(), "Hill_Copy_Copy");
  EXPECT_EQ(copyOfCopy->GetDisplayName(), "Hill_Copy_Copy");

  auto* behavior = copy->GetResource<Play::Behavior>();
  ASSERT_NE(behavior, nullptr);
  ASSERT_NE(behavior, level.behavior);
  EXPECT_NE(copy->GetResource<Play::Tamble>(), level.tamble);
  EXPECT_EQ(UnitOf(project, *copy).size(), UnitOf(project, *level.blueprint).size());
  const std::size_t layers = level.behavior->GetLayerDict().size();
  // A layer added to the copied behaviour must not appear in the original. If the two shared one
  // behaviour, both counts would rise.
  dynamic_cast<Edit::Behavior&>(*behavior).AddLayer();
  EXPECT_EQ(behavior->GetLayerDict().size(), layers + 1);
  EXPECT_EQ(level.behavior->GetLayerDict().size(), layers);
  // The copied script names the copied sound, not the original's.
  const auto copiedScripts = behavior->GetScriptDataList(-1);
  ASSERT_EQ(copiedScripts.size(), 1u);
  // The reference is a bare number, so copying has to change it to the number of the copied sound.
  // Left as it was, it would still find a sound called "Step_Sound", but the original one, which
  // is why the numbers are compared first.
  const std::uint32_t named = copiedScripts.front()->GetVariableValue<std::uint32_t>("target").value_or(0);
  EXPECT_NE(named, sound->GetResourceNumber());
  ASSERT_NE(project.GetResourceFromResourceNr(named), nullptr);
  EXPECT_EQ(project.GetResourceFromResourceNr(named)->GetName(), "Step_Sound");
}

TEST_F(BlueprintUnitTest, ASavedBlueprintLoadsIntoAnotherProjectWithItsDependenciesUnderNewNumbers) {
  ASSERT_TRUE(level.project->SaveBlueprint("hill-1", *level.blueprint));
  const std::vector<std::uint8_t> file = TestSupport::TempFolder::ReadAll(FileOf("hill-1").string());
  const Json document = Json::parse(file.begin(), file.end());
  ASSERT_EQ(document.size(), 2u);
  // The order of the two keys is part of the format. Sorted by name, "binary" would come first.
  EXPECT_EQ(document.begin().key(), "json");
  EXPECT_EQ(std::next(document.begin()).key(), "binary");
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "{\n  ") << "written indented";

  other = std::make_unique<Edit::Project>(false);
  // These sounds use up the low numbers, so the loaded resources would clash with them if they
  // kept the numbers from the file.
  for (int i = 0; i < 7; ++i) other->Create<Edit::Sound>();
  // The first number not yet given out. Everything that arrives with the blueprint must lie at or
  // above it.
  const std::uint32_t firstFree = other->GetResourceNrCounter();
  Edit::Blueprint* loaded = other->LoadBlueprint("hill-1", false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetProject(), other.get());
  EXPECT_EQ(loaded->GetName(), "Hill");
  EXPECT_EQ(UnitOf(*other, *loaded), UnitOf(*level.project, *level.blueprint));
  EXPECT_GE(loaded->GetResourceNumber(), firstFree);
  for (const Resource* resource : other->GetDependenciesRecursive(*loaded)) {
    EXPECT_GE(resource->GetResourceNumber(), firstFree) << resource->GetName();
  }
  auto* tamble = loaded->GetResource<Play::Tamble>();
  ASSERT_NE(tamble, nullptr);
  // The pixels travel in the binary part of the file, so equal bytes show that the texture still
  // finds its own range there.
  EXPECT_EQ(dynamic_cast<PixelTexture*>(tamble->GetColorTexture())->pixels, (Bytes{10, 20, 30, 40, 50, 60, 70, 80}));
}

TEST_F(BlueprintUnitTest, LoadingAsStandardAssetsPutsTheMarkerInFrontOfEveryNameThatLacksIt) {
  // A file whose unit holds a standard asset: written from a project of its own.
  Saved saved = SaveLevel(*level.project);
  {
    std::unique_ptr<Edit::Project> isolated = level.project->IsloateBlueprint(*level.blueprint);
    ASSERT_NE(isolated, nullptr);
    // Isolation has just removed the marker from the names, so it is put back afterwards. The file
    // is then written directly, because SaveBlueprint would isolate again and strip it once more.
    isolated->FindResourceByName<Play::Tamble>(level.tamble->GetName())->SetName("Standard_Rock");
    Edit::BlueprintFile::Contents contents;
    isolated->Save(contents.json, contents.bytes, Flag::Edit);
    isolated->Destroy();
    std::string error;
    ASSERT_TRUE(Edit::BlueprintFile::Write("rock", contents, error)) << error;
  }
  other = std::make_unique<Edit::Project>(false);
  Edit::Blueprint* loaded = other->LoadBlueprint("rock", true);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetName(), "Standard_Hill");
  std::set<std::string> names;
  for (const Resource* resource : other->GetAllResources()) names.insert(resource->GetName());
  // "Standard_Rock" has the marker already and does not get it twice. The unnamed behaviour gets
  // it in front of its class name.
  const std::set<std::string> expected = {"Standard_Hill", "Standard_Rock", "Standard_Walker", "Standard_Step_Sound",
                                          "Standard_TambleEngine.Edit.Behavior"};
  EXPECT_EQ(names, expected);
}

TEST_F(BlueprintUnitTest, AnIsolationThatCannotRemoveAResourceBringsNothingAlong) {
  Edit::Project& project = *level.project;
  const Saved before = SaveLevel(project);
  // The hook answers false for the one drawing that isolation has to remove, which makes that
  // removal fail.
  Edit::Project::SetIsolationRemovalHook(
      [](const Resource& resource) { return resource.GetName() != "Unrelated_Tamble"; });
  const LogCapture log;
  // Copying and saving both isolate first, so the three calls fail at the same resource and log
  // the same line three times.
  EXPECT_EQ(project.IsloateBlueprint(*level.blueprint), nullptr);
  EXPECT_EQ(project.CopyBlueprint(*level.blueprint), nullptr);
  EXPECT_FALSE(project.SaveBlueprint("hill", *level.blueprint));
  EXPECT_FALSE(std::filesystem::exists(FileOf("hill")));
  EXPECT_EQ(log.Count("Couldn't remove Unrelated_Tamble"), 3u);
  EXPECT_EQ(SaveLevel(project), before);
  // Only the fixture's own project is left. An isolated project that was given up halfway would
  // still be counted.
  EXPECT_EQ(Play::Project::ProjectCounter(), 1u) << "every isolated project was destroyed";
}

TEST_F(BlueprintUnitTest, AHostileBlueprintFileFailsWithOneLineAndChangesNothing) {
  ASSERT_TRUE(level.project->SaveBlueprint("good", *level.blueprint));
  const std::vector<std::uint8_t> good = TestSupport::TempFolder::ReadAll(FileOf("good").string());
  const Json document = Json::parse(good.begin(), good.end());
  // Each variant starts from the good document and changes one thing, so a refusal can only come
  // from that change.
  const auto variant = [&](const std::function<void(Json&)>& change) {
    Json changed = document;
    change(changed);
    return changed.dump(2);
  };
  struct Case {
    const char* what;
    std::string name;
    std::string text;  // empty: no file is written
  };
  std::vector<Case> cases = {
      {"not JSON", "broken", "{\"json\": \"{}\", \"binary\": "},
      {"no binary", "nobinary", variant([](Json& d) { d.erase("binary"); })},
      {"binary not a text", "numbers", variant([](Json& d) { d["binary"] = 12; })},
      {"bad Base64", "badbase64", variant([](Json& d) { d["binary"] = d["binary"].get<std::string>() + "A"; })},
      {"non-canonical Base64", "loosebase64", variant([](Json& d) { d["binary"] = "QR=="; })},
      {"a blob range past the end", "short", variant([](Json& d) { d["binary"] = "AAAA"; })},
      {"an unknown resource type", "unknown", variant([](Json& d) {
         // The level is a JSON text inside the outer JSON document. It has to be parsed, changed
         // and written back as text.
         Json inner = Json::parse(d["json"].get<std::string>());
         inner["resourceDict"]["Spaceship"] = Json::array({Json::object()});
         d["json"] = inner.dump();
       })},
      {"a scene", "scene", variant([](Json& d) {
         Json inner = Json::parse(d["json"].get<std::string>());
         inner["resourceDict"]["Scene"] = Json::array({Json{{"name", "Level"}, {"resourceNumber", 900}}});
         d["json"] = inner.dump();
       })},
      {"a slash", "a/b", ""},
      {"a parent folder", "..", ""},
      {"a path up", "../good", ""},
      {"no name", "", ""},
      {"missing", "missing", ""},
  };
  // Cases without a text write no file: their names are refused as they are, or name a file that
  // does not exist.
  for (const Case& c : cases) {
    if (!c.text.empty()) TestSupport::TempFolder::WriteAll(FileOf(c.name).string(), c.text);
  }
  // Past the cap: a sparse file, refused by its size before it is read.
  std::filesystem::resize_file(FileOf("good"), Edit::BlueprintFile::maxFileBytes + 1);
  // Added after the writing loop and with an empty text, so the enlarged file is used as it is.
  // Its size is one byte over the limit.
  cases.push_back({"over the cap", "good", ""});

  const Saved before = SaveLevel(*level.project);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so the refusals are counted from zero every time.
    const LogCapture log;
    EXPECT_EQ(level.project->LoadBlueprint(c.name, false), nullptr);
    // One refusal, by the import itself or by the level reader it hands the
    // document to (which may name the fault on a line of its own first).
    EXPECT_EQ(Refusals(log), 1u) << (log.Entries().empty() ? "" : log.Entries().back().message);
    // The project is compared after each case, so a partial import would be pinned to the case
    // that caused it.
    EXPECT_EQ(SaveLevel(*level.project), before);
  }
  // No project built for reading a refused file is left over.
  EXPECT_EQ(Play::Project::ProjectCounter(), 1u);
  // Nothing is ever written outside the folder either.
  EXPECT_FALSE(level.project->SaveBlueprint("../escape", *level.blueprint));
  // One step up from "Blueprints" is the data folder itself, so this is where the file would have
  // landed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()) / "escape"));
}

}  // namespace
