// Start-up of the photo screens' devices: which camera source the run uses
// (a picture file, a V4L2 device node, the V4L2 devices present, or none),
// the folder that stands for the device's picture gallery, and the
// permission utility installed as the texture utility's storage permission.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace TambleEngine::GraphicalInterface::Editor {

class PhotoDevices {
public:
  struct Options {
    // A picture file or a /dev/video* node; none: the V4L2 devices present.
    std::optional<std::string> camera;
    bool noCamera = false;
    std::optional<std::filesystem::path> pictures;
  };

  // A picture that cannot be read, or that declares more pixels than the
  // decoder takes, is refused with one logged line naming the file, and
  // the run goes on without a camera.
  static void Install(const Options& options);
  // The pictures folder given at start-up, or none.
  static const std::optional<std::filesystem::path>& PicturesFolder();
};

}  // namespace TambleEngine::GraphicalInterface::Editor
