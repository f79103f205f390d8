/*
 * Wraps a camera stream and copies its newest image into a texture when DidUpdateThisFrame is
 * asked; without that call the texture doesn't change.
 */
#include "photo/camera/WebCamTexture.h"

#include "platform/engine/Clock.h"

namespace TambleEngine::GraphicalInterface::Editor {

// The stream must not be null, as its size is read here. It is declared before the texture, so it
// is already set at that point.
WebCamTexture::WebCamTexture(std::unique_ptr<Platform::Device::CameraStream> initialStream)
    : stream(std::move(initialStream)),
      texture(std::make_shared<Platform::Render::Texture2D>(stream->Width(), stream->Height(),
                                                            Platform::Render::TextureFormat::RGB24, false)) {
  texture->SetName("WebCamTexture");
}

WebCamTexture::~WebCamTexture() { stream->Stop(); }

void WebCamTexture::Play() {
  if (!playing) playing = stream->Start();
}

void WebCamTexture::Pause() {
  if (!playing) return;
  stream->Pause();
  playing = false;
}

void WebCamTexture::Stop() {
  stream->Stop();
  playing = false;
}

bool WebCamTexture::IsPlaying() const { return playing && !stream->Failed(); }

bool WebCamTexture::DidUpdateThisFrame() {
  const std::int64_t now = Platform::Engine::Clock::FrameCount();
  // A second question in the same frame gets the stored answer; polling again would find the queue
  // drained and wrongly report no image.
  if (polledFrame == now) return updatedThisFrame;
  polledFrame = now;
  updatedThisFrame = false;
  // Only the newest of the images waiting is shown.
  while (IsPlaying() && stream->PollFrame(frame)) updatedThisFrame = true;
  if (updatedThisFrame) {
    texture->LoadRawTextureData(frame);
    texture->Apply(false, false);
  }
  return updatedThisFrame;
}

void WebCamTexture::Destroy() {
  Stop();
  texture->Destroy();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
