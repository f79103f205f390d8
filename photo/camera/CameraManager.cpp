/*
 * Runs the device camera from opening to still picture, over one shared static state. StartUp
 * drops the old feed and opens device 0, or puts the placeholder in its place; Play starts the
 * feed and polls it once per frame until a first image marks the camera ready. CaptureFrame then
 * draws the current camera texture upright into a render target and reads back the part that
 * matches the screen's shape. StartUp must come before Play and CaptureFrame, since it supplies
 * the camera texture and the size cap that both the requested resolution and the final still
 * depend on.
 */
#include "photo/camera/CameraManager.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "engine_objects/Native/AssetCatalogue.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "foundation/Profiler.h"
#include "photo/camera/WebCamTexture.h"
#include "platform/device/CameraSource.h"
#include "platform/engine/Clock.h"
#include "platform/render/Graphics.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/Shader.h"
#include "platform/ui/Screen.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using Platform::Render::RenderTexture;
using Platform::Render::Texture2D;
using Platform::Render::TextureFormat;

struct State {
  int deviceIndex = 0;
  int maxSize = CameraManager::kDefaultMaxSize;
  CameraManager::Texture cameraTexture;
  std::shared_ptr<RenderTexture> renderTarget;
  std::unique_ptr<WebCamTexture> webCamTexture;
  std::shared_ptr<Platform::Render::Material> transfromTextureMaterial;
  // Set when a wait for the feed succeeds and cleared by Stop. It counts only while a feed is
  // open, because IsCameraReady answers true by itself without one.
  bool isCameraReady = false;
  // Whether the device in use takes a focus point, noted when it opened.
  bool isAutoFocusPointSupported = false;
  // Counts the feeds opened, so that a wait outlived by its feed ends.
  int feedGeneration = 0;
  CameraManager::Texture placeholder;
};

// The state is built on first use, so callers in other translation units don't depend on static
// initialisation order.
State& S() {
  static State state;
  return state;
}

std::string Head() { return CameraManager::kClassName; }

// The engine's default float text: "10" for 10, "2.5" for 2.5.
std::string FloatText(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// The shipped placeholder, loaded once; a grey sheet drawn here when the
// file is missing so that a broken install still shows something.
const CameraManager::Texture& Placeholder() {
  State& s = S();
  if (s.placeholder) return s.placeholder;
  using DataType::Native::AssetCatalogue;
  if (auto file = AssetCatalogue::FindFile(AssetCatalogue::Kind::Texture, CameraManager::kPlaceholderPath, Head())) {
    s.placeholder = DataType::Native::Texture2D::Utility::LoadImage(file->string(), true);
  }
  // Reached both when no file was found and when loading it gave no texture. The sheet needs width
  // * height * 3 bytes for RGB24, here 480 * 640 * 3 = 921600.
  if (!s.placeholder) {
    Debug::LogError(Head() + ": Missing placeholder picture " + CameraManager::kPlaceholderPath + ".");
    s.placeholder = std::make_shared<Texture2D>(480, 640, TextureFormat::RGB24, false);
    std::vector<std::uint8_t> grey(std::size_t(480) * 640 * 3, 200);
    s.placeholder->LoadRawTextureData(grey);
    s.placeholder->Apply(false, false);
  }
  s.placeholder->SetName("DefaultCamera");
  return s.placeholder;
}

bool HasWebCam() { return S().webCamTexture != nullptr; }

}  // namespace

bool CameraManager::CameraVerticallyMirrored() { return HasWebCam() && S().webCamTexture->VideoVerticallyMirrored(); }

float CameraManager::CameraRotationAngle() { return HasWebCam() ? S().webCamTexture->VideoRotationAngle() : 0.0f; }

