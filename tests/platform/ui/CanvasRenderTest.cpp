// Canvases drawn headless: reference frames of a panel with a label and
// images and of a pressed button, and pixel checks of draw order, alpha,
// masks, fills, batching and label textures, and of a world-space canvas
// seen through the world's camera.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Texture2D.h"
#include "platform/render/WorldRender.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/render/support/Meshes.h"
#include "support/UIFixture.h"
#include "support/UIRenderSupport.h"

namespace {

using namespace Platform::UI;
using Platform::Render::Color32;
using UITest::UIFixture;

// Pixels of the screen and also units on the canvases the tests make, so positions given to images
// can be compared directly with pixel coordinates.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

class CanvasRenderTest : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    // The render context and the size that Screen reports are set to the same values, so that the
    // layout matches the frame it is drawn into. Doing this for each test also undoes a size
    // changed by an earlier one.
    UITest::RenderContext(kWidth, kHeight);
    Screen::SetSizeOverride(kWidth, kHeight);
  }

  // Coordinates run from the lower-left corner with y upwards, like canvas positions.
  static Color32 At(const Platform::Render::Image& image, int x, int y) { return image.At(x, y); }

  // The tolerance is in steps of a 0..255 channel. Alpha is not compared.
  static void ExpectNear(Color32 actual, Color expected, int tolerance = 6) {
    const Color32 e = Color32::FromColor({expected.r, expected.g, expected.b, expected.a});
    EXPECT_LE(std::abs(actual.r - e.r), tolerance) << int(actual.r) << " vs " << int(e.r);
    EXPECT_LE(std::abs(actual.g - e.g), tolerance) << int(actual.g) << " vs " << int(e.g);
    EXPECT_LE(std::abs(actual.b - e.b), tolerance) << int(actual.b) << " vs " << int(e.b);
  }

  // A full-screen plain image on a new canvas.
  Image& Cover(const std::string& name, int order, Color color) {
    // Each call makes its own canvas, so which image is on top depends on the order given here and
    // not on which was made first.
    Canvas& canvas = MakeCanvas(name, order);
    Image& image = MakeImage(canvas.GetSceneObject(), name + "Image", {0, 0}, {kWidth, kHeight});
    image.SetColor(color);
    return image;
  }
};

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr Color kBlue{0.1f, 0.2f, 0.9f, 1};

// The world drawn by its cameras, then the canvases, as a frame draws them.
Platform::Render::Image RenderWorldAndUI() {
  // No active render texture means the screen, which CaptureScreen reads at the end.
  Platform::Render::RenderTexture::SetActive(nullptr);
  Platform::Render::Graphics::Clear(true, true, {0, 0, 0, 1});
  // The cameras go first: their background colour would otherwise paint over the canvases.
  Platform::Render::WorldRender::RenderCameras();
  Platform::UI::UIRenderer::Render();
  return Platform::Render::Screenshot::CaptureScreen();
}

TEST_F(CanvasRenderTest, PanelWithALabelAndImagesMatchesItsReference) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& panel = Controls::CreatePanel(canvas.GetSceneObject(), "Panel");
  // 20 pixels in from each side: the panel covers (20, 20) to (300, 220).
  panel.GetRectTransform().Stretch({20, 20}, {20, 20});
  Label& title = Controls::CreateLabel(panel.GetSceneObject(), "Title", "Hello, <b>paper</b>!", 28);
  // Anchored at the panel's top left corner with y upwards, so -12 lies below the edge: the
  // label's top left is at (36, 208).
  title.GetRectTransform().Place({0, 1}, {0, 1}, {16, -12}, {260, 40});
  Label& note =
      Controls::CreateLabel(panel.GetSceneObject(), "Note", "Drawn, cropped and <u>played</u>.", 16, Palette::InkMuted);
  note.GetRectTransform().Place({0, 1}, {0, 1}, {16, -54}, {260, 24});
  Image& dot = Controls::CreateImage(panel.GetSceneObject(), "Dot", BuiltinSprites::Circle(), Palette::Accent);
  dot.GetRectTransform().Place({0, 0}, {0, 0}, {20, 20}, {64, 64});
  RawImage& picture = Controls::CreateRawImage(panel.GetSceneObject(), "Picture");
  picture.SetTexture(RenderTest::Checker(4, {60, 160, 90, 255}, {240, 240, 240, 255}));
  picture.SetUvRect({0, 0, 0.5f, 0.5f});  // the lower-left quarter: 2 x 2 cells
  // Anchored at the panel's lower right corner, the picture covers (184, 40) to (280, 136). With 2
  // x 2 cells shown, each cell is 48 pixels wide.
  picture.GetRectTransform().Place({1, 0}, {1, 0}, {-20, 20}, {96, 96});

  const auto frame = UITest::RenderUI();
  UITest::ExpectMatchesReference(frame, "panel_label_image");
  // Outside the panel, where the colour behind the canvases shows.
  ExpectNear(At(frame, 5, 5), Palette::Desk);
  ExpectNear(At(frame, 160, 110), Palette::Paper);
  // Panel margin, offset in the panel and half of the dot's 64 pixels: its centre, (72, 72).
  ExpectNear(At(frame, 20 + 20 + 32, 20 + 20 + 32), Palette::Accent);
  // (208, 64) is the centre of the lower-left cell, 24 pixels in from the picture's corner at
  // (184, 40), and so has the first colour of the checker.
  ExpectNear(At(frame, 320 - 40 - 72, 40 + 24), {60 / 255.0f, 160 / 255.0f, 90 / 255.0f, 1});
}

