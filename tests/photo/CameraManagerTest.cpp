// The device camera service on a fake camera: the requested size, the wait
// for the first frame on game time, pausing, focusing, the upright centred
// capture and its cap, and the placeholder on a device without a camera.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "photo/support/CameraFixture.h"
#include "platform/engine/Clock.h"
#include "platform/render/Shader.h"

namespace {

using PhotoTest::Rgb;
using Platform::Device::CameraResolution;
using Platform::Render::Color32;
using TambleEngine::Debug;

// Each test drives the static CameraManager against the fixture's fake device list and feed.
// StartUp opens the feed, Play starts it and the wait, Frames moves the clock on, and the callback
// given to Play reports whether an image came; captures are taken after that. The fake is scripted
// through public fields, which have to be set before the start or the frame that is meant to see
// them. A frame counts as 0.02 s at normal time scale, which is where the frame counts in the
// waiting tests come from.
class CameraManagerTest : public PhotoTest::CameraFixture {
protected:
  // Starts up with the cap and plays until the answer (bounded); the answer.
  std::optional<bool> StartAndPlay(int maxSize, float waitTime = 10.0f) {
    CameraManager::StartUp(maxSize);
    std::optional<bool> answer;
    CameraManager::Play(waitTime, [&](bool ok) { answer = ok; });
    // The bound is 2000 frames, or 40 s of game time, well past the default wait of 10 s. A
    // callback that never comes therefore leaves the answer empty and fails the test instead of
    // hanging it.
    for (int i = 0; i < 2000 && !answer; ++i) Frames(1);
    return answer;
  }
};

// One device list on one screen, with the size that StartUp(1280) should ask the camera for.
struct ResolutionCase {
  const char* name;
  int screenWidth, screenHeight;
  std::vector<CameraResolution> listed;
  CameraResolution expected;
};

TEST_F(CameraManagerTest, RequestedResolutionKeepsEntriesNearTheScreenShapeAndPicksTheOneNearestTheCap) {
  // Shapes are compared as width over height. On a 1080 x 2160 screen (0.5), 600 x 1000 is 0.6 and
  // stays, while 610 x 1000 is 0.61 and goes. With nothing left, the size is made from the cap and
  // the screen shape: 1280 on the long side and 640 on the short one. Otherwise the long side
  // nearest 1280 wins even above the cap: 1400 is 120 away, 640 and 1920 are both 640 away. 1200
  // and 1360 are both 80 away, so list order decides.
  const std::vector<ResolutionCase> cases = {
      {"portrait, nothing near", 1080, 2160, {{1920, 1080}, {1280, 720}}, {640, 1280}},
      {"landscape, nothing near", 2160, 1080, {{720, 1280}}, {1280, 640}},
      {"no list", 1080, 2160, {}, {640, 1280}},
      {"exactly 0.1 away is kept", 1080, 2160, {{1920, 1080}, {600, 1000}}, {600, 1000}},
      {"just past 0.1 is dropped", 1080, 2160, {{610, 1000}}, {640, 1280}},
      {"equally near the cap: first listed", 1080, 2160, {{600, 1200}, {680, 1360}}, {600, 1200}},
      {"equally near the cap: first listed, other order", 1080, 2160, {{680, 1360}, {600, 1200}}, {680, 1360}},
      {"nearest the cap wins", 2160, 1080, {{640, 320}, {1920, 960}, {1400, 700}}, {1400, 700}},
  };
  for (const ResolutionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Screen and device list are set before StartUp, because the size is chosen from both of them
    // there.
    Platform::UI::Screen::SetSizeOverride(c.screenWidth, c.screenHeight);
    camera->devices = {{"FakeCam", c.listed, true}};
    CameraManager::StartUp(1280);
    const auto [width, height] = CameraManager::RequestedResolution(0);
    EXPECT_EQ(CameraResolution({width, height}), c.expected);
    // The size must also have reached the feed; a right answer from RequestedResolution alone
    // would not show that the camera was asked for it.
    ASSERT_TRUE(feed.askedSize);
    EXPECT_EQ(CameraResolution({feed.askedSize->first, feed.askedSize->second}), c.expected);
  }
}

TEST_F(CameraManagerTest, StartUpOpensTheCameraWithoutPlayingAndPlayWaitsForTheFirstFrame) {
  CameraManager::StartUp(1280);
  EXPECT_EQ(CameraManager::MaxSize(), 1280);
  ASSERT_TRUE(CameraManager::CameraTexture());
  EXPECT_EQ(CameraManager::CameraTexture()->Width(), 1280);
  EXPECT_FALSE(feed.playing);
  EXPECT_FALSE(CameraManager::IsCameraReady());

  // A vector rather than a single flag, so that a callback run twice would show.
  std::vector<bool> answers;
  CameraManager::Play(10.0f, [&](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(feed.playing);
  EXPECT_TRUE(answers.empty());  // the first image comes a frame later
  Frames(1);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(CameraManager::IsCameraReady());
  // Ready focuses continuously.
  ASSERT_FALSE(feed.focusPoints.empty());
  // An entry without a point stands for continuous focus.
  EXPECT_FALSE(feed.focusPoints.back());
}

TEST_F(CameraManagerTest, AFeedThatNeverDeliversFailsJustAfterTheWaitOnGameTimeWithItsLogLine) {
  TestSupport::LogCapture log;
  feed.neverDelivers = true;
  CameraManager::StartUp(1280);
  std::optional<bool> answer;
  CameraManager::Play(10.0f, [&](bool ok) { answer = ok; });
  // 499 frames of 0.02 s make 9.98 s. The comparison with the wait is strict, so the failure comes
  // with frame 501, at 10.02 s, and not with frame 500 at exactly 10 s.
  Frames(499);  // 9.98 s
  EXPECT_FALSE(answer);
  Frames(1);  // 10.0 s: not more than the wait yet
  EXPECT_FALSE(answer);
  Frames(1);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(log.Contains(
      std::string(CameraManager::kClassName) + ".WaitForCameraPlay: Unable to load camera (time out: 10 seconds).",
      Debug::LogType::Error));
  EXPECT_TRUE(feed.playing);  // the feed is left started
  EXPECT_FALSE(CameraManager::IsCameraReady());
}

TEST_F(CameraManagerTest, TheWaitRunsOnGameTimeSoASlowedGameWaitsLongerInRealTime) {
  feed.neverDelivers = true;
  // At half speed a frame adds 0.01 s to the wait. After 600 frames 6 s have passed; the 420
  // further ones bring it to 10.2 s, just over the limit.
  Platform::Engine::Clock::SetTimeScale(0.5);
  CameraManager::StartUp(1280);
  std::optional<bool> answer;
  CameraManager::Play(10.0f, [&](bool ok) { answer = ok; });
  Frames(600);  // 12 s of real time, 6 s of game time
  EXPECT_FALSE(answer);
  Frames(420);
  EXPECT_EQ(answer, std::optional<bool>(false));
  // The time scale is static state that outlives this test's own variables, so it is set back to
  // normal here.
  Platform::Engine::Clock::SetTimeScale(1.0);
}

TEST_F(CameraManagerTest, AFirstFrameInTheFrameTheWaitRunsOutStillCounts) {
  // Image and time-out fall into the same frame. The wait has to look at the image first, since
  // looking at the clock first would turn a camera that works into a failure.
  feed.firstFrameDelay = 501;  // arrives at 10.02 s, the first frame past the wait
  EXPECT_EQ(StartAndPlay(1280), std::optional<bool>(true));
}

TEST_F(CameraManagerTest, RecordPausesAndResumesOnlyAReadyCamera) {
  TestSupport::LogCapture log;
  CameraManager::StartUp(1280);
  // Not started by Play yet, so the call is refused with an error line and the feed stays stopped.
  CameraManager::Record(true);
  EXPECT_TRUE(
      log.Contains(std::string(CameraManager::kClassName) + ".Record: Camera is not ready!", Debug::LogType::Error));
  EXPECT_FALSE(feed.playing);

  ASSERT_EQ(StartAndPlay(1280), std::optional<bool>(true));
  CameraManager::Record(false);
  EXPECT_FALSE(feed.playing);
  // Pausing keeps the camera ready; if it did not, the next Record(true) would be refused like the
  // first one.
  EXPECT_TRUE(CameraManager::IsCameraReady());
  CameraManager::Record(true);
  EXPECT_TRUE(feed.playing);
}

TEST_F(CameraManagerTest, FocusPointReachesOnlyADeviceThatSupportsIt) {
  ASSERT_EQ(StartAndPlay(1280), std::optional<bool>(true));
  // Becoming ready has already recorded a continuous focus. Clearing the list leaves just what
  // FocusPoint itself sends.
  feed.focusPoints.clear();
  CameraManager::FocusPoint(Platform::UI::Vector2{1.0f, 0.25f});
  ASSERT_EQ(feed.focusPoints.size(), 1u);
  EXPECT_FLOAT_EQ(feed.focusPoints[0]->x, 1.0f);
  EXPECT_FLOAT_EQ(feed.focusPoints[0]->y, 0.25f);

  // The support flag is changed before a fresh start, so that the manager opens a device which
  // already lacks the feature.
  camera->devices[0].isAutoFocusPointSupported = false;
  ASSERT_EQ(StartAndPlay(1280), std::optional<bool>(true));
  feed.focusPoints.clear();
  CameraManager::FocusPoint(Platform::UI::Vector2{0.5f, 0.5f});
  EXPECT_TRUE(feed.focusPoints.empty());
}

TEST_F(CameraManagerTest, StopReleasesTheFeedAndKeepsNothingShown) {
  ASSERT_EQ(StartAndPlay(1280), std::optional<bool>(true));
  CameraManager::Stop();
  EXPECT_EQ(feed.stopped, 1);
  EXPECT_FALSE(CameraManager::CameraTexture());
  EXPECT_FALSE(feed.playing);
  // With no feed open the manager counts as ready, so readiness alone does not mean that there is
  // a texture to show.
  EXPECT_TRUE(CameraManager::IsCameraReady());  // no open camera needs no start
}

TEST_F(CameraManagerTest, AWaitOutlivedByItsFeedEndsAtOnceWithoutTheTimeOutLine) {
  TestSupport::LogCapture log;
  feed.neverDelivers = true;
  CameraManager::StartUp(1280);
  std::vector<bool> answers;
  CameraManager::Play(10.0f, [&](bool ok) { answers.push_back(ok); });
  Frames(5);
  // Stopping takes the feed away while the wait is running. The wait notices on the next frame and
  // answers false, long before its 10 s are over.
  CameraManager::Stop();
  Frames(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  // Another 12 s go past the original limit, to show that the ended wait neither answers a second
  // time nor logs a time-out.
  Frames(600);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(log.Count(std::string(CameraManager::kClassName) +
                      ".WaitForCameraPlay: Unable to load camera (time out: 10 seconds)."),
            0u);
}

// The expected width comes from the screen shape: 1080 / 2160 is 0.5, so 720 rows call for 360
// columns. The remaining 1280 - 360 = 920 columns are split evenly, which starts the cut at 460
// and ends it before 820.
TEST_F(CameraManagerTest, CaptureOfA1280By720FeedOnAPortraitScreenTakesTheCentred360By720Frame) {
  // Red left of x 460, green for the 360 columns from there, blue after.
  feed.pixel = [](int x, int) {
    if (x < 460) return Rgb{255, 0, 0};
    if (x < 820) return Rgb{0, 255, 0};
    return Rgb{0, 0, 255};
  };
  ASSERT_EQ(StartAndPlay(1280), std::optional<bool>(true));
  const auto frame = CameraManager::CaptureFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->Name(), "Frame");
  EXPECT_EQ(frame->Width(), 360);
  EXPECT_EQ(frame->Height(), 720);
  EXPECT_EQ(frame->Format(), Platform::Render::TextureFormat::RGB24);
  EXPECT_FALSE(frame->IsReadable());
  // A cut shifted by a single column would bring red or blue into the picture, so checking the
  // pixels also proves the position.
  for (const Color32& pixel : Pixels(*frame)) {
    ASSERT_EQ(pixel, (Color32{0, 255, 0, 255}));
  }
}

TEST_F(CameraManagerTest, CaptureOverTheCapIsScaledDownKeepingItsShape) {
  // Screen and feed both have the shape 2, so nothing is cropped and the scaling is seen alone:
  // 1600 is brought down to the cap of 1000, and 800 * 1000 / 1600 gives 500.
  Platform::UI::Screen::SetSizeOverride(2160, 1080);
  feed.width = 1600;
  feed.height = 800;
  ASSERT_EQ(StartAndPlay(1000), std::optional<bool>(true));
  const auto frame = CameraManager::CaptureFrame();
  EXPECT_EQ(frame->Width(), 1000);
  EXPECT_EQ(frame->Height(), 500);
}

// A feed orientation together with the place where such a feed keeps the pixels of an upright
// picture.
struct TurnCase {
  const char* name;
  float rotation;
  bool mirrored;
  // Where the feed holds the upright picture's pixel (x, y).
  std::function<std::pair<int, int>(int x, int y, int w, int h)> source;
};

TEST_F(CameraManagerTest, ARotatedOrMirroredFeedIsCapturedUpright) {
  // The upright picture: four quadrants of their own colours.
  const auto upright = [](int x, int y, int w, int h) {
    // Row 0 is the bottom row, so the larger y values form the top half.
    const bool right = x >= w / 2, top = y >= h / 2;
    if (!right && !top) return Rgb{255, 0, 0};
    if (right && !top) return Rgb{0, 255, 0};
    if (!right) return Rgb{0, 0, 255};
    return Rgb{255, 255, 255};
  };
  // For the 64 x 32 feed, the upright pixel (8, 8) is held at (8, 8) as it is, at (55, 23) turned,
  // at (8, 23) mirrored, and at (55, 8) turned and mirrored. Mirroring flips the rows, not the
  // columns; together with the half turn the row flips cancel and the column flip remains.
  const std::vector<TurnCase> cases = {
      {"as it is", 0, false,
       [](int x, int y, int, int) {
         return std::pair{x, y};
       }},
      {"turned half round", 180, false,
       [](int x, int y, int w, int h) {
         return std::pair{w - 1 - x, h - 1 - y};
       }},
      {"mirrored", 0, true,
       [](int x, int y, int, int h) {
         return std::pair{x, h - 1 - y};
       }},
      {"turned and mirrored", 180, true,
       [](int x, int y, int w, int) {
         return std::pair{w - 1 - x, y};
       }},
  };
  // The screen has the feed's shape of 2 to 1, so the capture keeps the full 64 x 32 and the pixel
  // positions can be compared directly.
  Platform::UI::Screen::SetSizeOverride(400, 200);
  feed.width = 64;
  feed.height = 32;
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    feed.rotation = c.rotation;
    feed.mirrored = c.mirrored;
    // The feed holds the picture where the case says it lands.
    std::vector<Rgb> held(std::size_t(feed.width) * feed.height);
    for (int y = 0; y < feed.height; ++y) {
      for (int x = 0; x < feed.width; ++x) {
        const auto [sx, sy] = c.source(x, y, feed.width, feed.height);
        // The loop runs over the upright picture and writes to where the feed holds that pixel.
        // The mappings are one to one, so no place in the buffer is left unfilled.
        held[std::size_t(sy) * feed.width + sx] = upright(x, y, feed.width, feed.height);
      }
    }
    feed.pixel = [&held, this](int x, int y) { return held[std::size_t(y) * feed.width + x]; };
    ASSERT_EQ(StartAndPlay(1280), std::optional<bool>(true));
    EXPECT_FLOAT_EQ(CameraManager::CameraRotationAngle(), c.rotation);
    EXPECT_EQ(CameraManager::CameraVerticallyMirrored(), c.mirrored);
    const auto frame = CameraManager::CaptureFrame();
    ASSERT_EQ(frame->Width(), 64);
    ASSERT_EQ(frame->Height(), 32);
    const auto pixels = Pixels(*frame);
    // One point well inside each quadrant. Points on the borders at x 32 and y 16 could be blended
    // by the capture and would make the comparison depend on filtering.
    for (const auto& [x, y] : {std::pair{8, 8}, std::pair{56, 8}, std::pair{8, 24}, std::pair{56, 24}}) {
      const Rgb expected = upright(x, y, 64, 32);
      const Color32 got = pixels[std::size_t(y) * 64 + x];
      EXPECT_EQ((Rgb{got.r, got.g, got.b}), expected) << "at " << x << ", " << y;
    }
  }
}

TEST_F(CameraManagerTest, CaptureRefusesAFeedThatIsNotPlayingOrNotReady) {
  CameraManager::StartUp(1280);
  // The inner catch checks the message and throws again, so that the outer check still sees the
  // exception type. A capture that does not throw fails the outer check.
  EXPECT_THROW(
      {
        try {
          CameraManager::CaptureFrame();
        } catch (const std::runtime_error& error) {
          EXPECT_EQ(std::string(error.what()),
                    std::string(CameraManager::kClassName) + ".CaptureFrame: Camera is not playing.");
          throw;
        }
      },
      std::runtime_error);
  // The feed is now started but has no image, which leads to the second refusal with its own
  // message. Play is also given an empty callback here, which the wait has to accept.
  feed.neverDelivers = true;
  CameraManager::Play(10.0f, {});
  try {
    CameraManager::CaptureFrame();
    ADD_FAILURE() << "captured a camera that is not ready";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              std::string(CameraManager::kClassName) + ".CaptureFrame: Camera is not ready.");
  }
  // A device that stopped delivering is no longer playing.
  feed.neverDelivers = false;
  // The wait begun above is still running, so a single frame with an image is enough to make the
  // camera ready.
  Frames(1);
  ASSERT_TRUE(CameraManager::IsCameraReady());
  // Readiness was reached before, so this shows that a capture asks the feed about its present
  // state as well.
  feed.failed = true;
  EXPECT_THROW(CameraManager::CaptureFrame(), std::runtime_error);
}

TEST_F(CameraManagerTest, WithoutACameraThePlaceholderIsShownReadyAndCapturedCroppedAndCapped) {
  InstallNoCamera();
  CameraManager::StartUp(1280);
  const auto& placeholder = CameraManager::CameraTexture();
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->Width(), 720);
  EXPECT_EQ(placeholder->Height(), 960);
  EXPECT_TRUE(CameraManager::IsCameraReady());
  std::vector<bool> answers;
  CameraManager::Play(10.0f, [&](bool ok) { answers.push_back(ok); });
  // No frame has run since Play: there is no image to wait for, so the callback is called inside
  // Play itself.
  EXPECT_EQ(answers, std::vector<bool>{true});  // at once
  // Neither call has a feed to act on; both must pass without an exception.
  CameraManager::Record(false);
  CameraManager::FocusPoint(Platform::UI::Vector2{0.5f, 0.5f});