const std::shared_ptr<Platform::Render::Material>& CameraManager::TransfromTextureMaterial() {
  State& s = S();
  if (!s.transfromTextureMaterial) {
    s.transfromTextureMaterial =
        std::make_shared<Platform::Render::Material>(Platform::Render::Shader::Find(kTransformShader));
  }
  // Mirroring is undone by a y scale of -1. Without a feed the angle is 0 and the scale is 1, so
  // the placeholder is drawn unchanged.
  const Platform::Render::Vector3 scale{1.0f, CameraVerticallyMirrored() ? -1.0f : 1.0f, 1.0f};
  s.transfromTextureMaterial->SetMatrix(
      kTransformMatrix, Platform::Render::Matrix4x4::TRS({0.0f, 0.0f, 0.0f}, CameraRotationAngle(), scale));
  return s.transfromTextureMaterial;
}

// The placeholder has no first image to wait for, so having no feed counts as ready.
bool CameraManager::IsCameraReady() { return !HasWebCam() || S().isCameraReady; }

const CameraManager::Texture& CameraManager::CameraTexture() { return S().cameraTexture; }

int CameraManager::MaxSize() { return S().maxSize; }

int CameraManager::DeviceIndex() { return S().deviceIndex; }

void CameraManager::MakeRenderTarget(int width, int height, const char* name) {
  State& s = S();
  if (s.renderTarget) s.renderTarget->Destroy();
  s.renderTarget = std::make_shared<RenderTexture>(width, height, 0);
  s.renderTarget->SetName(name);
}

void CameraManager::StartUp(int maxSize) {
  State& s = S();
  // The cap is stored before the camera is opened because RequestedResolution reads it. Stop comes
  // before the opening too: it clears the ready flag, so a new feed has to deliver an image of its
  // own before it can be used.
  s.maxSize = maxSize;
  Stop();
  if (HasCamera()) {
    InitializeCamera(0);
    return;
  }
  s.cameraTexture = Placeholder();
  MakeRenderTarget(s.cameraTexture->Width(), s.cameraTexture->Height(), "CameraRenderTarget");
}

bool CameraManager::HasCamera() { return !Platform::Device::CameraSource::Current().Devices().empty(); }

void CameraManager::InitializeCamera(int deviceIndex) {
  State& s = S();
  s.deviceIndex = deviceIndex;
  // The old feed is let go before the next device is opened, so two feeds are never held at once.
  // Counting up here as well ends a wait on the old feed even when the opening below fails.
  if (s.webCamTexture) {
    s.webCamTexture->Destroy();
    s.webCamTexture.reset();
    ++s.feedGeneration;
  }
  Platform::Device::CameraSource& source = Platform::Device::CameraSource::Current();
  const auto devices = source.Devices();
  if (deviceIndex < 0 || deviceIndex >= static_cast<int>(devices.size())) {
    Debug::LogError(Head() + ".InitializeCamera: No camera device " + std::to_string(deviceIndex) + ".");
    return;
  }
  const auto [width, height] = RequestedResolution(deviceIndex);
  auto stream = source.Open(devices[deviceIndex].name, width, height);
  if (!stream) {
    Debug::LogError(Head() + ".InitializeCamera: Unable to open camera " + devices[deviceIndex].name + ".");
    return;
  }
  s.webCamTexture = std::make_unique<WebCamTexture>(std::move(stream));
  // Shares the feed's own texture, so later images show up here without another assignment.
  // WaitForCameraPlay compares the two pointers to tell a live feed from a placeholder.
  s.cameraTexture = s.webCamTexture->Texture();
  s.isAutoFocusPointSupported = devices[deviceIndex].isAutoFocusPointSupported;
  ++s.feedGeneration;
}

