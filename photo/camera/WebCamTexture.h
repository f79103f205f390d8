// The live feed of one opened camera as a texture: each frame's newest image
// is uploaded into one RGB texture of the camera's size. The frame's feed is
// fetched once, on the first question about it in that frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/device/CameraSource.h"
#include "platform/render/Texture2D.h"

namespace TambleEngine::GraphicalInterface::Editor {

class WebCamTexture {
public:
  explicit WebCamTexture(std::unique_ptr<Platform::Device::CameraStream> initialStream);
  ~WebCamTexture();
  WebCamTexture(const WebCamTexture&) = delete;
  WebCamTexture& operator=(const WebCamTexture&) = delete;

  const std::shared_ptr<Platform::Render::Texture2D>& Texture() const { return texture; }
  int Width() const { return texture->Width(); }
  int Height() const { return texture->Height(); }

  void Play();
  void Pause();
  void Stop();
  // False once the device stopped delivering for good.
  bool IsPlaying() const;
  // Whether a new image arrived in this frame (and is in the texture now).
  bool DidUpdateThisFrame();
  float VideoRotationAngle() const { return stream->RotationAngle(); }
  bool VideoVerticallyMirrored() const { return stream->VerticallyMirrored(); }
  void SetAutoFocusPoint(std::optional<Platform::Device::CameraStream::FocusPoint> point) {
    stream->SetFocusPoint(point);
  }
  // Releases the texture's GPU side; the object is done with after it.
  void Destroy();

private:
  std::unique_ptr<Platform::Device::CameraStream> stream;
  std::shared_ptr<Platform::Render::Texture2D> texture;
  std::vector<std::uint8_t> frame;
  std::int64_t polledFrame = -1;
  bool updatedThisFrame = false;
  bool playing = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
