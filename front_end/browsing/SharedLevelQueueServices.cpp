/*
 * Routes each request of the next-level queue by one test, IsSharedLevel: a row of the cloud's
 * lists goes to the two online functions, and the rest goes to the wrapped services. Fetching and
 * loading are separate calls that both take the record, so the same record has to accompany the
 * bytes from the first call to the second.
 */
#include "front_end/browsing/SharedLevelQueueServices.h"

#include <exception>
#include <utility>

#include "editing/Project.h"
#include "foundation/Debug.h"
#include "online/LevelHandler.h"
#include "shell/pages/LevelMetaData.h"

namespace TambleEngine::GraphicalInterface {

// The wrapped services must be present, since forwarded calls use them without a check. The online
// functions are filled in one by one, so a caller may replace one and keep the default of the
// other.
SharedLevelQueueServices::SharedLevelQueueServices(std::unique_ptr<NextLevelServices> initialLocal,
                                                   Online initialOnline)
    : local(std::move(initialLocal)), online(std::move(initialOnline)) {
  if (!online.download) {
    online.download = [](const std::string& uuid, const std::string& md5,
                         std::function<void(std::optional<Bytes>)> done) {
      // Answered once: with the bytes, or with none after the online layer's own report.
      auto answer = std::make_shared<std::function<void(std::optional<Bytes>)>>(std::move(done));
      LevelHandler::GetProject(
          {uuid, md5},
          [answer](const LevelHandler::Bytes& bytes) {
            // The exchange empties the shared slot before the call is made, so a second answer,
            // from either callback, finds nothing left to run.
            if (auto call = std::exchange(*answer, {})) call(bytes);
          },
          [answer, uuid](const std::exception& error) {
            Debug::LogError(std::string(className) + ": Failed downloading " + uuid + ": " + error.what());
            if (auto call = std::exchange(*answer, {})) call(std::nullopt);
          });
    };
  }
  if (!online.load) {
    online.load = [](const Bytes& bytes, std::function<void(ProjectPtr)> done) {
      LevelHandler::LoadProject(bytes, [done = std::move(done)](std::shared_ptr<Edit::Project> project) {
        if (done) done(std::move(project));
      });
    };
  }
}

bool SharedLevelQueueServices::IsSharedLevel(const BaseMetaData& metadata) {
  // The pointer cast yields null for another kind of record. A row with a key but an empty MD5
  // also fails the test and goes to the wrapped services.
  const auto* row = dynamic_cast<const LevelMetaData*>(&metadata);
  return row && !row->uuid.empty() && !row->md5.empty();
}

void SharedLevelQueueServices::GetProject(const BaseMetaData& metadata,
                                          std::function<void(std::optional<Bytes>)> callback) {
  if (!IsSharedLevel(metadata)) {
    local->GetProject(metadata, std::move(callback));
    return;
  }
  // IsSharedLevel has just proved the type, so this cast needs no check.
  const auto& row = static_cast<const LevelMetaData&>(metadata);
  online.download(row.uuid, row.md5, std::move(callback));
}

void SharedLevelQueueServices::LoadProject(const Bytes& bytes, const BaseMetaData& metadata,
                                           std::function<void(ProjectPtr)> callback) {
  // The same test as in GetProject, so the side that fetched the bytes also unpacks them.
  if (!IsSharedLevel(metadata)) {
    local->LoadProject(bytes, metadata, std::move(callback));
    return;
  }
  online.load(bytes, std::move(callback));
}

std::shared_ptr<LevelReward> SharedLevelQueueServices::LevelRewardOf(const BaseMetaData& metadata) {
  return IsSharedLevel(metadata) ? metadata.levelReward : local->LevelRewardOf(metadata);
}

void SharedLevelQueueServices::LoadCampaignLevel(
    const CampaignLevelData& data, std::function<void(ProjectPtr, std::shared_ptr<CampaignLevelData>)> callback) {
  local->LoadCampaignLevel(data, std::move(callback));
}

bool SharedLevelQueueServices::SetShippedMetaData(Play::Project& project, const std::string& referenceName,
                                                  const std::string& directoryName) {
  return local->SetShippedMetaData(project, referenceName, directoryName);
}

void SharedLevelQueueServices::GetLevelList(const Search& search, std::function<void(LevelList)> callback) {
  local->GetLevelList(search, std::move(callback));
}

}  // namespace TambleEngine::GraphicalInterface