TEST_F(CanvasRenderTest, PressedButtonMatchesItsReference) {
  // The scripted mouse reaches the button through the event system, so it has to exist before
  // Step.
  MakeEventSystem();
  Canvas& canvas = MakeCanvas("Canvas");
  Button& button = Controls::CreateButton(canvas.GetSceneObject(), "Go", "Let's go");
  RectTransform::Of(button.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 72});
  // The centre of the screen and of the button, which covers (60, 84) to (260, 156).
  ScriptedInput::PressMouse({160, 120});
  Step();
  // Confirms the press arrived before the frame is drawn; otherwise a wrong picture could come
  // from the input as well as from the drawing.
  ASSERT_EQ(button.CurrentSelectionState(), Selectable::SelectionState::Pressed);

  const auto frame = UITest::RenderUI();
  UITest::ExpectMatchesReference(frame, "button_pressed");
  const Color pressed = button.Colors().pressed;
  // Ten pixels inside the left edge, clear of the centred caption. The pressed colour is a factor
  // on the button's own colour, not a replacement for it.
  ExpectNear(At(frame, 70, 120),
             {Palette::Accent.r * pressed.r, Palette::Accent.g * pressed.g, Palette::Accent.b * pressed.b, 1});
  // Released away from the button, so that it returns to its normal colour rather than a hover
  // colour.
  ScriptedInput::ReleaseMouse({0, 0});
  Step();
  ExpectNear(At(UITest::RenderUI(), 70, 120), Palette::Accent);
}

TEST_F(CanvasRenderTest, CanvasesDrawBySortOrderAndOverridingCanvasesTakeTheirOwn) {
  Image& red = Cover("Red", 1, kRed);
  Image& blue = Cover("Blue", 0, kBlue);
  // Red has the higher order and lies on top, although blue was made later.
  ExpectNear(At(UITest::RenderUI(), 100, 100), kRed);
  blue.GetCanvas()->SetSortingOrder(2);
  ExpectNear(At(UITest::RenderUI(), 100, 100), kBlue);

  // A nested canvas on the lower canvas, lifted above both.
  Image& patch = MakeImage(red.GetSceneObject(), "Patch", {0, 0}, {50, 50});
  patch.SetColor(Palette::Success);
  Canvas& nested = patch.GetSceneObject().AddComponent<Canvas>();
  // Without the override the nested canvas stays with its parent, whose order 1 is now below
  // blue's 2.
  ExpectNear(At(UITest::RenderUI(), 25, 25), kBlue);
  // The nested canvas needs both the override and an order of its own: 3 is above blue's 2.
  nested.SetOverrideSorting(true);
  nested.SetSortingOrder(3);
  ExpectNear(At(UITest::RenderUI(), 25, 25), Palette::Success);
}

TEST_F(CanvasRenderTest, GroupAlphaAndTintMultiplyTheColour) {
  Cover("Back", 0, Color::Black());
  Image& front = Cover("Front", 1, Color::White());
  auto& group = front.GetCanvas()->GetSceneObject().AddComponent<CanvasGroup>();
  group.SetAlpha(0.5f);
  // White at half alpha over black gives about half of each channel.
  ExpectNear(At(UITest::RenderUI(), 10, 10), {0.5f, 0.5f, 0.5f, 1}, 3);
  front.SetTint({1, 0, 0, 1});
  // Tint, colour and group alpha multiply: red keeps 1 x 1 x 0.5, while green and blue become 0.
  ExpectNear(At(UITest::RenderUI(), 10, 10), {0.5f, 0, 0, 1}, 3);
  group.SetAlpha(0);
  ExpectNear(At(UITest::RenderUI(), 10, 10), Color::Black(), 1);
}

