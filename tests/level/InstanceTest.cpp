// Placing blueprints, rebuilding instances from them, the guids that pooled
// game objects take, editor objects, and restarts of placed instances.
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "level/Scripting/ScriptState.h"
#include "level/Scripting/ScriptStateHolder.h"
#include "support/DeclaredVariables.h"
#include "support/PlayFixture.h"
#include "support/StubScript.h"

namespace LevelTest {
namespace {

using Play::Instance;
using TambleEngine::Debug;

// Every test starts with a blueprint named "Box" on top of what PlayFixture sets up. Editor
// objects are kept by Instance in static storage, outside any one instance, so the destructor
// clears them; what one test left behind would otherwise show up in EditorObjectCount() of the
// next.
class InstanceTest : public ::testing::Test, public PlayFixture {
protected:
  InstanceTest() { blueprint->SetName("Box"); }
  ~InstanceTest() override { Instance::ClearEditorObjects(); }

  // EXPECT_NE is used because the fatal ASSERT_ macros return without a value and so don't compile
  // in a function that returns a reference. The scene holds the instance, so the reference must
  // not be used once the instance is removed.
  Instance& Placed() {
    Instance* placed = Instance::Place(*scene, *blueprint);
    EXPECT_NE(placed, nullptr);
    return *placed;
  }
  // Keeps the order of the scene's list, so a comparison with {guidA, guidB} checks the order of
  // the instances as well as their guids.
  std::vector<std::uint32_t> Guids() const {
    std::vector<std::uint32_t> guids;
    for (const auto& instance : scene->GetInstanceList()) guids.push_back(instance->GetGUID());
    return guids;
  }
};

// Ids are drawn until the counter reads 40, so the expected guid doesn't depend on how many ids
// the fixture used up. Placing then takes 40 and leaves the counter at 41.
TEST_F(InstanceTest, PlacingTakesTheNextGuidAndNamesTheObjectAfterTheTemplate) {
  while (project->GetGameObjectIDCounter() < 40) project->GenerateGameObjectID();
  // Has to be set before placing: the instance and its game object are both expected to carry the
  // tag that the blueprint had at that moment.
  blueprint->SetTag(Play::TagItem::TAG::Collectable);
  scene->SetActive(true);
  Instance& instance = Placed();
  EXPECT_EQ(instance.GetGUID(), 40u);
  EXPECT_EQ(project->GetGameObjectIDCounter(), 41u);
  EXPECT_EQ(instance.GetGameObject()->GetName(), "Box_Instance_40");
  EXPECT_EQ(instance.GetTag(), Play::TagItem::TAG::Collectable);
  EXPECT_EQ(instance.GetGameObject()->GetTag(), Play::TagItem::TAG::Collectable);
  EXPECT_TRUE(instance.IsRegistered());
  EXPECT_TRUE(instance.IsInitialized());
  EXPECT_EQ(instance.GetVariableList()->GetGameObject(), instance.GetGameObject());
}

// Remove(true) gives the game object to the pool instead of destroying it, so the next placement
// from the same blueprint can return the very same pointer. Whatever identifies the object, its
// guid and name, must then be renewed.
TEST_F(InstanceTest, APooledObjectIsHandedOutUnderTheRequestedGuid) {
  Instance& first = Placed();
  // The address is kept to recognise the object later. After the removal the test goes through
  // `second` and no longer touches `first`.
  DataType::GameObject* object = first.GetGameObject();
  first.Remove(true);
  Instance& second = Placed();
  EXPECT_EQ(second.GetGameObject(), object) << "reused from the pool";
  // The counter holds the next id to be given out, so the latest guid is one less.
  EXPECT_EQ(second.GetGUID(), project->GetGameObjectIDCounter() - 1);
  EXPECT_EQ(second.GetGameObject()->GetName(), "Box_Instance_" + std::to_string(second.GetGUID()));
  EXPECT_TRUE(second.GetGameObject()->IsActive());
  // The lookup has to lead to the new instance, although the object behind it was known under
  // another guid before.
  EXPECT_EQ(scene->FindInstanceByGuid(second.GetGUID()), &second);
}

TEST_F(InstanceTest, TheObjectTakesTheTemplatesBodyTypeEvenFromAPooledDynamicOne) {
  // Fills the pool before the template is changed, so the pooled object still has the earlier
  // body. Mass 4 and layer 13 can then reach the second instance only if the template is applied
  // again on reuse.
  Placed().Remove(true);
  blueprint->Template().SetKinematic();
  blueprint->Template().SetMass(4);
  blueprint->Template().SetPhysicsLayer(13);
  Instance& instance = Placed();
  EXPECT_TRUE(instance.GetGameObject()->IsKinematic());
  EXPECT_FLOAT_EQ(instance.GetGameObject()->GetMass(), 4);
  EXPECT_EQ(instance.GetGameObject()->GetPhysicsLayer(), 13);
}

// One row of the rebuild test: tag, staticTemplate and overloadProperties are the input, while
// scale, velocity and lockX are what the rebuilt object must show.
struct RebuildCase {
  const char* name;
  Play::TagItem::TAG tag;
  bool staticTemplate;
  bool overloadProperties;
  float scale;
  float velocity;
  bool lockX;
};

// InstanceTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RebuildTest : public InstanceTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(RebuildTest, ABlueprintChangeRebuildsTheObjectKeepingWhatWasPlaced) {
  const RebuildCase& c = GetParam();
  // The template gets scale 1 and no lock, the placed object below scale 2 and a lock. The two
  // sources differ in both values, so the result tells which of them the rebuild used.
  blueprint->Template().scale = 1;
  blueprint->Template().GetProperties().SetLockX(false);
  Instance& instance = Placed();
  instance.SetTag(c.tag);
  instance.OverloadProperties(c.overloadProperties);
  PlayObject& before = Fake(instance);
  before.x = 3;
  before.scale = 2;
  before.rotation = 45;
  before.vx = 5;
  before.GetProperties().SetLockX(true);
  // Read before the change, since the rebuild must keep the guid although it swaps the game
  // object.
  const std::uint32_t guid = instance.GetGUID();
  if (c.staticTemplate) blueprint->Template().SetStatic();
  // Reaches the placed instance through its subscription to the blueprint and makes it replace its
  // game object. From here on `before` serves as an address to compare and is not read again.
  blueprint->OnChange();

