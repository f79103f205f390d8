// The crop page on the wizard's crop step, driven by scripted touches: the
// handles and bars it builds, reading the quad back, keeping the handles
// on the photo and the quadrilateral simple and clockwise, picking the
// handle under one finger, and re-clamping after a layout change.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/support/LogCapture.h"
#include "photo/support/WizardFixture.h"
#include "shell/input/InputHandler.h"

namespace {

using namespace PhotoTest;
using ID = TambleEngine::GraphicalInterface::Editor::CropTab::Corner::ID;
using Platform::UI::Vector2;
using Platform::UI::Vector3;

class CropTabTest : public WizardFixture {
protected:
  void SetUp() override {
    WizardFixture::SetUp();
    ToCrop(WritePicture("drawing.png", 80, 60));
    Frames(30);  // past the handles' appearance
    ASSERT_EQ(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject(), built.crop);
  }

  CropTab& Crop() { return *built.crop; }
  Platform::UI::RectTransform& Handle(ID id) { return *Crop().CornerAt(id)->rect; }
  // The world (screen) point at normalised photo coordinates.
  Vector2 At(float u, float v) {
    const auto c = Crop().DisplayRect()->GetWorldCorners();
    return {c[0].x + u * (c[2].x - c[0].x), c[0].y + v * (c[2].y - c[0].y)};
  }
  void Place(ID id, float u, float v) {
    const Vector2 p = At(u, v);
    Handle(id).SetPosition({p.x, p.y, 0.0f});
  }
  Vector2 Point(ID id) {
    const auto quad = Crop().GetCropQuad();
    const auto* p = quad->GetPoint(static_cast<int>(id));
    return {p->X(), p->Y()};
  }
  // One finger from the handle to the photo point, released there.
  void Drag(ID id, float u, float v) {
    const Vector3 from = Handle(id).Position();
    Platform::UI::ScriptedInput::PressMouse({from.x, from.y});
    Frames(2);
    Platform::UI::ScriptedInput::MoveMouse(At(u, v));
    Frames(2);
    Platform::UI::ScriptedInput::ReleaseMouse();
    Frames(2);
  }
  static void ExpectPoint(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  }
};

TEST_F(CropTabTest, ANewSheetPutsTheHandlesOnThePhotosCornersAndReadsTheWholePhotoBack) {
  const struct {
    ID id;
    Vector2 point;
    float rotation;
  } cases[] = {{ID::BOT_LEFT, {0, 0}, 90},
               {ID::TOP_LEFT, {0, 1}, 0},
               {ID::TOP_RIGHT, {1, 1}, -90},
               {ID::BOT_RIGHT, {1, 0}, -180}};
  for (const auto& c : cases) {
    SCOPED_TRACE(CropTab::Corner::Name(c.id));
    ExpectPoint(Point(c.id), c.point);
    const Vector3 world = Handle(c.id).Position();
    const Vector2 expected = At(c.point.x, c.point.y);
    EXPECT_NEAR(world.x, expected.x, 1e-3f);
    EXPECT_NEAR(world.y, expected.y, 1e-3f);
    EXPECT_EQ(Handle(c.id).GetSceneObject().Name(), std::string("Corner: ") + CropTab::Corner::Name(c.id));
    EXPECT_FLOAT_EQ(Handle(c.id).LocalRotation(), c.rotation);
    EXPECT_FLOAT_EQ(Handle(c.id).LocalScale().x, 0.8f);
    Platform::UI::RectTransform* edge = Crop().EdgeAt(c.id);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->GetSceneObject().Name(), std::string("EDGE: ") + CropTab::Corner::Name(c.id));
    const auto scale = edge->LocalScale();
    EXPECT_FLOAT_EQ(static_cast<int>(c.id) % 2 == 0 ? scale.x : scale.y, 0.02f);
    EXPECT_NEAR(static_cast<int>(c.id) % 2 == 0 ? scale.y : scale.x, 1.0f, 1e-3f);
  }
}

TEST_F(CropTabTest, AHandleDraggedBeyondThePhotoStopsAtItsBorder) {
  Drag(ID::TOP_LEFT, 0.3f, 0.7f);
  ExpectPoint(Point(ID::TOP_LEFT), {0.3f, 0.7f});
  Drag(ID::TOP_LEFT, -0.5f, 1.6f);
  ExpectPoint(Point(ID::TOP_LEFT), {0.0f, 1.0f});
  Drag(ID::BOT_RIGHT, 1.4f, 0.2f);
  ExpectPoint(Point(ID::BOT_RIGHT), {1.0f, 0.2f});
  EXPECT_FALSE(CropTab::CurrentlyDraggedCorner().has_value());
}

