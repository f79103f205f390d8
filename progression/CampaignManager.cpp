/*
 * Turns the catalog record of campaign groups into level groups and loads a chosen level's project
 * behind a loading screen. Lookups go through Instance() and Groups(), which reads the record on
 * first use unless SetGroups() came first. A load stores the level and its callback in the
 * manager, starts the loading screen, asks DailyLevelServices for the project and ends in
 * OnProjectLoaded(), which passes the result on. The stored callback doubles as the busy flag
 * behind LoadPending(), so both outcomes clear it before they run it.
 */
#include "progression/CampaignManager.h"

#include <filesystem>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/FUtility.h"
#include "foundation/PlayerPrefs.h"
#include "platform/engine/Application.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/MetadataItem.h"
#include "shell/loading/LoadingScreenLevel.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using ErrorHandler::ErrorExceptionInterface;
using Json = nlohmann::ordered_json;

// Texts passed in start with ": " because the class name is put directly in front of them.
void LogError(const std::string& text) { Debug::LogError(std::string(CampaignManager::fullName) + text); }

constexpr const char* unregisteredText = ": Unregistered level group type, make sure it is registered here.";

// The match is exact, case included. A new group type needs its line here and its own case in
// Name(), which answers "FIRSTCAMPAIGN" for whatever is not INTRODUCTION.
std::optional<CampaignManager::GroupType> TypeOf(const std::string& name) {
  if (name == "INTRODUCTION") return CampaignManager::GroupType::INTRODUCTION;
  if (name == "FIRSTCAMPAIGN") return CampaignManager::GroupType::FIRSTCAMPAIGN;
  return std::nullopt;
}

// One {"id", "amount"} entry; none when it is not readable.
std::optional<std::pair<std::string, int>> RewardOf(const Json& entry) {
  // The types are tested before get<>(), which throws on a mismatch. A fractional amount such as
  // 2.5 is no integer, so it makes the entry unreadable.
  if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() || !entry.contains("amount") ||
      !entry["amount"].is_number_integer())
    return std::nullopt;
  return std::pair{entry["id"].get<std::string>(), entry["amount"].get<int>()};
}

std::shared_ptr<CampaignLevelData> LevelOf(const Json& entry) {
  if (!entry.is_object() || !entry.contains("uuid") || !entry["uuid"].is_string()) return nullptr;
  auto level = std::make_shared<CampaignLevelData>();
  level->uuid = entry["uuid"].get<std::string>();
  level->referenceName = level->uuid;
  // A level without a name shows its uuid instead.
  level->name = entry.value("name", level->uuid);
  level->type = "Platform_CLASSIC";
  std::vector<LevelReward::Reward> rewards;
  if (entry.contains("rewards") && entry["rewards"].is_array())
    for (const auto& reward : entry["rewards"])
      if (const auto read = RewardOf(reward)) rewards.push_back({read->first, read->second});
  // The level gets a reward object even when the list is empty; an unreadable reward drops only
  // itself.
  level->SetLevelReward(std::make_shared<CampaignLevelReward>(std::move(rewards)));
  return level;
}

}  // namespace

CampaignManager* CampaignManager::Instance() { return ScenePersistent::GetSingletonComponent<CampaignManager>(); }

const char* CampaignManager::Name(GroupType type) {
  return type == GroupType::INTRODUCTION ? "INTRODUCTION" : "FIRSTCAMPAIGN";
}

CampaignManager::CampaignGroupDict CampaignManager::ReadGroups(const Json& customData) {
  CampaignGroupDict groups;
  const Json list = customData.is_object() ? customData.value("groups", Json::array()) : Json::array();
  for (const auto& group : list) {
    // value() throws on anything but an object, hence the test before it. A null type then covers
    // both a malformed group and an unknown name.
    const auto type = group.is_object() ? TypeOf(group.value("type", std::string())) : std::nullopt;
    if (!type) {
      LogError(": A campaign group without a known type was skipped.");
      continue;
    }
    // Unreadable levels are left out, which moves the later ones up: if the second of three
    // entries is dropped, the third gets level index 1.
    std::vector<std::shared_ptr<CampaignLevelData>> levels;
    for (const auto& entry : group.value("levels", Json::array()))
      if (auto level = LevelOf(entry)) levels.push_back(std::move(level));
    const auto reward = RewardOf(group.value("reward", Json()));
    // A second group of the same type replaces the first. A group with no readable reward is still
    // kept, with a reward amount of 0.
    groups[*type] =
        CampaignLevelGroup(Name(*type), reward.value_or(std::pair<std::string, int>{"", 0}), std::move(levels));
  }
  return groups;
}

CampaignManager::CampaignGroupDict& CampaignManager::Groups() {
  // An empty optional means "not read yet", while an empty map means "read, nothing there". A
  // missing record is therefore reported once and not looked up again.
  if (!campaignGroupDict) {
    const auto record =
        std::dynamic_pointer_cast<Items::MetadataItem>(Database::CatalogDatabase::GetItemByKey(groupsRecord));
    if (!record) LogError(std::string(": The catalog has no \"") + groupsRecord + "\"; there are no campaign levels.");
    // Kept once read: the groups are fixed for the run.
    campaignGroupDict = record ? ReadGroups(record->CustomData()) : CampaignGroupDict{};
  }
  return *campaignGroupDict;
}

