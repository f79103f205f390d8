// The avatar preview: dressing the model in the equipped skins and in an item
// tried on, its poses, the streaming trail and its drift, hiding (also by the
// shell at a scene start), the picture it draws; and the dialogue cast.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/support/ErrorLogCapture.h"
#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Animator.h"
#include "play_screen/Character/CharacterPlatformerAnimController.h"
#include "progression/Skins/PlatformerSkinManager.h"
#include "shell/services/PresentationServices.h"
#include "support/PreviewFixture.h"

namespace HubTest {
namespace {

// Drives the static preview interface over the fixture's live preview object and checks the result
// on scene objects, animator, trail and camera, and in the drawn picture. Each preview test starts
// from Show for the platformer, changes one aspect such as an item, the trail or the pose, and
// reads it back. What depends on time moves by frames of a sixtieth of a second that the test runs
// itself. The cast test at the end needs no shown preview and only asks the character table.
class CharacterPreviewTest : public PreviewFixture {};

// Turns a missing item into the text "none", so that a null can be compared like any key.
std::string Key(const Preview::ItemPtr& item) { return item ? item->key : "none"; }

TEST_F(CharacterPreviewTest, ShowDressesTheModelInTheEquippedSkinsAndTriedOnItemsStayUntilTheNextUpdate) {
  Preview::Show(Genre::Platformer, true);
  EXPECT_TRUE(preview->renderCamera->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(preview->skinHolder->GetSceneObject().ActiveSelf());
  EXPECT_EQ(Key(Preview::GetCurrentItem(Genre::Platformer, "Head")), "HEAD_CROWN");
  EXPECT_EQ(Key(Preview::GetCurrentItem(Genre::Platformer, "Torso")), "TORSO_STRIPED");
  Preview::SetTempItem(Genre::Platformer, Item("HEAD_WIZARD"), "Head");
  EXPECT_EQ(Key(Preview::GetCurrentItem(Genre::Platformer, "Head")), "HEAD_WIZARD");
  // The hat was tried on for the platformer alone, so another genre reports no item.
  EXPECT_EQ(Key(Preview::GetCurrentItem(Genre::Racing, "Head")), "none");
  // Dressing anew from the equipped skins drops the hat, and the crown is back.
  Preview::UpdateToCurrentCharacter(Genre::Platformer);
  EXPECT_EQ(Key(Preview::GetCurrentItem(Genre::Platformer, "Head")), "HEAD_CROWN");
  EXPECT_EQ(Preview::GetRenderTexture(), preview->renderTexture);
}

TEST_F(CharacterPreviewTest, AnUnknownGenreIsLoggedAndChangesNothing) {
  Preview::Show(Genre::Platformer, true);
  FoundationTest::ErrorLogCapture errors;
  const auto unknown = static_cast<Genre>(7);
  Preview::SetTempItem(unknown, Item("HEAD_WIZARD"), "Head");
  EXPECT_EQ(Preview::GetCurrentItem(unknown, "Head"), nullptr);
  EXPECT_EQ(Key(Preview::GetCurrentItem(Genre::Platformer, "Head")), "HEAD_CROWN");
  // One line for the set and one for the get; the platformer query between them adds none.
  const std::string logged = std::string(Preview::className) + ": Unknown genre.";
  EXPECT_EQ(errors.errors, (std::vector<std::string>{logged, logged}));
}

TEST_F(CharacterPreviewTest, TheTrailStreamsWideAndDriftsLeftAndComesBackToRest) {
  Preview::Show(Genre::Platformer, true);
  Preview::RenderTrail(true);
  EXPECT_TRUE(Preview::RenderingTrail());
  EXPECT_FLOAT_EQ(Root().LocalPosition().x, -1.5f);
  EXPECT_FLOAT_EQ(Root().LocalPosition().y, -0.85f);
  EXPECT_FLOAT_EQ(Camera().OrthographicSize(), 3.0f);
  EXPECT_FLOAT_EQ(Trail().time, 1.0f);
  ASSERT_EQ(Trail().colorGradient.alphaKeys.size(), 3u);
  // Full opacity still holds at the middle of the trail, 0.5, and falls to 0 by the last key.
  EXPECT_FLOAT_EQ(Trail().colorGradient.alphaKeys[1].alpha, 1.0f);
  EXPECT_FLOAT_EQ(Trail().colorGradient.alphaKeys[1].time, 0.5f);
  EXPECT_FLOAT_EQ(Trail().colorGradient.alphaKeys[2].alpha, 0.0f);
  EXPECT_TRUE(preview->trailStreak->GetSceneObject().ActiveSelf());

  // Thirty frames of a sixtieth are half a second; the tolerance takes up the rounding of the
  // added steps.
  Frames(30, 1.0 / 60.0);
  EXPECT_NEAR(Drift().LocalPosition().x, -2.5f, 1e-3f);

  // Asking for the state it is in touches nothing.
  Camera().SetOrthographicSize(7.0f);
  // Neither this 0.2 nor the 7.0 above is a value of the streaming state (1.0 and 3.0), so a
  // repeated setup would overwrite them and show.
  Trail().time = 0.2f;
  Preview::RenderTrail(true);
  EXPECT_FLOAT_EQ(Camera().OrthographicSize(), 7.0f);
  EXPECT_FLOAT_EQ(Trail().time, 0.2f);

  Preview::RenderTrail(false);
  EXPECT_FLOAT_EQ(Root().LocalPosition().x, 0.0f);
  // The size returns to the fixed rest value 2.0 and not to the 7.0 the test had put in.
  EXPECT_FLOAT_EQ(Camera().OrthographicSize(), 2.0f);
  EXPECT_FLOAT_EQ(Trail().time, 0.5f);
  EXPECT_EQ(Trail().colorGradient.alphaKeys.size(), 2u);
  EXPECT_FALSE(preview->trailStreak->GetSceneObject().ActiveSelf());
  // The drift is not undone, and stops.
  const float drifted = Drift().LocalPosition().x;
  Frames(5, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(Drift().LocalPosition().x, drifted);
}

TEST_F(CharacterPreviewTest, HidingWhileTheTrailShowsTurnsItOffAlsoWhenTheShellHidesAtASceneStart) {
  // Both ways run on the same preview object, so the second Show must also bring back what the
  // first round hid.
  for (const bool byShell : {false, true}) {
    SCOPED_TRACE(byShell ? "by the shell" : "by Hide");
    Preview::Show(Genre::Platformer, true);
    Preview::RenderTrail(true);
    if (byShell) {
      TambleEngine::GraphicalInterface::PresentationServices::Current().HideCharacterPreview();
    } else {
      Preview::Hide();
    }
    EXPECT_FALSE(Preview::RenderingTrail());
    // The camera is back at its rest size, so hiding ended the trail state and did more than
    // switch objects off.
    EXPECT_FLOAT_EQ(Camera().OrthographicSize(), 2.0f);
    EXPECT_FALSE(preview->renderCamera->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(preview->skinHolder->GetSceneObject().ActiveSelf());
  }
}

TEST_F(CharacterPreviewTest, WalkingFacesAndSignsByDirectionNoneWalkingLeft) {
  Preview::Show(Genre::Platformer, true);
  auto* anim = preview->characterPlatformerAnim.Get();
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(anim->Animator(), nullptr);
  struct Case {
    Direction direction;
    float sign;
  };
  // None gets the same -1 as Left, yet LastDirection still reports None: the sign and the stored
  // direction are separate.
  for (const Case c : {Case{Direction::Right, 1.0f}, Case{Direction::Left, -1.0f}, Case{Direction::None, -1.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    Preview::PlayWalkAnim(c.direction);
    EXPECT_FLOAT_EQ(anim->Animator()->GetFloat("HorizontalInputSign"), c.sign);
    EXPECT_FLOAT_EQ(anim->Animator()->GetFloat("HorizontalVel"), c.sign);
    EXPECT_TRUE(anim->Animator()->GetBool("Grounded"));
    EXPECT_EQ(anim->LastDirection(), c.direction);
  }
  Preview::PlayIdleAnim();
  // The last case left both values at -1, so the zeros come from the idle call.
  EXPECT_FLOAT_EQ(anim->Animator()->GetFloat("HorizontalInputSign"), 0.0f);
  EXPECT_FLOAT_EQ(anim->Animator()->GetFloat("HorizontalVel"), 0.0f);
}

TEST_F(CharacterPreviewTest, ThePictureShowsTheCharacterInItsSkins) {
  Preview::Show(Genre::Platformer, true);
  Preview::SetDirection(Direction::Left);
  // The picture is read from the render texture, so frames have to run before the model can be
  // seen in it.
  Frames(3, 1.0 / 60.0);
  const Platform::Render::Image picture = Platform::Render::Screenshot::Capture(Preview::GetRenderTexture());
  ASSERT_EQ(picture.width, Preview::textureSize);
  RenderTest::ExpectMatchesReference(picture, "avatar_preview", RenderTest::SourceDir() / "tests/front_end/reference");
  Preview::PlayWalkAnim(Direction::Left);
  Preview::RenderTrail(true);
  // Three frames are 3 / 60 = 0.05 seconds of walking and drifting; the reference picture fits
  // this count only.
  Frames(3, 1.0 / 60.0);
  RenderTest::ExpectMatchesReference(Platform::Render::Screenshot::Capture(Preview::GetRenderTexture()),
                                     "avatar_preview_trail", RenderTest::SourceDir() / "tests/front_end/reference");
}

class CharacterCastTest : public PreviewFixture {};

TEST_F(CharacterCastTest, TheShippedCastSpeaksWithDrawnPortraitsAndAnUnknownKeyThrows) {
  for (const char* key : {GI::CharacterHandler::workshopKeeper, GI::CharacterHandler::workshopKeeperSad}) {
    const auto character = GI::CharacterHandler::GetCharacter(key);
    ASSERT_NE(character, nullptr) << key;
    EXPECT_EQ(character->name, "Workshop Keeper");
    ASSERT_NE(character->portraitSprite, nullptr) << key;
    EXPECT_EQ(character->portraitSprite->texture->Width(), 128);
  }
  // Looked up by the spelled-out key and not by a constant, so a change of the key's text is
  // noticed.
  EXPECT_EQ(GI::CharacterHandler::GetCharacter("WorkshopKeeper")->audioTalkFeedbackEveryXLetter, 5);
  // Starts after the good lookups, so it holds just what the failing one logs.
  FoundationTest::ErrorLogCapture errors;
  try {
    GI::CharacterHandler::GetCharacter("Stranger");
    // Without this line a lookup that returns quietly would pass the block unnoticed.
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    // The exception carries a general text; the key that was missing stands in the log line.
    EXPECT_STREQ(error.what(), "Couldn't find a character");
  }
  EXPECT_EQ(errors.errors, (std::vector<std::string>{std::string(GI::CharacterHandler::className) +
                                                     ": Couldn't find character in dictionary. Stranger"}));
}

}  // namespace
}  // namespace HubTest
