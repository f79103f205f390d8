/*
 * Holds the run's one permission provider in a function-local static, which Current fills with the
 * desktop provider whenever it is empty.
 */
#include "platform/device/PermissionProvider.h"

namespace Platform::Device {

namespace {

std::unique_ptr<PermissionProvider>& Installed() {
  static std::unique_ptr<PermissionProvider> provider;
  return provider;
}

}  // namespace

PermissionProvider& PermissionProvider::Current() {
  std::unique_ptr<PermissionProvider>& provider = Installed();
  if (!provider) provider = std::make_unique<DesktopPermissionProvider>();
  return *provider;
}

// Destroys the previous provider, so references obtained from Current earlier must not be used
// afterwards.
void PermissionProvider::Install(std::unique_ptr<PermissionProvider> provider) { Installed() = std::move(provider); }

}  // namespace Platform::Device