// Picks the device resolution closest to the cap among those shaped like the screen. With a
// 1080x1920 screen (0.5625) and a cap of 2048, 640x480 (1.33) is dropped, 720x1280 is 768 away and
// 1080x1920 is 128 away, so the last is chosen. With no match left, the size is computed from the
// cap: 0.5625 * 2048 = 1152, giving 1152x2048.
std::pair<int, int> CameraManager::RequestedResolution(int deviceIndex) {
  const State& s = S();
  // In doubles, so that an entry 0.1 away in decimal (0.6 against 0.5) stays.
  const double aspect =
      static_cast<double>(Platform::UI::Screen::Width()) / static_cast<double>(Platform::UI::Screen::Height());
  std::vector<Platform::Device::CameraResolution> resolutions;
  const auto devices = Platform::Device::CameraSource::Current().Devices();
  if (deviceIndex >= 0 && deviceIndex < static_cast<int>(devices.size()))
    resolutions = devices[deviceIndex].resolutions;
  // Runs backwards so that erasing an entry moves only those already checked. The test decrements
  // after comparing, which keeps the unsigned index from wrapping inside the loop.
  for (auto it = resolutions.size(); it-- > 0;) {
    const double ratio = static_cast<double>(resolutions[it].width) / static_cast<double>(resolutions[it].height);
    if (std::abs(aspect - ratio) > 0.1) resolutions.erase(resolutions.begin() + static_cast<std::ptrdiff_t>(it));
  }
  if (!resolutions.empty()) {
    const Platform::Device::CameraResolution* best = nullptr;
    int bestDistance = 0;
    for (const auto& entry : resolutions) {
      const int distance = std::abs(std::max(entry.width, entry.height) - s.maxSize);
      // The strict comparison keeps the earlier entry when two are equally far from the cap.
      if (!best || distance < bestDistance) {
        best = &entry;
        bestDistance = distance;
      }
    }
    return {best->width, best->height};
  }
  const double size = static_cast<double>(s.maxSize);
  // nearbyint rounds halves to even in the default rounding mode.
  if (aspect > 1.0) return {s.maxSize, static_cast<int>(std::nearbyint(size / aspect))};
  return {static_cast<int>(std::nearbyint(aspect * size)), s.maxSize};
}

void CameraManager::Play(float waitTime, std::function<void(bool)> callback) {
  State& s = S();
  if (s.webCamTexture && !s.webCamTexture->IsPlaying()) s.webCamTexture->Play();
  Utility::Coroutine::SafeStartCoroutine(WaitForCameraPlay(waitTime, std::move(callback)), false, false);
}

// Both parameters are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first suspension. Success sets the ready flag and refocuses
// before the callback runs, so the callback may capture at once.
Platform::Engine::Routine CameraManager::WaitForCameraPlay(float waitTime, std::function<void(bool)> callback) {
  auto report = [callback](bool success) {
    if (success) {
      S().isCameraReady = true;
      FocusPoint();
    }
    if (callback) callback(success);
  };
  State& s = S();
  // With no feed, or with a camera texture that isn't the feed's, there is nothing to wait for and
  // the answer is success.
  if (!s.webCamTexture || s.cameraTexture != s.webCamTexture->Texture()) {
    report(true);
    co_return;
  }
  const int generation = s.feedGeneration;
  const double start = Platform::Engine::Clock::Time();
  while (true) {
    // A feed stopped or replaced meanwhile will never deliver to this wait.
    if (generation != s.feedGeneration || !s.webCamTexture) {
      // Bypasses report and logs nothing, since a replaced feed is no camera failure. This check
      // has to stay ahead of the poll below, which dereferences the feed that may have been reset
      // during the suspension.
      if (callback) callback(false);
      co_return;
    }
    // The image is looked for before the clock, so one that arrives in the very frame that passes
    // the limit still counts as success.
    if (s.webCamTexture->DidUpdateThisFrame()) {
      report(true);
      co_return;
    }
    if (Platform::Engine::Clock::Time() - start <= waitTime) {
      co_await Platform::Engine::NextFrame();
      continue;
    }
    Debug::LogError(Head() + ".WaitForCameraPlay: Unable to load camera (time out: " + FloatText(waitTime) +
                    " seconds).");
    // A timeout leaves the feed open and only reports; stopping it is up to the caller.
    report(false);
    co_return;
  }
}

// Pauses and resumes a feed that has already delivered. The first start belongs to Play, so a call
// before the camera is ready is refused with a logged error; without a feed the call does nothing.
void CameraManager::Record(bool active) {
  State& s = S();
  if (!s.webCamTexture) return;
  if (!IsCameraReady()) {
    Debug::LogError(Head() + ".Record: Camera is not ready!");
    return;
  }
  if (active && !s.webCamTexture->IsPlaying()) s.webCamTexture->Play();
  if (!active && s.webCamTexture->IsPlaying()) s.webCamTexture->Pause();
}

