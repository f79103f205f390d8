// The small edit-time resources and the edit-time instance: filed and
// written as their run-time classes, made by the factory when a level is
// read, and their few operations of their own.
#include <gtest/gtest.h>

#include <functional>

#include "editing/Animation.h"
#include "editing/AudioSource.h"
#include "editing/Camera.h"
#include "editing/Controller.h"
#include "editing/Instance.h"
#include "editing/ParticleSystem.h"
#include "editing/Sound.h"
#include "engine_objects/AudioClip.h"
#include "foundation/support/LogCapture.h"
#include "level/Animation.h"
#include "level/AudioSource.h"
#include "level/Camera.h"
#include "level/Controller.h"
#include "level/Dummy.h"
#include "level/ParticleSystem.h"
#include "level/ResourceTypes.h"
#include "level/Sound.h"
#include "support/LevelBuilder.h"

using namespace EditingTest;
using Play::Resource;

namespace {

using Maker = std::function<Resource&(Edit::Project&)>;

template <class T>
Maker Make() {
  // The return type has to be spelled out. Without it the lambda would deduce T by value and not
  // return a reference to the resource that the project holds.
  return [](Edit::Project& project) -> Resource& { return project.Create<T>(); };
}

// Both makers belong to one identifier, so a test can put the edit-time and the run-time resource
// through the same steps and compare them.
struct SmallCase {
  const char* identifier;
  Maker edit;
  Maker play;
  Json own;  // the keys after the resource keys
};

// The camera's 4.5 has an exact binary form, so it comes back from reading and writing without a
// rounding difference. AudioSource adds no keys of its own, hence the empty object.
const SmallCase smallCases[] = {
    {"Animation", Make<Edit::Animation>(), Make<Play::Animation>(), {{"animationClip", {{"none", ""}}}}},
    {"AudioSource", Make<Edit::AudioSource>(), Make<Play::AudioSource>(), Json::object()},
    {"Camera", Make<Edit::Camera>(), Make<Play::Camera>(), {{"size", 4.5}}},
    {"Controller",
     Make<Edit::Controller>(),
     Make<Play::Controller>(),
     {{"prefabPath", "characters/hero"}, {"player", false}}},
    {"ParticleSystem",
     Make<Edit::ParticleSystem>(),
     Make<Play::ParticleSystem>(),
     {{"particleEffect", {{"none", ""}}}}},
    {"Sound", Make<Edit::Sound>(), Make<Play::Sound>(), {{"audioClip", {{"none", ""}}}}},
};

// The document holds the keys shared by all resources with fixed values, then those of the case.
// Both resources of a pair read the same document, so their output can be equal down to the
// resource number.
Json Stored(const Json& own) {
  Json stored = {{"tag", 5},           {"selectionType", 2}, {"name", "Thing"},   {"resourceNumber", 40},
                 {"description", "d"}, {"displayName", "T"}, {"sortPrioIndex", 3}};
  for (const auto& [key, value] : own.items()) stored[key] = value;
  return stored;
}

Json Written(ISerializable& item, Flag flag) {
  BinaryCollectionArray collection;
  return item.Serialize(collection, flag);
}

// An audio clip that records what it was asked to load.
class RecordingClip : public DataType::AudioClip {
public:
  // Nothing is loaded. The path is only noted, so a test can see that the call reached this very
  // clip.
  void LoadDefault(const std::string& path) override { loaded = path; }
  void Clear() override {}
  std::string_view FullClassName() const override { return "TambleEngine.DataType.AudioClip"; }
  std::string loaded;
};

class SmallResourcesTest : public ::testing::Test {
protected:
  TestSupport::FakeFactories factories;
};

TEST_F(SmallResourcesTest, WrittenAsTheRunTimeClassWithAndWithoutEdit) {
  Edit::Project project(true);
  for (const SmallCase& c : smallCases) {
    SCOPED_TRACE(c.identifier);
    Resource& edit = c.edit(project);
    Resource& play = c.play(project);
    // The edit-time resource is filed under the run-time class. typeid looks at the actual object
    // behind the reference, so this compares with the play class and not with Resource.
    EXPECT_EQ(edit.GetStorageKey(), Resource::Key(typeid(play)));
    EXPECT_EQ(Resource::TypeToIdentifier(typeid(edit)), c.identifier);
    BinaryCollectionArray none;
    edit.Deserialize(Stored(c.own), none, Flag::Edit);
    play.Deserialize(Stored(c.own), none, Flag::Edit);
    EXPECT_EQ(Written(edit, Flag::Edit), Stored(c.own));
    // The comparison with the stored document covers only Edit. Here the run-time resource serves
    // as the reference for the Play form as well.
    for (const Flag flag : {Flag::Play, Flag::Edit}) EXPECT_EQ(Written(edit, flag), Written(play, flag));
  }
  project.Destroy();
}

TEST_F(SmallResourcesTest, TheFactoryMakesTheEditTimeClassOfEveryType) {
  Edit::Project project(true);
  for (const Play::ResourceTypes::Entry& play : Play::ResourceTypes::PlayTypes()) {
    // The placeholder type is left out, since it only stands in for other resources and is not
    // expected to have an edit-time class.
    if (play.identifier == Play::Dummy::GetID()) continue;
    SCOPED_TRACE(play.identifier);
    // The true asks for the edit-time type behind the identifier. The next check goes the opposite
    // way, from that type back to the run-time class it is stored under.
    const std::optional<Resource::Key> type = Resource::IdentifierToType(play.identifier, true);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(Resource::StorageKey(*type), play.type);
    const auto* made = dynamic_cast<Resource*>(project.CreateResource(*type));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->FullClassName().starts_with("TambleEngine.Edit.")) << made->FullClassName();
  }
  project.Destroy();
}

