// A clean engine with the play simulation installed (deterministic scripts)
// and an offscreen graphics context, for tests that load the shipped level
// files from assets/levels.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/IOCompression.h"
#include "foundation/MemoryStream.h"
#include "level/Project.h"
#include "level/Systems/Creator.h"
#include "platform/engine/Application.h"
#include "platform/render/GraphicsContext.h"
#include "simulation/SheetMedia.h"
#include "simulation/SimulationInstall.h"
#include "support/EngineFixture.h"

// Builds on the clean engine by registering native game objects, installing the play simulation
// and creating a 64 by 64 offscreen context, then undoes this in TearDown before the base fixture
// cleans up. The static helpers locate a level's files, read them whole and unpack the compressed
// half. A test passes the resulting text and bytes on to a project.
class ShippedAssetsFixture : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TambleEngine::DataType::Native::GameObject::Register();
    TambleEngine::Play::Simulation::Install({.deterministicScripts = true});
    context = Platform::Render::GraphicsContext::CreateOffscreen(64, 64);
  }
  void TearDown() override {
    // The global pointer to the playing project is cleared first, then the registrations are
    // emptied, so that the next test finds none of them.
    TambleEngine::Play::Project::SetPlayingProject(nullptr);
    TambleEngine::Play::Simulation::SheetMedia::Unregister();
    TambleEngine::Play::Systems::Creator::Install({});
    TambleEngine::DataType::Creator::RegisterGameObjects({});
    context.reset();
    EngineFixture::TearDown();
  }

  static std::filesystem::path Levels() { return Platform::Engine::Application::StreamingAssetsPath() / "levels"; }
  static std::string Read(const std::filesystem::path& path) {
    // A file that can't be opened gives an empty string, not an error.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The binary half of a shipped pair, unpacked.
  static std::vector<std::uint8_t> ReadBinary(const std::string& name) {
    // For the name "x" this reads levels/x_binary.txt and returns the decompressed bytes.
    const std::string packed = Read(Levels() / (name + "_binary.txt"));
    TambleEngine::Utility::MemoryStream input(std::vector<std::uint8_t>(packed.begin(), packed.end()));
    TambleEngine::Utility::MemoryStream output;
    TambleEngine::Utility::IOCompression::Decompress(input, output);
    return output.Bytes();
  }

  std::unique_ptr<Platform::Render::GraphicsContext> context;
};
