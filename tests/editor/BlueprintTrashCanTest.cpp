// The blueprint trash can on the main editing page as the game builds it,
// and its removal dialog: which blueprints arm the cans, the hover that
// outlives the pointer by one frame, the locks, the reference count, and a
// removal that the project refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "level/Instance.h"
#include "editor/workspace/BlueprintTrashCan.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/RemoveResourceConfirm.h"
#include "editor/workspace/WorldEditorAdvanced.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/World.h"
#include "platform/ui/Label.h"
#include "shell/input/UIEventListener.h"
#include "support/AdvancedPageFixture.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Editor::BlueprintTrashCan;
using Editor::RemoveResourceConfirm;
using TAG = TambleEngine::Play::TagItem::TAG;

// A blueprint that its project will not let go.
class RefusedBlueprint final : public TambleEngine::Edit::Blueprint {
public:
  using TambleEngine::Edit::Blueprint::Blueprint;
  // Returns false without calling the base, so this object takes nothing out of the project.
  // ARemovalTheProjectRefusesIsLoggedWithoutSoundOrCallback uses it to send a confirmed dialog
  // down its refusal path.
  bool Remove(bool, std::optional<Key>) override { return false; }
};

// Works on the first can of the page. The tracked blueprint is static state of BlueprintTrashCan
// rather than of one can, so the tests set it through the class and look at this one can for the
// effect.
class BlueprintTrashCanTest : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function. Without this check the
    // code below would go on with a page that was not built.
    if (HasFatalFailure()) return;
    ASSERT_FALSE(BlueprintTrashCan::Instances().empty());
    can = BlueprintTrashCan::Instances().front().Get();
  }
  void TearDown() override {
    // The tracked blueprint is static and would outlast the fixture. It is cleared before the base
    // tear-down so that no pointer to a blueprint of this test is left behind.
    BlueprintTrashCan::SetBlueprint(nullptr);
    AdvancedPageFixture::TearDown();
  }

  // Creates the blueprint inside the fixture's project, so the project's resource list is what
  // Holds searches later. The type parameter lets a test put in a subclass such as
  // RefusedBlueprint with the same name and tag handling.
  template <class T = TambleEngine::Edit::Blueprint>
  T& MakeBlueprint(const std::string& name) {
    auto& blueprint = project->Create<T>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    blueprint.SetName(name);
    blueprint.SetTag(TAG::ContentObject | TAG::Instantiable | TAG::Editable);
    return blueprint;
  }
  // Compares addresses only and does not read the resource, so it can also be asked about a
  // blueprint that a removal has already taken away.
  bool Holds(const TambleEngine::Play::Resource& resource) const {
    const auto all = project->GetAllResources();
    return std::find(all.begin(), all.end(), &resource) != all.end();
  }
  // The listener on the can's root collider. Tests call its PointerInside and PointerOutside
  // signals directly, which replaces a real pointer and decides exactly how often each one
  // arrives.
  GI::UIEventListener& Area() const { return *can->rootCollider->GetSceneObject().GetComponent<GI::UIEventListener>(); }
  static RemoveResourceConfirm* Dialog() { return Platform::Engine::World::FindComponent<RemoveResourceConfirm>(); }
  // Confirms the open dialog once its cool-down has passed.
  void ConfirmDialog() {
    Wait(1.0);
    RemoveResourceConfirm* dialog = Dialog();
    // This assertion ends only the helper, not the calling test. A test that needs the dialog for
    // its own checks has to assert it as well.
    ASSERT_NE(dialog, nullptr);
    dialog->Confirm();
    Frames(2);
  }

  BlueprintTrashCan* can = nullptr;
};

// The name decides: "Standard" with a capital S hides the cans at the start of a name as well as
// in the middle, while the lower-case "standard rock" still counts as removable.
TEST_F(BlueprintTrashCanTest, OnlyARemovableBlueprintShowsTheCansAndHoveringOpensTheLid) {
  struct Case {
    const char* name;
    bool shows;
  };
  for (const Case c :
       {Case{"Rock", true}, Case{"Standard_Rock", false}, Case{"MyStandardRock", false}, Case{"standard rock", true}}) {
    SCOPED_TRACE(c.name);
    auto& blueprint = MakeBlueprint(c.name);
    BlueprintTrashCan::SetBlueprint(&blueprint);
    Frames(1);
    EXPECT_EQ(can->GetActiveState(), c.shows);
    // The hover is signalled in the hidden cases too, so a false answer on the next line comes
    // from the blueprint and not from a missing pointer.
    Area().PointerInside()();
    EXPECT_EQ(BlueprintTrashCan::IsHoveringAndDestructable(), c.shows);
    Frames(1);
    // Reads as an implication: the lid has to be open if the can shows, and for a hidden can
    // nothing is asked of it.
    EXPECT_TRUE(!c.shows || can->ShowsOpen());
    BlueprintTrashCan::SetBlueprint(nullptr);
    Frames(1);
    EXPECT_FALSE(can->GetActiveState());
  }
}

TEST_F(BlueprintTrashCanTest, ADropInTheFrameAfterThePointerLeftStillCountsTwoFramesLaterNot) {
  auto& blueprint = MakeBlueprint("Rock");
  BlueprintTrashCan::SetBlueprint(&blueprint);
  EXPECT_FALSE(BlueprintTrashCan::IsHoveringAndDestructable()) << "never hovered yet";
  // No frame is run in this test. Each signal call stands for one frame's report: the inside call
  // starts the hover, the first outside call leaves it standing, and the second ends it.
  Area().PointerInside()();
  EXPECT_TRUE(BlueprintTrashCan::IsHoveringAndDestructable());
  Area().PointerOutside()();  // the frame after it left
  EXPECT_TRUE(BlueprintTrashCan::IsHoveringAndDestructable());
  Area().PointerOutside()();
  EXPECT_FALSE(BlueprintTrashCan::IsHoveringAndDestructable());
}