TEST_F(SmallResourcesTest, AnEditTimeInstanceIsWrittenAsARunTimeOne) {
  SampleLevel level = BuildSampleLevel();
  Edit::Scene& other = level.project->Create<Edit::Scene>();
  const Json stored = Written(*level.scene->GetInstanceList()[0], Flag::Edit);
  BinaryCollectionArray none;
  Play::Instance* edit = level.scene->AddToInstanceList(std::make_unique<Edit::Instance>(*level.scene));
  Play::Instance* play = other.AddToInstanceList(std::make_unique<Play::Instance>(other));
  Json fresh = stored;
  // The text was taken from an instance already in the level, so its ID is replaced. Both new
  // instances then get the same ID, because their written forms are to be equal, and they stand in
  // different scenes.
  fresh["gameObject"]["guid"] = level.project->GenerateGameObjectID();
  edit->Deserialize(fresh, none, Flag::Edit);
  play->Deserialize(fresh, none, Flag::Edit);
  for (const Flag flag : {Flag::Play, Flag::Edit}) EXPECT_EQ(Written(*edit, flag), Written(*play, flag));
  level.project->Destroy();
}

TEST_F(SmallResourcesTest, ReadBackAsEditTimeClassesUnderTheRunTimeTables) {
  Saved saved;
  {
    Edit::Project project(true);
    project.Create<Edit::Camera>().SetName("View");
    project.Create<Edit::Sound>().SetName("Bang");
    project.Create<Edit::Controller>().SetName("Hero");
    saved = SaveLevel(project);
    project.Destroy();
  }
  const Json tables = Json::parse(saved.json)["resourceDict"];
  EXPECT_EQ(tables.size(), 3u);
  for (const char* table : {"Camera", "Sound", "Controller"}) EXPECT_TRUE(tables.contains(table)) << table;

  Edit::Project loaded(saved.json, saved.bytes, Flag::Edit, true);
  EXPECT_NE(loaded.FindResourceByName<Edit::Camera>("View"), nullptr);
  EXPECT_NE(loaded.FindResourceByName<Edit::Sound>("Bang"), nullptr);
  EXPECT_NE(loaded.FindResourceByName<Edit::Controller>("Hero"), nullptr);
  // Saving the loaded level again must give the same result as the first save, so reading and
  // writing lose nothing and add nothing.
  EXPECT_EQ(SaveLevel(loaded), saved);
  loaded.Destroy();
}

