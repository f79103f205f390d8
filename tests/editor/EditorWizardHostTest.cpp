// The editor scene's side of the new-blueprint wizard: an opened project
// holds the wizard under its advanced type, and the editor answers the
// wizard's project and editing page and places a finished blueprint's
// instance inside the editor bounds.
#include <gtest/gtest.h>

#include "editing/Blueprint.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/WorldEditorBase.h"
#include "level/Instance.h"
#include "level/Scene.h"
#include "photo/pages/CreateBlueprint.h"
#include "photo/pages/CreateBlueprintHost.h"
#include "support/EditorFixture.h"

using namespace EditorTest;

namespace {

class EditorWizardHostTest : public EditorFixture {};

TEST_F(EditorWizardHostTest, AnOpenedProjectHoldsTheWizardAndPlacesItsBlueprintInsideTheBounds) {
  using namespace TambleEngine::GraphicalInterface;
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  Editor::CreateBlueprintHost& host = Editor::CreateBlueprintHost::Current();
  ASSERT_NE(EditorManager::EditingProject(), nullptr);
  EXPECT_EQ(host.EditingProject(), EditorManager::EditingProject());
  EXPECT_NE(dynamic_cast<Editor::WorldEditorBase*>(host.EditingPage()), nullptr);
  EXPECT_NE(UIHandler::TryGetUIObject<Editor::CreateBlueprint>(), nullptr);

  TambleEngine::Edit::Project& project = *EditorManager::EditingProject();
  auto& blueprint = TambleEngine::Edit::Blueprint::CreateBlueprint(project, true, {});
  TambleEngine::Play::Scene& scene = *project.GetActiveSceneList().front();
  const std::size_t before = scene.GetInstanceList().size();
  host.PlaceNewInstance(blueprint, {0.5f, 0.5f});
  ASSERT_EQ(scene.GetInstanceList().size(), before + 1);
  const auto& placed = *scene.GetInstanceList().back();
  EXPECT_EQ(placed.GetBlueprint(), &blueprint);
  ASSERT_NE(placed.GetGameObject(), nullptr);
  float x = 0, y = 0, z = 0;
  placed.GetGameObject()->GetPosition(x, y, z);
  EXPECT_TRUE(EditorManager::IsInsideEditorBounds({x, y}));
}

}  // namespace