  PlayObject& after = Fake(instance);
  EXPECT_NE(&after, &before);
  EXPECT_EQ(instance.GetGUID(), guid);
  EXPECT_EQ(after.GetName(), "Box_Instance_" + std::to_string(guid));
  EXPECT_FLOAT_EQ(after.x, 3);
  EXPECT_FLOAT_EQ(after.rotation, 45);
  EXPECT_FLOAT_EQ(after.scale, c.scale);
  EXPECT_FLOAT_EQ(after.vx, c.velocity);
  EXPECT_EQ(after.GetProperties().GetLockX(), c.lockX);
}

// The placed object has scale 2, vx 5 and a lock on x. LockScale brings the scale back to the
// template's 1, a static template turns the 5 into 0, and only overloaded properties keep the
// lock. The tag ALL gives the same result as Instantiable.
INSTANTIATE_TEST_SUITE_P(
    Cases, RebuildTest,
    ::testing::Values(
        RebuildCase{"OwnScale", Play::TagItem::TAG::Instantiable, false, false, 2, 5, false},
        RebuildCase{"UntaggedKeepsItsScale", Play::TagItem::TAG::ALL, false, false, 2, 5, false},
        RebuildCase{"LockScaleTakesTheBlueprints", Play::TagItem::TAG::LockScale, false, false, 1, 5, false},
        RebuildCase{"StaticKeepsNoVelocity", Play::TagItem::TAG::Instantiable, true, false, 2, 0, false},
        RebuildCase{"OverloadedPropertiesStay", Play::TagItem::TAG::Instantiable, false, true, 2, 5, true}),
    [](const auto& test) { return std::string(test.param.name); });

// Placing subscribes the instance to its blueprint, and removal has to end that. With a
// subscription left over, OnChange() would call into an instance that is no longer in the scene.
TEST_F(InstanceTest, RemovedInstancesAreNoLongerRebuilt) {
  Instance& instance = Placed();
  instance.Remove(false);
  EXPECT_EQ(blueprint->SubscriberCount(), 0u);
  blueprint->OnChange();
  EXPECT_TRUE(scene->GetInstanceList().empty());
}

// A running script that notes the state it was given.
class StateScript : public TestSupport::StubScript {
public:
  StateScript(std::string name, DataType::GameObject* owner) : StubScript(std::move(name), owner) {}
  // Leaves three results apart: the script name for a real state, "none" for a null one, and the
  // initial empty string if LoadState was not called at all.
  void LoadState(const ScriptState* state) override { loaded = state != nullptr ? state->scriptName : "none"; }
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Scripting.Lua.Script"; }

