/*
 * Answers device questions from two sources: operating system calls and files for host, memory and
 * processor, and the hooks for graphics, vectors and asset unloading. A hook may be empty; each
 * use checks for that and falls back to defaults, null or doing nothing. Facts that cannot be read
 * become "Unknown" or 0, so the system report still comes out whole. The platform name is fixed at
 * compile time and turned into the enum value by PlatformNamed.
 */
#include "foundation/NativeDevice.h"

#include "foundation/Debug.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace TambleEngine::Utility::Native {
namespace {

#if defined(__ANDROID__)
// Tested before __linux__, because Android compilers define that macro too.
constexpr std::string_view runtimePlatform = "Android";
#elif defined(__linux__)
constexpr std::string_view runtimePlatform = "Linux";
#elif defined(_WIN32)
constexpr std::string_view runtimePlatform = "WindowsPlayer";
#elif defined(__APPLE__)
constexpr std::string_view runtimePlatform = "OSXPlayer";
#else
constexpr std::string_view runtimePlatform = "Unknown";
#endif

std::string Trimmed(std::string text) {
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  // base() turns the reverse iterator into the position just after the last non-space character.
  // Text of spaces only is already empty after the first erase, and this one then removes nothing.
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  return text;
}

std::string FirstLine(const char* path) {
  std::ifstream file(path);
  std::string line;
  if (!std::getline(file, line)) return {};
  return Trimmed(line);
}

// The value of the first "key : value" line of a /proc file with that key.
std::string ProcValue(const char* path, std::string_view key) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    // Split at the first colon, so a value may contain further colons. Trimming the key removes
    // the padding before the colon: "model name   : X" matches "model name" and gives "X".
    const auto colon = line.find(':');
    if (colon != std::string::npos && Trimmed(line.substr(0, colon)) == key) return Trimmed(line.substr(colon + 1));
  }
  return {};
}

std::string OrUnknown(std::string text) { return text.empty() ? "Unknown" : text; }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string OperatingSystem() {
  utsname name{};
  if (uname(&name) != 0) return "Unknown";
  std::string pretty;
  std::ifstream release("/etc/os-release");
  for (std::string line; std::getline(release, line);) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      // 12 is the length of "PRETTY_NAME=". The value's quotes are stripped next, so "Example 1"
      // on kernel Linux 6.1 ends up as: Example 1 (Linux 6.1). Without the file or the entry, the
      // kernel part stands alone.
      pretty = line.substr(12);
      pretty.erase(std::remove(pretty.begin(), pretty.end(), '"'), pretty.end());
    }
  }
  const std::string kernel = std::string(name.sysname) + " " + name.release;
  return pretty.empty() ? kernel : pretty + " (" + kernel + ")";
}

long long SystemMemoryMegabytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, as the byte count can exceed a 32-bit long. For example, 2097152
  // pages of 4096 bytes give 8192.
  return static_cast<long long>(pages) * pageSize / (1024 * 1024);
}

std::string HostName() {
  char name[256] = {};
  // The last byte of the zeroed buffer is withheld from the call, so the name stays terminated
  // even if it is cut off.
  if (gethostname(name, sizeof name - 1) != 0) return "Unknown";
  return OrUnknown(name);
}

}  // namespace

Device::Device(Hooks deviceHooks) : hooks(std::move(deviceHooks)) {}

Device::GraphicsInfo Device::Graphics() const { return hooks.graphicsInfo ? hooks.graphicsInfo() : GraphicsInfo{}; }

std::shared_ptr<DataType::Vector2> Device::InternalScreenResolution() {
  // There is no default vector to fall back on, so callers get null and have to check for it.
  if (!hooks.makeVector2) {
    Debug::LogError("TambleEngine.Utility.Native.Device.ScreenResolution: No maker of vectors was given.");
    return nullptr;
  }
  const GraphicsInfo graphics = Graphics();
  return hooks.makeVector2(static_cast<float>(graphics.screenWidth), static_cast<float>(graphics.screenHeight));
}

// hardware_concurrency may return 0 when the count is not known; the result is at least 1.
int Device::InternalGetProcessorCount() { return std::max(1u, std::thread::hardware_concurrency()); }

std::string Device::InternalGetSystemInfo() {
  // Fetched once, so that all graphics lines of the report come from the same answer of the hook.
  const GraphicsInfo g = Graphics();
  std::ostringstream info;
  info << "Device Info\n"
       << "Graphics Device Name (ID): " << g.deviceName << " (" << g.deviceId << ")\n"
       << "Graphics Device Vendor (ID): " << g.deviceVendor << " (" << g.deviceVendorId << ")\n"
       << "Graphics Device Type: " << g.deviceType << "\n"
       << "Graphics Device Version: " << g.deviceVersion << "\n"
       << "Graphics Shader Level: " << g.shaderLevel << "\n"
       << "Graphics Memory Size: " << g.memoryMegabytes << "\n"
       << "Maximum Texture Size: " << g.maxTextureSize << "\n"
       << "Supports 2DArray Textures: " << TrueFalse(g.supports2DArrayTextures) << "\n"
       << "Uses Reversed Z Buffer: " << TrueFalse(g.usesReversedZBuffer) << "\n"
       << "Graphics UV Starts At Top: " << TrueFalse(g.uvStartsAtTop) << "\n"
       << "\n"
       << "Device Name(Model): " << HostName() << "(" << OrUnknown(FirstLine("/sys/devices/virtual/dmi/id/product_name"))
       << ")\n"
       << "Operating System: " << OperatingSystem() << "\n"
       << "Processor Type: " << OrUnknown(ProcValue("/proc/cpuinfo", "model name")) << "\n"
       << "Processor Count: " << InternalGetProcessorCount() << "\n"
       << "System Memory Size: " << SystemMemoryMegabytes() << "\n"
       << "Display Refresh Rate: " << g.refreshRate << "\n";
  return info.str();
}

// Names are compared exactly, including case. Of the names this build can supply itself, "Android"
// and "Linux" have a value; "WindowsPlayer", "OSXPlayer" and "Unknown" end in NONE.
Device::Platform Device::PlatformNamed(std::string_view name) {
  if (name == "Android") return Platform::ANDROID;
  if (name == "IPhonePlayer") return Platform::IPHONE;
  if (name == "WindowsEditor") return Platform::WINDOWS_EDITOR;
  if (name == "OSXEditor") return Platform::MACOS_EDITOR;
  if (name == "Linux") return Platform::LINUX;
  // Once: every logged error also uploads the log.
  if (!reportedUnsupported) {
    // Set before logging, so that a call coming back here from the logging would not report again.
    reportedUnsupported = true;
    Debug::LogError("TambleEngine.Utility.Native.Device.GetPlatform: Unsupported platform (" + std::string(name) + ").");
  }
  return Platform::NONE;
}

Device::Platform Device::InternalGetPlatform() { return PlatformNamed(runtimePlatform); }

void Device::InternalClearUnusedMemory() {
  // The hook runs before the base class's own clearing, which happens whether or not a hook was
  // given.
  if (hooks.unloadUnusedAssets) hooks.unloadUnusedAssets();
  Utility::Device::InternalClearUnusedMemory();
}

}  // namespace TambleEngine::Utility::Native
