// The editor bounds: setting them keeps the depth range, points on the edge
// are inside, the project's content box, and the tag colours.
#include <gtest/gtest.h>

#include "engine_objects/Vector2.h"
#include "foundation/support/LogCapture.h"
#include "support/EditorFixture.h"

using namespace EditorTest;
using Editor::EditorBounds;
using TAG = TambleEngine::Play::TagItem::TAG;

namespace {

// Checks the editor bounds through the static calls of EditorManager, against an open ADVANCED
// project. SetUp stores and opens that project before each test, so every test begins with a
// manager and an editing project in place; if opening fails, the fatal assertion keeps the test
// body from running. The tests then set or query bounds and compare the manager's answer with the
// project's stored limits, its content box or the manager's own colours. The last test leaves the
// project to reach the state without a manager.
class EditorBoundsTest : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  }
};

TEST_F(EditorBoundsTest, AProjectStartsWithTheTypesStartBounds) {
  const EditorBounds bounds = EditorManager::GetEditorBounds();
  EXPECT_EQ(bounds, Editor::EditorTypeObject::defaultStartEditorBounds);
  // Size() is the full width, twice the extents: the depth of 210 here is the z extent of 105 that
  // the next test finds unchanged.
  EXPECT_FLOAT_EQ(bounds.Size().x, 350.0f);
  EXPECT_FLOAT_EQ(bounds.Size().y, 175.0f);
  EXPECT_FLOAT_EQ(bounds.Size().z, 210.0f);
  EXPECT_FLOAT_EQ(bounds.center.z, 10.0f);
}

TEST_F(EditorBoundsTest, SettingTheBoundsKeepsTheDepthAndWritesTheProjectsLimits) {
  // The first triple is the centre, the second the extents. The z values 999 and 1 differ from the
  // start depth on purpose, so a setter that took them over would fail below.
  EditorManager::SetEditorBounds({{30, -10, 999}, {50, 20, 1}});
  const EditorBounds bounds = EditorManager::GetEditorBounds();
  EXPECT_FLOAT_EQ(bounds.center.x, 30);
  EXPECT_FLOAT_EQ(bounds.center.y, -10);
  EXPECT_FLOAT_EQ(bounds.center.z, 10) << "the z centre stays";
  EXPECT_FLOAT_EQ(bounds.extents.x, 50);
  EXPECT_FLOAT_EQ(bounds.extents.y, 20);
  EXPECT_FLOAT_EQ(bounds.extents.z, 105) << "the z extent stays";
  auto* project = EditorManager::EditingProject();
  // The project holds corners, not centre and extents: x runs from 30 - 50 = -20 to 30 + 50 = 80,
  // y from -10 - 20 = -30 to -10 + 20 = 10.
  EXPECT_FLOAT_EQ(project->GetBoundsMin().X(), -20);
  EXPECT_FLOAT_EQ(project->GetBoundsMin().Y(), -30);
  EXPECT_FLOAT_EQ(project->GetBoundsMax().X(), 80);
  EXPECT_FLOAT_EQ(project->GetBoundsMax().Y(), 10);

  EditorManager::ResetEditorBounds();
  EXPECT_EQ(EditorManager::GetEditorBounds(), EditorManager::GetStartEditorBounds());
}

TEST_F(EditorBoundsTest, PointsOnTheEdgeAreInside) {
  EditorManager::SetEditorBounds({{0, 0, 0}, {100, 50, 0}});
  struct Case {
    float x, y;
    bool inside;
  };
  for (const Case& point :
       std::vector<Case>{{100, 50, true}, {-100, -50, true}, {0, 0, true}, {100.01f, 0, false}, {0, -50.01f, false}}) {
    SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
    EXPECT_EQ(EditorManager::IsInsideEditorBounds({point.x, point.y}), point.inside);
  }
  // Each axis is clamped on its own: 130 drops to the edge at 100, and -70 rises to the edge at
  // -50.
  const auto closest = EditorManager::GetClosestPointEditorBounds({130, -70});
  EXPECT_FLOAT_EQ(closest.x, 100);
  EXPECT_FLOAT_EQ(closest.y, -50);
}

TEST_F(EditorBoundsTest, TheProjectBoxHasTheContentsHalfSizesAsItsSize) {
  auto* project = EditorManager::EditingProject();
  const auto [center, halfSize] = project->GetProjectBounds(ProjectType::ADVANCED);
  // With a zero width the size comparison below could pass on an empty box, so the content must
  // have some extent first.
  ASSERT_GT(halfSize->X(), 0);
  const EditorBounds box = EditorManager::GetProjectBounds();
  EXPECT_FLOAT_EQ(box.center.x, center->X());
  EXPECT_FLOAT_EQ(box.center.y, center->Y());
  EXPECT_FLOAT_EQ(box.center.z, 0);
  EXPECT_FLOAT_EQ(box.Size().x, halfSize->X());
  EXPECT_FLOAT_EQ(box.Size().y, halfSize->Y());
  EXPECT_FLOAT_EQ(box.Size().z, 0);
}

TEST_F(EditorBoundsTest, TagColoursFollowMapAndContent) {
  EditorManager* manager = EditorManager::Instance();
  // The tags are combined as bits through int. Both bits together have a colour of their own, and
  // a tag with neither, such as Objective, falls back to white.
  const auto both = static_cast<TAG>(static_cast<int>(TAG::MapObject) | static_cast<int>(TAG::ContentObject));
  EXPECT_EQ(EditorManager::GetTagColor(both), manager->allColor);
  EXPECT_EQ(EditorManager::GetTagColor(TAG::MapObject), manager->mapColor);
  EXPECT_EQ(EditorManager::GetTagColor(TAG::ContentObject), manager->contentColor);
  EXPECT_EQ(EditorManager::GetTagColor(TAG::Objective), EditorManager::Color::White());
}

TEST_F(EditorBoundsTest, WithoutAManagerTheBoundsQueriesAreLogged) {
  EditorManager::LeaveProject();
  // Leaving takes effect over several frames, so the test waits for both the main menu scene and
  // the manager's removal before it queries.
  ASSERT_TRUE(FramesUntil([] {
    return TambleEngine::GraphicalInterface::SceneHandler::CurrentSceneIndex() == SceneIndex::MAINMENU &&
           EditorManager::Instance() == nullptr;
  }));
  TestSupport::LogCapture log;
  EXPECT_FALSE(EditorManager::IsInsideEditorBounds({0, 0}));
  // Without a manager the result is the zero vector, not the point passed in; (5, 5) tells the two
  // apart.
  const auto closest = EditorManager::GetClosestPointEditorBounds({5, 5});
  EXPECT_EQ(closest.x, 0);
  EXPECT_EQ(closest.y, 0);
  const std::string prefix = EditorManager::className;
  EXPECT_EQ(log.Count(prefix + ": Tried checking if an position was inside editor bounds, but the singleton is null."),
            1u);
  EXPECT_EQ(log.Count(prefix + ": Tried getting position closest to editor bounds, but the singleton is null."), 1u);
}

}  // namespace
