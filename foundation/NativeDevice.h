// The device back-end of this build: processor, memory and system facts
// from the operating system; render-device and display facts, the making
// of the screen-size vector and the unloading of unused assets from the
// layers that own them, handed in when the device is made.
#pragma once

#include "foundation/Device.h"

#include <functional>
#include <string_view>

namespace TambleEngine::Utility::Native {

class Device final : public Utility::Device {
public:
  struct GraphicsInfo {
    std::string deviceName = "Unknown";
    int deviceId = 0;
    std::string deviceVendor = "Unknown";
    int deviceVendorId = 0;
    std::string deviceType = "Null";
    std::string deviceVersion = "Unknown";
    int shaderLevel = 0;
    int memoryMegabytes = 0;
    int maxTextureSize = 0;
    bool supports2DArrayTextures = false;
    bool usesReversedZBuffer = false;
    bool uvStartsAtTop = false;
    int screenWidth = 0;
    int screenHeight = 0;
    int refreshRate = 0;
  };
  struct Hooks {
    std::function<GraphicsInfo()> graphicsInfo;
    // The engine object layer's maker of two-dimensional vectors.
    std::function<std::shared_ptr<DataType::Vector2>(float, float)> makeVector2;
    std::function<void()> unloadUnusedAssets;
  };

  explicit Device(Hooks hooks = {});

  // The platform value for a platform's name; an unknown name is logged
  // once per device and gives NONE.
  Platform PlatformNamed(std::string_view name);

protected:
  std::shared_ptr<DataType::Vector2> InternalScreenResolution() override;
  int InternalGetProcessorCount() override;
  std::string InternalGetSystemInfo() override;
  Platform InternalGetPlatform() override;
  void InternalClearUnusedMemory() override;

private:
  GraphicsInfo Graphics() const;

  Hooks hooks;
  bool reportedUnsupported = false;
};

}  // namespace TambleEngine::Utility::Native
