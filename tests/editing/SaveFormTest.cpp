// The edit-time project's save form: which resources it writes as
// placeholders under each flag, the names it lists as used, the usage
// analysis behind both, the copy through the save, and the flags it leaves
// behind when a save fails.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "editing/Camera.h"
#include "foundation/support/LogCapture.h"
#include "level/Dummy.h"
#include "level/IResourceReferencer.h"
#include "level/ResourceTypes.h"
#include "support/LevelBuilder.h"

using namespace EditingTest;
using Play::Resource;
using TestSupport::LogCapture;
using TAG = Play::TagItem::TAG;
using Names = std::vector<std::string>;

namespace {

// Of the fixture's resources, only the one named "Standard_Goal" becomes a placeholder under this
// flag. The unused B and the developer-only camera are still written in full.
constexpr Flag localSave = Flag::Edit | Flag::NoStandardAssets;
// Three filters act together here: OnlyUsed leaves out B and its drawing, NoStandardAssets leaves
// out "Standard_Goal", and NoDeveloperAssets leaves out the camera. The last two apply even to
// resources that are in use.
constexpr Flag publish = Flag::Play | Flag::Edit | Flag::OnlyUsed | Flag::NoStandardAssets | Flag::NoDeveloperAssets;

// A resource that owns handles to any resources, for chains and cycles the
// shipped referencers cannot form, and whose own save can be made to fail.
class LinkedCamera : public Edit::Camera, public IResourceReferencer {
public:
  using Edit::Camera::Camera;
  std::string_view FullClassName() const override { return "EditingTest.LinkedCamera"; }
  std::string_view ReferencerClassName() const override { return FullClassName(); }

  // Nothing checks for duplicates or for the camera itself as target, so the link tables can ask
  // for double links and self-links.
  void Link(Resource& target) { links.push_back(std::make_unique<Play::ResourceHandle>(&target, this)); }
  // A handle whose index lies past the end of the list under the key.
  void LinkPastEnd(Resource::Key key) {
    // The handle is built from a key and an index instead of from a resource, which is the way to
    // get one that points at nothing. Index 99 is past the end as long as a test makes fewer than
    // 100 cameras.
    links.push_back(std::make_unique<Play::ResourceHandle>(GetProject(), key, this, 99));
  }
  // The list owns the handle passed in, so the erase destroys it. The reference must not be used
  // after this call. Handles are matched by address, so of two links to the same target only the
  // one removed goes.
  void OnRemove(Play::ResourceHandle& handle) override {
    std::erase_if(links, [&](const auto& link) { return link.get() == &handle; });
  }
  // Links are let go before the base class clears itself. A handle that has no project is not
  // asked to remove itself, it is just destroyed with the list.
  void Clear() override {
    for (auto& link : links) {
      if (link->GetProject() != nullptr) link->Remove();
    }
    links.clear();
    Edit::Camera::Clear();
  }
  // The throw comes before the base class writes anything, so the failure strikes in the middle of
  // the project's save, after the project has begun to handle its resources.
  Json Serialize(BinaryCollection& collection, Flag flag) override {
    if (throwOnSave) throw std::runtime_error("the camera cannot be written");
    return Edit::Camera::Serialize(collection, flag);
  }

  bool throwOnSave = false;

private:
  std::vector<std::unique_ptr<Play::ResourceHandle>> links;
};

// Blueprint A placed twice, whose drawing, behaviour (with its script) and
// developer-only camera are reached only through A's handles; blueprint B
// with a drawing of its own, placed nowhere; a placed "Standard_Goal".
struct Fixture {
  std::unique_ptr<Edit::Project> project = std::make_unique<Edit::Project>(true);
  // These raw pointers refer to resources created in the project above, so they are good only
  // until the project is destroyed.
  Edit::Blueprint* a = nullptr;
  Edit::Blueprint* b = nullptr;
  Edit::Blueprint* goal = nullptr;
  Edit::Scene* scene = nullptr;

