// The grid layout group's columns and cell places, and the UI particle
// system as a timed object: its burst, its main duration, looping and the
// particles' end.
#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

using Platform::Engine::SceneObject;
using Platform::UI::GridLayoutGroup;
using Platform::UI::RectTransform;
using Platform::UI::UIParticleSystem;

// Builds small grids and one particle system, lets engine time pass, and compares the outcome with
// figures worked out by hand. The grid tests share MakeGrid, whose rectangle, cell size and
// spacing all the expected numbers rest on. They change settings, let a frame run so that the
// layout is applied, and then read the children's rectangles; column counts are asked for
// directly, without a frame. The particle test stands on the plain engine fixture and moves its
// system on by hand with Simulate.
class GridLayoutGroupTest : public EngineFixture {
protected:
  GridLayoutGroup& MakeGrid(int children) {
    RectTransform& rect = RectTransform::CreateObject("Grid");
    // Three cells and two gaps take 320 of the 330 width, so a fourth column never fits and 10 is
    // left over for centring.
    rect.Place({0, 0}, {0, 0}, {0, 0}, {330, 400});
    GridLayoutGroup& grid = rect.GetSceneObject().AddComponent<GridLayoutGroup>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 20});
    for (int i = 0; i < children; ++i) RectTransform::CreateObject("Cell", &rect.GetSceneObject());
    return grid;
  }
};

TEST_F(GridLayoutGroupTest, ColumnsByConstraint) {
  GridLayoutGroup& grid = MakeGrid(7);
  EXPECT_EQ(grid.ColumnCount(7), 3) << "as many as fit: 3 x 100 + 2 x 10";
  grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(2);
  EXPECT_EQ(grid.ColumnCount(7), 2);
  grid.SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
  // Seven children over two rows round up: 7 / 2 gives 4 columns.
  EXPECT_EQ(grid.ColumnCount(7), 4) << "two rows of up to four";
  // A count of zero is raised to one, so there is always a row or column to divide by.
  grid.SetConstraintCount(0);
  EXPECT_EQ(grid.ConstraintCount(), 1);
}

TEST_F(GridLayoutGroupTest, PlacesActiveChildrenRowByRowFromTheUpperLeftAfterThePadding) {
  GridLayoutGroup& grid = MakeGrid(4);
  grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(2);
  grid.SetPadding({.left = 5, .right = 0, .top = 7, .bottom = 0});
  SceneObject& object = grid.GetSceneObject();
  object.Child(1)->SetActive(false);  // skipped: the third child takes its cell
  Frames(1);
  const RectTransform& third = RectTransform::Of(*object.Child(2));
  // Second cell of the first row: padding 5 + cell 100 + gap 10 = 115. Y is negative because
  // places are measured down from the grid's top edge.
  EXPECT_EQ(third.AnchoredPosition().x, 115.0f);
  EXPECT_EQ(third.AnchoredPosition().y, -7.0f);
  const RectTransform& fourth = RectTransform::Of(*object.Child(3));
  // The third shown child opens the second row: back to x 5, and down by 7 + 50 + 20 = 77.
  EXPECT_EQ(fourth.AnchoredPosition().x, 5.0f);
  EXPECT_EQ(fourth.AnchoredPosition().y, -77.0f);
  EXPECT_EQ(fourth.Size().x, 100.0f);
  EXPECT_EQ(fourth.Size().y, 50.0f);
}

TEST_F(GridLayoutGroupTest, CentredRowsStayBalancedOnTheShownChildren) {
  GridLayoutGroup& grid = MakeGrid(3);
  grid.SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
  grid.SetConstraintCount(1);
  grid.SetCentreRows(true);
  SceneObject& object = grid.GetSceneObject();
  Frames(1);
  // Three cells of 100 and two gaps of 10 in 330: 5 free on each side.
  EXPECT_EQ(RectTransform::Of(*object.Child(0)).AnchoredPosition().x, 5.0f);
  object.Child(1)->SetActive(false);
  object.Child(2)->SetActive(false);
  Frames(1);
  // Centring counts the active children only: (330 - 100) / 2 = 115.
  EXPECT_EQ(RectTransform::Of(*object.Child(0)).AnchoredPosition().x, 115.0f) << "a lone cell sits in the middle";
}

TEST_F(GridLayoutGroupTest, AFittedGridTakesTheHeightOfItsRows) {
  GridLayoutGroup& grid = MakeGrid(7);
  grid.SetPadding({.left = 0, .right = 0, .top = 4, .bottom = 6});
  // Seven children in three columns need three rows, so the height of 400 set by MakeGrid has to
  // shrink.
  grid.SetFitHeight(true);
  Frames(1);
  // Three rows of 50 with two gaps of 20, and the padding.
  EXPECT_EQ(RectTransform::Of(grid.GetSceneObject()).Size().y, 200.0f);
}

TEST_F(EngineFixture, AParticleBurstLastsItsDurationAndItsParticlesTheirLifetime) {
  auto& system = RectTransform::CreateObject("Burst").GetSceneObject().AddComponent<UIParticleSystem>();
  // Played on waking, with its burst thrown at once.
  EXPECT_TRUE(system.IsPlaying());
  EXPECT_EQ(system.ParticleCount(), system.burstCount);
  system.Simulate(system.main.duration + 0.01f);
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_FALSE(system.IsAlive()) << "every particle lives at most the start lifetime, shorter than the duration";

  system.main.loop = true;
  // The particles now die well before the next burst, which lets the count tell the bursts apart.
  // At 0.5 s the first burst is gone; at 1.1 s in all, a new one must be less than 0.2 s old, so
  // these steps depend on the default duration.
  system.main.startLifetime = 0.2f;
  system.Play();
  system.Simulate(0.5f);
  EXPECT_EQ(system.ParticleCount(), 0);
  system.Simulate(0.6f);
  EXPECT_TRUE(system.IsPlaying());
  EXPECT_EQ(system.ParticleCount(), system.burstCount) << "a new burst each duration";
  system.Stop();
  // Stopping also removes the particles of the burst just counted, without waiting out their
  // lifetime.
  EXPECT_FALSE(system.IsAlive());
}

}  // namespace
