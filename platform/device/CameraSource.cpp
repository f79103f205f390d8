/*
 * Keeps the run's one camera source in a function-local static, built on first use; installing
 * another destroys the old one, so references taken from Current() before that dangle.
 */
#include "platform/device/CameraSource.h"

#include "platform/device/V4L2CameraSource.h"

namespace Platform::Device {

namespace {

std::unique_ptr<CameraSource>& Installed() {
  static std::unique_ptr<CameraSource> source;
  return source;
}

}  // namespace

CameraSource& CameraSource::Current() {
  std::unique_ptr<CameraSource>& source = Installed();
  if (!source) source = std::make_unique<V4L2CameraSource>();
  return *source;
}

void CameraSource::Install(std::unique_ptr<CameraSource> source) { Installed() = std::move(source); }

}  // namespace Platform::Device
