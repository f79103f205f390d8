// A picture file standing in for a camera (--camera FILE): one device at the
// picture's size whose one frame arrives in the frame after it starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/CameraSource.h"

namespace Platform::Device {

class PictureCameraSource final : public CameraSource {
public:
  // Pictures with more pixels than this, or a side above kMaxSide, are
  // refused from their header, before their pixels are allocated.
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxPixels = std::int64_t{8192} * 8192;
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;

  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the bottom
  };

  // The PNG or JPEG file as a source, or none with the reason in `error`.
  static std::unique_ptr<PictureCameraSource> Load(const std::filesystem::path& path, std::string& error);
  // PNG or JPEG bytes as RGB rows from the bottom; none with the reason.
  static std::optional<Picture> Decode(const std::vector<std::uint8_t>& bytes, std::string& error);

  explicit PictureCameraSource(std::string initialName, Picture initialPicture);

  std::vector<CameraDeviceInfo> Devices() override;
  std::unique_ptr<CameraStream> Open(const std::string& deviceName, int width, int height) override;

private:
  std::string name;
  std::shared_ptr<const Picture> picture;
};

}  // namespace Platform::Device
