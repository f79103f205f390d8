/*
 * Checks how edit-time projects create, write and remove their resources. Most tests build the
 * sample level, act on its project, and look at the resulting JSON, the captured log or the links
 * between blueprint, scene and resources. Live projects are counted globally with a limit of two,
 * so each test ends by calling Destroy on the projects it made; one left alive would count against
 * the tests that follow.
 */
#include <gtest/gtest.h>

#include "editing/Camera.h"
#include "editing/Instance.h"
#include "foundation/support/LogCapture.h"
#include "level/Camera.h"
#include "support/LevelBuilder.h"

using namespace EditingTest;
using TestSupport::LogCapture;
using LogType = Debug::LogType;
using Play::Resource;

namespace {

class EditProjectTest : public ::testing::Test {
protected:
  // A fixture object is built anew for each test, so the factories are in place before the body
  // runs and are released after it.
  TestSupport::FakeFactories factories;
};

// The binary collection is dropped on return, so this suits checks on the JSON part only.
Json Written(Play::Project& project, Flag flag) {
  BinaryCollectionArray collection;
  return project.Serialize(collection, flag);
}

}  // namespace

TEST_F(EditProjectTest, AThirdLiveProjectIsAnError) {
  const std::uint32_t before = Play::Project::ProjectCounter();
  Edit::Project first(true);
  Edit::Project second(true);
  // Opened after the first two projects exist, so the captured error comes from the third.
  LogCapture log;
  {
    Edit::Project third(true);
    EXPECT_TRUE(log.Contains("You have 3 projects alive at the same time, only allowed to have 2!", LogType::Error));
    third.Destroy();
  }
  // The inner scope has ended by now, so the third project is both destroyed and destructed, and
  // the count is back to the two outer ones.
  EXPECT_EQ(Play::Project::ProjectCounter(), before + 2);
  first.Destroy();
  second.Destroy();
  EXPECT_EQ(Play::Project::ProjectCounter(), before);
}

TEST_F(EditProjectTest, TablesNameTheEditTimeClasses) {
  Edit::Project project(true);
  EXPECT_EQ(Resource::IdentifierToType("Tamble", true), Resource::Key(typeid(Edit::Tamble)));
  LogCapture log;
  // An unknown name gives an empty optional and a logged error, not an exception.
  EXPECT_FALSE(Resource::IdentifierToType("Dummy", true).has_value());
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Resource.IdentifierToType: Unable to match Dummy to type.", LogType::Error));
  Edit::Camera& camera = project.Create<Edit::Camera>();
  EXPECT_EQ(camera.GetName(), "TambleEngine.Edit.Camera");
  // Asking for the play-time base class also finds the edit-time object derived from it.
  EXPECT_EQ(project.GetAllResources<Play::Camera>(), std::vector<Play::Camera*>{&camera});
  EXPECT_EQ(Resource::TypeToIdentifier(typeid(Edit::Camera)), "Camera");
  project.Destroy();
}

TEST_F(EditProjectTest, LeftOutResourcesArePlaceholdersOnlyWhileWriting) {
  SampleLevel level = BuildSampleLevel();
  Edit::Project& project = *level.project;
  // The new name is the only change made to the script, and NoStandardAssets then writes it as a
  // placeholder. The camera is marked by its tag instead, so the first two flags each leave out a
  // different resource.
  level.script->SetName("Standard_Walker");
  Edit::Camera& secret = project.Create<Edit::Camera>();
  secret.SetTag(Play::TagItem::TAG::DevExclusive);

  const Json standard = Written(project, Flag::Edit | Flag::NoStandardAssets);
  EXPECT_TRUE(standard["resourceDict"]["Script"][0].contains("dummy"));
  EXPECT_FALSE(standard["resourceDict"]["Camera"][0].contains("dummy"));
  const Json developer = Written(project, Flag::Edit | Flag::NoDeveloperAssets);
  EXPECT_TRUE(developer["resourceDict"]["Camera"][0].contains("dummy"));
  const Json used = Written(project, Flag::Edit | Flag::OnlyUsed);
  EXPECT_TRUE(used["resourceDict"]["Camera"][0].contains("dummy")) << "no instance uses the camera";
  EXPECT_FALSE(used["resourceDict"]["Tamble"][0].contains("dummy"));
  // Comparing the dumped text fixes the order of the names as well as their presence. The camera,
  // which no instance uses, is not among them.
  EXPECT_EQ(used["usedResources"].dump(),
            R"(["Hill_Tamble","Standard_Walker","TambleEngine.Edit.Behavior","Hill","TambleEngine.Edit.Scene"])");
  // Leaving out a resource must not last beyond the write, or the next save would lose it as well.
  for (Resource* resource : project.GetAllResources()) EXPECT_TRUE(resource->GetSerialize());
  project.Destroy();
}