TEST_F(SmallResourcesTest, ANewPrefabPathIsSavedWithoutTellingTheBlueprint) {
  Edit::Project project(true);
  auto& controller = project.Create<Edit::Controller>();
  auto& blueprint = project.Create<Edit::Blueprint>(false, std::vector<Resource::Key>{typeid(Play::Controller)});
  blueprint.SetResource(&controller, typeid(Play::Controller));
  // The resources are initialized before the listener is attached, so changes reported during
  // setup are not counted.
  project.InitializeResources();
  int told = 0;
  const char tag = 0;
  const Resource::OnChangeDelegate listener(&tag, &tag, [&](Resource::Key) { ++told; });
  controller.AddSubscriber(listener);
  blueprint.AddSubscriber(listener);

  // One counter serves both subscriptions, so zero means that neither the controller's own
  // listeners nor those of the blueprint holding it were told. The new path still reaches the next
  // save.
  controller.SetPrefabPath("characters/runner");
  EXPECT_EQ(Written(controller, Flag::Edit)["prefabPath"], "characters/runner");
  EXPECT_EQ(told, 0);
  project.Destroy();
}

TEST_F(SmallResourcesTest, ASoundLoadsAShippedClipIntoItsOwnClip) {
  // The factory has to be in place before the sound is created, because the sound gets its clip at
  // that moment. It is cleared straight afterwards, which leaves the first sound its clip and lets
  // the second one be made without an engine clip.
  Play::MediaFactory::Register(Play::MediaFactory::Kind::AudioClip, [] { return std::make_unique<RecordingClip>(); });
  Edit::Project project(true);
  auto& sound = project.Create<Edit::Sound>();
  Play::MediaFactory::Register(Play::MediaFactory::Kind::AudioClip, {});
  int told = 0;
  const char tag = 0;
  sound.AddSubscriber(Resource::OnChangeDelegate(&tag, &tag, [&](Resource::Key) { ++told; }));
  sound.LoadDefault("audio/click");
  auto* clip = dynamic_cast<RecordingClip*>(sound.GetAudioClip());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->loaded, "audio/click");
  // Loading into the clip the sound already holds is not reported as a change of the sound.
  EXPECT_EQ(told, 0);

  // Without an engine clip class the stand-in only carries stored data.
  auto& stored = project.Create<Edit::Sound>();
  TestSupport::LogCapture log;
  stored.LoadDefault("audio/click");
  EXPECT_TRUE(log.Contains("TambleEngine.Edit.Sound.LoadDefault: The sound holds no audio clip that can load.",
                           Debug::LogType::Error));
  project.Destroy();
}

TEST_F(SmallResourcesTest, AnEditTimeInstanceGivesItsBlueprintAsEditTimeBlueprint) {
  SampleLevel level = BuildSampleLevel();
  // The list hands the instance back as a run-time one, so the cast is needed to reach
  // GetEditBlueprint, and it also proves that the list kept the edit-time object.
  auto* placed = dynamic_cast<Edit::Instance*>(
      level.scene->AddToInstanceList(std::make_unique<Edit::Instance>(*level.scene, *level.blueprint)));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetEditBlueprint(), level.blueprint);
  auto* empty =
      dynamic_cast<Edit::Instance*>(level.scene->AddToInstanceList(std::make_unique<Edit::Instance>(*level.scene)));
  ASSERT_NE(empty, nullptr);
  // An instance made without a blueprint gives null, so callers have to check the result before
  // using it.
  EXPECT_EQ(empty->GetEditBlueprint(), nullptr);
  level.project->Destroy();
}

}  // namespace
