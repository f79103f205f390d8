/*
 * Turns the start-up options into installed devices: one camera source, the gallery picker and the
 * permission utility. Install also keeps the pictures folder, which PicturesFolder returns later;
 * before Install it is none.
 */
#include "photo/camera/PhotoDevices.h"

#include <memory>

#include "foundation/Debug.h"
#include "photo/pages/DesktopPicturePicker.h"
#include "photo/permissions/PermissionUtility.h"
#include "platform/device/CameraSource.h"
#include "platform/device/GalleryPicker.h"
#include "platform/device/PictureCameraSource.h"
#include "platform/device/V4L2CameraSource.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

std::optional<std::filesystem::path>& Pictures() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

// noCamera wins over a named camera. A name that begins with "/dev/" is opened as a device node,
// so "/dev/video0" goes to V4L2 while "shots/dev/a.png" is loaded as a picture. A source is
// returned on every path, so the install never receives null.
std::unique_ptr<Platform::Device::CameraSource> MakeSource(const PhotoDevices::Options& options) {
  using namespace Platform::Device;
  if (options.noCamera) return std::make_unique<NoCameraSource>();
  if (!options.camera) return std::make_unique<V4L2CameraSource>();
  if (options.camera->rfind("/dev/", 0) == 0) return std::make_unique<V4L2CameraSource>(*options.camera);
  std::string error;
  if (auto picture = PictureCameraSource::Load(*options.camera, error)) return picture;
  Debug::LogWarning("PhotoDevices: Refused camera picture " + *options.camera + " (" + error + "); no camera.");
  return std::make_unique<NoCameraSource>();
}

}  // namespace

void PhotoDevices::Install(const Options& options) {
  Platform::Device::CameraSource::Install(MakeSource(options));
  Pictures() = options.pictures;
  Platform::Device::GalleryPicker::Install(std::make_unique<DesktopPicturePicker>(options.pictures));
  PermissionUtility::Install();
}

const std::optional<std::filesystem::path>& PhotoDevices::PicturesFolder() { return Pictures(); }

}  // namespace TambleEngine::GraphicalInterface::Editor