  std::string loaded;
};

TEST_F(InstanceTest, StoredScriptStatesGoToTheScriptsAtTheSamePlaces) {
  // Registered before the instance is read, because its scripts are made through these two makers.
  // They differ in how they take the owner, by reference for a running script and by pointer for a
  // state holder.
  DataType::Creator::RegisterScripts({
      [](const std::string& name, DataType::GameObject& owner) {
        return std::unique_ptr<DataType::Scripting::ObjectScript>(std::make_unique<StateScript>(name, &owner));
      },
      [](const std::string& name, DataType::GameObject* owner) {
        return std::unique_ptr<DataType::Scripting::ObjectScript>(
            std::make_unique<DataType::Scripting::ScriptStateHolder>(name, owner));
      },
  });
  // The blueprint gets three scripts on layer 0, while the stored data below has two states for
  // that layer and one for a layer 7 that the blueprint lacks. Both kinds of mismatch are covered
  // in one load.
  auto& layer = blueprint->Template().GetScriptDictionary()[0];
  for (int i = 0; i < 3; ++i) {
    layer.push_back(std::make_unique<StateScript>("walk", &blueprint->Template()));
    layer.back()->SetLayerIndex(0);
  }
  auto state = [](const char* name) { return Json{{"scriptState", {{"values", Json::array()}, {"scriptName", name}}}}; };
  const Json stored = {
      {"blueprint", {{"index", project->GetIndexOfResource(*blueprint)}}},
      {"gameObject",
       {{"guid", 12},
        {"scriptLayers",
         Json::array({{{"layerIndex", 0}, {"scripts", Json::array({state("s0"), state("s1")})}},
                      {{"layerIndex", 7}, {"scripts", Json::array({state("gone")})}}})}}}};
  // Goes the way of loading rather than Instance::Place: the instance joins the scene's list,
  // reads its stored data, which names the blueprint by its index in the project, and is
  // initialized last.
  Instance* instance = scene->AddToInstanceList(std::make_unique<Instance>(*scene));
  instance->Deserialize(stored, collection, Flag::Edit);
  instance->Initialize();

  // Asks the instance for its game object on each call, so the same lambda still works after
  // OnChange() has replaced that object. The result of Find(0) is dereferenced unchecked, so layer
  // 0 must exist. The cast relies on the first maker above.
  auto loaded = [&] {
    std::vector<std::string> names;
    for (auto& held : *instance->GetGameObject()->GetScriptDictionary().Find(0)) {
      names.push_back(static_cast<StateScript&>(*held).loaded);
    }
    return names;
  };
  EXPECT_EQ(loaded(), (std::vector<std::string>{"s0", "s1", ""})) << "the third script starts fresh";
  EXPECT_EQ(instance->GetGameObject()->GetScriptDictionary().Find(7), nullptr) << "a layer the blueprint lost goes";
  blueprint->OnChange();
  EXPECT_EQ(loaded(), (std::vector<std::string>{"", "", ""})) << "running scripts hold no stored state to carry";
}

// The editor's play test: move a placed instance, take a checkpoint, move
// it again and restart.
TEST_F(InstanceTest, RestartsBringPlacedInstancesBackUnderTheirGuids) {
  Instance& a = Placed();
  Instance& b = Placed();
  const std::uint32_t guidA = a.GetGUID();
  const std::uint32_t guidB = b.GetGUID();
  // The positions at the start of the run are 1 and 10. A restart from the beginning has to return
  // to these, whatever was saved in between.
  Fake(a).x = 1;
  Fake(b).x = 10;
  scene->SetActive(true);
  project->StartGame(true);

  // Instances are looked up by guid from here on, since restarts rebuild them and the references
  // `a` and `b` may no longer hold.
  Fake(*project->FindInstance(guidA)).x = 2;
  // The checkpoint holds 2 for a and 10 for b. The moves to 3 and 30 come after it, so
  // RestartGame(false) must drop them.
  project->SaveStateOfActiveScenes();
  Fake(*project->FindInstance(guidA)).x = 3;
  Fake(*project->FindInstance(guidB)).x = 30;

  // The removal pools b's object before a's, so a's rebuild takes b's old
  // object: it must still come back as a.
  project->RestartGame(false);
  EXPECT_EQ(Guids(), (std::vector<std::uint32_t>{guidA, guidB}));
  ASSERT_NE(project->FindInstance(guidA), nullptr);
  ASSERT_NE(project->FindInstance(guidB), nullptr);
  EXPECT_FLOAT_EQ(Fake(*project->FindInstance(guidA)).x, 2);
  EXPECT_FLOAT_EQ(Fake(*project->FindInstance(guidB)).x, 10);
  EXPECT_EQ(project->FindInstance(guidA)->GetGameObject()->GetIdentifier(), guidA);
  EXPECT_TRUE(project->FindInstance(guidA)->IsRegistered());

  // With true the restart skips the checkpoint: a returns to 1, not to 2, and the session no
  // longer counts a checkpoint as reached.
  project->RestartGame(true);
  EXPECT_EQ(Guids(), (std::vector<std::uint32_t>{guidA, guidB}));
  EXPECT_FLOAT_EQ(Fake(*project->FindInstance(guidA)).x, 1);
  EXPECT_FLOAT_EQ(Fake(*project->FindInstance(guidB)).x, 10);
  EXPECT_FALSE(Session().CheckpointReached());
  EXPECT_EQ(project->GetPoolingSystem()->PooledCount(blueprint->GetResourceNumber()), 0u)
      << "each restart reuses the objects the last one pooled";
}

// --- Editor objects ---

std::unique_ptr<DataType::GameObject> EditorObject(std::uint32_t guid) {
  // The object is a PlayObject behind the base type; the tests depend on that when they cast it
  // back with static_cast.
  return std::make_unique<PlayObject>(guid);
}

TEST_F(InstanceTest, EditorObjectsHangUnderTheInstanceAndAreHiddenForPlay) {
  Instance& instance = Placed();
  auto outline = EditorObject(900);
  // The raw pointer is taken before the move, which leaves `outline` empty. It stays usable
  // because the instance side now owns the object.
  PlayObject* held = static_cast<PlayObject*>(outline.get());
  instance.AddEditorObject("outline", std::move(outline));
  EXPECT_EQ(instance.GetEditorObject("outline"), held);
  EXPECT_EQ(held->GetParent(), instance.GetGameObject());
  EXPECT_EQ(instance.GetEditorObject("shadow"), nullptr);

  BinaryCollectionArray stored;
  const Json json = instance.Serialize(stored, Flag::Edit);
  EXPECT_EQ(json["editorObjects"], (Json::array({{{"name", "outline"}, {"guid", 900}}})));

  instance.PrepareForPlay();
  EXPECT_FALSE(held->active);

  TestSupport::LogCapture log;
  // An unknown name is no error: the call returns null and leaves an entry of type Log.
  EXPECT_EQ(instance.RemoveEditorObject("shadow", true), nullptr);
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Instance: Tried removing editor object (shadow), but it couldn't be found.",
                           Debug::LogType::Log));
  // With false the object is handed back to the caller and loses its parent. `back` owns it now,
  // which keeps `held` valid for the checks that follow.
  std::unique_ptr<DataType::GameObject> back = instance.RemoveEditorObject("outline", false);
  EXPECT_EQ(back.get(), held);
  EXPECT_EQ(held->GetParent(), nullptr);
  EXPECT_EQ(Instance::EditorObjectCount(), 0u);
  EXPECT_FALSE(instance.Serialize(stored, Flag::Edit).contains("editorObjects")) << "written only while in use";
}

