// Publishing a level from the command line (tamble --publish) and from
// tests: signs the player in on one embedded cloud client, puts the front
// door's services on it, runs the publish routine frame by frame until the
// cloud has answered, and reports the level's key, the MD5 of its file and
// the moderation's verdict. The front door is reset when it ends.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Platform::Cloud::Local {
class LocalCloudClient;
class LocalCloudServer;
}  // namespace Platform::Cloud::Local

namespace TambleEngine::Edit {
class Project;
}

namespace TambleEngine::Network {

class PublishRunner {
public:
  struct Result {
    std::string uuid;
    std::string md5;
    bool passedModeration = false;
    std::string error;  // empty unless the publish failed

    // {"uuid", "md5", "passedModeration"} and, after a failure, "error".
    nlohmann::ordered_json ToJson() const;
  };
  using RunFrame = std::function<void()>;

  static constexpr int maxFrames = 20000;

  PublishRunner(std::shared_ptr<Platform::Cloud::Local::LocalCloudServer> server, std::filesystem::path dataFolder,
                std::string bucket, RunFrame runFrame);
  ~PublishRunner();
  PublishRunner(const PublishRunner&) = delete;
  PublishRunner& operator=(const PublishRunner&) = delete;

  // False when the player could not sign in within maxFrames frames.
  bool SignIn();
  // The project carries its metadata (name, reference name, type, version
  // and published thumbnail).
  Result Publish(const std::shared_ptr<Edit::Project>& project);

  Platform::Cloud::Local::LocalCloudClient& Client() { return *client_; }
  // Runs frames until done answers true; false after maxFrames frames.
  bool RunUntil(const std::function<bool()>& done);

private:
  std::shared_ptr<Platform::Cloud::Local::LocalCloudServer> server_;
  std::unique_ptr<Platform::Cloud::Local::LocalCloudClient> client_;
  std::filesystem::path dataFolder_;
  std::string bucket_;
  RunFrame runFrame_;
};

}  // namespace TambleEngine::Network