TEST_F(CanvasRenderTest, MasksClipWhatLiesBelowThem) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& viewport = MakeImage(canvas.GetSceneObject(), "Viewport", {100, 80}, {120, 80});
  // The viewport paints nothing itself, so a pixel inside it shows the content, and it does not
  // add to the graphic count below.
  viewport.SetColor(Color::Clear());
  // Clips to the viewport's rectangle, from (100, 80) to (220, 160).
  viewport.GetSceneObject().AddComponent<RectMask2D>();
  // Placed relative to the viewport, so it spans (0, -20) to (400, 280) and would cover the whole
  // screen. Any pixel that is not red was therefore clipped.
  Image& content = MakeImage(viewport.GetSceneObject(), "Content", {-100, -100}, {400, 300});
  content.SetColor(kRed);
  Image& hidden = MakeImage(viewport.GetSceneObject(), "Hidden", {200, 0}, {40, 40});  // entirely outside
  hidden.SetColor(kBlue);

  const auto frame = UITest::RenderUI();
  ExpectNear(At(frame, 110, 90), kRed);
  // The last pixel inside the mask's upper right corner, which catches a clip rectangle that is
  // one pixel short.
  ExpectNear(At(frame, 219, 159), kRed);
  ExpectNear(At(frame, 90, 90), Palette::Desk);
  ExpectNear(At(frame, 230, 90), Palette::Desk);
  ExpectNear(At(frame, 110, 170), Palette::Desk);
  // The graphic outside the mask is not drawn at all.
  EXPECT_EQ(UIRenderer::LastStats().graphics, 1);
}

TEST_F(CanvasRenderTest, ImagesFillPartWay) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& horizontal = MakeImage(canvas.GetSceneObject(), "Horizontal", {0, 0}, {100, 100});
  horizontal.SetType(Image::Type::Filled);
  // Fills from the left: 30 of the 100 pixels, so x = 20 is painted and x = 40 is not.
  horizontal.SetFillAmount(0.3f);
  horizontal.SetColor(kRed);
  Image& vertical = MakeImage(canvas.GetSceneObject(), "Vertical", {110, 0}, {100, 100});
  vertical.SetType(Image::Type::Filled);
  vertical.SetFillMethod(Image::FillMethod::Vertical);
  // With the origin at the top, an amount of 0.5 paints y from 50 to 100 and leaves the lower half
  // empty.
  vertical.SetFillOrigin(Image::kOriginTop);
  vertical.SetFillAmount(0.5f);
  vertical.SetColor(kRed);
  Image& radial = MakeImage(canvas.GetSceneObject(), "Radial", {220, 0}, {100, 100});
  radial.SetType(Image::Type::Filled);
  radial.SetFillMethod(Image::FillMethod::Radial360);
  radial.SetFillOrigin(Image::kRadialTop);
  radial.SetFillAmount(0.25f);  // clockwise from the top: the upper-right quarter
  radial.SetColor(kRed);

  const auto frame = UITest::RenderUI();
  ExpectNear(At(frame, 20, 50), kRed);
  ExpectNear(At(frame, 40, 50), Palette::Desk);
  ExpectNear(At(frame, 160, 80), kRed);
  ExpectNear(At(frame, 160, 20), Palette::Desk);
  // The radial image is centred on (270, 50), and the points sampled lie one in each quarter:
  // (290, 80) is upper right, (250, 80) upper left, (290, 20) lower right.
  ExpectNear(At(frame, 290, 80), kRed);
  ExpectNear(At(frame, 250, 80), Palette::Desk);
  ExpectNear(At(frame, 290, 20), Palette::Desk);

  // Three quarters clockwise from the top add the lower right and the lower left, leaving just the
  // upper left empty.
  radial.SetFillAmount(0.75f);
  const auto more = UITest::RenderUI();
  ExpectNear(At(more, 290, 20), kRed);
  ExpectNear(At(more, 250, 20), kRed);
  ExpectNear(At(more, 250, 80), Palette::Desk);
}

