// The new-resource page in the editor scene: what each creation makes, the
// names it proposes, and that only a finished wizard keeps the resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editor/tabs/NewResource.h"
#include "editor/tabs/NewResourceSelection.h"
#include "editor/workspace/EditorCategories.h"
#include "editor/workspace/GroupShelf.h"
#include "engine_objects/GameObject.h"
#include "foundation/support/LogCapture.h"
#include "photo/pages/CreateBlueprint.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/UIPage.h"
#include "support/AdvancedPageFixture.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Editor::NewResource;
using TAG = TambleEngine::Play::TagItem::TAG;
using Selection = TambleEngine::Play::TagItem::SelectionType;
using State = GI::ReportCallback::ReportCallbackState;

// Builds the new-resource page with its text field, label and map behaviour, calls its creation
// methods directly, and checks the resource each leaves in CurrentResource. Where a test needs the
// wizard, it runs a few frames first and then finds the wizard in the world. The wizard's
// ReportBack decides whether the resource stays in the project, so Report and TearDown both go
// through it. The project and the page helpers come from AdvancedPageFixture, whose SetUp must run
// first and whose TearDown must run last.
class NewResourceTest : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function. Without this check the
    // lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // Under the selection page, as in the scene, so that back leads there.
    auto& selection = AddPage<Editor::NewResourceSelection>("Selection", nullptr);
    SceneObject& pageCanvas =
        Platform::UI::RectTransform::CreateObject("NewResource", SceneObject::Create("NewResourcePages"))
            .GetSceneObject();
    pageCanvas.AddComponent<Platform::UI::Canvas>();
    pageCanvas.AddComponent<GI::UIPage>();
    newResource = &SceneObject::Create("NewResource", &selection.GetSceneObject())->AddComponent<NewResource>();
    SceneObject& canvas = *Platform::Engine::World::FindComponent<GI::UIPage>(true)->GetSceneObject().Parent();
    // The page's public fields are filled by hand. The tests read the proposed name and the info
    // text back through them, and one test types a name of its own.
    newResource->resourceNameInput = &Platform::UI::Controls::CreateTextField(canvas, "Name", "");
    newResource->infoText =
        &Platform::UI::Controls::CreateLabel(canvas, "Info", "", 20.0f, Platform::UI::Color::Black());
    home = GI::UIObject::CurrentUIObject();
    // Made only when the project has none of that name, so there is no duplicate. The test without
    // the map behaviour renames the one it finds and relies on no other answering to the name.
    if (!project->FindResourceByName<TambleEngine::Edit::Behavior>(NewResource::mapBehaviorName)) {
      project->Create<TambleEngine::Edit::Behavior>().SetName(NewResource::mapBehaviorName);
    }
    Frames(2);
  }

  // Compares addresses and never reads through the argument, so it can be asked about a resource
  // the project has already dropped.
  bool Holds(const TambleEngine::Play::Resource* resource) const {
    const auto all = project->GetAllResources();
    return std::find(all.begin(), all.end(), resource) != all.end();
  }
  // Creates the blueprint in the open project with no resource keys, then sets the three values
  // that the copying and the category check depend on.
  TambleEngine::Edit::Blueprint& MakeBlueprint(const std::string& name, TAG tag, Selection selection) {
    auto& blueprint =
        project->Create<TambleEngine::Edit::Blueprint>(true, std::vector<TambleEngine::Play::Resource::Key>{});
    blueprint.SetName(name);
    blueprint.SetTag(tag);
    blueprint.SetSelectionType(selection);
    return blueprint;
  }
  void TearDown() override {
    // A wizard still holding its blueprint gives it up before the project goes.
    if (GI::Editor::CreateBlueprint* wizard = Wizard(); wizard && wizard->CurrentBlueprint()) {
      wizard->ReportBack(State::ABORT);
    }
    AdvancedPageFixture::TearDown();
  }
  // Searches again on each call, because the wizard comes and goes with each creation. The result
  // may be null, so callers check it before use.
  static GI::Editor::CreateBlueprint* Wizard() {
    return Platform::Engine::World::FindComponent<GI::Editor::CreateBlueprint>(true);
  }
  // The wizard's report, as its last step or its cancel gives it.
  void Report(State state) {
    GI::Editor::CreateBlueprint* wizard = Wizard();
    // A failed assertion here ends only this helper; the calling test carries on with its next
    // line.
    ASSERT_NE(wizard, nullptr);
    wizard->ReportBack(state);
    // Gives the report two frames to take effect before the caller looks at the project or starts
    // another creation.
    Frames(2);
  }

  NewResource* newResource = nullptr;
  GI::UIObject* home = nullptr;
};

