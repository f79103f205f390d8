// Raycasting: hits front to back within a canvas and across canvases by
// sort order (override sorting included), and what keeps a graphic from
// being hit: canvas groups, hit flags, inactive objects, masks, rotation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "support/UIFixture.h"

namespace {

using namespace Platform::UI;
using Platform::Engine::SceneObject;
using UITest::UIFixture;

class RaycasterTest : public UIFixture {
protected:
  // Names of the objects hit at a point, front first, over all canvases.
  std::vector<std::string> HitsAt(Vector2 point) {
    PointerEventData data(&system_);
    data.position = point;
    std::vector<RaycastResult> results;
    system_.RaycastAll(data, results);
    std::vector<std::string> names;
    for (const RaycastResult& result : results) names.push_back(result.Object()->Name());
    return names;
  }

  static std::vector<std::string> CanvasHits(const Canvas& canvas, Vector2 point) {
    std::vector<RaycastResult> results;
    canvas.GetComponent<GraphicRaycaster>()->Raycast(point, results);
    std::vector<std::string> names;
    for (const RaycastResult& result : results) names.push_back(result.Object()->Name());
    return names;
  }

  EventSystem& system_ = MakeEventSystem();
};

using Names = std::vector<std::string>;

TEST_F(RaycasterTest, LaterDrawnGraphicsComeFirstWithinACanvas) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& back = MakeImage(canvas.GetSceneObject(), "Back", {100, 100}, {200, 200});
  MakeImage(back.GetSceneObject(), "BackChild", {50, 50}, {50, 50});  // drawn after its parent
  MakeImage(canvas.GetSceneObject(), "Front", {150, 150}, {200, 200});
  EXPECT_EQ(HitsAt({170, 170}), (Names{"Front", "BackChild", "Back"}));
  EXPECT_EQ(HitsAt({120, 120}), (Names{"Back"}));
  EXPECT_EQ(HitsAt({10, 10}), (Names{}));
  // Edges belong to the rectangle.
  EXPECT_EQ(HitsAt({100, 100}), (Names{"Back"}));
}

TEST_F(RaycasterTest, CanvasesGoFrontToBackBySortOrderThenByWhenTheyCameUp) {
  Canvas& high = MakeCanvas("High", 5);
  Canvas& low = MakeCanvas("Low", 0);       // made later, still below
  Canvas& lowToo = MakeCanvas("LowToo", 0);  // same order, made last: above Low
  MakeImage(high.GetSceneObject(), "OnHigh", {0, 0}, {100, 100});
  MakeImage(low.GetSceneObject(), "OnLow", {0, 0}, {100, 100});
  MakeImage(lowToo.GetSceneObject(), "OnLowToo", {0, 0}, {100, 100});
  EXPECT_EQ(HitsAt({50, 50}), (Names{"OnHigh", "OnLowToo", "OnLow"}));

  high.SetSortingOrder(-1);
  EXPECT_EQ(HitsAt({50, 50}), (Names{"OnLowToo", "OnLow", "OnHigh"}));
  // Each raycaster reports its own canvas only.
  EXPECT_EQ(CanvasHits(low, {50, 50}), (Names{"OnLow"}));
}

TEST_F(RaycasterTest, OverrideSortingLiftsANestedCanvasOutOfItsParent) {
  Canvas& page = MakeCanvas("Page", 0);
  Canvas& popup = MakeCanvas("Popup", 5);
  MakeImage(popup.GetSceneObject(), "PopupPanel", {0, 0}, {100, 100});
  Image& holder = MakeImage(page.GetSceneObject(), "Holder", {0, 0}, {100, 100});
  Canvas& nested = holder.GetSceneObject().AddComponent<Canvas>();
  holder.GetSceneObject().AddComponent<GraphicRaycaster>();
  MakeImage(holder.GetSceneObject(), "NestedItem", {0, 0}, {100, 100});

  // Without override the nested canvas sorts with its page, under the pop-up.
  EXPECT_EQ(nested.SortingOrder(), 0);
  EXPECT_EQ(HitsAt({50, 50}), (Names{"PopupPanel", "NestedItem", "Holder"}));
  // The page's raycaster leaves the nested canvas's graphics to its own.
  EXPECT_EQ(CanvasHits(page, {50, 50}), (Names{}));
  EXPECT_EQ(CanvasHits(nested, {50, 50}), (Names{"NestedItem", "Holder"}));

  nested.SetOverrideSorting(true);
  nested.SetSortingOrder(10);
  EXPECT_EQ(nested.SortingOrder(), 10);
  EXPECT_EQ(HitsAt({50, 50}), (Names{"NestedItem", "Holder", "PopupPanel"}));
}