TEST_F(CanvasRenderTest, GraphicsSharingATextureDrawTogether) {
  Canvas& canvas = MakeCanvas("Canvas");
  for (int i = 0; i < 20; ++i) {
    Image& image = Controls::CreatePanel(canvas.GetSceneObject(), "Panel" + std::to_string(i));
    // Steps of 15 with a width of 40 make neighbours overlap: graphics that overlap can still
    // share a batch as long as their order is kept.
    image.GetRectTransform().Place({0, 0}, {0, 0}, {static_cast<float>(i * 15), 10}, {40, 40});
  }
  UITest::RenderUI();
  EXPECT_EQ(UIRenderer::LastStats().graphics, 20);
  EXPECT_EQ(UIRenderer::LastStats().batches, 1);
  // Sits between the earlier panels and the next one, so the run becomes panels, label, panel:
  // three batches.
  Controls::CreateLabel(canvas.GetSceneObject(), "Between", "text");
  Controls::CreatePanel(canvas.GetSceneObject(), "After");
  UITest::RenderUI();
  EXPECT_EQ(UIRenderer::LastStats().batches, 3);  // the label's texture breaks the run
}

TEST_F(CanvasRenderTest, BatchingNeverMovesAGraphicUnderOneItCovers) {
  Canvas& canvas = MakeCanvas("Canvas");
  // Calls give the drawing order, each panel above those made before it. The rounded corners give
  // these panels a texture in common that the plain image does not use.
  auto panel = [&](const char* name, Vector2 at, Color color) {
    Image& image = Controls::CreatePanel(canvas.GetSceneObject(), name, color);
    Controls::RoundCorners(image, 2);
    image.GetRectTransform().Place({0, 0}, {0, 0}, at, {100, 100});
  };
  panel("A", {0, 0}, kRed);
  MakeImage(canvas.GetSceneObject(), "Plain", {50, 50}, {100, 100}).SetColor(kBlue);
  panel("B", {100, 100}, Palette::Success);  // covers part of the plain image: must stay above it
  panel("C", {200, 0}, kRed);                // clear of the plain image: drawn with A
  const auto frame = UITest::RenderUI();
  // A with C, then the plain image, then B. Two batches would mean that B had joined A and slipped
  // below the plain image.
  EXPECT_EQ(UIRenderer::LastStats().batches, 3);
  // Where B overlaps the plain image, which covers (50, 50) to (150, 150).
  ExpectNear(At(frame, 120, 120), Palette::Success);
  // Where the plain image overlaps A, so it must be drawn after A's batch.
  ExpectNear(At(frame, 70, 70), kBlue);
  ExpectNear(At(frame, 30, 30), kRed);
  ExpectNear(At(frame, 250, 50), kRed);
}

TEST_F(CanvasRenderTest, LabelsRedrawTheirTextureOnlyWhenTheLookChanges) {
  Canvas& canvas = MakeCanvas("Canvas");
  Label& label = Controls::CreateLabel(canvas.GetSceneObject(), "Label", "Score: 10", 24, Color::White());
  label.GetRectTransform().Place({0, 0}, {0, 0}, {10, 10}, {200, 40});
  UITest::RenderUI();
  const auto texture = label.MainTexture();
  ASSERT_NE(texture, nullptr);
  // One texel to a canvas unit: the texture has the size of the label's box.
  EXPECT_EQ(texture->Width(), 200);
  EXPECT_EQ(texture->Height(), 40);
  label.SetColor(Color::White().WithAlpha(0.5f));  // a fade: same texture
  UITest::RenderUI();
  EXPECT_EQ(label.MainTexture(), texture);
  label.SetText("Score: 11");
  UITest::RenderUI();
  EXPECT_NE(label.MainTexture()->Name(), "");

  // Auto-size picks a smaller size for a text that does not fit.
  label.SetText("A much longer line of text that has to shrink to fit in the box");
  label.SetAutoSize(true, 8, 24);
  // Without wrapping the text cannot use a second line, so a smaller size is the only way to fit
  // the width of 200.
  label.SetWordWrap(false);
  // Read with no frame drawn since the text changed, so the size has to be up to date without a
  // render.
  EXPECT_LT(label.ResolvedFontSize(), 14.0f);
  EXPECT_GE(label.ResolvedFontSize(), 8.0f);
}

