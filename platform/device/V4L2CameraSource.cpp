/*
 * Finds video capture nodes and opens one as a stream that delivers RGB frames through plain
 * reads. Listing and opening both start from CandidatePaths, so Open refuses a name outside the
 * configured or scanned nodes. Open settles the frame size with the driver first and then hands
 * the descriptor to the stream, which closes it. A stream delivers nothing until Start, and Stop
 * is final because the descriptor is gone afterwards.
 */
#include "platform/device/V4L2CameraSource.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Platform::Device {

namespace {

// Repeats a request that a signal interrupted, so callers need not treat EINTR as a failure.
int Ioctl(int fd, unsigned long request, void* argument) {
  int result;
  do {
    result = v4l2_ioctl(fd, request, argument);
  } while (result == -1 && errno == EINTR);
  return result;
}

bool CapturesVideo(int fd) {
  v4l2_capability capability{};
  if (Ioctl(fd, VIDIOC_QUERYCAP, &capability) != 0) return false;
  // One device can expose several nodes. device_caps describes the opened node and capabilities
  // the whole device, so the narrower set decides when the driver fills it in. Read/write support
  // is required because PollFrame fetches frames with v4l2_read.
  const unsigned caps =
      (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
  return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_READWRITE);
}

std::vector<CameraResolution> DiscreteSizes(int fd) {
  std::vector<CameraResolution> sizes;
  v4l2_frmsizeenum size{};
  size.pixel_format = V4L2_PIX_FMT_RGB24;
  // The driver numbers its sizes from 0 and fails the request past the last one, which ends the
  // loop. A driver that reports a range instead of discrete sizes yields an empty list.
  for (size.index = 0; Ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
    if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;
    const CameraResolution entry{static_cast<int>(size.discrete.width), static_cast<int>(size.discrete.height)};
    if (std::find(sizes.begin(), sizes.end(), entry) == sizes.end()) sizes.push_back(entry);
  }
  return sizes;
}

class V4L2Stream final : public CameraStream {
public:
  // Takes ownership of the descriptor. The buffer holds exactly one frame at 3 bytes per pixel, so
  // 640 x 480 needs 921600 bytes.
  V4L2Stream(int initialFd, int initialWidth, int initialHeight)
      : fd(initialFd),
        width(initialWidth),
        height(initialHeight),
        buffer(std::size_t(initialWidth) * initialHeight * 3) {}
  ~V4L2Stream() override { Stop(); }

  int Width() const override { return width; }
  int Height() const override { return height; }
  bool Start() override {
    // Neither a stopped stream nor one whose read failed can be started again; the caller has to
    // open a new one.
    if (fd < 0 || failed) return false;
    playing = true;
    return true;
  }
  void Pause() override { playing = false; }
  void Stop() override {
    playing = false;
    if (fd >= 0) v4l2_close(fd);
    // Marks the descriptor as closed, so the destructor does not close it again after an explicit
    // Stop.
    fd = -1;
  }
  bool Failed() const override { return failed; }
  bool PollFrame(std::vector<std::uint8_t>& rgb) override {
    if (!playing || fd < 0) return false;
    const ssize_t got = v4l2_read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      // The descriptor is non-blocking, so EAGAIN only means that no frame is ready yet. Other
      // errors, apart from an interrupted read, mark the stream as failed for good.
      if (errno != EAGAIN && errno != EINTR) failed = true;
      return false;
    }
    // A partial frame is dropped and rgb keeps its earlier content.
    if (static_cast<std::size_t>(got) < buffer.size()) return false;
    // V4L2 rows run from the top; frames here run from the bottom.
    rgb.resize(buffer.size());
    const std::size_t row = std::size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
      // With a height of 480, output row 0 is copied from captured row 479 and output row 479 from
      // captured row 0.
      std::memcpy(rgb.data() + std::size_t(y) * row, buffer.data() + std::size_t(height - 1 - y) * row, row);
    }
    return true;
  }

private:
  int fd;
  int width;
  int height;
  std::vector<std::uint8_t> buffer;
  bool playing = false;
  bool failed = false;
};

}  // namespace

V4L2CameraSource::V4L2CameraSource(std::string initialDevicePath) : devicePath(std::move(initialDevicePath)) {}

std::vector<std::string> V4L2CameraSource::CandidatePaths() const {
  // A configured path is returned unchecked; whether it exists and captures video shows when it is
  // opened.
  if (!devicePath.empty()) return {devicePath};
  std::vector<std::string> paths;
  std::error_code code;
  // With the error code given, a /dev that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", code)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("video", 0) == 0) paths.push_back(entry.path().string());
  }
  // Directory order is unspecified, so sorting keeps the list stable. The order is textual:
  // video10 comes before video2.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<CameraDeviceInfo> V4L2CameraSource::Devices() {
  std::vector<CameraDeviceInfo> devices;
  for (const std::string& path : CandidatePaths()) {
    const int fd = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0) continue;
    if (CapturesVideo(fd)) devices.push_back(CameraDeviceInfo{path, DiscreteSizes(fd), false});
    v4l2_close(fd);
  }
  return devices;
}

std::unique_ptr<CameraStream> V4L2CameraSource::Open(const std::string& deviceName, int width, int height) {
  const std::vector<std::string> paths = CandidatePaths();
  if (std::find(paths.begin(), paths.end(), deviceName) == paths.end()) return nullptr;
  const int fd = v4l2_open(deviceName.c_str(), O_RDWR | O_NONBLOCK);
  if (fd < 0) return nullptr;
  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  // Raised to at least 1 before the cast, since a negative size would turn into a huge unsigned
  // one.
  format.fmt.pix.width = static_cast<unsigned>(std::max(width, 1));
  format.fmt.pix.height = static_cast<unsigned>(std::max(height, 1));
  format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
  format.fmt.pix.field = V4L2_FIELD_ANY;
  // The driver answers with the nearest size it has; libv4l2 converts to RGB.
  if (!CapturesVideo(fd) || Ioctl(fd, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 ||
      format.fmt.pix.width == 0 || format.fmt.pix.height == 0) {
    // No stream owns the descriptor yet, so it has to be closed here.
    v4l2_close(fd);
    return nullptr;
  }
  // Uses the size the driver settled on, which may differ from the one requested.
  return std::make_unique<V4L2Stream>(fd, static_cast<int>(format.fmt.pix.width),
                                      static_cast<int>(format.fmt.pix.height));
}

}  // namespace Platform::Device