  // The order of creation matters. Blueprints get the indices 0 (A), 1 (B) and 2 (goal), which the
  // placements below and the table lookups in the tests rely on, and the expected list of used
  // names follows the same order.
  Fixture() {
    Edit::Project& p = *project;
    auto& drawing = p.Create<Edit::Tamble>();
    drawing.SetName("A_Drawing");
    auto& script = p.Create<Edit::ScriptData>();
    script.SetName("A_Script");
    auto& behavior = p.Create<Edit::Behavior>();
    behavior.SetName("A_Behavior");
    behavior.AddLayer();
    behavior.AddScriptData(script, -1);
    auto& camera = p.Create<Edit::Camera>();
    camera.SetName("Dev_Camera");
    // The camera needs the DevExclusive bit to be left out by NoDeveloperAssets. It is also held
    // by A, so it shows that a resource can be in use and still become a placeholder.
    camera.SetTag(TAG::DevExclusive | TAG::ContentObject);

    // The camera's key is named here for the slot filled below. The drawing's key is not in the
    // list, nor in B's empty one, and a drawing can be set on both.
    a = &p.Create<Edit::Blueprint>(true, std::vector<Resource::Key>{typeid(Play::Camera)});
    a->SetName("A");
    // Every tag bit is set, the developer one among them, yet A must still be written in full when
    // publishing. This guards against a plain bit test that would take A for a developer asset.
    a->SetTag(TAG::ALL);
    a->SetResource(&drawing, typeid(Play::Tamble));
    a->SetResource(&behavior, typeid(Play::Behavior));
    a->SetResource(&camera, typeid(Play::Camera));

    auto& ownDrawing = p.Create<Edit::Tamble>();
    ownDrawing.SetName("B_Drawing");
    b = &p.Create<Edit::Blueprint>(true, std::vector<Resource::Key>{});
    b->SetName("B");
    b->SetResource(&ownDrawing, typeid(Play::Tamble));

    goal = &p.Create<Edit::Blueprint>(true, std::vector<Resource::Key>{});
    goal->SetName("Standard_Goal");

    scene = &p.Create<Edit::Scene>();
    scene->SetName("Level");
    // The numbers are blueprint indices: A twice, then the goal. Index 1, which is B, is skipped
    // on purpose, because B has to stay unused.
    PlaceInstance(*scene, 0);
    PlaceInstance(*scene, 0);
    PlaceInstance(*scene, 2);
  }
  ~Fixture() {
    if (project) project->Destroy();
  }
};

// The binary collection is local and thrown away, so this serves only tests that look at the JSON.
// Tests that read a level back go through SaveLevel, which keeps the bytes too.
Json Written(Edit::Project& project, Flag flag) {
  BinaryCollectionArray collection;
  return project.Serialize(collection, flag);
}

// The names of the entries written as placeholders, table by table.
std::set<std::string> PlaceholderNames(const Json& document) {
  // An entry counts as a placeholder when it has the "dummy" key, whatever its value. Because the
  // result is a set, two placeholders of the same name would count as one.
  std::set<std::string> names;
  for (const auto& [table, entries] : document["resourceDict"].items()) {
    for (const Json& entry : entries) {
      if (entry.contains("dummy")) names.insert(entry["name"].get<std::string>());
    }
  }
  return names;
}

// A resource whose serialize flag is off is written as a placeholder by the next plain save. A
// save that left a flag off would therefore quietly drop that resource's data the next time, which
// is why this runs after each kind of save.
void ExpectEveryResourceWrittenInFull(const Edit::Project& project) {
  for (const Resource* resource : project.GetAllResources()) {
    EXPECT_TRUE(resource->GetSerialize()) << resource->GetName();
  }
}

struct FlagCase {
  Flag flag;
  std::set<std::string> placeholders;
};

// This is compared as a list, so the order counts. It holds Dev_Camera and Standard_Goal even for
// the flags that turn them into placeholders, since being used and being written in full are
// decided separately.
const Names usedInFixture = {"A_Drawing", "A_Script", "A_Behavior", "Dev_Camera", "A", "Standard_Goal", "Level"};

// The plain Edit case comes first as the baseline with no placeholders. In the publish case
// B_Drawing falls out along with B, because only B holds it and B is placed nowhere.
const FlagCase flagCases[] = {
    {Flag::Edit, {}},
    {localSave, {"Standard_Goal"}},
    {publish, {"B_Drawing", "B", "Standard_Goal", "Dev_Camera"}},
};

class SaveFormTest : public ::testing::Test {
protected:
  // The types are registered once for the whole suite. LinkedCamera is registered as an edit type
  // of Play::Camera, so its instances are filed in the "Camera" table next to ordinary cameras.
  static void SetUpTestSuite() {
    Edit::RegisterResourceTypes();
    Play::ResourceTypes::RegisterEditType<LinkedCamera, Play::Camera>();
  }

