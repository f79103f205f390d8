// Read-back of what was drawn: the screen (the off-screen back buffer when
// headless, the window's back buffer before it is presented) or a render
// target, as an image or a PNG file.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/render/Image.h"

namespace Platform::Render {

class RenderTexture;

class Screenshot {
public:
  static Image CaptureScreen();
  static Image Capture(const std::shared_ptr<RenderTexture>& target);
  static bool SaveScreenPng(const std::filesystem::path& path);
};

}  // namespace Platform::Render
