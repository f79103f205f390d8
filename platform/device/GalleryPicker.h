// Picking a picture from the device's gallery: a title, a file filter and a
// size limit in, the picked file's path out, or none when the player picked
// nothing. The import page builds its chooser on this.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Device {

class GalleryPicker {
public:
  struct Request {
    std::string title;
    // Mime-style filter, "image/*" for pictures.
    std::string filter = "image/*";
    // Largest side in pixels the caller wants; 0 for no limit.
    int maxSize = 0;
  };
  using Callback = std::function<void(std::optional<std::string> path)>;

  virtual ~GalleryPicker() = default;
  // Calls back once, possibly later.
  virtual void PickImage(const Request& request, Callback callback) = 0;

  // The picker of this run, or none until one is installed.
  static GalleryPicker* Current();
  static void Install(std::unique_ptr<GalleryPicker> picker);
};

}  // namespace Platform::Device
