/*
 * Keeps the run's one picker, with no default built, so callers of Current() must be ready for
 * null.
 */
#include "platform/device/GalleryPicker.h"

namespace Platform::Device {

namespace {

std::unique_ptr<GalleryPicker>& Installed() {
  static std::unique_ptr<GalleryPicker> picker;
  return picker;
}

}  // namespace

GalleryPicker* GalleryPicker::Current() { return Installed().get(); }

void GalleryPicker::Install(std::unique_ptr<GalleryPicker> picker) { Installed() = std::move(picker); }

}  // namespace Platform::Device
