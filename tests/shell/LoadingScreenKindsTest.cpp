// The loading-screen kinds of the template: which kind serves each type,
// the animated enter and exit, the level screen's information and its
// continue button, the logo's timed exit and the drawing's flip-book.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/Random.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteSequencePlayer.h"
#include "shell/loading/LoadingScreenArtwork.h"
#include "shell/loading/LoadingScreenLevel.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/loading/LoadingScreenVideo.h"
#include "shell/loading/LogoLoadingScreen.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/support/LoadingScreenFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

// A level record whose thumbnail and avatar arrive when the test says so.
class FakeMetaData : public TambleEngine::BaseMetaData {
public:
  // Both fetches only keep the callback. The test calls it by hand later, and can look at the
  // screen before the picture arrives as well as after.
  void FetchAvatarSprite(AvatarCallback callback) override { avatar = std::move(callback); }
  void FetchThumbnail(ThumbnailCallback callback, bool first) override {
    thumbnail = std::move(callback);
    thumbnailFirst = first;
  }
  AvatarCallback avatar;
  ThumbnailCallback thumbnail;
  // Keeps the flag the screen passed with its request; the level screen is expected to pass true.
  bool thumbnailFirst = false;
};

// Holds a reference to the caller's list, not a copy, so the list must live as long as the
// installed player. The fixture ensures this by removing the player in TearDown.
class RecordingSounds final : public MenuSoundPlayer {
public:
  explicit RecordingSounds(std::vector<std::string>& initialPlayed) : played(initialPlayed) {}
  void PlayMenuSound(const std::string& clipListName) override { played.push_back(clipListName); }
  std::vector<std::string>& played;
};

class LoadingScreenKindsTest : public ShellTest::LoadingScreenFixture {
protected:
  void SetUp() override {
    LoadingScreenFixture::SetUp();
    MenuSoundPlayer::Install(std::make_unique<RecordingSounds>(sounds));
  }
  // Undoes SetUp in reverse, with the base fixture last. The current level is static, so one left
  // set here would reach the next test and spoil the case that needs none.
  void TearDown() override {
    MenuSoundPlayer::Install(nullptr);
    LoadingScreenLevel::SetCurrentMetaData(nullptr);
    LoadingScreenFixture::TearDown();
  }

  // Hides the base fixture's Begin and passes false for overridable. A test that needs an
  // overridable screen has to call LoadingScreenFixture::Begin by its full name.
  void Begin(Type type, const std::string& tag, float minimum = 0.0f) {
    LoadingScreenFixture::Begin(type, false, tag, minimum);
  }
  template <class Screen>
  Screen& ScreenOf(Type type) {
    // Neither step can yield null: at throws when the type has no screen, and the reference cast
    // throws when the screen is of another kind.
    return dynamic_cast<Screen&>(*manager->loadingScreenDict.at(type));
  }
  // Seconds of 0.02 s frames until no screen shows (at most `limit`).
  double SecondsUntilHidden(double limit = 10) {
    double seconds = 0;
    // The loop gives up only once seconds has reached the limit. A result below the limit thus
    // means the screen was hidden, and one at or above it that the screen was still up when time
    // ran out.
    while (LoadingScreenManager::IsShowingLoadingScreen() && seconds < limit) {
      Frames(1, 0.02);
      seconds += 0.02;
    }
    return seconds;
  }

  std::vector<std::string> sounds;
};

