// Video capture devices through libv4l2, which converts whatever the device
// sends into RGB. Either one named device node (--camera /dev/videoN) or
// every /dev/video* node that captures video.
#pragma once

#include <string>
#include <vector>

#include "platform/device/CameraSource.h"

namespace Platform::Device {

class V4L2CameraSource final : public CameraSource {
public:
  // An empty path lists every capture node present.
  explicit V4L2CameraSource(std::string initialDevicePath = {});

  std::vector<CameraDeviceInfo> Devices() override;
  std::unique_ptr<CameraStream> Open(const std::string& deviceName, int width, int height) override;

private:
  std::vector<std::string> CandidatePaths() const;

  std::string devicePath;
};

}  // namespace Platform::Device
