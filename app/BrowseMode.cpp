/*
 * Answers one level-list request by running the embedded cloud inside the process and printing the
 * result as JSON on stdout. The order's name is checked first; then the online state is reset, a
 * local server is given the game's functions and tables, and a runner signs the player in over it.
 * The request is answered through a callback, which fills a local variable that the runner waits
 * for. Each failure prints an error object instead of rows, with status 2 for an unknown order and
 * 1 when the sign-in or the answer fails.
 */
#include "app/BrowseMode.h"

#include <cstdio>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "cloud_functions/FunctionRegistry.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelListFunctions.h"
#include "online/GetLevelManager.h"
#include "online/NetworkManager.h"
#include "online/OnlineSetup.h"
#include "online/PublishRunner.h"
#include "online/SharedLevelFile.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameDriver.h"

namespace TambleApp {

using namespace Platform::Engine;

// Prints page 0 of one level list as one JSON line.
int BrowseLevels(const Options& options) {
  using namespace TambleEngine;
  using Network::GetLevelManager;
  std::optional<GetLevelManager::OrderBy> order;
  // Compares the text with the names of the values 1 to 6, so other text leaves the order empty
  // and ends with status 2 before a server is made.
  for (int value = 1; value <= 6; ++value)
    if (*options.browse == GetLevelManager::Name(static_cast<GetLevelManager::OrderBy>(value)))
      order = static_cast<GetLevelManager::OrderBy>(value);
  if (!order) {
    std::printf("%s\n", nlohmann::ordered_json{{"error", "unknown order"}}.dump().c_str());
    return 2;
  }
  NetworkManager::Reset();
  TambleEngine::Network::TearDownOnline();
  Platform::Cloud::Local::LocalCloudServer::Options cloud;
  cloud.folder = Platform::Cloud::LocalCloud::StorageRoot();
  auto server = std::make_shared<Platform::Cloud::Local::LocalCloudServer>(cloud);
  auto functions = std::make_shared<CloudFunctions::FunctionRegistry>();
  CloudFunctions::LevelFunctions::Register(*functions, &Network::SharedLevelFile::CheckDocument);
  CloudFunctions::LevelListFunctions::Register(*functions);
  server->SetFunctionHost(functions);
  CloudFunctions::LevelFunctions::DeclareTables(*server);
  std::string error;
  const auto settings = Platform::Cloud::CloudSettings::Load(options.online.cloudConfig, &error);
  Network::PublishRunner runner(server, Application::PersistentDataPath(), settings.bucket,
                                [] { FrameDriver::RunFrame(1.0 / defaultFrameRate); });
  if (!runner.SignIn()) {
    std::printf("%s\n", nlohmann::ordered_json{{"error", "the player could not sign in"}}.dump().c_str());
    return 1;
  }
  std::optional<GetLevelManager::LevelList> levels;
  GetLevelManager::Search search(0, *order, "");
  // Own levels are asked of the cloud even before the user record knows them.
  GetLevelManager::ownCreations = [] { return std::vector<std::string>{"?"}; };
  // The callback copies the list into a local. Arrival is told by has_value and not by size, so an
  // empty list counts as an answer and prints as [].
  GetLevelManager::GetLevelList(search, [&levels](const GetLevelManager::LevelList& list) { levels = list; });
  if (!runner.RunUntil([&levels] { return levels.has_value(); })) {
    std::printf("%s\n", nlohmann::ordered_json{{"error", "the cloud did not answer"}}.dump().c_str());
    return 1;
  }
  // An ordered_json keeps the keys in the order they are written here, so each row prints "uuid"
  // first and "md5" last.
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& level : *levels)
    rows.push_back({{"uuid", level->uuid},
                    {"name", level->name},
                    {"creatorUsername", level->creatorUsername},
                    {"likes", level->Likes()},
                    {"plays", level->plays},
                    {"wins", level->wins},
                    {"md5", level->md5}});
  std::printf("%s\n", rows.dump().c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace TambleApp