TEST_F(LoadingScreenKindsTest, EachTypeIsServedByItsKind) {
  const struct {
    Type type;
    const std::type_info& kind;
  } cases[] = {
      {Type::FULLSCREEN, typeid(LoadingScreenBase)},
      {Type::POPUPSCREEN, typeid(LoadingScreenBase)},
      {Type::INPUTBLOCK, typeid(LoadingScreenBase)},
      {Type::CAMPLOADINGSCREEN, typeid(LoadingScreenBase)},
      {Type::LOGO, typeid(LogoLoadingScreen)},
      {Type::ILLUSTRATEDRAWING1, typeid(LoadingScreenVideo)},
      {Type::EDITORMANAGER, typeid(LoadingScreenWithExit)},
      {Type::PUBLISHPROJECTSCREEN, typeid(LoadingScreenWithExit)},
      {Type::LEVELINFOSCREEN, typeid(LoadingScreenLevel)},
  };
  for (const auto& c : cases) {
    LoadingScreenBase* screen = manager->loadingScreenDict.at(c.type);
    ASSERT_NE(screen, nullptr) << LoadingScreenManagerBehaviour::TypeName(c.type);
    // typeid compares the exact class. A cast would also accept a derived kind where the plain
    // LoadingScreenBase is expected.
    EXPECT_EQ(typeid(*screen), c.kind) << LoadingScreenManagerBehaviour::TypeName(c.type);
    // Above the pop-ups (9500), below the toasts (15005).
    const auto* canvas = screen->GetSceneObject().GetComponent<Platform::UI::Canvas>();
    ASSERT_NE(canvas, nullptr) << LoadingScreenManagerBehaviour::TypeName(c.type);
    EXPECT_EQ(canvas->SortingOrder(), 10100) << LoadingScreenManagerBehaviour::TypeName(c.type);
    // The cast also matches kinds derived from LoadingScreenWithExit, so these need an animation
    // handler as well.
    if (dynamic_cast<LoadingScreenWithExit*>(screen)) {
      EXPECT_NE(screen->animHandler, nullptr) << "animated: " << LoadingScreenManagerBehaviour::TypeName(c.type);
    }
  }
  EXPECT_EQ(LogText().find("Was missing animator"), std::string::npos);
}

TEST_F(LoadingScreenKindsTest, AnAnimatedScreenRunsItsCallbacksWhenItsAnimationsEnd) {
  Begin(Type::EDITORMANAGER, "editor");
  EXPECT_TRUE(notes.empty()) << "the enter animation plays first";
  // 25 frames of 0.02 s make half a second, enough for the enter animation to end and the began
  // callback to run.
  Frames(25, 0.02);
  EXPECT_EQ(notes, (std::vector<std::string>{"editor began"}));
  auto& screen = ScreenOf<LoadingScreenWithExit>(Type::EDITORMANAGER);
  EXPECT_FLOAT_EQ(screen.GetSceneObject().GetComponent<Platform::UI::CanvasGroup>()->Alpha(), 1);

  LoadingScreenManager::EndLoading(End::DOFINISH);
  // After 0.1 s the exit is still under way, so the alpha must lie strictly between 0 and 1. A
  // screen that vanished at once, or had not started to fade, fails here.
  Frames(5, 0.02);
  EXPECT_TRUE(LoadingScreenManager::IsShowingLoadingScreen()) << "the exit animation plays";
  const float fading = screen.GetSceneObject().GetComponent<Platform::UI::CanvasGroup>()->Alpha();
  EXPECT_GT(fading, 0);
  EXPECT_LT(fading, 1);
  EXPECT_LT(SecondsUntilHidden(), 1.0);
  EXPECT_EQ(notes, (std::vector<std::string>{"editor began", "editor finished"}));

  // Begun again, it enters again.
  Begin(Type::EDITORMANAGER, "again");
  Frames(25, 0.02);
  EXPECT_EQ(notes.back(), "again began");
  // The screen must have gone on because its animations ended, not because a wait for them was
  // given up.
  EXPECT_EQ(LogText().find("Waited for animation for too long"), std::string::npos);
}

TEST_F(LoadingScreenKindsTest, AnAnimatedScreenReplacedDuringItsExitLeavesTheNewScreenUp) {
  // Begun as overridable, since otherwise the request for the full screen would be dropped.
  LoadingScreenFixture::Begin(Type::EDITORMANAGER, true, "editor");
  Frames(25, 0.02);
  LoadingScreenFixture::Begin(Type::FULLSCREEN, false, "full");
  EXPECT_EQ(manager->CurrentLoadingScreen()->loadingType, Type::FULLSCREEN);
  // One second is long enough for the replaced screen's exit to run out. When it ends it may hide
  // only its own screen, not the one that is current by then.
  Frames(50, 0.02);
  EXPECT_TRUE(LoadingScreenManager::IsShowingLoadingScreen()) << "the replaced screen's exit did not end it";
  EXPECT_EQ(manager->CurrentLoadingScreen()->loadingType, Type::FULLSCREEN);
  EXPECT_FALSE(ScreenOf<LoadingScreenWithExit>(Type::EDITORMANAGER).GetSceneObject().ActiveSelf());
}

