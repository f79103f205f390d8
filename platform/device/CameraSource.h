// The device cameras of this run: what a camera page can list, ask about and
// open. A desktop has a picture file standing in for a camera, V4L2 capture
// devices, or nothing; tests install a fake. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Device {

struct CameraResolution {
  int width = 0;
  int height = 0;
  bool operator==(const CameraResolution&) const = default;
};

struct CameraDeviceInfo {
  std::string name;
  // Empty when the device does not tell.
  std::vector<CameraResolution> resolutions;
  bool isAutoFocusPointSupported = false;
};

// One opened camera. Frames are 8-bit RGB, rows from the bottom up.
class CameraStream {
public:
  virtual ~CameraStream() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Starts or resumes delivering; false when the device cannot.
  virtual bool Start() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  // True once the device stopped delivering for good (unplugged, read error).
  virtual bool Failed() const { return false; }
  // Moves a frame delivered since the last call into rgb (Width x Height x 3
  // bytes); false when there is none.
  virtual bool PollFrame(std::vector<std::uint8_t>& rgb) = 0;
  // Clockwise degrees the image must turn to stand upright.
  virtual float RotationAngle() const { return 0; }
  virtual bool VerticallyMirrored() const { return false; }
  // Normalised image point (0..1 each way), or none for continuous focus.
  struct FocusPoint {
    float x = 0;
    float y = 0;
  };
  virtual void SetFocusPoint(std::optional<FocusPoint> /*point*/) {}
};

class CameraSource {
public:
  virtual ~CameraSource() = default;
  virtual std::vector<CameraDeviceInfo> Devices() = 0;
  // None when there is no such device or it cannot deliver the size asked
  // for or any other.
  virtual std::unique_ptr<CameraStream> Open(const std::string& deviceName, int width, int height) = 0;

  // The source of this run: V4L2 devices unless another was installed.
  static CameraSource& Current();
  // None restores the V4L2 source.
  static void Install(std::unique_ptr<CameraSource> source);
};

// A device without a camera.
class NoCameraSource final : public CameraSource {
public:
  std::vector<CameraDeviceInfo> Devices() override { return {}; }
  std::unique_ptr<CameraStream> Open(const std::string&, int, int) override { return nullptr; }
};

}  // namespace Platform::Device
