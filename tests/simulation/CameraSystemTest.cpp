/*
 * Steps the camera frame by frame in a small physics world and compares its position and size with
 * what following, zooming, shaking and map bounds should give. The fixture installs a screen of
 * fixed size, because the width of the view, and with it the bounds check, depends on the aspect
 * ratio. Each test builds the ground and the player first, places the camera and calls Start
 * before the first tick.
 */
#include <gtest/gtest.h>

#include "foundation/Device.h"
#include "support/PlayerWorld.h"

namespace PlayerTest {
namespace {

// A 16:9 screen.
class WideScreen final : public Utility::Device {
protected:
  std::shared_ptr<DataType::Vector2> InternalScreenResolution() override { return DataType::Creator::Vector2(1600, 900); }
  int InternalGetProcessorCount() override { return 1; }
  std::string InternalGetSystemInfo() override { return "wide"; }
  Platform InternalGetPlatform() override { return Platform::LINUX; }
};

class CameraSystemTest : public PlayerWorld {
protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    // The device is a static instance shared by the whole process, so TearDown has to take it out
    // again.
    Utility::Device::SetInstance(std::make_unique<WideScreen>());
  }
  void TearDown() override {
    Utility::Device::SetInstance(nullptr);
    PlayerWorld::TearDown();
  }

  void CameraPosition(float& x, float& y) const {
    float z = 0;
    Camera().GetCameraPosition(x, y, z);
  }
};

TEST_F(CameraSystemTest, PlayerFarFromTheCameraIsReachedInOneFrameNearOneSlidesTowards) {
  Box(0, -0.5f, 400, 1);
  Player(40, 0);
  CameraAt(0, 0.75f);
  Camera().Start();
  Hold(false, false, false);
  Tick();
  float x = 0, y = 0, px = 0, py = 0;
  CameraPosition(x, y);
  PlayerPosition(px, py);
  EXPECT_FLOAT_EQ(x, px) << "about 40 away: a snap";

  player->GetGameObject()->SetPosition(60, 0.75f, 0);
  Tick();
  CameraPosition(x, y);
  // px still holds the player's place before the move, 40. 7 % of 20 is 1.4, so the camera should
  // be near 41.4, well inside both limits.
  EXPECT_GT(x, px + 0.5f);
  EXPECT_LT(x, px + 3.0f) << "20 away: 7 % of the way per frame";
}

TEST_F(CameraSystemTest, FastFallZoomsOutTo29AndZoomsBackInOnlyNearTheGround) {
  Box(0, -400.5f, 400, 1);
  Player(0, 0);
  // Only the faller is to be followed, so that its speed drives the zoom while the player's height
  // is set separately.
  player->SetCameraFollow(false);
  Instance& faller = Box(3, 0, 1, 1, TAG::Decoration);
  Native(faller).SetDynamic();
  faller.SetCameraFollow(true);
  CameraAt(0, 0);
  Camera().Start();
  Hold(false, false, false);
  faller.GetGameObject()->SetVelocity(0, -80, 0);
  Tick(250);
  EXPECT_GT(Camera().GetCurrentOrthoSize(), 28.9f);
  // The size nears 29 from below and must not pass it.
  EXPECT_LE(Camera().GetCurrentOrthoSize(), 29.0f);

  faller.GetGameObject()->SetVelocity(0, 0, 0);
  Tick(50);
  EXPECT_GT(Camera().GetCurrentOrthoSize(), 28.9f) << "the player is still far above the ground";

  // The ground's top is at -400, so this puts the player just above it. The faller is left alone:
  // the player's height is what lets the zoom return.
  player->GetGameObject()->SetPosition(0, -399.9f + 0.75f, 0);
  player->GetGameObject()->SetVelocity(0, 0, 0);
  Tick(50);
  const float nearGround = Camera().GetCurrentOrthoSize();
  EXPECT_LT(nearGround, 27.0f);
  Tick(400);
  EXPECT_LT(Camera().GetCurrentOrthoSize(), 18.0f);
}

TEST_F(CameraSystemTest, TargetsAreFollowedOnceAndASecondShakeReplacesTheFirst) {
  Box(0, -0.5f, 400, 1);
  Player(0, 0);
  player->SetCameraFollow(true);
  // The player is already a target, and asking again must not list it twice.
  EXPECT_EQ(Camera().GetTargetList().size(), 1u);
  CameraAt(0, 0.75f);
  Camera().Start();
  Tick(20);
  float x = 0, y = 0;
  CameraPosition(x, y);
  Camera().CameraShake(10, 3);
  Camera().CameraShake(0.1f, 0.5f);
  Tick();
  float sx = 0, sy = 0;
  CameraPosition(sx, sy);
  // The first shake could move the camera by up to 3; staying within 0.5 shows that it was
  // replaced and not added to.
  EXPECT_LE(std::abs(sx - x), 0.5f + 0.01f);
  EXPECT_LE(std::abs(sy - y), 0.5f + 0.01f);
  // Once the 0.1 s shake is over the camera only eases back to the player.
  Tick(10);
  CameraPosition(sx, sy);
  Tick();
  float ex = 0, ey = 0;
  CameraPosition(ex, ey);
  // One frame leaves 93 % of the distance to the resting place: 0.2 away becomes 0.186. A shake
  // still running would break this ratio.
  EXPECT_NEAR(ex - x, 0.93f * (sx - x), 1e-4f);
}

TEST_F(CameraSystemTest, MapBoundsKeepTheViewInsideAndANarrowMapDriftsToZero) {
  Box(0, -0.5f, 400, 1);
  Player(40, 0);
  CameraAt(0, 0);
  Camera().Start();
  // 16:9 at size 15: half the view is 26.7 wide.
  Camera().SetMapBounds(-100, 50, -50, 50);
  Tick();
  float x = 0, y = 0;
  CameraPosition(x, y);
  // The limit is 50 - 26.7 = 23.3, although the player stands at 40.
  EXPECT_LE(x, 50 - 15 * 16.0f / 9.0f + 0.01f);
  Camera().SetMapBounds(-10, 10, -50, 50);
  Tick();
  float nx = 0, ny = 0;
  CameraPosition(nx, ny);
  // The map is 20 wide and the view 53.3, so no position fits. The camera then loses 7.5 % of x
  // per frame: 23.3 becomes about 21.6.
  EXPECT_NEAR(nx, x * (1 - 0.075f), 0.01f);
}

}  // namespace
}  // namespace PlayerTest
