// The take-photo page and the origin choice under the real page system with
// scripted input: the character's line when the permission is missing, the
// loading pop-up, the placeholder without a camera, the retry dialog of a
// camera that never starts, leaving while it starts, focusing by a tap, the
// shutter handing the frame to the photo page, and the camera released on
// every way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "photo/support/PhotoPageFixture.h"

namespace {

using TambleEngine::Debug;
using TambleEngine::GraphicalInterface::TextBubbleInterface;

const std::string kPopUp = "begin:Starting Camera... popup=1 progress=0 min=0.000000 override=1";
const std::string kEndPopUp = "end:3";  // ONLYOVERRIDEABLE

// Waits in these tests count frames at 0.02 s of game time each: 505 frames make 10.1 s, just past
// the camera's 10 s limit.
class TakePhotoPageTest : public PhotoTest::PhotoPageFixture {
protected:
  // Frames until the camera's wait has run out (10 s of game time).
  static void PastCameraWait() { Frames(505); }
};

// Entry itself opens the pop-up and the camera, so those checks run before a frame has passed; the
// preview and the shutter are checked after the two frames that follow.
TEST_F(TakePhotoPageTest, AGrantedCameraStartsAtOnceBehindThePopUpAndShowsThePreviewWithTheShutter) {
  EnterTakePhoto();
  EXPECT_EQ(Current(), "TakePhotoTab");
  EXPECT_TRUE(TextBubbleInterface::ObjectList().empty());
  // Stops the test before front() would read an empty vector.
  ASSERT_FALSE(loadingNotes.empty());
  EXPECT_EQ(loadingNotes.front(), kPopUp);
  EXPECT_EQ(feed.opened, 1);
  EXPECT_EQ(CameraManager::MaxSize(), 1280);
  Frames(2);
  // Comparing the whole list also proves that the pop-up was opened once and closed once, in that
  // order.
  EXPECT_EQ(loadingNotes, (std::vector<std::string>{kPopUp, kEndPopUp}));
  EXPECT_TRUE(pages.takePhoto->photoDisplayObject->ActiveSelf());
  EXPECT_TRUE(Shown(pages.takePhoto->takePhotoButton));
  // The fitter takes the ratio of the camera frame, 1280 by 720 or about 1.78, not that of the
  // upright screen.
  EXPECT_FLOAT_EQ(pages.takePhoto->photoImageAspectRatioFitter->AspectRatio(), 1280.0f / 720.0f);
  EXPECT_TRUE(pages.takePhoto->displayImage->GetTexture());
}

// The order is bubble, request, pop-up: until the bubble is finished, neither the request count
// nor the loading notes may change. The fake then grants the request, so the camera start and its
// pop-up follow.
TEST_F(TakePhotoPageTest, AMissingPermissionHasTheCharacterSpeakFirstThenAsks) {
  permissions.cameraAuthorized = false;
  permissions.grantCameraOnRequest = true;
  EnterTakePhoto();
  ASSERT_EQ(TextBubbleInterface::ObjectList().size(), 1u);
  EXPECT_EQ(permissions.cameraRequests, 0);
  EXPECT_TRUE(loadingNotes.empty());
  FinishBubble();
  EXPECT_EQ(permissions.cameraRequests, 1);
  ASSERT_FALSE(loadingNotes.empty());
  EXPECT_EQ(loadingNotes.front(), kPopUp);
}

// The fake is not told to grant, so the page waits the request out. 251 frames are 5.02 s, one
// frame past the limit; declining the dialog that is then open reports FAILED without the camera
// having been opened.
TEST_F(TakePhotoPageTest, ARefusedPermissionReportsFailure) {
  permissions.cameraAuthorized = false;
  EnterTakePhoto();
  FinishBubble();
  Frames(251);    // the system dialog's 5 s
  Answer(false);  // no second try
  EXPECT_EQ(reports, std::vector<State>{State::FAILED});
  EXPECT_EQ(feed.opened, 0);
}

TEST_F(TakePhotoPageTest, WithoutACameraThereIsNoPopUpAndTheShutterHandsOverTheCroppedPlaceholder) {
  InstallNoCamera();
  EnterTakePhoto();
  EXPECT_TRUE(loadingNotes.empty());
  EXPECT_TRUE(Shown(pages.takePhoto->takePhotoButton));
  pages.takePhoto->takePhotoButton->OnPointerUpEvent(false);
  Frames(2);
  EXPECT_EQ(reports, std::vector<State>{State::SUCCESS});
  ASSERT_TRUE(pages.photo->LastPhoto());
  // The placeholder is cropped to the upright 1:2 shape of the screen, which the camera fixture
  // sets to 1080 by 2160: 960 high gives 480 wide.
  EXPECT_EQ(pages.photo->LastPhoto()->Width(), 480);
  EXPECT_EQ(pages.photo->LastPhoto()->Height(), 960);
}

TEST_F(TakePhotoPageTest, TheShutterReportsSuccessWithTheFrameOnThePhotoPageWhoseEarlierPhotoIsDestroyed) {
  auto earlier = std::make_shared<Platform::Render::Texture2D>(4, 4);
  earlier->Apply(false, false);
  pages.photo->Set(earlier);
  EnterTakePhoto();
  Frames(2);
  ASSERT_TRUE(Shown(pages.takePhoto->takePhotoButton));
  pages.takePhoto->takePhotoButton->OnPointerUpEvent(false);
  Frames(2);
  EXPECT_EQ(reports, std::vector<State>{State::SUCCESS});
  ASSERT_TRUE(pages.photo->LastPhoto());
  EXPECT_EQ(pages.photo->LastPhoto()->Name(), "Frame");
  // The 1280 by 720 frame keeps its full height and is cut to 1:2, so it is 720 / 2 = 360 wide.
  EXPECT_EQ(pages.photo->LastPhoto()->Width(), 360);
  EXPECT_EQ(pages.photo->LastPhoto()->Height(), 720);
  // The test still holds a shared pointer to the old photo, so this passes only if the texture's
  // handle was destroyed; the page dropping its own reference would not be enough.
  EXPECT_FALSE(earlier->OwnsLiveHandle());
  CreatePhotoTab::Texture taken;
  // Get hands the photo over: the caller's pointer is filled and the page's own is left empty, so
  // the same photo cannot be fetched twice.
  pages.photo->Get(taken);
  EXPECT_TRUE(taken);
  EXPECT_FALSE(pages.photo->LastPhoto());
}

// Two full timeouts in a row: the first is answered with a retry, the second with cancel. Cancel
// goes back through the wizard and leaves the report callback uncalled, unlike a refused
// permission, which reports FAILED.
TEST_F(TakePhotoPageTest, ACameraThatNeverStartsOffersARetryWhoseConfirmRestartsAndCancelStepsTheWizardBack) {
  TestSupport::LogCapture captured;
  feed.neverDelivers = true;
  EnterTakePhoto();
  PastCameraWait();
  EXPECT_EQ(loadingNotes, (std::vector<std::string>{kPopUp, kEndPopUp}));
  ASSERT_EQ(OpenDialogs().size(), 1u);
  EXPECT_EQ(OpenDialogs().front()->infoText->Text(), "Failed to load camera!\nTry again?");
  EXPECT_FALSE(Shown(pages.takePhoto->takePhotoButton));
  Answer(true);
  EXPECT_EQ(feed.opened, 2);  // started again from scratch
  // With two opened and one stopped, the retry leaves a single camera running.
  EXPECT_EQ(feed.stopped, 1);
  PastCameraWait();
  Answer(false);
  EXPECT_EQ(wizard->backs, 1);
  EXPECT_TRUE(reports.empty());
  EXPECT_GE(captured.Count(std::string(CameraManager::kClassName) +
                           ".WaitForCameraPlay: Unable to load camera (time out: 10 seconds)."),
            2u);
}

// Both passes leave two frames in, before a result can arrive: the first frame is delayed by 30
// frames, the timeout by about 500. PastCameraWait then outlasts both, so a late result of either
// kind would show up as a dialog, a preview or a third loading note.
TEST_F(TakePhotoPageTest, LeavingWhileTheCameraStartsShowsNothingLaterAndReleasesTheCamera) {
  for (bool delivers : {false, true}) {
    SCOPED_TRACE(delivers ? "a late success" : "a late failure");
    loadingNotes.clear();
    // Clears the counters too, so the stop count below is 1 in each pass.
    feed = {};
    feed.neverDelivers = !delivers;
    feed.firstFrameDelay = 30;
    EnterTakePhoto();
    other->GoTo();
    Frames(2);
    EXPECT_EQ(Current(), "Other");
    EXPECT_EQ(feed.stopped, 1);
    EXPECT_EQ(loadingNotes, (std::vector<std::string>{kPopUp, kEndPopUp}));  // closed on leaving
    PastCameraWait();
    EXPECT_TRUE(OpenDialogs().empty());
    EXPECT_FALSE(pages.takePhoto->photoDisplayObject->ActiveSelf());
    EXPECT_FALSE(CameraManager::CameraTexture());
    EXPECT_EQ(loadingNotes.size(), 2u);
  }
}

TEST_F(TakePhotoPageTest, ATapOnThePreviewFocusesThereAndTheTopRightCornerIsOneOne) {
  EnterTakePhoto();
  Frames(2);
  ASSERT_TRUE(pages.takePhoto->photoDisplayObject->ActiveSelf());
  // Drops focus requests made while the camera started, so the counts below come from the taps
  // alone.
  feed.focusPoints.clear();
  // Just inside the corner, so that the tap lands on the preview; the tolerance of 0.01 covers the
  // missing 0.001.
  Tap(PreviewPoint({0.999f, 0.999f}));
  ASSERT_EQ(feed.focusPoints.size(), 1u);
  ASSERT_TRUE(feed.focusPoints[0]);
  EXPECT_NEAR(feed.focusPoints[0]->x, 1.0f, 0.01f);
  EXPECT_NEAR(feed.focusPoints[0]->y, 1.0f, 0.01f);
  // An off-centre x exposes a wrong mapping: mirrored it would give 0.75, with the axes swapped
  // 0.5.
  Tap(PreviewPoint({0.25f, 0.5f}));
  ASSERT_EQ(feed.focusPoints.size(), 2u);
  EXPECT_NEAR(feed.focusPoints[1]->x, 0.25f, 0.01f);
  EXPECT_NEAR(feed.focusPoints[1]->y, 0.5f, 0.01f);
}

// The device fails only once the preview is up, so the error arises in the capture. It must end
// there: logged once, not fatal, and followed by the same retry dialog as a failed start, with no
// report and no photo.
TEST_F(TakePhotoPageTest, ADeviceThatStopsDeliveringDuringThePreviewOffersTheRetryAndReportsNothing) {
  TestSupport::LogCapture captured;
  EnterTakePhoto();
  Frames(2);
  ASSERT_TRUE(Shown(pages.takePhoto->takePhotoButton));
  feed.failed = true;  // unplugged
  pages.takePhoto->takePhotoButton->OnPointerUpEvent(false);
  Frames(2);
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  ASSERT_EQ(OpenDialogs().size(), 1u);
  EXPECT_EQ(OpenDialogs().front()->infoText->Text(), "Failed to load camera!\nTry again?");
  EXPECT_EQ(captured.Count(std::string(TakePhotoTab::className) + ".ReportBack: " + CameraManager::kClassName +
                           ".CaptureFrame: Camera is not playing."),
            1u);
  EXPECT_FALSE(pages.photo->LastPhoto());
}

// The stop count runs on through both visits, so going from 1 to 2 means one stop for each visit.
TEST_F(TakePhotoPageTest, EveryWayOutStopsTheCamera) {
  // The back button, then the shutter.
  EnterTakePhoto();
  Frames(2);
  pages.takePhoto->BackCreateBlueprint();
  EXPECT_EQ(wizard->backs, 1);
  // The back call is only counted by the test's wizard, so the test moves to another page itself
  // to complete the way out.
  other->GoTo();
  Frames(2);
  EXPECT_EQ(feed.stopped, 1);
  EXPECT_FALSE(CameraManager::CameraTexture());

  EnterTakePhoto();
  Frames(2);
  pages.takePhoto->takePhotoButton->OnPointerUpEvent(false);
  // No frame is run between the press and leaving, so the exit follows right on the capture and
  // must still add just one stop.
  other->GoTo();
  Frames(2);
  EXPECT_EQ(feed.stopped, 2);
}

// The page is created without a layout, so its shutter is unset; the message must appear exactly
// once.
TEST_F(TakePhotoPageTest, APageWithoutItsShutterLogsTheMissingVariableWhenInitialised) {
  TestSupport::LogCapture captured;
  auto& bare = Platform::Engine::SceneObject::Create("BareTakePhotoTab")->AddComponent<TakePhotoTab>();
  bare.StartUp();
  bare.Init();
  EXPECT_EQ(captured.Count(std::string(TakePhotoTab::className) + ": Variable was missing."), 1u);
}

class SelectionPhotoOriginTest : public PhotoTest::PhotoPageFixture {};

// The photo page passes its callback on along with the entry: SUCCESS from a button on the choice
// page arrives at the callback given to the photo page.
TEST_F(SelectionPhotoOriginTest, ThePhotoPagePassesOnToTheChoiceWhoseButtonsSetTheOriginAndReportSuccess) {
  using Origin = SelectionPhotoOrigin::OriginType;
  struct Case {
    const char* name;
    bool gallery;
    Origin expected;
  };
  for (const Case& c : {Case{"gallery", true, Origin::GALLERY}, Case{"take photo", false, Origin::TAKEPHOTO}}) {
    SCOPED_TRACE(c.name);
    reports.clear();
    pages.photo->GoTo(std::make_shared<TambleEngine::GraphicalInterface::ReportCallback>(
                          [this](State state) { reports.push_back(state); }),
                      nullptr);
    Frames(2);
    EXPECT_EQ(Current(), "SelectionPhotoOrigin");
    (c.gallery ? *pages.origin->galleryButton : *pages.origin->takePhotoButton).OnPointerUpEvent(false);
    Frames(2);
    EXPECT_EQ(pages.origin->CurrentOriginType(), c.expected);
    EXPECT_EQ(reports, std::vector<State>{State::SUCCESS});
    // Leaves the choice page so that the next pass enters through the photo page afresh.
    other->GoTo();
    Frames(2);
  }
}

}  // namespace