TEST_F(RaycasterTest, CanvasGroupsThatDoNotBlockLetHitsThrough) {
  Canvas& canvas = MakeCanvas("Canvas");
  MakeImage(canvas.GetSceneObject(), "Behind", {0, 0}, {100, 100});
  Image& overlay = MakeImage(canvas.GetSceneObject(), "Overlay", {0, 0}, {100, 100});
  Image& badge = MakeImage(overlay.GetSceneObject(), "Badge", {0, 0}, {50, 50});
  auto& group = overlay.GetSceneObject().AddComponent<CanvasGroup>();
  EXPECT_EQ(HitsAt({25, 25}), (Names{"Badge", "Overlay", "Behind"}));

  group.SetBlocksRaycasts(false);
  EXPECT_EQ(HitsAt({25, 25}), (Names{"Behind"}));

  // A group below that ignores its parents takes hits again.
  auto& own = badge.GetSceneObject().AddComponent<CanvasGroup>();
  own.SetIgnoreParentGroups(true);
  EXPECT_EQ(HitsAt({25, 25}), (Names{"Badge", "Behind"}));

  // A disabled group counts for nothing.
  own.SetIgnoreParentGroups(false);
  group.SetEnabled(false);
  EXPECT_EQ(HitsAt({25, 25}), (Names{"Badge", "Overlay", "Behind"}));

  // A group on the canvas's own parent reaches into the canvas too.
  auto& outer = SceneObject::Create("Outer")->AddComponent<CanvasGroup>();
  canvas.GetSceneObject().SetParent(&outer.GetSceneObject());
  outer.SetBlocksRaycasts(false);
  EXPECT_EQ(HitsAt({25, 25}), (Names{}));
}

TEST_F(RaycasterTest, HitFlagsActivityAndDisabledGraphicsOrCanvases) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& a = MakeImage(canvas.GetSceneObject(), "A", {0, 0}, {100, 100});
  Image& b = MakeImage(canvas.GetSceneObject(), "B", {0, 0}, {100, 100});
  Image& c = MakeImage(canvas.GetSceneObject(), "C", {0, 0}, {100, 100});
  b.SetRaycastTarget(false);
  c.SetEnabled(false);
  EXPECT_EQ(HitsAt({50, 50}), (Names{"A"}));
  a.GetSceneObject().SetActive(false);
  EXPECT_EQ(HitsAt({50, 50}), (Names{}));
  a.GetSceneObject().SetActive(true);
  canvas.SetEnabled(false);
  EXPECT_EQ(HitsAt({50, 50}), (Names{}));
}

TEST_F(RaycasterTest, MasksClipHitsToTheirRectangle) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& viewport = MakeImage(canvas.GetSceneObject(), "Viewport", {100, 100}, {100, 100});
  viewport.GetSceneObject().AddComponent<RectMask2D>();
  Image& inner = MakeImage(viewport.GetSceneObject(), "Inner", {50, 0}, {30, 200});
  auto& clip = inner.GetSceneObject().AddComponent<RectMask2D>();
  MakeImage(inner.GetSceneObject(), "Item", {-100, 0}, {300, 300});

  EXPECT_EQ(HitsAt({160, 150}), (Names{"Item", "Inner", "Viewport"}));
  // Inside the item, outside the viewport.
  EXPECT_EQ(HitsAt({160, 250}), (Names{}));
  // Inside the viewport, outside the inner mask.
  EXPECT_EQ(HitsAt({120, 150}), (Names{"Viewport"}));
  clip.SetEnabled(false);
  EXPECT_EQ(HitsAt({120, 150}), (Names{"Item", "Viewport"}));
}

TEST_F(RaycasterTest, RotatedGraphicsAreHitByTheirTurnedShape) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& bar = MakeImage(canvas.GetSceneObject(), "Bar", {0, 0}, {200, 20});
  bar.GetRectTransform().SetPivot({0.5f, 0.5f});
  bar.GetRectTransform().SetAnchoredPosition({400, 300});
  bar.GetRectTransform().SetLocalRotation(90);
  EXPECT_EQ(HitsAt({400, 390}), (Names{"Bar"}));
  EXPECT_EQ(HitsAt({490, 300}), (Names{}));
}

}  // namespace