  // As a member of the test class this exists before a test body creates its first project and
  // outlives the projects local to that body.
  TestSupport::FakeFactories factories;
};

// All flags run on one and the same project, so a serialize flag that one save failed to restore
// would show up as an extra placeholder in a later one.
TEST_F(SaveFormTest, EachFlagWritesItsPlaceholdersAndListsTheUsedResources) {
  Fixture fixture;
  for (const FlagCase& c : flagCases) {
    SCOPED_TRACE(static_cast<int>(c.flag));
    const Json document = Written(*fixture.project, c.flag);
    EXPECT_EQ(PlaceholderNames(document), c.placeholders);
    EXPECT_EQ(document["usedResources"].get<Names>(), usedInFixture) << "B and its drawing are never in use";
    ExpectEveryResourceWrittenInFull(*fixture.project);
  }
  // The placeholder form is the level's own: the base keys written for
  // play, and the mark.
  const Json published = Written(*fixture.project, publish);
  // Index 1 is B's place in creation order. A placeholder keeps its slot in the table, so the
  // indices by which other resources refer to blueprints stay valid.
  const Json& placeholder = published["resourceDict"]["Blueprint"][1];
  // Comparing the dumped text pins the order of the keys as well, and proves that no further key,
  // such as the blueprint's handles, slips into a placeholder.
  EXPECT_EQ(placeholder.dump(), R"({"name":"B","resourceNumber":)" + std::to_string(fixture.b->GetResourceNumber()) +
                                    R"(,"sortPrioIndex":0,"dummy":""})");
  EXPECT_EQ(published["resourceDict"]["Blueprint"][0]["name"], "A") << "the all-bits tag is no developer asset";
}

// The resource number and the list index of every resource must survive the round trip,
// placeholder or not, because handles and reference variables find their targets by them.
TEST_F(SaveFormTest, ReadingTheSaveGivesPlaceholdersUnderTheRealKey) {
  Fixture fixture;
  for (const FlagCase& c : flagCases) {
    SCOPED_TRACE(static_cast<int>(c.flag));
    std::map<std::string, std::pair<std::uint32_t, int>> expected;  // name -> number, index in its list
    for (const Resource* resource : fixture.project->GetAllResources()) {
      expected[resource->GetName()] = {resource->GetResourceNumber(), fixture.project->GetIndexOfResource(*resource)};
    }
    const Saved saved = SaveLevel(*fixture.project, c.flag);
    Edit::Project loaded(saved.json, saved.bytes, c.flag, false);
    std::set<std::string> placeholders;
    std::size_t found = 0;
    for (const Resource::Key key : loaded.GetResourceKeys()) {
      // Each of the nine names is tried under each key. The names in the fixture are unique, so
      // each should turn up under exactly one key and the count should end at 9.
      for (const auto& [name, place] : expected) {
        const Resource* resource = loaded.FindResourceByName(key, name);
        if (resource == nullptr) continue;
        ++found;
        EXPECT_EQ(resource->GetResourceNumber(), place.first) << name;
        // The key is passed explicitly because a placeholder is a Play::Dummy, whose own class
        // does not tell which list it stands in.
        EXPECT_EQ(loaded.GetIndexOfResource(*resource, key), place.second) << name;
        if (resource->IsDummy()) {
          EXPECT_NE(dynamic_cast<const Play::Dummy*>(resource), nullptr);
          placeholders.insert(name);
        }
      }
    }
    EXPECT_EQ(found, expected.size());
    EXPECT_EQ(placeholders, c.placeholders);
    loaded.Destroy();
  }
}

// OnlyUsed leaves out B and its drawing, yet the copy lists the same names as the source. The used
// part must be complete: A is initialized, its handle leads to its own drawing, and the scene has
// its three instances.
TEST_F(SaveFormTest, CopyKeepsLeftOutResourcesAsPlaceholders) {
  Fixture fixture;
  std::unique_ptr<Edit::Project> copy = fixture.project->Copy(Flag::Edit | Flag::OnlyUsed);
  EXPECT_EQ(copy->GetResourceNames(), fixture.project->GetResourceNames());
  const Resource* b = copy->FindResourceByName(typeid(Play::Blueprint), "B");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsDummy());
  EXPECT_EQ(b->GetResourceNumber(), fixture.b->GetResourceNumber());
  const Resource* drawing = copy->FindResourceByName(typeid(Play::Tamble), "B_Drawing");
  ASSERT_NE(drawing, nullptr);
  EXPECT_TRUE(drawing->IsDummy());
  auto* a = copy->FindResourceByName<Edit::Blueprint>("A");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsInitialized());
  EXPECT_EQ(a->GetResource<Play::Tamble>()->GetName(), "A_Drawing");
  EXPECT_EQ(copy->GetAllResources<Play::Scene>()[0]->GetInstanceList().size(), 3u);
  copy->Destroy();
}