TEST_F(CropTabTest, CrossingAndReversedShapesAreRefusedAndAConcaveOneIsAllowed) {
  // The shape test itself: the turn of the corners sums to 360 only for a
  // simple clockwise quadrilateral.
  struct Shape {
    const char* name;
    Vector2 bl, tl, tr, br;
    float sum;
  };
  for (const Shape& s : {Shape{"whole", {0, 0}, {0, 1}, {1, 1}, {1, 0}, 360},
                         Shape{"concave", {0, 0}, {0.6f, 0.4f}, {1, 1}, {1, 0}, 360},
                         Shape{"crossing", {0, 0}, {0.9f, 0.5f}, {0.6f, 1}, {0.6f, 0}, 720},
                         Shape{"reversed", {0, 0}, {1, 0}, {1, 1}, {0, 1}, 1080}}) {
    SCOPED_TRACE(s.name);
    Place(ID::BOT_LEFT, s.bl.x, s.bl.y);
    Place(ID::TOP_LEFT, s.tl.x, s.tl.y);
    Place(ID::TOP_RIGHT, s.tr.x, s.tr.y);
    Place(ID::BOT_RIGHT, s.br.x, s.br.y);
    float sum = 0;
    Vector2 p[4] = {At(s.bl.x, s.bl.y), At(s.tl.x, s.tl.y), At(s.tr.x, s.tr.y), At(s.br.x, s.br.y)};
    for (int i = 0; i < 4; ++i) sum += CropTab::SignedAngle(p[(i + 3) % 4] - p[i], p[(i + 1) % 4] - p[i]);
    EXPECT_NEAR(sum, s.sum, 0.01f);
    EXPECT_EQ(Crop().CheckShape(), s.sum == 360);
  }

  // Dragged: TOP_LEFT across the line of the right handles stays put.
  Place(ID::BOT_LEFT, 0, 0);
  Place(ID::TOP_LEFT, 0, 1);
  Place(ID::TOP_RIGHT, 0.6f, 1);
  Place(ID::BOT_RIGHT, 0.6f, 0);
  Drag(ID::TOP_LEFT, 0.9f, 0.5f);
  ExpectPoint(Point(ID::TOP_LEFT), {0.0f, 1.0f});
  // BOT_LEFT above TOP_LEFT reverses the order on that side: refused too.
  Drag(ID::BOT_LEFT, 0.0f, 1.0f);
  ExpectPoint(Point(ID::BOT_LEFT), {0.0f, 0.0f});
  // Inwards into a concave shape: allowed.
  Place(ID::TOP_RIGHT, 1, 1);
  Place(ID::BOT_RIGHT, 1, 0);
  Drag(ID::TOP_LEFT, 0.6f, 0.4f);
  ExpectPoint(Point(ID::TOP_LEFT), {0.6f, 0.4f});
}

TEST_F(CropTabTest, TwoFingersPickNothingAndEqualDistancesPickTheLowerId) {
  // A phone: the fingers are the touches.
  TambleEngine::GraphicalInterface::InputHandler::UnInitialize();
  Platform::UI::Input::SetMousePresent(false);
  TambleEngine::GraphicalInterface::InputHandler::Initialize();
  Frames(1);
  const Vector3 topLeft = Handle(ID::TOP_LEFT).Position();
  Platform::UI::ScriptedInput::BeginTouch(0, {topLeft.x, topLeft.y});
  Platform::UI::ScriptedInput::BeginTouch(1, At(0.5f, 0.5f));
  Frames(2);
  ASSERT_EQ(TambleEngine::GraphicalInterface::InputHandler::TouchCount(), 2);
  EXPECT_FALSE(CropTab::CurrentlyDraggedCorner().has_value());
  Platform::UI::ScriptedInput::EndTouch(1);
  Platform::UI::ScriptedInput::EndTouch(0);
  Frames(2);

  // Halfway up the left side: as near BOT_LEFT as TOP_LEFT.
  Platform::UI::ScriptedInput::BeginTouch(0, At(0.0f, 0.5f));
  Frames(1);
  Crop().AttachBestCorner();
  ASSERT_TRUE(CropTab::CurrentlyDraggedCorner().has_value());
  EXPECT_EQ(CropTab::CurrentlyDraggedCorner()->id, ID::BOT_LEFT);
  Platform::UI::ScriptedInput::EndTouch(0);
  Frames(2);
  EXPECT_FALSE(CropTab::CurrentlyDraggedCorner().has_value());
}

TEST_F(CropTabTest, AClickWithoutInputIsLoggedAndPicksNothing) {
  TestSupport::LogCapture captured;
  Crop().AttachBestCorner();
  EXPECT_FALSE(CropTab::CurrentlyDraggedCorner().has_value());
  EXPECT_EQ(captured.Count("TambleEngine.GraphicalInterface.Editor.CropTab: Something went wrong, click event occured "
                           "but no input is present."),
            1u);
}

TEST_F(CropTabTest, AChangedDisplayLayoutReclampsTheHandlesOnTheNextFrame) {
  // A handle left outside the photo stays there while the layout holds...
  Handle(ID::TOP_RIGHT).SetAnchoredPosition({300.0f, 300.0f});
  Frames(1);
  EXPECT_GT(Point(ID::TOP_RIGHT).x, 1.01f);
  // ...and is pulled back once the display's offsets change.
  Platform::UI::RectTransform& display = *Crop().DisplayRect();
  display.SetOffsetMax(display.OffsetMax() - Vector2{40.0f, 40.0f});
  Frames(1);
  ExpectPoint(Point(ID::TOP_RIGHT), {1.0f, 1.0f});
}

TEST_F(CropTabTest, ArrivingAgainEndsADragLeftFromAnEarlierVisit) {
  const Vector3 topLeft = Handle(ID::TOP_LEFT).Position();
  Platform::UI::ScriptedInput::BeginTouch(0, {topLeft.x, topLeft.y});
  Frames(2);
  ASSERT_TRUE(CropTab::CurrentlyDraggedCorner().has_value());
  // The player leaves with the finger still down; it is lifted elsewhere.
  Report(Crop(), State::ABORT);
  Platform::UI::ScriptedInput::EndTouch(0);
  Frames(2);
  ToCrop(WritePicture("again.png", 80, 60));
  ASSERT_EQ(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject(), built.crop);
  EXPECT_FALSE(CropTab::CurrentlyDraggedCorner().has_value());
  Platform::UI::ScriptedInput::MoveMouse(At(0.5f, 0.5f));
  Frames(3);
  ExpectPoint(Point(ID::TOP_LEFT), {0.0f, 1.0f});
}

}  // namespace
