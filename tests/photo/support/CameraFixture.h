// The shell fixture with a live off-screen graphics context, the utility's
// routine hosts, a screen of the test's size and a fake camera installed
// (or none), and the camera service reset around every test.
#pragma once

#include <memory>
#include <vector>

#include "photo/camera/CameraManager.h"
#include "photo/support/FakeCamera.h"
#include "platform/device/CameraSource.h"
#include "platform/render/GraphicsContext.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Screen.h"
#include "shell/support/ShellFixture.h"
#include "shell/utility/Utility.h"

namespace PhotoTest {

// The program's one off-screen context, the shape of a phone held upright.
inline Platform::Render::GraphicsContext& Context() { return UITest::RenderContext(540, 1080); }

class CameraFixture : public ShellTest::ShellFixture {
protected:
  using CameraManager = TambleEngine::GraphicalInterface::Editor::CameraManager;

  void SetUp() override {
    ShellFixture::SetUp();
    Context();
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
    Platform::UI::Screen::SetSizeOverride(1080, 2160);
    InstallFakeCamera();
    CameraManager::ResetForTests();
  }

  void TearDown() override {
    CameraManager::ResetForTests();
    Platform::Device::CameraSource::Install(std::make_unique<Platform::Device::NoCameraSource>());
    Platform::UI::Screen::ClearSizeOverride();
    Platform::Render::RenderTexture::SetActive(nullptr);
    ShellFixture::TearDown();
  }

  FakeCameraSource& InstallFakeCamera() {
    auto source = std::make_unique<FakeCameraSource>(feed);
    camera = source.get();
    Platform::Device::CameraSource::Install(std::move(source));
    return *camera;
  }

  void InstallNoCamera() {
    camera = nullptr;
    Platform::Device::CameraSource::Install(std::make_unique<Platform::Device::NoCameraSource>());
  }

  // The uploaded pixels of a texture, rows from the bottom.
  static std::vector<Platform::Render::Color32> Pixels(const Platform::Render::Texture2D& texture) {
    return texture.ReadBackPixels();
  }

  FakeFeed feed;
  FakeCameraSource* camera = nullptr;
};

}  // namespace PhotoTest
