// The read-only viewer of a placed object's behaviour variables, in the
// editor scene as the game builds it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "editing/ScriptData.h"
#include "editing/ScriptMetaData.h"
#include "editing/VariableMetaData.h"
#include "editor/tabs/BehaviourViewerTab.h"
#include "editor/workspace/InstanceManager.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"
#include "level/Instance.h"
#include "platform/engine/World.h"
#include "support/AdvancedPageFixture.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Editor::BehaviourViewerTab;
using Kind = GI::Shelf::ScriptVariableView::ValueKind;
using TAG = TambleEngine::Play::TagItem::TAG;

// Checks the page that lists a placed object's behaviour variables without letting them be
// changed. `Placed` builds the chain the page reads from: a script with declared variables, a
// behaviour holding it, a blueprint using that behaviour, and an instance in the main scene. A
// test hands the instance to the viewer with `Set` first and then calls `Enter`, since the page
// expects its instance before it is opened. The second test breaks that order by passing null and
// looks for the two logged errors.
class BehaviourViewerTabTest : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    // A fatal assertion in the base `SetUp` returns from that function alone, so without this
    // check the search below would run on a half-built scene.
    if (HasFatalFailure()) return;
    viewer = Platform::Engine::World::FindComponent<BehaviourViewerTab>(true);
    ASSERT_NE(viewer, nullptr) << "the editor scene holds the viewer";
  }
  // A placed object whose behaviour "Hopper" has one script declaring these
  // variables (name, kind), whatever their exposure.
  TambleEngine::Play::Instance& Placed(const std::vector<std::pair<std::string, std::string>>& declared) {
    auto& blueprint =
        project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    blueprint.SetName("Frog");
    blueprint.SetTag(TAG::ContentObject | TAG::Transformable | TAG::Instantiable | TAG::Editable);
    auto& behavior = project->Create<TambleEngine::Edit::Behavior>();
    TambleEngine::BinaryCollectionArray none;
    // Gives the behaviour its one layer, keyed -1, before the script is added with the same number
    // below.
    behavior.Deserialize(TambleEngine::Json::parse(R"({"layers": [{"key": "-1", "layerData": {}}]})"), none,
                         SerializeAttribute::Flag::Edit);
    behavior.SetName("Hopper");
    auto& script = project->Create<TambleEngine::Edit::ScriptData>();
    behavior.AddScriptData(script, -1);
    TambleEngine::Edit::ScriptMetaData::Variables exposed;
    for (const auto& [name, kind] : declared) {
      // Just the kind is passed on, so the variables carry no exposure chosen by the test.
      exposed.push_back({name, std::make_shared<TambleEngine::Edit::VariableMetaData>(kind)});
    }
    script.SetCode(TambleEngine::Edit::ScriptMetaData("Hop", false, false, exposed));
    // The script and its variables are in place by now; the instance is made last, from a finished
    // blueprint.
    blueprint.SetResource(&behavior, typeid(TambleEngine::Play::Behavior));
    auto* scene = Editor::ProjectHandler::GetMainScene(project);
    auto* made = Editor::InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, 20,
                                                         Editor::InstanceEffectManager::EffectType::SMALL);
    EXPECT_NE(made, nullptr);
    return *made;
  }
  void Enter() {
    viewer->GoTo();
    Frames(3);
  }

  BehaviourViewerTab* viewer = nullptr;
};

TEST_F(BehaviourViewerTabTest, ShowsTheObjectsVariablesInOrderUnderItsBehavioursName) {
  // One variable of each kind, so a mix-up of kinds shows as well as a wrong order.
  auto& frog = Placed({{"height", "numbervariable"}, {"call", "textvariable"}, {"loud", "boolvariable"}});
  viewer->Set(&frog);
  Enter();
  EXPECT_EQ(viewer->scriptVariableShelf->ShelfName(), "Hopper: Variables");
  std::vector<std::pair<std::string, Kind>> shown;
  for (const auto& variable : viewer->Get()) shown.emplace_back(variable->GetName(), variable->Kind());
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, Kind>>{
                       {"height", Kind::Number}, {"call", Kind::Text}, {"loud", Kind::OnOff}}));
  // Read only: a write through the shelf's view changes nothing.
  const auto height = viewer->Get().front();
  const float before = height->Number();
  // `Get` hands out views to const, so the cast is needed to try a write at all. Adding 5 makes
  // sure the attempted value differs from the one held.
  std::const_pointer_cast<GI::Shelf::ScriptVariableView>(height)->SetNumber(before + 5.0f);
  // Read from the instance's own variable list and not from the view, which could otherwise hide a
  // change made behind it.
  EXPECT_EQ(frog.GetVariableList()->GetList().front()->GetVariable()->GetValue(),
            TambleEngine::DataType::Scripting::ScriptVariable::HostValue(before));
}

TEST_F(BehaviourViewerTabTest, WithoutAnInstanceItSaysSoAndShowsNothing) {
  // Opened before `Set`, because the first error is logged there and the second on entering the
  // page.
  TestSupport::LogCapture log;
  viewer->Set(nullptr);
  EXPECT_TRUE(log.Contains(std::string(BehaviourViewerTab::className) + ": You tried setting a null instance.",
                           TambleEngine::Debug::LogType::Error));
  Enter();
  EXPECT_TRUE(log.Contains(std::string(BehaviourViewerTab::className) +
                               ": An instance wasn't assigned before moving here, please make sure that happens.",
                           TambleEngine::Debug::LogType::Error));
  // With no instance the list is empty, so a caller can loop over it without a check for null.
  EXPECT_TRUE(viewer->Get().empty());
}

}  // namespace