TEST_F(SaveFormTest, EmptyProjectAndResourceNames) {
  Edit::Project project(true);
  const Json document = Written(project, publish);
  // With no resources both keys are still written, as an empty object and an empty list, so a
  // reader finds the kinds it expects and not null.
  EXPECT_EQ(document["resourceDict"].dump(), "{}");
  EXPECT_EQ(document["usedResources"].dump(), "[]");
  EXPECT_TRUE(project.GetResourceNames().empty());

  project.Create<Edit::Camera>().SetName("Twin");
  project.Create<Edit::Camera>().SetName("");
  project.Create<Edit::Tamble>().SetName("Twin");
  project.Create<Edit::Scene>().SetName("Level");
  // Four resources give three names: the empty name is left out, while "Twin" appears twice
  // because a camera and a drawing share it.
  EXPECT_EQ(project.GetResourceNames(), (Names{"Twin", "Twin", "Level"}));
  project.Destroy();
}

TEST_F(SaveFormTest, AFailedSaveLeavesEveryResourceToBeWrittenInFull) {
  Fixture fixture;
  auto& failing = fixture.project->Create<LinkedCamera>();
  failing.SetName("Failing");
  failing.throwOnSave = true;
  // A must hold the failing camera so that it is in use. Otherwise OnlyUsed would make it a
  // placeholder and the throwing code would not be reached.
  fixture.a->SetResource(&failing, typeid(Play::Camera));

  BinaryCollectionArray collection;
  EXPECT_THROW(fixture.project->Serialize(collection, publish), std::runtime_error);
  ExpectEveryResourceWrittenInFull(*fixture.project);

  failing.throwOnSave = false;
  // A plain Edit save sets out to omit nothing, so any placeholder found here could only come from
  // a flag the failed save left switched off.
  const Json document = Written(*fixture.project, Flag::Edit);
  EXPECT_EQ(PlaceholderNames(document), std::set<std::string>{});
  // Index 0 is Dev_Camera, which the fixture created first. The failing camera follows it in the
  // same table.
  EXPECT_EQ(document["resourceDict"]["Camera"][1]["name"], "Failing");
}

TEST_F(SaveFormTest, AResourceSwitchedOffBeforeASaveIsAPlaceholderOnlyInThatSave) {
  Fixture fixture;
  // Only B is switched off. Its drawing stays in full, since switching off a resource does not
  // spread to what it holds.
  fixture.b->SetSerialize(false);
  EXPECT_EQ(PlaceholderNames(Written(*fixture.project, Flag::Edit)), std::set<std::string>{"B"});
  ExpectEveryResourceWrittenInFull(*fixture.project);
  EXPECT_EQ(PlaceholderNames(Written(*fixture.project, Flag::Edit)), std::set<std::string>{});
  // OnlyUsed decides for every resource: a used one is written in full.
  fixture.a->SetSerialize(false);
  EXPECT_EQ(PlaceholderNames(Written(*fixture.project, Flag::Edit | Flag::OnlyUsed)),
            (std::set<std::string>{"B_Drawing", "B"}));
}

// --- The usage analysis ---

struct Chain {
  Edit::Project project{true};
  // The position in this vector equals the number in the camera's name, so cameras[2] is "C2". The
  // link tables use these positions.
  std::vector<LinkedCamera*> cameras;

  explicit Chain(int count) {
    for (int i = 0; i < count; ++i) {
      cameras.push_back(&project.Create<LinkedCamera>());
      cameras.back()->SetName("C" + std::to_string(i));
    }
  }
  ~Chain() { project.Destroy(); }

