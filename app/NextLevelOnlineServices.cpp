/*
 * Answers the next-level queue by sorting records into local and shared ones. IsShared decides it
 * from the uuid; GetProject, LoadProject and LevelRewardOf ask it first and pass local records to
 * the stored services this object owns, the others to LevelHandler or, for the reward, to the
 * record itself. GetLevelList has no local branch and translates the queue's search into the
 * cloud's own query.
 */
#include "app/NextLevelOnlineServices.h"

#include "foundation/Debug.h"
#include "editing/Project.h"
#include "online/GetLevelManager.h"
#include "online/LevelHandler.h"
#include "shell/pages/LevelMetaData.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Network::GetLevelManager;

// Yields an empty string for a record that is not a LevelMetaData, as only that type is read for
// an md5.
std::string Md5Of(const BaseMetaData& metadata) {
  const auto* level = dynamic_cast<const LevelMetaData*>(&metadata);
  return level ? level->md5 : std::string();
}

}  // namespace

bool NextLevelOnlineServices::IsShared(const BaseMetaData& metadata) {
  return !NextLevelStoredServices::IsPlainName(metadata.uuid);
}

void NextLevelOnlineServices::GetProject(const BaseMetaData& metadata,
                                         std::function<void(std::optional<Bytes>)> callback) {
  if (!IsShared(metadata)) return local->GetProject(metadata, std::move(callback));
  if (!callback) return;
  // One answer, whichever of the two ends comes.
  auto answer = std::make_shared<std::function<void(std::optional<Bytes>)>>(std::move(callback));
  LevelHandler::GetProject(
      {metadata.uuid, Md5Of(metadata)},
      [answer](const Bytes& bytes) {
        // The exchange empties the shared callback before calling it, so a second answer from
        // either end finds nothing to call.
        if (auto call = std::exchange(*answer, {})) call(bytes);
      },
      [answer, uuid = metadata.uuid](const std::exception& error) {
        Debug::LogWarning(std::string(className) + ".GetProject: " + uuid + ": " + error.what());
        if (auto call = std::exchange(*answer, {})) call(std::nullopt);
      });
}

void NextLevelOnlineServices::LoadProject(const Bytes& bytes, const BaseMetaData& metadata,
                                          std::function<void(ProjectPtr)> callback) {
  if (!IsShared(metadata)) return local->LoadProject(bytes, metadata, std::move(callback));
  if (!callback) return;
  LevelHandler::LoadProject(bytes, [callback = std::move(callback)](std::shared_ptr<Edit::Project> project) {
    callback(std::move(project));
  });
}

std::shared_ptr<LevelReward> NextLevelOnlineServices::LevelRewardOf(const BaseMetaData& metadata) {
  if (!IsShared(metadata)) return local->LevelRewardOf(metadata);
  // The reward the record was listed with; what is paid is still the cloud's to decide.
  return const_cast<BaseMetaData&>(metadata).LevelReward();
}

void NextLevelOnlineServices::GetLevelList(const Search& search, std::function<void(LevelList)> callback) {
  if (!callback) return;
  GetLevelManager::Search query;
  // RANDOMHOT stays when the search's order matches none of the names of values 1 to 6.
  query.OrderBy = GetLevelManager::OrderBy::RANDOMHOT;
  for (int order = 1; order <= 6; ++order) {
    const auto named = static_cast<GetLevelManager::OrderBy>(order);
    if (search.order == GetLevelManager::Name(named)) query.OrderBy = named;
  }
  query.SetSearchText(search.text);
  query.PageNr = search.page;
  query.StoryMode = search.storyMode;
  // Contest 0 means no contest, and the query then carries the level browser's id instead.
  query.EventID = search.contest != 0 ? search.contest : BaseMetaData::LEVELBROWSERID;
  // The two filters are pointers left unset when the search names nothing, instead of pointing at
  // an empty value.
  if (!search.sharedLevel.empty()) {
    query.LevelInfo = std::make_shared<GetLevelManager::SharedLevel>(GetLevelManager::SharedLevel{search.sharedLevel});
  }
  if (!search.includedLevels.empty()) {
    query.IncludeLevels = std::make_shared<std::vector<std::string>>(search.includedLevels);
  }
  GetLevelManager::GetLevelList(query, [callback = std::move(callback)](const GetLevelManager::LevelList& levels) {
    callback(LevelList(levels.begin(), levels.end()));
  });
}

}  // namespace TambleEngine::GraphicalInterface
