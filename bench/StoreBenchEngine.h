// What the project store's benchmarks run in: the main thread marked, a
// persistent data folder of their own (removed afterwards), the UI utility
// that starts the store's routines, and fake engine objects.
#pragma once

#include <filesystem>
#include <string>

#include "editing/ProjectHandler.h"
#include "platform/engine/Application.h"
#include "shell/utility/Utility.h"
#include "tests/engine_objects/support/Fakes.h"

class StoreBenchEngine {
public:
  explicit StoreBenchEngine(const std::string& folderName) : data(std::filesystem::temp_directory_path() / folderName) {
    Platform::Engine::Application::MarkMainThread();
    Platform::Engine::Application::SetPersistentDataPath(data);
    std::filesystem::create_directories(data);
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
  }
  ~StoreBenchEngine() {
    TambleEngine::GraphicalInterface::Editor::ProjectHandler::ReleaseAll();
    TambleEngine::GraphicalInterface::Editor::ProjectHandler::ForgetLocalListForTests();
    std::filesystem::remove_all(data);
  }
  StoreBenchEngine(const StoreBenchEngine&) = delete;
  StoreBenchEngine& operator=(const StoreBenchEngine&) = delete;

private:
  std::filesystem::path data;
  TestSupport::FakeFactories factories;
};