  // 1080 x 2160: S 0.5 < C 0.75, so 480 of the 720 columns from x 120.
  const auto frame = CameraManager::CaptureFrame();
  EXPECT_EQ(frame->Width(), 480);
  EXPECT_EQ(frame->Height(), 960);
  // The crop comes before the cap: 480 x 960 is scaled by 800 / 960 to 400 x 800.
  CameraManager::StartUp(800);
  const auto capped = CameraManager::CaptureFrame();
  EXPECT_EQ(capped->Width(), 400);
  EXPECT_EQ(capped->Height(), 800);
  EXPECT_EQ(CameraManager::CameraTexture(), placeholder);
}

TEST_F(CameraManagerTest, TheTransformMaterialUsesTheShippedShaderAndFollowsTheFeed) {
  feed.rotation = 90;
  feed.mirrored = true;
  CameraManager::StartUp(1280);
  const auto& material = CameraManager::TransfromTextureMaterial();
  ASSERT_TRUE(material);
  EXPECT_EQ(material->GetShader()->Name(), CameraManager::kTransformShader);
  EXPECT_TRUE(material->HasProperty(CameraManager::kTransformMatrix));
  CameraManager::Stop();
  EXPECT_EQ(&CameraManager::TransfromTextureMaterial(), &material);  // kept for the run
  // With the feed stopped, the angle and the mirror flag fall back to neutral values although the
  // fake is still set to 90 and mirrored.
  EXPECT_FLOAT_EQ(CameraManager::CameraRotationAngle(), 0.0f);
  EXPECT_FALSE(CameraManager::CameraVerticallyMirrored());
}

}  // namespace
