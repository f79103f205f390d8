// Facts about the device and the build, answered by a back-end: the
// engine-backed Native::Device unless start-up or a test puts another one
// in place.
#pragma once

#include <memory>
#include <string>

namespace TambleEngine::DataType {
class Vector2;
}

namespace TambleEngine::Utility {

class Device {
public:
  // LINUX is the desktop build's own value.
  enum class Platform { NONE = 0, ANDROID = 1, IPHONE = 2, WINDOWS_EDITOR = 3, MACOS_EDITOR = 4, LINUX = 5 };

  // Fixed when the build is made; all false in a release build.
#ifdef TAMBLE_TEST_AUTOMATION
  static constexpr bool TEST_AUTOMATION = true;
#else
  static constexpr bool TEST_AUTOMATION = false;
#endif
  static constexpr bool NATIVE_EDITOR = false;
#if defined(TAMBLE_DEVELOPMENT_BUILD) || !defined(NDEBUG)
  static constexpr bool DEVELOPMENT_BUILD = true;
#else
  static constexpr bool DEVELOPMENT_BUILD = false;
#endif

  virtual ~Device() = default;

  // The screen's width and height in pixels.
  static std::shared_ptr<DataType::Vector2> ScreenResolution();
  static int GetProcessorCount();
  static std::string GetSystemInfo();
  static Platform GetPlatform();
  // Releases what nothing uses any more (after scene unloads, loads, saves).
  static void ClearUnusedMemory();

  // The back-end, made on first use.
  static Device& Instance();
  static void SetInstance(std::unique_ptr<Device> device);

protected:
  virtual std::shared_ptr<DataType::Vector2> InternalScreenResolution() = 0;
  virtual int InternalGetProcessorCount() = 0;
  virtual std::string InternalGetSystemInfo() = 0;
  virtual Platform InternalGetPlatform() = 0;
  // Gives freed heap memory back to the system.
  virtual void InternalClearUnusedMemory();
};

// The factory of the device back-end.
class Creator {
public:
  static std::unique_ptr<Utility::Device> Device();
};

}  // namespace TambleEngine::Utility
