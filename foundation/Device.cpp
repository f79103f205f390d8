/*
 * Forwards each static question about the device to one shared back-end object, which Instance
 * makes through Creator on first use unless SetInstance has supplied one.
 */
#include "foundation/Device.h"

#include "foundation/NativeDevice.h"

#include <malloc.h>

namespace TambleEngine::Utility {
namespace {

std::unique_ptr<Device>& SingletonInstance() {
  static std::unique_ptr<Device> singletonInstance;
  return singletonInstance;
}

}  // namespace

std::shared_ptr<DataType::Vector2> Device::ScreenResolution() { return Instance().InternalScreenResolution(); }
int Device::GetProcessorCount() { return Instance().InternalGetProcessorCount(); }
std::string Device::GetSystemInfo() { return Instance().InternalGetSystemInfo(); }
Device::Platform Device::GetPlatform() { return Instance().InternalGetPlatform(); }
void Device::ClearUnusedMemory() { Instance().InternalClearUnusedMemory(); }

Device& Device::Instance() {
  auto& instance = SingletonInstance();
  if (!instance) instance = Creator::Device();
  return *instance;
}

// Destroys the former back-end, so no reference from Instance may be kept across this call.
// Passing null makes the next use create the default one again.
void Device::SetInstance(std::unique_ptr<Device> device) { SingletonInstance() = std::move(device); }

void Device::InternalClearUnusedMemory() { malloc_trim(0); }

std::unique_ptr<Device> Creator::Device() { return std::make_unique<Native::Device>(); }

}  // namespace TambleEngine::Utility
