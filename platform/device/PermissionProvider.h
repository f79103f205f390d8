// The operating system's runtime permissions and the gallery plug-in's
// permission side: the camera permission (authorised or not, asking for it),
// the storage permission in the plug-in's own values, and the app's page in
// the system settings. The desktop grants everything and has no such page.
#pragma once

#include <memory>

namespace Platform::Device {

class PermissionProvider {
public:
  // The gallery plug-in's answers.
  static constexpr int kPluginDenied = 0;
  static constexpr int kPluginGranted = 1;
  static constexpr int kPluginShouldAsk = 2;

  virtual ~PermissionProvider() = default;

  virtual bool IsCameraAuthorized() = 0;
  // Shows the system's request; the answer shows in IsCameraAuthorized later.
  virtual void RequestCameraPermission() = 0;
  // The plug-in's check and request; any int may come back.
  virtual int CheckStoragePermission(bool readPermissionOnly) = 0;
  virtual int RequestStoragePermission(bool readPermissionOnly) = 0;
  virtual bool CanOpenSettings() = 0;
  virtual void OpenSettings() = 0;

  // The provider of this run: the desktop one unless another was installed.
  static PermissionProvider& Current();
  // None restores the desktop provider.
  static void Install(std::unique_ptr<PermissionProvider> provider);
};

class DesktopPermissionProvider final : public PermissionProvider {
public:
  bool IsCameraAuthorized() override { return true; }
  void RequestCameraPermission() override {}
  int CheckStoragePermission(bool) override { return kPluginGranted; }
  int RequestStoragePermission(bool) override { return kPluginGranted; }
  bool CanOpenSettings() override { return false; }
  void OpenSettings() override {}
};

}  // namespace Platform::Device
