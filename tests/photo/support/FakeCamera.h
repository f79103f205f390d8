// A camera source of the test's making: its devices, their resolutions and
// focus support, and streams that deliver a given picture from the frame
// after they start (or never), report a rotation and mirroring, stop
// delivering on demand and note every focus point they are given.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/CameraSource.h"
#include "platform/engine/Clock.h"

namespace PhotoTest {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// What the fake's opened streams share with the test.
struct FakeFeed {
  int width = 1280;
  int height = 720;
  // The colour of pixel (x, y), y from the bottom.
  std::function<Rgb(int x, int y)> pixel = [](int, int) { return Rgb{200, 200, 200}; };
  float rotation = 0;
  bool mirrored = false;
  bool neverDelivers = false;
  // Frames after the start at which the first image arrives.
  int firstFrameDelay = 1;
  bool failed = false;
  int opened = 0;
  int stopped = 0;
  bool playing = false;
  std::vector<std::optional<Platform::Device::CameraStream::FocusPoint>> focusPoints;
  std::optional<std::pair<int, int>> askedSize;
};

class FakeStream final : public Platform::Device::CameraStream {
public:
  explicit FakeStream(FakeFeed& initialFeed) : feed(initialFeed) {}
  ~FakeStream() override { Stop(); }

  int Width() const override { return feed.width; }
  int Height() const override { return feed.height; }
  bool Start() override {
    if (feed.failed) return false;
    if (!feed.playing) startFrame = Platform::Engine::Clock::FrameCount();
    feed.playing = true;
    return true;
  }
  void Pause() override { feed.playing = false; }
  void Stop() override {
    if (stopped) return;
    stopped = true;
    feed.playing = false;
    ++feed.stopped;
  }
  bool Failed() const override { return feed.failed; }
  bool PollFrame(std::vector<std::uint8_t>& rgb) override {
    if (!feed.playing || feed.failed || feed.neverDelivers) return false;
    if (Platform::Engine::Clock::FrameCount() < startFrame + feed.firstFrameDelay) return false;
    if (delivered == Platform::Engine::Clock::FrameCount()) return false;
    delivered = Platform::Engine::Clock::FrameCount();
    rgb.resize(std::size_t(feed.width) * feed.height * 3);
    for (int y = 0; y < feed.height; ++y) {
      for (int x = 0; x < feed.width; ++x) {
        const Rgb c = feed.pixel(x, y);
        std::uint8_t* p = rgb.data() + (std::size_t(y) * feed.width + x) * 3;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
      }
    }
    return true;
  }
  float RotationAngle() const override { return feed.rotation; }
  bool VerticallyMirrored() const override { return feed.mirrored; }
  void SetFocusPoint(std::optional<FocusPoint> point) override { feed.focusPoints.push_back(point); }

private:
  FakeFeed& feed;
  std::int64_t startFrame = 0;
  std::int64_t delivered = -1;
  bool stopped = false;
};

class FakeCameraSource final : public Platform::Device::CameraSource {
public:
  explicit FakeCameraSource(FakeFeed& initialFeed) : feed(initialFeed) {}

  std::vector<Platform::Device::CameraDeviceInfo> devices = {{"FakeCam", {}, true}};

  std::vector<Platform::Device::CameraDeviceInfo> Devices() override { return devices; }
  std::unique_ptr<Platform::Device::CameraStream> Open(const std::string& deviceName, int width, int height) override {
    if (devices.empty() || deviceName != devices.front().name) return nullptr;
    feed.askedSize = std::pair{width, height};
    ++feed.opened;
    return std::make_unique<FakeStream>(feed);
  }

private:
  FakeFeed& feed;
};

}  // namespace PhotoTest