// The instance is rebuilt by two restarts, but its editor object must remain the same one, hung
// under the new game object. Comparing with `held` would expose a copy or a new object.
TEST_F(InstanceTest, EditorObjectsFollowTheirInstanceThroughAPlayTestCheckpoint) {
  Instance& instance = Placed();
  const std::uint32_t guid = instance.GetGUID();
  auto outline = EditorObject(901);
  PlayObject* held = static_cast<PlayObject*>(outline.get());
  instance.AddEditorObject("outline", std::move(outline));
  scene->SetActive(true);
  project->StartGame(true);
  for (int frame = 0; frame < 3; ++frame) project->Simulate(0, false);
  project->RestartGame(true);
  for (int frame = 0; frame < 3; ++frame) project->Simulate(0, false);
  project->RestartGame(true);

  Instance* rebuilt = project->FindInstance(guid);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->GetEditorObject("outline"), held);
  EXPECT_EQ(held->GetParent(), rebuilt->GetGameObject());
  EXPECT_FALSE(held->active) << "hidden while the run plays";
}

TEST_F(InstanceTest, DestroyingTheProjectDestroysEveryEditorObject) {
  auto outline = EditorObject(902);
  // Shares the counter of the object, so it can still be read after the object is gone. The
  // expected 1 means destroyed exactly once.
  const std::shared_ptr<int> destroyed = static_cast<PlayObject&>(*outline).destroyed;
  Placed().AddEditorObject("outline", std::move(outline));
  project->Destroy();
  EXPECT_EQ(*destroyed, 1);
  EXPECT_EQ(Instance::EditorObjectCount(), 0u);
}

