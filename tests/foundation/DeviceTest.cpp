/*
 * Checks the facts the device front end reports and that its back-end can be exchanged, and then
 * the seeded random numbers. Static calls on Device go to the instance set last, so a test
 * installs its own back-end and reads the results through the static calls. The display is
 * described by hooks with fixed values, which makes the system text predictable without a real
 * screen.
 */
#include "foundation/Device.h"
#include "foundation/NativeDevice.h"
#include "foundation/Random.h"

#include "support/CapturedLog.h"
#include "support/Vector2Double.h"

#include <gtest/gtest.h>

#include <thread>

using TambleEngine::DataType::Vector2;
using TambleEngine::Utility::Device;
using TambleEngine::Utility::Random;
namespace Native = TambleEngine::Utility::Native;

namespace {

// Restores the default back-end after each test.
class DeviceTest : public ::testing::Test {
protected:
  void TearDown() override { Device::SetInstance(nullptr); }
};

// The flag is held as a bare pointer, so it must outlive the hooks. With null, unloading does
// nothing.
Native::Device::Hooks DisplayOf(int width, int height, bool* unloaded = nullptr) {
  Native::Device::Hooks hooks;
  hooks.graphicsInfo = [width, height] {
    Native::Device::GraphicsInfo info;
    info.deviceName = "llvmpipe";
    info.deviceType = "OpenGLES3";
    info.screenWidth = width;
    info.screenHeight = height;
    info.refreshRate = 60;
    info.uvStartsAtTop = true;
    return info;
  };
  hooks.makeVector2 = [](float x, float y) { return std::make_shared<Vector2>(x, y); };
  hooks.unloadUnusedAssets = [unloaded] {
    if (unloaded) *unloaded = true;
  };
  return hooks;
}

}  // namespace

TEST_F(DeviceTest, OnLinuxThePlatformIsItsOwnValueWithoutAnyError) {
  TestSupport::CapturedLog log;
  EXPECT_EQ(Device::GetPlatform(), Device::Platform::LINUX);
  EXPECT_EQ(Device::GetPlatform(), Device::Platform::LINUX);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DeviceTest, AnUnsupportedPlatformIsLoggedOnceAndGivesNone) {
  TestSupport::CapturedLog log;
  Native::Device device;
  EXPECT_EQ(device.PlatformNamed("Android"), Device::Platform::ANDROID);
  EXPECT_EQ(device.PlatformNamed("IPhonePlayer"), Device::Platform::IPHONE);
  EXPECT_EQ(device.PlatformNamed("WebGLPlayer"), Device::Platform::NONE);
  // The second call gives the same answer but adds no error, so the log below holds a single entry
  // for the two calls.
  EXPECT_EQ(device.PlatformNamed("WebGLPlayer"), Device::Platform::NONE);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{
                              "TambleEngine.Utility.Native.Device.GetPlatform: Unsupported platform (WebGLPlayer)."});
}

TEST_F(DeviceTest, FactsComeFromTheSystemAndTheDisplay) {
  bool unloaded = false;
  Device::SetInstance(std::make_unique<Native::Device>(DisplayOf(1920, 1080, &unloaded)));
  // hardware_concurrency may return 0 when the number is unknown; the expected value is then 1.
  EXPECT_EQ(Device::GetProcessorCount(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));

  const auto resolution = Device::ScreenResolution();
  ASSERT_NE(resolution, nullptr);
  EXPECT_EQ(resolution->x, 1920);
  EXPECT_EQ(resolution->y, 1080);

  const std::string info = Device::GetSystemInfo();
  // rfind with position 0 looks only at the very start, so this compares the beginning of the
  // text. The ID is 0 because the hooks set none.
  EXPECT_EQ(info.rfind("Device Info\nGraphics Device Name (ID): llvmpipe (0)\n", 0), 0u) << info;
  // The line breaks around each part make sure a whole line is matched. The third part stops
  // before the device name, which differs between machines.
  for (const char* line : {"\nGraphics Device Type: OpenGLES3\n", "\nUses Reversed Z Buffer: False\n",
                           "\nGraphics UV Starts At Top: True\n\nDevice Name(Model): ", "\nDisplay Refresh Rate: 60\n"}) {
    EXPECT_NE(info.find(line), std::string::npos) << line;
  }
  EXPECT_NE(info.find("\nProcessor Count: " + std::to_string(Device::GetProcessorCount()) + "\n"), std::string::npos);
  EXPECT_EQ(info.back(), '\n');

  Device::ClearUnusedMemory();
  EXPECT_TRUE(unloaded);
}

TEST_F(DeviceTest, TheBackEndCanBeReplaced) {
  // Only the protected Internal methods are replaced. The static calls below reach them through
  // the installed instance, so GetProcessorCount gives 3.
  class FixedDevice final : public Device {
  protected:
    std::shared_ptr<Vector2> InternalScreenResolution() override { return std::make_shared<Vector2>(2, 1); }
    int InternalGetProcessorCount() override { return 3; }
    std::string InternalGetSystemInfo() override { return "fixed"; }
    Platform InternalGetPlatform() override { return Platform::ANDROID; }
  };
  Device::SetInstance(std::make_unique<FixedDevice>());
  EXPECT_EQ(Device::GetProcessorCount(), 3);
  EXPECT_EQ(Device::GetPlatform(), Device::Platform::ANDROID);
  EXPECT_EQ(Device::GetSystemInfo(), "fixed");
}

TEST(Random, ValuesLieInTheUnitRangeAndRepeatWithTheSeed) {
  Random::Seed(7);
  std::vector<float> first;
  for (int i = 0; i < 1000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    // The range is half open: 0 may occur, 1 may not.
    ASSERT_LT(v, 1.0f);
    first.push_back(v);
  }
  Random::Seed(7);
  // The values are compared exactly, not within a tolerance, because the same seed has to give the
  // same sequence.
  for (float v : first) ASSERT_EQ(Random::Value(), v);
}