  // The used cameras' names, in storage order.
  Names Used() const {
    Names used;
    // All used resources are returned, not just cameras, so the blueprint and the scene that
    // PlaceHolderOf adds appear at the end of the expected lists.
    for (const auto& [resource, inUse] : project.GenerateUsageDictionary()) {
      if (inUse) used.push_back(resource->GetName());
    }
    return used;
  }
};

// A blueprint placed once that holds the camera, making it used directly.
void PlaceHolderOf(Edit::Project& project, Resource& camera) {
  auto& blueprint = project.Create<Edit::Blueprint>(false, std::vector<Resource::Key>{typeid(Play::Camera)});
  blueprint.SetName("Holder");
  blueprint.SetResource(&camera, typeid(Play::Camera));
  auto& scene = project.Create<Edit::Scene>();
  scene.SetName("Level");
  // The index is asked of the blueprint and not assumed, so the helper also works in a project
  // that already has blueprints.
  PlaceInstance(scene, blueprint.GetResourceIndex());
}

struct LinkCase {
  const char* what;
  int cameras;
  std::vector<std::pair<int, int>> links;  // from camera, to camera
  Names used;                              // C0 is held by a placed blueprint
};

// In the first case C0 leads to C1, C1 to C2, and C2 back to C0 and to itself, so the walk has to
// stop at cameras it has seen. C3 links to C0, but nothing leads to C3, so it stays unused. In the
// last case C1 is unused, so its link does not make C2 used.
const LinkCase linkCases[] = {
    {"a cycle, a self-link and a link from an unused camera",
     4,
     {{0, 1}, {1, 2}, {2, 0}, {2, 2}, {3, 0}},
     {"C0", "C1", "C2", "Holder", "Level"}},
    {"reached twice from one camera and from two in one pass",
     3,
     {{0, 2}, {0, 2}, {1, 2}, {0, 1}},
     {"C0", "C1", "C2", "Holder", "Level"}},
    {"reached only from an unused camera", 3, {{1, 2}, {0, 0}}, {"C0", "Holder", "Level"}},
};

TEST_F(SaveFormTest, UsageFollowsChainsAndEndsInCycles) {
  for (const LinkCase& c : linkCases) {
    SCOPED_TRACE(c.what);
    Chain chain(c.cameras);
    for (const auto& [from, to] : c.links) chain.cameras[from]->Link(*chain.cameras[to]);
    PlaceHolderOf(chain.project, *chain.cameras[0]);
    EXPECT_EQ(chain.Used(), c.used);
  }
}

TEST_F(SaveFormTest, UsageThroughALadderOfFanningHandlesIsFoundInOneWalk) {
  // Every rung links to both cameras of the next one: each rung doubles
  // the ways to reach the last, which a walk that repeats work pays for.
  constexpr int rungs = 40;
  Chain chain(2 * rungs);
  auto& c = chain.cameras;
  // Rung r consists of cameras 2r and 2r+1, and the last of the 40 rungs holds 78 and 79. The loop
  // stops one rung early because that rung has nothing to link to. There are 2 to the power of 39
  // ways from C0 to each of the last two, so a walk that revisits cameras would not finish in
  // useful time.
  for (int rung = 0; rung + 1 < rungs; ++rung) {
    for (int from : {2 * rung, 2 * rung + 1}) {
      c[from]->Link(*c[2 * rung + 2]);
      c[from]->Link(*c[2 * rung + 3]);
    }
  }
  // No rung links back to the first one, so C1 would stay unused without this link from C0, the
  // only camera the blueprint holds.
  c[0]->Link(*c[1]);
  PlaceHolderOf(chain.project, *c[0]);
  // The sum is 80 cameras plus the blueprint and the scene, 82 in all.
  EXPECT_EQ(chain.Used().size(), c.size() + 2);
}

TEST_F(SaveFormTest, AHandlePastTheEndOfItsListIsSkipped) {
  Chain chain(2);
  // The bad handle goes in first, so C1 can only be found if the walk carries on after it.
  chain.cameras[0]->LinkPastEnd(typeid(Play::Camera));
  chain.cameras[0]->Link(*chain.cameras[1]);
  PlaceHolderOf(chain.project, *chain.cameras[0]);
  LogCapture log;
  EXPECT_EQ(chain.Used(), (Names{"C0", "C1", "Holder", "Level"}));
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Project.GetResource(handle): Invalid handle.", Debug::LogType::Log));
}