TEST_F(LoadingScreenKindsTest, TheLevelScreenShowsTheLevelAndWaitsForItsPlayButton) {
  auto metaData = std::make_shared<FakeMetaData>();
  metaData->name = "Mountain Run";
  metaData->creatorUsername = "ada";
  metaData->plays = 1204;
  metaData->SetLikes(87);
  metaData->levelDescription = "Up and over.";
  // Set before Begin, because the screen reads the current level as it opens and treats a missing
  // one as a fatal error.
  LoadingScreenLevel::SetCurrentMetaData(metaData);
  auto& screen = ScreenOf<LoadingScreenLevel>(Type::LEVELINFOSCREEN);

  Begin(Type::LEVELINFOSCREEN, "level");
  EXPECT_EQ(screen.projectNameDisplay->Text(), "Mountain Run");
  EXPECT_EQ(screen.creatorText->Text(), "ada");
  EXPECT_EQ(screen.nrPlaysText->Text(), "1204");
  EXPECT_EQ(screen.nrLikesText->Text(), "87");
  EXPECT_EQ(screen.levelDescriptionText->Text(), "Up and over.");
  EXPECT_FALSE(screen.projectNameDisplay->RichTextEnabled() || screen.creatorText->RichTextEnabled() ||
               screen.levelDescriptionText->RichTextEnabled())
      << "other players' text is not markup";
  // The thumbnail has been asked for but has not arrived, so the default picture stands in until
  // the callback is called.
  EXPECT_EQ(screen.levelThumbnailImage->GetTexture(), screen.defaultTumbnailTexture);
  EXPECT_TRUE(metaData->thumbnailFirst);
  auto thumbnail = std::make_shared<Platform::Render::Texture2D>(200, 100);
  metaData->thumbnail(thumbnail, true);
  EXPECT_EQ(screen.levelThumbnailImage->GetTexture(), thumbnail);
  // The fitter takes its ratio from the picture that arrived: 200 / 100 = 2.
  EXPECT_FLOAT_EQ(screen.levelThumbnailAspectRatioFitter->AspectRatio(), 2);
  metaData->avatar(nullptr, false);
  EXPECT_FALSE(screen.avatarImage->GetSceneObject().ActiveSelf()) << "no avatar: hidden";
  // The button stays hidden while loading goes on; only EndLoading brings it up.
  EXPECT_FALSE(screen.endLoadingButton->GetSceneObject().ActiveSelf());

  Frames(25, 0.02);
  LoadingScreenManager::EndLoading(End::DOFINISH);
  EXPECT_TRUE(screen.endLoadingButton->GetSceneObject().ActiveInHierarchy()) << "loaded: the button shows";
  // The full 3 s pass with the screen still up, so ending the loading is not enough by itself; the
  // press has to follow.
  EXPECT_GE(SecondsUntilHidden(3), 3) << "and the screen waits for it";
  screen.endLoadingButton->OnClick().Notify();
  // The press ends the loading at once, while the screen itself still needs its exit animation
  // before it is hidden.
  EXPECT_TRUE(screen.HasEndedLoading());
  EXPECT_EQ(sounds, (std::vector<std::string>{"UI_Click"}));
  EXPECT_LT(SecondsUntilHidden(), 1.0);
  EXPECT_EQ(notes, (std::vector<std::string>{"level began", "level finished"}));

  // Ended at once, it goes without the press.
  Begin(Type::LEVELINFOSCREEN, "instant");
  // The screen object is used again, so the mark left by the earlier press must be cleared on
  // Begin. Otherwise the second showing would count as already ended.
  EXPECT_FALSE(screen.HasEndedLoading());
  LoadingScreenManager::EndLoading(End::INSTANT);
  EXPECT_LT(SecondsUntilHidden(), 6.0);
}

