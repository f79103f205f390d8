/*
 * Turns the frame-driven cloud work into plain blocking calls: a method starts the work, then
 * RunUntil lets the server drain and runs one frame at a time until a callback has set a flag.
 * SignIn has to succeed before Publish, because it installs the front door that Publish uploads
 * through. Publish gathers what the callbacks report into one Result.
 */
#include "online/PublishRunner.h"

#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "online/ClientAWSManager.h"
#include "online/NetworkManager.h"
#include "online/SharedLevelFile.h"
#include "platform/cloud/local/LocalCloudClient.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::Network {

nlohmann::ordered_json PublishRunner::Result::ToJson() const {
  nlohmann::ordered_json line = {{"uuid", uuid}, {"md5", md5}, {"passedModeration", passedModeration}};
  if (!error.empty()) line["error"] = error;
  return line;
}

// client_ is built from the parameter dataFolder before dataFolder_ moves it away, which relies on
// the order the header declares the members in.
PublishRunner::PublishRunner(std::shared_ptr<Platform::Cloud::Local::LocalCloudServer> server,
                             std::filesystem::path dataFolder, std::string bucket, RunFrame runFrame)
    : server_(std::move(server)),
      client_(std::make_unique<Platform::Cloud::Local::LocalCloudClient>(server_, dataFolder)),
      dataFolder_(std::move(dataFolder)),
      bucket_(std::move(bucket)),
      runFrame_(std::move(runFrame)) {}

// The front door was given services of client_, so it is reset here, before the members are
// destroyed.
PublishRunner::~PublishRunner() {
  NetworkManager::Reset();
  server_->WaitUntilIdle();
}

// done is asked before each frame and once more at the end, so asking must change nothing. If it
// already answers true, no frame runs.
bool PublishRunner::RunUntil(const std::function<bool()>& done) {
  for (int frame = 0; frame < maxFrames && !done(); ++frame) {
    server_->WaitUntilIdle();
    runFrame_();
  }
  return done();
}

bool PublishRunner::SignIn() {
  NetworkManager::Reset();
  NetworkManager::aws =
      std::make_unique<ClientAWSManager>(CloudClients{client_->Identity(), client_->Sync(), client_->Functions(),
                                                      client_->Table(), dataFolder_, &client_->Storage(), bucket_});
  NetworkManager::aws->LoginToAWS();
  return RunUntil([] { return NetworkManager::IsInitialized; });
}

PublishRunner::Result PublishRunner::Publish(const std::shared_ptr<Edit::Project>& project) {
  Result result;
  const auto metaData = project ? project->GetProjectMetaData(false) : nullptr;
  // Set ahead of the upload, so a failed publish still names the key it aimed at.
  if (metaData) result.uuid = SharedLevelFile::LevelKey(NetworkManager::CognitoID(), metaData->referenceName);
  bool answered = false;
  Platform::Engine::Routines::Start(NetworkManager::StartLevelUploadIE(
      [&](const std::string& levelKey, const std::string&, const std::string&) {
        answered = true;
        result.uuid = levelKey;
        result.passedModeration = true;
      },
      [&](const std::exception& failure) {
        answered = true;
        result.error = FailureText(failure);
      },
      project, {}));
  if (!RunUntil([&answered] { return answered; })) result.error = "the cloud did not answer";
  // The MD5 is read back from the stored object's metadata and stays empty when the request fails
  // or finds no such entry.
  if (result.passedModeration) {
    bool headed = false;
    client_->Storage().Head(bucket_, result.uuid, [&](const auto& head) {
      headed = true;
      if (head.Ok() && head.value->metadata.contains("md5")) result.md5 = head.value->metadata.at("md5");
    });
    RunUntil([&headed] { return headed; });
  }
  return result;
}

}  // namespace TambleEngine::Network