TEST_F(NewResourceTest, ALargeObjectIsAnImmortalStaticMapObjectWithTheMapBehaviour) {
  newResource->CreateMapObject();
  Frames(2);
  // The cast also yields null when nothing was made, so the assertion below covers both a missing
  // resource and one of the wrong kind.
  auto* blueprint = dynamic_cast<TambleEngine::Edit::Blueprint*>(newResource->CurrentResource());
  ASSERT_NE(blueprint, nullptr);
  // Compared as a plain number, so renumbering a flag in the enum fails here just as a changed
  // combination does.
  EXPECT_EQ(static_cast<int>(blueprint->GetTag()), 622);
  auto* behaviour = blueprint->GetResource<TambleEngine::Play::Behavior>();
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour->GetName(), NewResource::mapBehaviorName);
  ASSERT_NE(blueprint->GetGameObject(), nullptr);
  EXPECT_TRUE(blueprint->GetGameObject()->GetProperties().GetImmortal());
  // The proposal goes into the display name and the text field, while the resource name keeps its
  // fixed default.
  EXPECT_EQ(blueprint->GetDisplayName(), "My LargeObject");
  EXPECT_EQ(blueprint->GetName(), "MyBlueprint");
  EXPECT_EQ(newResource->infoText->Text(), "Create a new Large Object.");
  EXPECT_EQ(newResource->resourceNameInput->Text(), "My LargeObject");
  ASSERT_NE(Wizard(), nullptr);
  // The same address, not an equal copy: what the wizard edits is the page's current resource.
  EXPECT_EQ(Wizard()->CurrentBlueprint(), blueprint);
}

TEST_F(NewResourceTest, WithoutTheMapBehaviourTheLargeObjectStillGoesToTheWizard) {
  // The lookup goes by name, so renaming the behaviour hides it although it stays in the project.
  project->FindResourceByName<TambleEngine::Edit::Behavior>(NewResource::mapBehaviorName)->SetName("Renamed");
  // Has to exist before the creation, which logs the error.
  TestSupport::LogCapture log;
  newResource->CreateMapObject();
  Frames(2);
  EXPECT_TRUE(log.Contains(std::string(NewResource::className) + NewResource::missingMapBehaviorText,
                           TambleEngine::Debug::LogType::Error));
  auto* blueprint = dynamic_cast<TambleEngine::Edit::Blueprint*>(newResource->CurrentResource());
  ASSERT_NE(blueprint, nullptr);
  EXPECT_EQ(blueprint->GetResource<TambleEngine::Play::Behavior>(), nullptr);
  ASSERT_NE(Wizard(), nullptr);
  EXPECT_EQ(Wizard()->CurrentBlueprint(), blueprint) << "the wizard completes it";
}

TEST_F(NewResourceTest, ACopyKeepsItsBaseTagsGainsTheContentBitsAndLosesItsSelectionType) {
  auto& lamp = MakeBlueprint("Lamp", TAG::ContentObject | TAG::Platform, Selection::Creature);
  newResource->CreateContentObject("Lamp", lamp);
  Frames(2);
  auto* copy = dynamic_cast<TambleEngine::Edit::Blueprint*>(newResource->CurrentResource());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &lamp);
  // The bits are joined with OR, so a bit the base already has stays set and none of its others is
  // lost.
  EXPECT_EQ(static_cast<int>(copy->GetTag()), static_cast<int>(TAG::ContentObject | TAG::Platform) | 108);
  // The base has Creature, so None shows that the copy's selection type was reset and not merely
  // left unset.
  EXPECT_EQ(copy->GetSelectionType(), Selection::None);
  EXPECT_EQ(copy->GetDisplayName(), "My Lamp");
  EXPECT_EQ(newResource->infoText->Text(), "Create a new Lamp from:");
  EXPECT_EQ(lamp.GetName(), "Lamp") << "the base is untouched";

  // Ends the first wizard, so that the second creation does not start while the first copy is
  // still being held.
  Report(State::ABORT);
  // Has no ContentObject bit, which is what brings on the error below.
  auto& rock = MakeBlueprint("Rock", TAG::Platform, Selection::Creature);
  TestSupport::LogCapture log;
  newResource->CreateContentObject("Rock", rock);
  // No frames have run: the error and the copy are both there as soon as the call returns.
  EXPECT_TRUE(log.Contains(std::string(NewResource::className) + NewResource::noContentTagText,
                           TambleEngine::Debug::LogType::Error));
  EXPECT_NE(newResource->CurrentResource(), nullptr) << "the copy is made anyway";
}