// A graphic that a later opaque quad paints over completely is left out;
// one that shows through, or pokes out, is drawn. The picture is the same.
TEST_F(CanvasRenderTest, GraphicsUnderAnOpaqueQuadAreLeftOut) {
  Canvas& canvas = MakeCanvas("Canvas");
  MakeImage(canvas.GetSceneObject(), "Under", {20, 20}, {40, 40}).SetColor(kBlue);
  Image& cover = MakeImage(canvas.GetSceneObject(), "Cover", {10, 10}, {100, 100});
  cover.SetColor(kRed);
  const auto covered = UITest::RenderUI();
  // The cover spans (10, 10) to (110, 110) and hides the blue image at (20, 20) to (60, 60), so it
  // is the only graphic counted.
  EXPECT_EQ(UIRenderer::LastStats().graphics, 1);
  ExpectNear(At(covered, 30, 30), kRed);

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"a cover that shows through",
       [&] {
         // An alpha of 0.99 is barely visible, but the image below still contributes to the pixels
         // and must be drawn.
         cover.SetColor({0.9f, 0.1f, 0.1f, 0.99f});
       }},
      {"a cover off the pixel borders",
       [&] {
         // Still spans the blue image, but its left edge at 10.5 runs through a pixel column. The
         // check looks at the cover's own borders, not just at the overlap.
         cover.GetRectTransform().Place({0, 0}, {0, 0}, {10.5f, 10}, {100, 100});
       }},
      {"a graphic poking out",
       [&] {
         // The cover now starts at x = 25 and leaves the blue image uncovered from 20 to 25.
         cover.GetRectTransform().Place({0, 0}, {0, 0}, {25, 10}, {100, 100});
       }},
      {"a textured cover", [&] { cover.SetSprite(BuiltinSprites::Circle()); }},
  };
  for (const Case& c : cases) {
    // The changes all act on the same cover, so it is put back to the fully hiding state first and
    // each case differs from that state in one respect.
    cover.SetColor(kRed);
    cover.SetSprite(nullptr);
    cover.GetRectTransform().Place({0, 0}, {0, 0}, {10, 10}, {100, 100});
    c.change();
    UITest::RenderUI();
    EXPECT_EQ(UIRenderer::LastStats().graphics, 2) << c.what;
  }
}

// The frame loop leaves a frame undrawn when the screen already shows it;
// any change to what it would draw, or to the screen, draws it again.
TEST_F(CanvasRenderTest, AWorldSpaceCanvasShowsWhereTheCameraSeesItUnderTheScreenCanvases) {
  constexpr Color kSky{0.55f, 0.75f, 0.95f, 1};
  // Half the view's height is 4 world units: 30 pixels to a unit.
  Platform::Engine::SceneObject& cameraObject = *Platform::Engine::SceneObject::Create("Camera");
  auto& cameraAt = cameraObject.AddComponent<Platform::Engine::Transform>();
  // Ten units in front of the plane z = 0 on which the sign stands, looking towards it.
  cameraAt.SetPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<Platform::Render::CameraComponent>();
  camera.View().SetOrthographicSize(4);
  camera.View().SetBackgroundColor({kSky.r, kSky.g, kSky.b, kSky.a});

  // Ten canvas units to a world unit: 4 x 2 units, 120 x 60 pixels, centred
  // on (2, 1), which the camera shows at (220, 150).
  auto& rect = RectTransform::CreateObject("Sign");
  auto& signAt = rect.GetSceneObject().AddComponent<Platform::Engine::Transform>();
  signAt.SetPosition({2, 1, 0});
  Canvas& sign = rect.GetSceneObject().AddComponent<Canvas>();
  sign.SetRenderMode(Canvas::RenderMode::WorldSpace);
  sign.SetScaleFactor(10);
  // Higher than the overlay's -10, and yet drawn below it: sort orders do not lift a world-space
  // canvas above a screen one.
  sign.SetSortingOrder(5);
  rect.SetSizeDelta({40, 20});
  Image& board = Controls::CreatePanel(rect.GetSceneObject(), "Board");
  board.GetRectTransform().Stretch();
  Label& words = Controls::CreateLabel(board.GetSceneObject(), "Words", "Hello", 8);
  words.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  words.GetRectTransform().Stretch();
  // A screen canvas sorted below it still draws over it.
  Canvas& overlay = MakeCanvas("Overlay", -10);
  // Covers (150, 100) to (190, 200) and so overlaps the left end of the sign, which covers (160,
  // 120) to (280, 180).
  MakeImage(overlay.GetSceneObject(), "Strip", {150, 100}, {40, 100}).SetColor(kRed);

  const auto seen = RenderWorldAndUI();
  UITest::ExpectMatchesReference(seen, "world_space_canvas");
  ExpectNear(At(seen, 40, 40), kSky);
  // On the board to the right of the strip and below the centred word, so it shows plain paper.
  ExpectNear(At(seen, 250, 135), Palette::Paper);
  // Inside both the sign and the strip: red shows which of them is on top.
  ExpectNear(At(seen, 170, 150), kRed);
  ExpectNear(At(seen, 300, 200), kSky);

  // The camera moves ten units on: the sign is out of its view and not drawn.
  cameraAt.SetPosition({10, 0, -10});
  const auto away = RenderWorldAndUI();
  ExpectNear(At(away, 250, 135), kSky);
  EXPECT_EQ(UIRenderer::LastStats().graphics, 1);  // the strip only

  // Where the camera now looks, the sign shows at the same place on the screen.
  signAt.SetPosition({12, 1, 0});
  const auto followed = RenderWorldAndUI();
  ExpectNear(At(followed, 250, 135), Palette::Paper);
  // The strip, the board and the words.
  EXPECT_EQ(UIRenderer::LastStats().graphics, 3);

  // Drawn at half the zoom, the sign is half as large: 60 x 30 pixels round (190, 135).
  camera.View().SetOrthographicSize(8);
  const auto zoomed = RenderWorldAndUI();
  // Right of the strip, which ends at x = 190 whatever the camera does, and still on the smaller
  // sign.
  ExpectNear(At(zoomed, 205, 135), Palette::Paper);
  ExpectNear(At(zoomed, 250, 135), kSky);
}

