/*
 * Publishes one stored level from the command line, with as much of the game around it as the
 * publish needs. PublishLevel loads the level, builds the persistent interface objects, draws the
 * thumbnail and fills in a fresh record, then swaps the running online layer for a cloud server of
 * its own and lets the publish runner sign in and send the project. The interface is set up before
 * the default thumbnail is handed to it, and the old online layer is torn down before the new
 * sign-in.
 */
#include "app/PublishMode.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/LevelThumbnail.h"
#include "cloud_functions/LevelFunctions.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "foundation/FUtility.h"
#include "foundation/VersionManager.h"
#include "online/NetworkManager.h"
#include "online/OnlineSetup.h"
#include "online/PublishRunner.h"
#include "online/SharedLevelFile.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "shell/pages/UIManager.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleApp {

namespace {

using namespace Platform::Engine;

// The published level's thumbnail, drawn from the project's own JSON.
std::shared_ptr<Platform::Render::Texture2D> PublishThumbnail(TambleEngine::Edit::Project& project,
                                                              const std::string& name) {
  std::string json;
  std::vector<std::uint8_t> bytes;
  // The drawing reads JSON, so the project is saved to memory first; the bytes that come with it
  // are not used here.
  project.Save(json, bytes, SerializeAttribute::Flag::Edit);
  auto texture =
      std::make_shared<Platform::Render::Texture2D>(TambleApp::levelThumbnailWidth, TambleApp::levelThumbnailHeight);
  texture->SetPixels32(TambleApp::DrawLevelThumbnail(nlohmann::json::parse(json, nullptr, false)));
  texture->SetName("PublishThumbnail (" + name + ")");
  texture->Apply(false, false);
  return texture;
}

}  // namespace

// Publishes the stored level and prints its one JSON line.
int PublishLevel(const Options& options, const TambleEngine::Play::Simulation::LevelRunner::Loader& loader) {
  using namespace TambleEngine;
  const auto print = [](const nlohmann::ordered_json& line) {
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
  };
  std::string error;
  std::unique_ptr<Play::Project> loaded = Play::Simulation::LevelRunner(loader).Load(*options.publish, error);
  // The cast gives null both for a failed load and for a level that is not an Edit::Project; the
  // fallback text serves when the loader left no message.
  if (!dynamic_cast<Edit::Project*>(loaded.get())) {
    print({{"passedModeration", false}, {"error", error.empty() ? "not an editable level" : error}});
    return 1;
  }
  // Ownership moves to a shared pointer whose deleter calls Destroy before delete, so the early
  // returns below need no clean-up of their own.
  std::shared_ptr<Edit::Project> project(static_cast<Edit::Project*>(loaded.release()), [](Edit::Project* done) {
    done->Destroy();
    delete done;
  });
  // The persistent interface manager hands a new record its default picture.
  SceneObject* host = SceneObject::Create("ScenePersistent");
  host->AddComponent<GraphicalInterface::ScenePersistent>();
  SceneObject::Create("UIManager", host)->AddComponent<GraphicalInterface::UIManager>();
  Routines::Start(GraphicalInterface::ScenePersistent::InitializeIE());
  // A few frames let the routine started above advance before the interface manager is used.
  for (int frame = 0; frame < 3; ++frame) FrameDriver::RunFrame(1.0 / defaultFrameRate);
  const auto thumbnail = PublishThumbnail(*project, options.publishName);
  if (auto* manager = GraphicalInterface::UIManager::Instance()) manager->SetProjectDefaultThumbnail(thumbnail);
  auto metaData = std::make_shared<ProjectMetaData>();
  metaData->name = options.publishName;
  // A kept project takes a reference name of the player's own projects, which the level's key then ends with.
  metaData->referenceName =
      options.keepProject ? GraphicalInterface::Editor::ProjectHandler::UserOwned::GetUniqueProjectReferenceName()
                          : Utility::FUtility::SanitizePath(std::filesystem::path(*options.publish).stem().string());
  metaData->projectType = Play::ProjectType::CLASSIC;
  metaData->appVersion = VersionManager::CurrentVersionNumber();
  project->SetProjectMetaData(metaData);
  metaData->publishedThumbnail = thumbnail;

  // The publish signs in on a cloud of its own over the same folder.
  NetworkManager::Reset();
  TambleEngine::Network::TearDownOnline();
  Platform::Cloud::Local::LocalCloudServer::Options cloud;
  cloud.folder = Platform::Cloud::LocalCloud::StorageRoot();
  auto server = std::make_shared<Platform::Cloud::Local::LocalCloudServer>(cloud);
  // The level functions are put on the server, with the shared level's document check, before the
  // runner signs in and publishes through it.
  CloudFunctions::LevelFunctions::Serve(*server, &Network::SharedLevelFile::CheckDocument);
  const auto settings = Platform::Cloud::CloudSettings::Load(options.online.cloudConfig, &error);
  // The last argument lets the runner turn the game loop itself while this function is still on
  // the stack.
  Network::PublishRunner runner(server, Application::PersistentDataPath(), settings.bucket,
                                [] { FrameDriver::RunFrame(1.0 / defaultFrameRate); });
  if (!runner.SignIn()) {
    print({{"passedModeration", false}, {"error", "the player could not sign in"}});
    return 1;
  }
  const auto result = runner.Publish(project);
  // Saving is the last condition, so a project is kept only after it passed. A failed save gives
  // status 1 although passedModeration stays true, as the publish has already gone through by
  // then.
  if (options.keepProject && result.passedModeration &&
      !GraphicalInterface::Editor::ProjectHandler::SaveAndStoreProject(project.get())) {
    print({{"passedModeration", true}, {"error", "the project could not be kept"}});
    return 1;
  }
  print(result.ToJson());
  return result.passedModeration ? 0 : 1;
}

}  // namespace TambleApp