TEST_F(NewResourceTest, ABehaviourHoldsEveryTagBit) {
  newResource->CreateBehaviour();
  auto* behaviour = dynamic_cast<TambleEngine::Edit::Behavior*>(newResource->CurrentResource());
  ASSERT_NE(behaviour, nullptr);
  // This is 2^31 - 1: all 31 value bits of a 32-bit int are set and the sign bit is clear.
  EXPECT_EQ(static_cast<int>(behaviour->GetTag()), 2147483647);
  EXPECT_EQ(behaviour->GetDisplayName(), "My Behaviour");
  EXPECT_EQ(newResource->infoText->Text(), "Create a new Behaviour.");
}

// Only a finished wizard keeps the new resource; an abort or a failure
// leaves nothing in the project.
TEST_F(NewResourceTest, OnlySuccessKeepsTheResource) {
  for (const State state : {State::ABORT, State::FAILED}) {
    newResource->CreateMapObject();
    Frames(2);
    const TambleEngine::Play::Resource* made = newResource->CurrentResource();
    // Shows that the resource is in the project while the wizard is still open, so its absence
    // after the report means it was removed.
    ASSERT_TRUE(Holds(made));
    Report(state);
    EXPECT_FALSE(Holds(made)) << static_cast<int>(state);
    EXPECT_EQ(newResource->CurrentResource(), nullptr);
  }
  newResource->CreateMapObject();
  Frames(2);
  // Fetched before the report, because CurrentResource is null afterwards.
  const TambleEngine::Play::Resource* kept = newResource->CurrentResource();
  Report(State::SUCCESS);
  EXPECT_TRUE(Holds(kept));
  EXPECT_EQ(newResource->CurrentResource(), nullptr);
}

TEST_F(NewResourceTest, TwoObjectsInARowShareTheResourceNameButNotTheDisplayName) {
  newResource->CreateMapObject();
  Frames(2);
  TambleEngine::Play::Resource* first = newResource->CurrentResource();
  Report(State::SUCCESS);
  newResource->CreateMapObject();
  Frames(2);
  TambleEngine::Play::Resource* second = newResource->CurrentResource();
  // The name is typed before the report, and success carries it into the display name. The first
  // round left the field alone and so kept the proposal.
  newResource->resourceNameInput->SetText("Castle wall");
  Report(State::SUCCESS);
  // Both must still be in the project before the lines below read through the pointers.
  ASSERT_TRUE(Holds(first) && Holds(second));
  EXPECT_EQ(first->GetName(), "MyBlueprint");
  EXPECT_EQ(second->GetName(), "MyBlueprint");
  EXPECT_EQ(first->GetDisplayName(), "My LargeObject");
  EXPECT_EQ(second->GetDisplayName(), "Castle wall");
}

TEST_F(NewResourceTest, ABlueprintIsListedUnderEveryCategoryCoveringItsSelectionType) {
  using Editor::NewResourceSelection;
  using Category = Editor::EditorCategories::ResourceType;
  const Category ground{"Ground", {Selection::Environment, Selection::Platform}, nullptr};
  const Category creatures{"Creatures", {Selection::Creature}, nullptr};
  // Platform is one of the two types listed for ground, and one match is enough.
  auto& blueprint = MakeBlueprint("Plank", TAG::ContentObject, Selection::Platform);
  EXPECT_TRUE(NewResourceSelection::InCategory(blueprint, ground));
  EXPECT_FALSE(NewResourceSelection::InCategory(blueprint, creatures));
  // Ground covers the Platform bit but not the Creature bit, so a partial overlap does not count.
  blueprint.SetSelectionType(
      static_cast<Selection>(static_cast<int>(Selection::Platform) | static_cast<int>(Selection::Creature)));
  EXPECT_FALSE(NewResourceSelection::InCategory(blueprint, ground)) << "every bit must lie within one type";
  // Having no selection type does not count as being covered by every type: the blueprint is
  // listed in neither category.
  blueprint.SetSelectionType(Selection::None);
  EXPECT_FALSE(NewResourceSelection::InCategory(blueprint, ground));
  EXPECT_FALSE(NewResourceSelection::InCategory(blueprint, creatures));
}

}  // namespace