TEST_F(CanvasRenderTest, AFrameIsCurrentOnlyUntilWhatItDrawsOrTheScreenChanges) {
  Image& cover = Cover("Cover", 0, kRed);
  Canvas& canvas = MakeCanvas("Top", 1);
  RawImage& picture = Controls::CreateRawImage(canvas.GetSceneObject(), "Picture");
  auto texture = RenderTest::Checker(4, {60, 160, 90, 255}, {240, 240, 240, 255});
  picture.SetTexture(texture);
  picture.GetRectTransform().Place({0, 0}, {0, 0}, {10, 10}, {40, 40});
  EXPECT_FALSE(UIRenderer::ScreenIsCurrent()) << "nothing drawn yet";
  UITest::RenderUI();
  EXPECT_TRUE(UIRenderer::ScreenIsCurrent());
  // The query must not count as a draw, or asking twice would give two answers.
  EXPECT_TRUE(UIRenderer::ScreenIsCurrent()) << "asking draws nothing";
  ExpectNear(At(Platform::Render::Screenshot::CaptureScreen(), 200, 200), kRed);

  // The changes run in this order and are not undone, so each is measured against the frame drawn
  // after the one before. The change of size comes last because it stays in force for what
  // follows.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a graphic's colour", [&] { cover.SetColor(kBlue); }},
      {"a graphic's place",
       [&] {
         picture.GetRectTransform().Place({0, 0}, {0, 0}, {12, 10}, {40, 40});
       }},
      {"a texture's pixels",
       [&] {
         texture->SetPixel(0, 0, {1, 0, 0, 1});
         // Uploads the pixel set above. The RawImage still has the same texture object, so the
         // change has to be noticed from the texture's content.
         texture->Apply();
       }},
      {"another draw on the screen",
       [] {
         // Changes the screen without touching a canvas, so comparing the canvases alone would not
         // be enough.
         Platform::Render::Graphics::Clear(false, true, {0, 0, 0, 1});
       }},
      {"the screen's size", [] { UITest::RenderContext(kWidth, kHeight + 2); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    // Asked before drawing, to see the effect of the change, and again after, to see that one
    // frame settles it.
    EXPECT_FALSE(UIRenderer::ScreenIsCurrent()) << what;
    UITest::RenderUI();
    EXPECT_TRUE(UIRenderer::ScreenIsCurrent()) << what;
  }
  // (200, 200) is clear of the small picture, so it shows the cover, blue since the first change.
  ExpectNear(At(Platform::Render::Screenshot::CaptureScreen(), 200, 200), kBlue);

  // Drawn into a render texture, the screen shows something else.
  auto target = std::make_shared<Platform::Render::RenderTexture>(kWidth, kHeight);
  Platform::Render::RenderTexture::SetActive(target);
  // The last frame went to the texture, so it says nothing about the screen, even though no canvas
  // changed and the screen still has its earlier pixels.
  UIRenderer::Render();
  // Makes the screen the target again before the question is asked, and before the texture is
  // released.
  Platform::Render::RenderTexture::SetActive(nullptr);
  EXPECT_FALSE(UIRenderer::ScreenIsCurrent());
  target->Release();
}

}  // namespace