// --- The collectable check of the publishing play test ---

TEST_F(InstanceTest, TheCollectableCheckIsSetOnTheFirstGoalOnly) {
  scene->SetActive(true);
  Placed();
  project->EnableCollectableCheck();  // no goal: nothing happens

  TestBlueprint& goal = project->Create<TestBlueprint>();
  goal.SetName("Standard_Goal");
  // The goal's script declares the variable; the blueprint lists it from there.
  const Json declared = {{"boolvariable", Json::array({{{"name", "collectableCheck"}, {"value", false}}})}};
  // The script is attached before placing, so both instances have the variable in their lists when
  // the check is switched on.
  ASSERT_TRUE(goal.AddResource(&BehaviorDeclaring(*project, declared, collection)));
  Instance* first = Instance::Place(*scene, goal);
  Instance* second = Instance::Place(*scene, goal);
  project->EnableCollectableCheck();
  // The pair holds whether the variable was found and then its value. Both goals have it, but only
  // the one placed first is switched to true.
  EXPECT_EQ(first->GetVariableList()->GetVariable<bool>("collectableCheck"), std::make_pair(true, true));
  EXPECT_EQ(second->GetVariableList()->GetVariable<bool>("collectableCheck"), std::make_pair(true, false));
}

}  // namespace
}  // namespace LevelTest