TEST_F(EditProjectTest, EditOnlyKeysNeedTheEditFlag) {
  SampleLevel level = BuildSampleLevel();
  const Json play = Written(*level.project, Flag::Play)["resourceDict"];
  EXPECT_FALSE(play["Blueprint"][0].contains("sampled"));
  EXPECT_FALSE(play["Behavior"][0].contains("layerCounter"));
  const Json edit = Written(*level.project, Flag::Edit)["resourceDict"];
  EXPECT_EQ(edit["Behavior"][0]["layerCounter"], 1);
  EXPECT_TRUE(edit["Blueprint"][0].contains("sampled"));
  level.project->Destroy();
}

TEST_F(EditProjectTest, RemovingAHeldResourceDiscardsItFromTheBlueprint) {
  SampleLevel level = BuildSampleLevel();
  LogCapture log;
  // Without force a held resource stays where it is. With true it is removed and the blueprint
  // lets go of it, while its other resource, the drawing, remains until it is removed in turn.
  EXPECT_FALSE(level.behavior->Remove(false)) << "the blueprint still holds it";
  EXPECT_TRUE(level.behavior->Remove(true));
  EXPECT_EQ(level.blueprint->GetResource<Play::Behavior>(), nullptr);
  EXPECT_EQ(level.blueprint->GetResource<Play::Tamble>(), level.tamble);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
  EXPECT_TRUE(level.tamble->Remove(true));
  EXPECT_TRUE(level.blueprint->GetResourceHandles().empty());
  level.project->Destroy();
}

TEST_F(EditProjectTest, RemovingABlueprintRemovesItsInstances) {
  SampleLevel level = BuildSampleLevel();
  level.project->InitializeResources();
  EXPECT_TRUE(level.blueprint->Remove(true));
  EXPECT_TRUE(level.scene->GetInstanceList().empty());
  level.project->Destroy();
}

// The foreign camera needs a second live project, which is just within the limit of two. The
// refusal is logged as plain Log, not as an error, and the blueprint's slot stays empty.
TEST_F(EditProjectTest, ABlueprintTakesResourcesOfItsOwnProjectOnly) {
  SampleLevel level = BuildSampleLevel();
  Edit::Project other(true);
  Edit::Camera& foreign = other.Create<Edit::Camera>();
  LogCapture log;
  EXPECT_FALSE(level.blueprint->SetResource(&foreign, typeid(Play::Camera)));
  EXPECT_TRUE(log.Contains("TambleEngine.Edit.Blueprint.SetResource: Can not set resource from other project.",
                           LogType::Log));
  EXPECT_EQ(level.blueprint->GetResource<Play::Camera>(), nullptr);
  other.Destroy();
  level.project->Destroy();
}

TEST_F(EditProjectTest, InstancesAreMadeOfTheEditTimeClassWhenAsked) {
  SampleLevel level = BuildSampleLevel();
  auto edit = Play::Instance::CreateInstance(*level.scene, true);
  auto play = Play::Instance::CreateInstance(*level.scene, false);
  EXPECT_NE(dynamic_cast<Edit::Instance*>(edit.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Edit::Instance*>(play.get()), nullptr);
  // The scene takes over this instance, so the casts above have to come before the move. The other
  // one is never added to a scene and is therefore cleared by hand.
  ASSERT_NE(level.scene->AddToInstanceList(std::move(edit)), nullptr);
  play->Clear(true);
  level.project->Destroy();
}