// The pointer leads into the manager's own map, so it must not be kept across SetGroups(), which
// replaces that map.
CampaignLevelGroup* CampaignManager::GetLevelGroup(GroupType groupType) {
  CampaignManager* manager = Instance();
  if (!manager) return nullptr;
  const auto found = manager->Groups().find(groupType);
  if (found != manager->Groups().end()) return &found->second;
  LogError(unregisteredText);
  return nullptr;
}

std::shared_ptr<CampaignLevelData> CampaignManager::GetCampaignData(GroupType groupType, int levelIndex) {
  const CampaignLevelGroup* group = GetLevelGroup(groupType);
  if (!group) {
    LogError(unregisteredText);
    return nullptr;
  }
  // An index outside 0 to Count() - 1 gives null without an error in the log, unlike a missing
  // group.
  if (levelIndex < 0 || levelIndex >= group->Count()) return nullptr;
  return group->Item(levelIndex);
}

// The group comes back null when it is not found; the type and the stored preference are set
// either way.
void CampaignManager::GetIntroductionCampaignGroup(CampaignLevelGroup*& group, GroupType& groupType) {
  groupType = GroupType::INTRODUCTION;
  group = GetLevelGroup(groupType);
  PlayerPrefs::SetLocalValue(introductionKey, 0);
}

std::vector<std::string> CampaignManager::GetAllCampaignIDs() {
  std::vector<std::string> ids;
  // Joined as text because projectDirectory begins with a slash: a path join would take it as
  // rooted and drop the assets folder.
  const std::string folder = Platform::Engine::Application::StreamingAssetsPath().string() + projectDirectory;
  for (const auto& file : TambleEngine::Utility::FUtility::GetFiles(folder)) {
    const std::filesystem::path path(file);
    std::string extension = path.extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".binary") ids.push_back(path.stem().string());
  }
  return ids;
}

// Does not test LoadPending() itself; the overload by group and index does so before it comes
// here.
void CampaignManager::LoadCampaignLevel(std::shared_ptr<CampaignLevelData> campaignLevelData,
                                        ProjectLoaded projectLoaded) {
  CampaignManager* manager = Instance();
  if (!manager || !campaignLevelData) {
    if (projectLoaded) projectLoaded(nullptr, campaignLevelData);
    return;
  }
  // Level and callback are stored before BeginLoading, so they are in place however soon the
  // project arrives.
  manager->currentCampaignLevelData = campaignLevelData;
  manager->onProjectLoaded = std::move(projectLoaded);
  LoadingScreenLevel::SetCurrentMetaData(campaignLevelData);
  LoadingScreenManager::BeginLoading(
      "", LoadingScreenManager::LoadingType::LEVELINFOSCREEN, true, 0.0f, false,
      [manager, name = campaignLevelData->referenceName] {
        DailyLevelServices::Current().LoadCampaignProject(
            name, [manager](DailyLevelServices::ProjectPtr project) { manager->OnProjectLoaded(std::move(project)); });
      });
}

void CampaignManager::OnProjectLoaded(DailyLevelServices::ProjectPtr project) {
  if (!project) {
    // Missing or refused files: the screen goes, the next load is free and the caller hears of the failure.
    LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::INSTANT);
    const ProjectLoaded callback = std::move(onProjectLoaded);
    // A moved-from function has no guaranteed state, so it is emptied explicitly. This comes
    // before the callback runs, which may then start another load.
    onProjectLoaded = nullptr;
    const auto data = std::move(currentCampaignLevelData);
    currentCampaignLevelData = nullptr;
    ErrorExceptionInterface::DoException(
        std::runtime_error("Failed loading the campaign level " + (data ? data->referenceName : std::string()) + "."),
        false);
    if (callback) callback(nullptr, data);
    return;
  }
  LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE);
  // Until the login is done the callback stays stored, so LoadPending() remains true although the
  // project is already here.
  DailyLevelServices::Current().WaitAsyncLogin([this, project = std::move(project)] {
    const ProjectLoaded callback = std::move(onProjectLoaded);
    onProjectLoaded = nullptr;
    if (callback) callback(project, currentCampaignLevelData);
  });
}

// A load refused here only logs or returns; projectLoaded is not run, so the caller gets no answer
// through it.
void CampaignManager::LoadCampaignLevel(GroupType groupType, int levelIndex, ProjectLoaded projectLoaded) {
  CampaignManager* manager = Instance();
  if (!manager) return;
  if (manager->LoadPending()) {
    LogError(": Commands to this singleton stacked up and is not allowed.");
    return;
  }
  const auto found = manager->Groups().find(groupType);
  if (found == manager->Groups().end()) {
    LogError(": Couldn't find campaign level in dictionary.");
    return;
  }
  if (levelIndex < 0 || levelIndex >= found->second.Count()) {
    LogError(": Couldn't find campaign level in dictionary.");
    return;
  }
  LoadCampaignLevel(found->second.Item(levelIndex), std::move(projectLoaded));
}

void CampaignManager::ClaimAllAlreadyCompletedCampaignRewards() {
  CampaignManager* manager = Instance();
  if (!manager) return;
  for (const auto& [type, group] : manager->Groups()) group.ClaimCampaignRewardsRetroactively();
}

}  // namespace TambleEngine::GraphicalInterface
