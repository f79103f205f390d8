// A live graphics context, a persistent host whose interface manager hands
// out a small default thumbnail, and a fresh persistent data folder for each
// test of the project metadata and the project file layer (the shipped
// assets stay where they are: the graphics passes load their shaders from
// them). The wall clock of
// the date stamp and the save-step hook are reset afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editing/ProjectFileManager.h"
#include "editing/ProjectMetaData.h"
#include "foundation/support/TempFolder.h"
#include "photogeo/support/GraphicsFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/pages/UIManager.h"
#include "support/EngineFixture.h"

namespace EditingTest {

class ProjectStoreFixture : public EngineFixture {
protected:
  using Texture = std::shared_ptr<Platform::Render::Texture2D>;
  using PathType = TambleEngine::GraphicalInterface::Editor::ProjectFileManager::PathType;

  static constexpr int defaultWidth = 24;
  static constexpr int defaultHeight = 16;

  void SetUp() override {
    using namespace TambleEngine::GraphicalInterface;
    EngineFixture::SetUp();
    PhotoPipelineTest::Context();
    originalData = Platform::Engine::Application::PersistentDataPath();
    Platform::Engine::Application::SetPersistentDataPath(folder.Path("data"));
    ScenePersistent::ResetForTests();
    Platform::Engine::SceneObject* host = Platform::Engine::SceneObject::Create("ScenePersistent");
    host->AddComponent<ScenePersistent>();
    Platform::Engine::SceneObject::Create("UIManager", host)->AddComponent<UIManager>();
    Platform::Engine::Routines::Start(ScenePersistent::InitializeIE());
    Frames(3);
    UIManager::Instance()->SetProjectDefaultThumbnail(Picture(defaultWidth, defaultHeight, 200));
  }

  void TearDown() override {
    TambleEngine::ProjectMetaData::SetClock({});
    TambleEngine::GraphicalInterface::Editor::ProjectFileManager::SetSaveStepHook({});
    EngineFixture::TearDown();
    TambleEngine::GraphicalInterface::ScenePersistent::ResetForTests();
    Platform::Engine::Application::SetPersistentDataPath(originalData);
    Platform::Render::RenderTexture::SetActive(nullptr);
  }

  // A readable picture with a gradient that depends on the seed, so that
  // two seeds give different JPEGs.
  static Texture Picture(int width, int height, int seed) {
    auto texture = std::make_shared<Platform::Render::Texture2D>(width, height);
    std::vector<Platform::Render::Color32> pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        pixels.push_back({static_cast<std::uint8_t>((x * 9 + seed) % 256), static_cast<std::uint8_t>((y * 13) % 256),
                          static_cast<std::uint8_t>((x * y + seed * 3) % 256), 255});
      }
    }
    texture->SetPixels32(pixels);
    texture->SetName("Picture" + std::to_string(seed));
    texture->Apply(false, false);
    return texture;
  }

  // The player's root of that directory name.
  std::filesystem::path Root(const std::string& directory) const {
    return std::filesystem::path(folder.Path("data")) / directory;
  }

  // The names of the files directly in the folder, sorted.
  static std::vector<std::string> FileNames(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    const auto bytes = TestSupport::TempFolder::ReadAll(path.string());
    return {bytes.begin(), bytes.end()};
  }

  TestSupport::TempFolder folder;

private:
  std::filesystem::path originalData;
};

}  // namespace EditingTest