TEST_F(BlueprintTrashCanTest, AReleaseEndsTheTrackingTwoFramesLaterUnlessANewDragBegins) {
  auto& blueprint = MakeBlueprint("Rock");
  BlueprintTrashCan::SetBlueprint(&blueprint);
  // Starts the delayed reset. After one frame the blueprint is still tracked, and after 1 + 2 = 3
  // frames it is gone.
  BlueprintTrashCan::ResetBlueprintDelay();
  Frames(1);
  EXPECT_EQ(BlueprintTrashCan::Blueprint(), &blueprint) << "the drop handling still sees it";
  Frames(2);
  EXPECT_EQ(BlueprintTrashCan::Blueprint(), nullptr);
  BlueprintTrashCan::SetBlueprint(&blueprint);
  BlueprintTrashCan::ResetBlueprintDelay();
  BlueprintTrashCan::SetBlueprint(&blueprint);  // the next drag began
  // The same three frames that ended the tracking above. The blueprint survives them here because
  // setting it again called off the pending reset.
  Frames(3);
  EXPECT_EQ(BlueprintTrashCan::Blueprint(), &blueprint);
}

TEST_F(BlueprintTrashCanTest, LockedCansStayHiddenAndRemoveNothingAndNoCanReadsUnlocked) {
  auto& blueprint = MakeBlueprint("Rock");
  BlueprintTrashCan::SetAllLocked(true);
  EXPECT_TRUE(BlueprintTrashCan::AllLocked());
  BlueprintTrashCan::SetBlueprint(&blueprint);
  Area().PointerInside()();
  Frames(1);
  EXPECT_FALSE(can->GetActiveState());
  // The blueprint is tracked and the pointer is inside, so the lock is the only thing left that
  // keeps the dialog from opening. The callback is empty because nothing may be confirmed.
  BlueprintTrashCan::TryRemove(&blueprint, {});
  EXPECT_EQ(Dialog(), nullptr);
  BlueprintTrashCan::ClearAllInstances();
  EXPECT_FALSE(BlueprintTrashCan::AllLocked()) << "clearing a can unlocks it";
  // With no can left, "all locked" could hold for an empty set. The expected answer is false, so
  // an empty page does not read as locked.
  BlueprintTrashCan::ResetForTests();
  EXPECT_FALSE(BlueprintTrashCan::AllLocked()) << "no can at all";
}

TEST_F(BlueprintTrashCanTest, AConfirmedRemovalTakesTheBlueprintAndItsInstancesAndSaysHowManyUsedIt) {
  auto& rock = MakeBlueprint("Rock");
  auto& unused = MakeBlueprint("Unused");
  auto* scene = Editor::ProjectHandler::GetMainScene(project);
  ASSERT_NE(Editor::InstanceManager::CreateInstance(rock, 0.5f, 0.5f, *scene, true, 20,
                                                    Editor::InstanceEffectManager::EffectType::SMALL),
            nullptr);
  struct Case {
    TambleEngine::Edit::Blueprint* blueprint;
    std::string references;
  };
  // The list is built before the first pass, so rock's reference count is read while rock and its
  // instance still exist. The expected text is therefore the count from before either removal.
  for (const Case& c : {Case{&unused, "0"}, Case{&rock, std::to_string(rock.GetReferenceCount())}}) {
    SCOPED_TRACE(c.blueprint->GetName());
    int removed = 0;
    sounds.clear();
    BlueprintTrashCan::SetBlueprint(c.blueprint);
    Area().PointerInside()();
    BlueprintTrashCan::TryRemove(c.blueprint, [&removed] { ++removed; });
    RemoveResourceConfirm* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->infoText->Text(), BlueprintTrashCan::removeText);
    EXPECT_EQ(dialog->resourceNameText->Text(), c.blueprint->GetName());
    EXPECT_EQ(dialog->nrReferencesText->Text(), c.references);
    ConfirmDialog();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), BlueprintTrashCan::deleteSound), 1);
    // The blueprint has just been removed, so the static pointer is dropped before the next pass
    // tracks another one.
    BlueprintTrashCan::SetBlueprint(nullptr);
  }
  EXPECT_FALSE(Holds(unused));
  EXPECT_FALSE(Holds(rock));
  // Compares names rather than addresses, because rock itself is no longer in the project at this
  // point.
  for (const auto& instance : scene->GetInstanceList()) {
    EXPECT_NE(instance->GetBlueprint()->GetName(), "Rock") << "its instances went with it";
  }
}

TEST_F(BlueprintTrashCanTest, ARemovalTheProjectRefusesIsLoggedWithoutSoundOrCallback) {
  auto& kept = MakeBlueprint<RefusedBlueprint>("Kept");
  TestSupport::LogCapture log;
  sounds.clear();
  int removed = 0;
  BlueprintTrashCan::SetBlueprint(&kept);
  // Everything up to the confirmation matches the successful removal. Only the blueprint's own
  // Remove differs, so the missing sound and callback come from its false result.
  Area().PointerInside()();
  BlueprintTrashCan::TryRemove(&kept, [&removed] { ++removed; });
  ConfirmDialog();
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), BlueprintTrashCan::deleteSound), 0);
  EXPECT_TRUE(Holds(kept));
  EXPECT_TRUE(
      log.Contains("TambleEngine.GraphicalInterface.Editor.RemoveResourceConfirm: The project refused to "
                   "remove the resource, it stays.",
                   TambleEngine::Debug::LogType::Error));
  EXPECT_EQ(Dialog(), nullptr) << "the dialog closes all the same";
}

}  // namespace