void CameraManager::Stop() {
  State& s = S();
  if (s.webCamTexture) {
    s.webCamTexture->Destroy();
    s.webCamTexture.reset();
    ++s.feedGeneration;
    s.isCameraReady = false;
  }
  // Dropped for the placeholder as well, so CaptureFrame throws after Stop until a camera or
  // placeholder is set again. The render target is kept for reuse.
  s.cameraTexture.reset();
}

void CameraManager::FocusPoint(std::optional<Platform::UI::Vector2> point) {
  State& s = S();
  if (!s.webCamTexture || !s.isAutoFocusPointSupported) return;
  if (point) {
    s.webCamTexture->SetAutoFocusPoint(Platform::Device::CameraStream::FocusPoint{point->x, point->y});
  } else {
    s.webCamTexture->SetAutoFocusPoint(std::nullopt);
  }
}

CameraManager::Texture CameraManager::CaptureFrame() {
  State& s = S();
  Texture frame;
  int x = 0, y = 0, w = 0, h = 0;
  {
    Profiler::Scope sample("CaptureFrame");
    // Only an open feed has to be playing and ready; the placeholder skips both checks and can be
    // captured right after StartUp.
    if (s.webCamTexture) {
      if (!s.webCamTexture->IsPlaying()) throw std::runtime_error(Head() + ".CaptureFrame: Camera is not playing.");
      if (!IsCameraReady()) throw std::runtime_error(Head() + ".CaptureFrame: Camera is not ready.");
    }
    if (!s.cameraTexture) throw std::runtime_error(Head() + ".CaptureFrame: No camera image.");
    const int width = s.cameraTexture->Width();
    const int height = s.cameraTexture->Height();
    // The target is rebuilt only when the image size changes, so repeated captures reuse it.
    if (!s.renderTarget || s.renderTarget->Width() != width || s.renderTarget->Height() != height) {
      MakeRenderTarget(width, height, "CameraRenderTexture");
    }
    Platform::Render::Graphics::Blit(s.cameraTexture, s.renderTarget, *TransfromTextureMaterial());

    const float screen =
        static_cast<float>(Platform::UI::Screen::Width()) / static_cast<float>(Platform::UI::Screen::Height());
    const float camera = static_cast<float>(width) / static_cast<float>(height);
    w = width;
    h = height;
    // Cuts the longer direction down to the screen's shape and centres the cut. A 1024x512 image
    // (2.0) on a square screen (1.0) keeps w = 1.0 / 2.0 * 1024 = 512 from x = 256; a screen wider
    // than the image trims the height instead.
    if (screen > camera) {
      h = static_cast<int>(camera / screen * static_cast<float>(height));
      y = (height - h) / 2;
    } else {
      w = static_cast<int>(screen / camera * static_cast<float>(width));
      x = (width - w) / 2;
    }
    // The casts above truncate, so an extreme shape could give 0; the texture is kept at least one
    // pixel each way.
    frame = std::make_shared<Texture2D>(std::max(w, 1), std::max(h, 1), TextureFormat::RGB24, false);
    frame->SetName("Frame");
    // ReadPixels takes its pixels from the active target, so ours is made active just for the read
    // and the previous one is put back for whoever was drawing.
    const std::shared_ptr<RenderTexture> previous = RenderTexture::Active();
    RenderTexture::SetActive(s.renderTarget);
    frame->ReadPixels({x, y, w, h}, 0, 0);
    RenderTexture::SetActive(previous);
    frame->Apply(false, true);
    s.renderTarget->Release();
  }
  DataType::Native::Texture2D::Utility::Rescale(frame, s.maxSize);
  return frame;
}

void CameraManager::ResetForTests() {
  Stop();
  State& s = S();
  // Destroyed explicitly because Stop leaves the render target alone, and the assignment below
  // would merely drop the pointer.
  if (s.renderTarget) s.renderTarget->Destroy();
  s = State{};
}

}  // namespace TambleEngine::GraphicalInterface::Editor