TEST_F(SaveFormTest, AReferenceVariableOfAPlacedInstanceUsesItsResource) {
  Chain chain(3);
  chain.cameras[1]->Link(*chain.cameras[2]);
  PlaceHolderOf(chain.project, *chain.cameras[0]);
  Play::Scene& scene = *chain.project.GetAllResources<Play::Scene>()[0];
  // The instance is read from JSON because that is a direct way to give it a reference variable.
  // Blueprint index 0 is the holder, and the variable's value is filled in below, since the
  // camera's number is known only at run time.
  Json stored = Json::parse(R"({"tag": 32, "blueprint": {"index": 0}, "gameObject": {}, "variableInstanceList":
      {"variableList": [{"id": "referencevariable", "variable": {"name": "target"}, "shared": false}]}})");
  // The instance needs an ID of its own, so the project generates one instead of the text fixing
  // it.
  stored["gameObject"]["guid"] = chain.project.GenerateGameObjectID();
  stored["variableInstanceList"]["variableList"][0]["variable"]["value"] = chain.cameras[1]->GetResourceNumber();
  BinaryCollectionArray none;
  scene.AddToInstanceList(std::make_unique<Play::Instance>(scene))->Deserialize(stored, none, Flag::Edit);
  // This checks the setup: if the variable had not bound to C1, the usage check below would fail
  // for a reason that has nothing to do with the analysis.
  ASSERT_TRUE(chain.cameras[1]->ReferencedByInstance());
  // C1 is used through the variable alone and C2 only through C1, so links are followed from such
  // a resource just as from one held by a blueprint.
  EXPECT_EQ(chain.Used(), (Names{"C0", "C1", "C2", "Holder", "Level"}));
}

TEST_F(SaveFormTest, TwoUsedResourcesOfOneNameAreListedTwice) {
  Chain chain(2);
  chain.cameras[1]->SetName("C0");
  chain.cameras[0]->Link(*chain.cameras[1]);
  PlaceHolderOf(chain.project, *chain.cameras[0]);
  // The list is made per resource and not per name, so its length matches the number of used
  // resources even when names clash.
  EXPECT_EQ(Written(chain.project, Flag::Edit)["usedResources"].get<Names>(), (Names{"C0", "C0", "Holder", "Level"}));
}

TEST_F(SaveFormTest, GameObjectsOfAResourceMap) {
  Fixture fixture;
  Edit::Project& project = *fixture.project;
  Edit::Project::ResourceMap map;
  for (const Resource::Key key : project.GetResourceKeys()) {
    std::vector<Resource*> list;
    for (Resource* resource : project.GetAllResources()) {
      // A negative index means that the resource is not in the list under this key, so this sorts
      // every resource into the list it is filed in.
      if (project.GetIndexOfResource(*resource, key) >= 0) list.push_back(resource);
    }
    map.emplace_back(key, std::move(list));
  }
  // Order counts in the comparison: the scene's own object, those of its three instances, then the
  // template objects of the three blueprints, seven in all.
  std::vector<DataType::GameObject*> expected = {fixture.scene->GetGameObject()};
  for (const auto& instance : fixture.scene->GetInstanceList()) expected.push_back(instance->GetGameObject());
  for (const Edit::Blueprint* blueprint : {fixture.a, fixture.b, fixture.goal}) {
    expected.push_back(blueprint->GetGameObject());
  }
  EXPECT_EQ(Edit::Project::GetGameObjectsInResourceDict(map), expected);

  // A placeholder blueprint has no template object to list.
  const Saved saved = SaveLevel(project, publish);
  Edit::Project loaded(saved.json, saved.bytes, publish, false);
  Edit::Project::ResourceMap placeholders = {
      {typeid(Play::Blueprint), {loaded.FindResourceByName(typeid(Play::Blueprint), "B")}}};
  // Without this check the empty result below could also come about for some other reason than B
  // being a placeholder.
  ASSERT_TRUE(placeholders[0].second[0]->IsDummy());
  EXPECT_TRUE(Edit::Project::GetGameObjectsInResourceDict(placeholders).empty());
  loaded.Destroy();
}

}  // namespace