TEST_F(LoadingScreenKindsTest, ALevelWithoutDescriptionShowsADefaultOneOrNone) {
  auto metaData = std::make_shared<FakeMetaData>();
  LoadingScreenLevel::SetCurrentMetaData(metaData);
  auto& screen = ScreenOf<LoadingScreenLevel>(Type::LEVELINFOSCREEN);
  // A copy, because the screen's own list is cleared further down.
  const std::vector<std::string> defaults = screen.defaultLevelDescriptions;
  ASSERT_FALSE(defaults.empty());
  // The text is picked at random. Fixed seeds make each run repeat the same five picks, and each
  // pick must come from the list.
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    TambleEngine::Utility::Random::Seed(seed);
    screen.HandleLevelInfo();
    EXPECT_NE(std::find(defaults.begin(), defaults.end(), screen.levelDescriptionText->Text()), defaults.end());
  }
  screen.defaultLevelDescriptions.clear();
  screen.HandleLevelInfo();
  // With nothing to pick from, the text is left empty instead of an entry being taken from an
  // empty list.
  EXPECT_EQ(screen.levelDescriptionText->Text(), "");
}

TEST_F(LoadingScreenKindsTest, TheLevelScreenWithoutALevelIsAFatalError) {
  // No level is set in this test, and TearDown resets it to null after the others, so the screen
  // opens without one.
  Begin(Type::LEVELINFOSCREEN, "none");
  EXPECT_TRUE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_NE(LogText().find("LoadingScreenLevel: Null meta data, quitting application..."), std::string::npos);
}

TEST_F(LoadingScreenKindsTest, TheLogoLiftsAwayAndHides2Point5SecondsAfterItsEnd) {
  auto& screen = ScreenOf<LogoLoadingScreen>(Type::LOGO);
  // Position and height are taken before the screen begins, since the exit moves the logo. They
  // give the expected end point, start.y + height.
  const auto start = screen.logoRectTransform->AnchoredPosition();
  const float height = screen.logoRectTransform->GetRect().height;
  // The minimum of 10 s is far above what the test uses. Only 2 s have passed when loading ends,
  // so if the minimum held the logo, it would stay for about 8 s more instead of 2.5.
  Begin(Type::LOGO, "logo", 10.0f);
  EXPECT_EQ(notes, (std::vector<std::string>{"logo began"}));
  Frames(100, 0.02);
  LoadingScreenManager::EndLoading(End::DOFINISH);
  const double hiddenAfter = SecondsUntilHidden();
  EXPECT_NEAR(hiddenAfter, 2.5, 0.05) << "whatever its minimum time";
  EXPECT_NEAR(screen.logoRectTransform->AnchoredPosition().y, start.y + height, 1e-3f);
  EXPECT_NEAR(screen.fadeBackground->GetColor().a, 0, 1e-3f);

  // Begun again, it starts from where it was authored.
  Begin(Type::LOGO, "again");
  // Compared exactly: the authored position must be put back, not reached by moving down again, or
  // small errors would add up over repeated showings.
  EXPECT_EQ(screen.logoRectTransform->AnchoredPosition().y, start.y);
  EXPECT_EQ(screen.fadeBackground->GetColor().a, 1);
}

TEST_F(LoadingScreenKindsTest, TheDrawingPlaysItsFramesFromTheFirstEachTime) {
  auto& screen = ScreenOf<LoadingScreenVideo>(Type::ILLUSTRATEDRAWING1);
  Platform::UI::SpriteSequencePlayer& player = *screen.spriteVideoPlayer;
  const auto& frames = LoadingScreenArtwork::DrawingFrames();
  ASSERT_EQ(player.spriteList.size(), frames.size());
  Begin(Type::ILLUSTRATEDRAWING1, "scene");
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.displayImage->GetSprite(), frames[0]);
  Frames(13, 0.02);  // 0.26 s: two frames on
  EXPECT_EQ(player.displayImage->GetSprite(), frames[2]);
  // Stopped while the third picture is showing, so the first picture after the next Begin proves a
  // restart and not a resumption.
  LoadingScreenManager::EndLoading(End::INSTANT);
  EXPECT_FALSE(player.IsPlaying()) << "stops with the screen";
  Begin(Type::ILLUSTRATEDRAWING1, "again");
  EXPECT_EQ(player.displayImage->GetSprite(), frames[0]);
}

}  // namespace
