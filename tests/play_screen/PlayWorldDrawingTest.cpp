// The level as the window shows it during play: the world drawn through its
// cameras under the play page, at a few moments of FirstSteps' winning input
// script, pressed on the on-screen buttons by touches.
#include <gtest/gtest.h>

#include <array>

#include "engine_objects/Native/AssetCatalogue.h"
#include "foundation/BinaryCollectionArray.h"
#include "level/Blueprint.h"
#include "level/Systems/ControllerSystem.h"
#include "platform/engine/Templates.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WorldRender.h"
#include "platform/render/support/RenderTestSupport.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScriptedInput.h"
#include "platform/ui/UIRenderer.h"
#include "play_screen/Character/CharacterPlatformerGraphics.h"
#include "play_screen/support/PlayPageFixture.h"
#include "simulation/Control/CharacterGraphicsTemplate.h"
#include "simulation/Runner/InputScript.h"

namespace PlayPageTest {
namespace {

using Platform::Render::Color32;
using Platform::UI::ScriptedInput;

// One test plays a level through the on-screen buttons and compares pictures along the way; the
// other looks only at loaded and stored data. The two input members split the work: held is what
// the script asks for at a moment, and touching is what has already been sent to the page.
// ApplyInput sends the difference between them.
class PlayWorldDrawingTest : public PlayPageFixture {
protected:
  // The drawn character, as the program registers it.
  void SetUp() override {
    PlayPageFixture::SetUp();
    GraphicalInterface::CharacterPlatformerGraphics::Register();
  }
  // The registration is kept under a path rather than inside the fixture, so it would outlast the
  // test. Both the template and the catalogue's prefab entry under that path have to go.
  void TearDown() override {
    PlayPageFixture::TearDown();
    const std::string path(Play::Control::CharacterGraphicsTemplate::path);
    Platform::Engine::Templates::Unregister(path);
    DataType::Native::AssetCatalogue::Unregister(DataType::Native::AssetCatalogue::Kind::Prefab, path);
  }

  // The level's own record: drawn across the scene, not on one sheet.
  static std::shared_ptr<BaseMetaData> AdvancedRecord() {
    // The type is changed through the shared pointer, so any other holder of the same record sees
    // ADVANCED too.
    std::shared_ptr<BaseMetaData> record = SharedRecord();
    record->type = "ADVANCED";
    return record;
  }

  // The order matters: the null target selects the screen, the clear wipes the last frame, and the
  // page is rendered after the cameras so that it lies over the world. The capture must come last
  // to hold both.
  static Platform::Render::Image DrawFrame() {
    Platform::Render::RenderTexture::SetActive(nullptr);
    const auto desk = Platform::UI::Palette::Desk;
    Platform::Render::Graphics::Clear(true, true, {desk.r, desk.g, desk.b, desk.a});
    Platform::Render::WorldRender::RenderCameras();
    Platform::UI::UIRenderer::Render();
    return Platform::Render::Screenshot::CaptureScreen();
  }

  // Pixels of the platforms' block colour.
  static int PlatformPixels(const Platform::Render::Image& image) {
    // Each channel may differ by 6, so red 84 to 96, green 64 to 76 and blue 44 to 56 count as
    // block colour. Alpha is not compared.
    constexpr Color32 block{90, 70, 50, 255};
    int count = 0;
    for (const Color32& pixel : image.pixels) {
      if (std::abs(pixel.r - block.r) <= 6 && std::abs(pixel.g - block.g) <= 6 && std::abs(pixel.b - block.b) <= 6) {
        ++count;
      }
    }
    return count;
  }

  // Presses and releases the page's buttons as the script holds its controls.
  void ApplyInput(Play::Simulation::InputScript& input, float time) {
    // The script's state for this time has to be in held before the wanted values are read from
    // it. The script's up control goes to the jump button.
    input.Apply(time, held);
    const std::array<GraphicalInterface::GameInputButton*, 3> buttons = {page->LeftArrowButton(),
                                                                         page->RightArrowButton(), page->JumpButton()};
    const std::array<bool, 3> wanted = {held.left.load(), held.right.load(), held.up.load()};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      // Only changes are sent, so a button held over many frames keeps its single touch.
      if (wanted[i] == touching[i]) continue;
      if (wanted[i]) {
        const auto* rect = buttons[i]->GameObject()->GetComponent<Platform::UI::RectTransform>();
        // The index serves as the touch's id, so right (1) and jump (2) can be down together and
        // be lifted separately. Mapping the centre of the button's own rectangle to the screen
        // keeps the touch on it wherever the layout puts it.
        ScriptedInput::BeginTouch(static_cast<int>(i), rect->LocalPointToScreen(rect->GetRect().Center()));
      } else {
        ScriptedInput::EndTouch(static_cast<int>(i));
      }
      touching[i] = wanted[i];
    }
  }

