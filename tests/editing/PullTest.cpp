/*
 * Checks what becomes of names, numbers, handles and change reports when resources move from one
 * project to another. Most tests start from StandardUser, where one drawing is referred to both by
 * handle and by number, so both kinds of link can be compared after the move. Merge runs the
 * replacement by name to its end, while one test calls Pull directly with a hand-made map. Old
 * numbers are read before the move, because the resource that held them may be gone afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_objects/GameObject.h"
#include "foundation/support/LogCapture.h"
#include "level/Dummy.h"
#include "level/Instance.h"
#include "level/RunToEnd.h"
#include "level/Scripting/VariableTypes.h"
#include "support/LevelBuilder.h"

using namespace EditingTest;
using TestSupport::LogCapture;
using LogType = Debug::LogType;
using Play::Resource;
using Reference = DataType::Scripting::VariableType::ReferenceVariable;

namespace {

// A reference holding this value names no resource. The pull test expects it to survive unchanged,
// and to replace a number whose resource was not pulled.
constexpr std::uint32_t none = Reference::noResource;

// Counts the change reports a resource (and whoever takes its listeners) makes.
struct ChangeCounter {
  int changes = 0;
  void Changed(Resource::Key) { ++changes; }
  void Follow(Resource& resource) {
    // The delegate is bound to this very object, so the counter must neither move nor go away
    // while the resource can still report.
    resource.AddSubscriber(Resource::OnChangeDelegate::Of<&ChangeCounter::Changed>(*this));
  }
};

// Gives the list one own reference value "target" (not shared with the script).
void SetOwnReference(DataType::Scripting::VariableInstance::List& list, std::uint32_t value) {
  // Built through the stored form so that the entry is marked as not shared, which is the mark
  // OwnReference looks for.
  Json stored = Json::parse(R"({"variableList": [{"id": "referencevariable", "variable": {"name": "target"},
                                                 "shared": false, "layer": -1, "index": 0}]})");
  stored["variableList"][0]["variable"]["value"] = value;
  BinaryCollectionArray blobs;
  // The pull test sets the instance's value again after the constructor did; clearing first keeps
  // an earlier "target" from being found before the new one.
  list.Clear();
  list.Deserialize(stored, blobs, Flag::Edit);
}

// Skips entries shared with the script, so a declared value is not mistaken for the object's own.
// A missing list and a missing entry both give 0, which therefore cannot be told from a stored 0.
std::uint32_t OwnReference(const DataType::Scripting::VariableInstance::List* list) {
  if (list == nullptr) return 0;
  for (const auto* entry : list->GetList()) {
    if (!entry->IsSharedWithScript() && entry->GetName() == "target") return entry->GetValue<std::uint32_t>().second;
  }
  return 0;
}

std::uint32_t DeclaredReference(const Play::ScriptData& script) {
  return script.GetVariableValue<std::uint32_t>("target").value_or(0);
}

void DeclareReference(Edit::ScriptData& script, std::uint32_t value) {
  script.AddVariable(DataType::Scripting::ScriptVariable::Create("target", typeid(Reference)))
      .GetVariable()
      .SetValue(value);
}

// A level with standard assets and the player's own resources that use
// them: the target drawing, a standard script naming it by number, a
// standard piece made of it, the player's blueprint made of it too (a
// handle), and a placed instance of that blueprint naming it by number.
struct StandardUser {
  std::unique_ptr<Edit::Project> project = std::make_unique<Edit::Project>(false);
  // Plain pointers to objects the project owns. After a direct Pull they still point to the same
  // objects, which then belong to the receiving project.
  Edit::Tamble* target = nullptr;
  Edit::ScriptData* script = nullptr;
  Edit::Blueprint* piece = nullptr;
  Edit::Blueprint* own = nullptr;
  Play::Instance* instance = nullptr;

  StandardUser() {
    Edit::Project& p = *project;
    // Nothing refers to this drawing. It is created first because the pull test takes the front
    // resource of the source as the one that stays behind.
    p.Create<Edit::Tamble>().SetName("Helper_Tamble");
    target = &p.Create<Edit::Tamble>();
    target->SetName("Standard_Target");
    script = &p.Create<Edit::ScriptData>();
    script->SetName("Standard_Script");
    // The target must exist by now: its number is copied into the variable as a plain value.
    DeclareReference(*script, target->GetResourceNumber());
    piece = &p.Create<Edit::Blueprint>(false, std::vector<Resource::Key>{typeid(Play::Tamble)});
    piece->SetName("Standard_Piece");
    piece->SetResource(target, typeid(Play::Tamble));
    own = &p.Create<Edit::Blueprint>(false, std::vector<Resource::Key>{typeid(Play::Tamble)});
    own->SetName("Mine");
    own->SetResource(target, typeid(Play::Tamble));
    SetOwnReference(*own->GetVariableList(), target->GetResourceNumber());
    Edit::Scene& scene = p.Create<Edit::Scene>();
    instance = scene.AddToInstanceList(std::make_unique<Play::Instance>(scene, *own));
    SetOwnReference(*instance->GetVariableList(), target->GetResourceNumber());
  }
};

class PullTest : public ::testing::Test {
protected:
  static std::shared_ptr<Edit::Project> Read(const Saved& saved) {
    return std::make_shared<Edit::Project>(saved.json, saved.bytes, Flag::Edit, false);
  }
  // ReplaceAssetIE has to be run to its end before anything can be checked. With "Standard" as its
  // second argument, only resources named Standard_ something are brought over in these tests.
  static void Merge(Edit::Project& into, std::shared_ptr<Edit::Project> assets) {
    Play::RunToEnd(into.ReplaceAssetIE(std::move(assets), "Standard"));
  }

  TestSupport::FakeFactories factories;
};

}  // namespace

TEST_F(PullTest, MergeIntoASavedProjectPutsEveryAssetInItsPlaceholdersPlace) {
  StandardUser user;
  // The level as the store saves it (standard assets as placeholders), read back.
  const Saved stored = SaveLevel(*user.project, Flag::Edit | Flag::NoStandardAssets);
  // Both forms come from the same project, so the placeholders in one and the full assets in the
  // other have matching names. Destroy has to wait until both are saved.
  const Saved full = SaveLevel(*user.project, Flag::Edit);
  user.project->Destroy();
  std::shared_ptr<Edit::Project> loaded = Read(stored);
  std::shared_ptr<Edit::Project> assets = Read(full);
  Edit::Project& project = *loaded;

  Resource* placeholder = project.FindResourceByName(typeid(Play::Tamble), "Standard_Target");
  Resource* scriptPlaceholder = project.FindResourceByName(typeid(Play::ScriptData), "Standard_Script");
  ASSERT_NE(placeholder, nullptr);
  ASSERT_NE(scriptPlaceholder, nullptr);
  ASSERT_TRUE(placeholder->IsDummy());
  const std::uint32_t targetNumber = placeholder->GetResourceNumber();
  // Subscribed to the placeholders, not to the assets, so a report is counted only if the merge
  // hands the listeners over.
  ChangeCounter drawing;
  ChangeCounter script;
  drawing.Follow(*placeholder);
  script.Follow(*scriptPlaceholder);

  Merge(project, assets);

  auto* target = project.FindResourceByName<Play::Tamble>("Standard_Target");
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(target->IsDummy());
  EXPECT_EQ(target->GetResourceNumber(), targetNumber);
  // The placeholder left; the source's own helper did not come along.
  const std::vector<std::string> drawings = {"Helper_Tamble", "Standard_Target"};
  std::vector<std::string> names;
  for (const Play::Tamble* tamble : project.GetAllResources<Play::Tamble>()) names.push_back(tamble->GetName());
  EXPECT_EQ(names, drawings);
  // Handles that named the placeholder name the asset.
  auto* own = project.FindResourceByName<Play::Blueprint>("Mine");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetResource(typeid(Play::Tamble)), target);
  // Numbers that named the placeholder stay valid; the pulled script's
  // value, which held the asset's fresh number, names it again.
  EXPECT_EQ(OwnReference(own->GetVariableList()), targetNumber);
  Play::Scene* scene = project.GetAllResources<Play::Scene>().front();
  EXPECT_EQ(OwnReference(scene->GetInstanceList().front()->GetVariableList()), targetNumber);
  auto* pulledScript = project.FindResourceByName<Play::ScriptData>("Standard_Script");
  ASSERT_NE(pulledScript, nullptr);
  EXPECT_FALSE(pulledScript->IsDummy());
  EXPECT_EQ(DeclaredReference(*pulledScript), targetNumber);
  auto* piece = project.FindResourceByName<Play::Blueprint>("Standard_Piece");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->GetResource(typeid(Play::Tamble)), target);
  // Announced through the listeners it took over; script data is not.
  EXPECT_EQ(drawing.changes, 1);
  EXPECT_EQ(script.changes, 0);
  // The merge destroys the source itself, so only the receiving project is left for the test to
  // destroy.
  EXPECT_TRUE(assets->IsDestroyed());
  EXPECT_LT(project.GetResourceNrCounter(), 0xFFFFFFFFu);
  project.Destroy();
}

TEST_F(PullTest, MergeIntoANewProjectAnnouncesEveryAssetButScriptData) {
  StandardUser user;
  const Saved full = SaveLevel(*user.project, Flag::Edit);
  user.project->Destroy();
  std::shared_ptr<Edit::Project> assets = Read(full);
  Edit::Project project(false);
  ChangeCounter drawing;
  ChangeCounter script;
  // With no placeholders to take listeners from, the counters follow the assets themselves into
  // the new project.
  drawing.Follow(*assets->FindResourceByName<Play::Tamble>("Standard_Target"));
  script.Follow(*assets->FindResourceByName<Play::ScriptData>("Standard_Script"));

  Merge(project, assets);

  std::vector<std::string> names;
  for (Resource* resource : project.GetAllResources()) names.push_back(resource->GetName());
  // The order is that of creation in the source. Helper_Tamble, Mine and the scene do not arrive,
  // although the full save was made from a project holding them.
  EXPECT_EQ(names, (std::vector<std::string>{"Standard_Target", "Standard_Script", "Standard_Piece"}));
  EXPECT_EQ(drawing.changes, 1);
  EXPECT_EQ(script.changes, 0);
  auto* pulledScript = project.FindResourceByName<Play::ScriptData>("Standard_Script");
  EXPECT_EQ(DeclaredReference(*pulledScript),
            project.FindResourceByName<Play::Tamble>("Standard_Target")->GetResourceNumber());
  project.Destroy();
}

TEST_F(PullTest, TheMergeSettlesEachNameByItsFirstTwoResourcesOnly) {
  enum class Held { EditDrawing, PlayDrawing };
  struct Case {
    const char* what;
    std::vector<Held> before;  // resources named like the asset, in list order
    bool placeholderInSource;
    std::size_t drawingsAfter;
    int announced;  // reports of the pulled asset
  };
  // In the first row the asset takes the old drawing's place, leaving 1 drawing and 1 report. In
  // the second the classes differ, so 1 + 1 stay and nothing is reported. In the last, two older
  // drawings and the asset make 3; the older two come first and settle the name between them, so
  // one goes, 2 remain and the asset makes no report.
  const Case cases[] = {
      {"an older full copy is replaced", {Held::EditDrawing}, false, 1, 1},
      {"a class clash leaves both and announces neither", {Held::PlayDrawing}, false, 2, 0},
      {"a placeholder in the source is neither pulled nor placed", {Held::EditDrawing}, true, 1, 0},
      {"of three of one name the first two settle it", {Held::EditDrawing, Held::EditDrawing}, false, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Edit::Project project(false);
    for (const Held held : c.before) {
      Resource& resource = held == Held::EditDrawing ? static_cast<Resource&>(project.Create<Edit::Tamble>())
                                                     : static_cast<Resource&>(project.Create<Play::Tamble>());
      resource.SetName("Standard_Thing");
    }
    auto assets = std::make_shared<Edit::Project>(false);
    if (c.placeholderInSource) {
      auto placeholder = Resource::Construct<Play::Dummy>(*assets);
      placeholder->SetName("Standard_Thing");
      assets->AddDummy(std::move(placeholder), typeid(Play::Tamble));
    } else {
      assets->Create<Edit::Tamble>().SetName("Standard_Thing");
    }
    ChangeCounter counter;
    for (Resource* resource : assets->GetAllResources()) counter.Follow(*resource);
    // Each case puts at least one resource in the project, so the list has a front. The number is
    // taken now because the merge may remove that resource.
    const std::uint32_t firstNumber = project.GetAllResources().front()->GetResourceNumber();

    Merge(project, assets);

    EXPECT_EQ(project.GetAllResources<Play::Tamble>().size(), c.drawingsAfter);
    EXPECT_EQ(counter.changes, c.announced);
    // Whatever settled the name, its first resource has the number the first one had.
    EXPECT_EQ(project.FindResourceByName<Play::Tamble>("Standard_Thing")->GetResourceNumber(), firstNumber);
    project.Destroy();
  }
}

TEST_F(PullTest, APullRenumbersObjectsAndMapsReferencesThroughTheNumberMap) {
  StandardUser user;
  Edit::Project& source = *user.project;
  // The scene's own value names nothing, the piece's names a resource that
  // stays behind.
  SetOwnReference(*user.piece->GetVariableList(), source.GetAllResources().front()->GetResourceNumber());
  SetOwnReference(*user.instance->GetVariableList(), none);
  Edit::Project project(false);
  // Three numbers and five ids are used up first, so that pulled objects do not pass the checks
  // just by keeping what they had in the source.
  for (int i = 0; i < 3; ++i) project.Create<Edit::Tamble>();
  for (int i = 0; i < 5; ++i) project.GenerateGameObjectID();
  const std::uint32_t firstId = project.GetGameObjectIDCounter();
  Play::Scene* scene = source.GetAllResources<Play::Scene>().front();

  LogCapture log;
  // Pull is given just these resources, so the helper stays in the source. The blueprints are
  // listed as own, then piece, the reverse of their creation; the ids follow this list, with own
  // at firstId + 2 and piece at firstId + 3.
  Edit::Project::ResourceMap map = {{typeid(Play::Scene), {scene}},
                                    {typeid(Play::Blueprint), {user.own, user.piece}},
                                    {typeid(Play::Tamble), {user.target}},
                                    {typeid(Play::ScriptData), {user.script}}};
  project.Pull(map);

  // Scene root, its instance, then the blueprints' templates.
  EXPECT_EQ(scene->GetGameObject()->GetIdentifier(), firstId);
  EXPECT_EQ(user.instance->GetGameObject()->GetIdentifier(), firstId + 1);
  EXPECT_EQ(user.own->GetGameObject()->GetIdentifier(), firstId + 2);
  EXPECT_EQ(user.piece->GetGameObject()->GetIdentifier(), firstId + 3);
  // Fresh numbers from the receiving counter, handles moved along.
  EXPECT_EQ(user.target->GetProject(), &project);
  EXPECT_EQ(user.own->GetResource(typeid(Play::Tamble)), user.target);
  EXPECT_EQ(user.piece->GetResource(typeid(Play::Tamble)), user.target);
  EXPECT_EQ(DeclaredReference(*user.script), user.target->GetResourceNumber());
  EXPECT_EQ(OwnReference(user.own->GetVariableList()), user.target->GetResourceNumber());
  EXPECT_EQ(OwnReference(user.instance->GetVariableList()), none) << "none stays none";
  // A number that did not come along would name an unrelated resource here.
  EXPECT_EQ(OwnReference(user.piece->GetVariableList()), none);
  // Only the piece's lost reference warns; the instance's empty one does not.
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
  bool named = false;
  for (const auto& entry : log.Entries()) named |= entry.message.find("Blueprint Standard_Piece") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
  // The source keeps only what stayed behind.
  EXPECT_EQ(source.GetAllResources().size(), 1u);
  EXPECT_EQ(user.own->GetGameObject()->GetParent(), project.GetGameObject());
  source.Destroy();
  project.Destroy();
}

TEST_F(PullTest, AStoredCounterBelowTheNumbersInUseDoesNotLetThePlaceholderWin) {
  StandardUser user;
  Saved stored = SaveLevel(*user.project, Flag::Edit | Flag::NoStandardAssets);
  const Saved full = SaveLevel(*user.project, Flag::Edit);
  user.project->Destroy();
  Json document = Json::parse(stored.json);
  // Numbers handed out from 0 again would run into those already in use, and an asset could end up
  // sharing its number with another resource.
  document["resourceNrCounter"] = 0;
  stored.json = document.dump();
  std::shared_ptr<Edit::Project> project = Read(stored);
  const std::uint32_t targetNumber =
      project->FindResourceByName(typeid(Play::Tamble), "Standard_Target")->GetResourceNumber();

  // Capture starts after the edited level is read, so a warning from that load is not in the count
  // checked below.
  LogCapture log;
  Merge(*project, Read(full));

  auto* target = project->FindResourceByName<Play::Tamble>("Standard_Target");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetResourceNumber(), targetNumber);
  std::vector<std::uint32_t> numbers;
  for (const Resource* resource : project->GetAllResources()) {
    EXPECT_FALSE(resource->IsDummy()) << resource->GetName();
    // The counter must end up above each number in use, or the next resource created could repeat
    // one.
    EXPECT_LT(resource->GetResourceNumber(), project->GetResourceNrCounter());
    numbers.push_back(resource->GetResourceNumber());
  }
  std::sort(numbers.begin(), numbers.end());
  // Sorting puts equal numbers side by side: 4, 2, 4 becomes 2, 4, 4 and the pair is found, while
  // a list without repeats gives end().
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << "no number twice";
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
  project->Destroy();
}