  // Lifts whatever is still pressed when the test is done. The flags in touching stay as they
  // were, so this belongs after the last ApplyInput.
  void ReleaseAll() {
    for (std::size_t i = 0; i < touching.size(); ++i) {
      if (touching[i]) ScriptedInput::EndTouch(static_cast<int>(i));
    }
  }

  Play::Systems::ScriptSystem::Input held;
  std::array<bool, 3> touching{};
};

TEST_F(PlayWorldDrawingTest, ThePlatformsShowAndTheViewFollowsThePlayerToTheGoal) {
  Open(false, AdvancedRecord());
  ASSERT_TRUE(UntilRunning());
  auto input = Play::Simulation::InputScript::Load((Levels() / "FirstSteps_input.json").string());
  const Play::Player::GameSession& session = *project->GetGameSession();
  struct Moment {
    float time;
    const char* reference;
  };
  // At the start, over the gap, on the far ground, and at the goal.
  const std::array<Moment, 4> moments{{{0.3f, "first_steps_start"},
                                       {1.0f, "first_steps_gap"},
                                       {2.2f, "first_steps_far_ground"},
                                       {3.6f, "first_steps_goal"}}};
  float startX = 0;
  float lastX = 0;
  for (std::size_t i = 0; i < moments.size(); ++i) {
    SCOPED_TRACE(moments[i].reference);
    // Input is applied before the frame that should use it. Three things end the wait: the
    // moment's time, victory, or 600 frames, which keeps a stuck session from hanging the test.
    for (int guard = 0; session.GetTime() < moments[i].time && !session.IsVictoryGameOver() && guard < 600; ++guard) {
      ApplyInput(input, session.GetTime());
      Frames(1, frame);
    }
    const Platform::Render::Image image = DrawFrame();
    const float x = GraphicalInterface::UICameraManager::PositionOf(*PlayManager::CurrentPlayCamera()).x;
    // The first moment's view is the base for the distance checked after the loop.
    if (i == 0) startX = x;
    const float playerX = project->GetControllerSystem()->GetPlayerInstance()->GetGameObject()->Position().x;
    EXPECT_NEAR(x, playerX, 6.0f) << "the view keeps the player near its middle";
    lastX = x;
    // A coarse check beside the reference picture: it tells a missing world apart from a small
    // difference in drawing.
    EXPECT_GT(PlatformPixels(image), 2000) << "the level's platforms are drawn";
    RenderTest::ExpectMatchesReference(image, moments[i].reference,
                                       RenderTest::SourceDir() / "tests/play_screen/reference");
  }
  EXPECT_GT(lastX - startX, 15.0f) << "the camera followed the player across the level";
  ReleaseAll();
}

TEST_F(PlayWorldDrawingTest, ABlueprintsObjectStaysOutOfPlayAndIsStoredAsItWasRead) {
  LoadLevel();
  const std::vector<Play::Blueprint*> blueprints = project->GetResourcesByTag<Play::Blueprint>();
  // Without this check a level with no blueprints would pass, as the loop below would test
  // nothing.
  ASSERT_FALSE(blueprints.empty());
  for (const Play::Blueprint* blueprint : blueprints) {
    SCOPED_TRACE(blueprint->GetName());
    EXPECT_FALSE(blueprint->GetGameObject()->IsActive()) << "never drawn at the origin, nor part of play";
  }
  BinaryCollectionArray collection;
  // Loading leaves the blueprint's object inactive, yet the edit form must still write it as
  // active. Storing the runtime state instead would change the level on every save.
  const Json stored = project->Serialize(collection, SerializeAttribute::Flag::Edit);
  for (const Json& blueprint : stored["resourceDict"]["Blueprint"]) {
    EXPECT_EQ(blueprint["gameObject"]["active"], true) << "the shipped level says so";
  }
}

}  // namespace
}  // namespace PlayPageTest
