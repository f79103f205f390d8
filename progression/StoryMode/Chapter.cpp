/*
 * Builds a story chapter from its JSON and answers whether it is unlocked, beaten and has a reward
 * waiting. The constructor reads requirement, name, rewards and levels; each level looks up its
 * record and hangs its own reward on it. Beaten state is asked of isLevelBeaten on every call,
 * while the waiting reward is a flag in the settings store. The chapter's name keys both that flag
 * and the cloud grant, so renaming a chapter loses sight of a reward still waiting.
 */
#include "progression/StoryMode/Chapter.h"

#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/PlayerPrefs.h"
#include "foundation/VersionManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "shell/pages/LevelReward.h"

namespace TambleEngine {
namespace {

// The result points into the given object and is valid only as long as that object lives
// unchanged. Null covers both a missing member and a value that is not an object.
const StoryModeManager::Json* Find(const StoryModeManager::Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

// The reward of a story level as its card and finish show and grant it.
class ChapterLevelReward final : public GraphicalInterface::LevelReward {
public:
  explicit ChapterLevelReward(std::vector<Reward> initialRewards) : rewards(std::move(initialRewards)) {}
  std::vector<Reward> Rewards() const override { return rewards; }

private:
  std::vector<Reward> rewards;
};

}  // namespace

// Each part is optional: without a version string minVersion stays 0, and without the array no
// level is required. An entry that is not a string is kept as its JSON text, so 42 becomes "42".
StoryModeManager::Chapter::Requirement::Requirement(const Json* requirement) {
  if (!requirement || !requirement->is_object()) return;
  if (const Json* version = Find(*requirement, "version"); version && version->is_string())
    minVersion = VersionManager::VersionNumberToAbstractValue(version->get<std::string>());
  if (const Json* beaten = Find(*requirement, "beatenlevels"); beaten && beaten->is_array())
    for (const auto& uuid : *beaten)
      requiredBeatenLevels.insert(uuid.is_string() ? uuid.get<std::string>() : uuid.dump());
}

bool StoryModeManager::Chapter::Requirement::IsRequirementsMet() const {
  if (VersionManager::VersionNumberToAbstractValue(appVersion()) < minVersion) return false;
  for (const auto& uuid : requiredBeatenLevels)
    if (!isLevelBeaten(uuid)) return false;
  return true;
}

// A level without a record stays in the chapter with null metaData; IsBeaten is then false for it,
// and so for the whole chapter.
StoryModeManager::Chapter::ChapterLevel::ChapterLevel(const Json& level) : requirement(Find(level, "requirement")) {
  const Json* uuid = Find(level, "uuid");
  if (uuid && uuid->is_string()) metaData = GetLevel(uuid->get<std::string>());
  if (!metaData) {
    Debug::Log("Invalid format of a chapter level or level does not exist in level database.");
    return;
  }
  // The reward goes on the record GetLevel returned. Without a "rewards" member the record is not
  // touched, while an empty array sets a reward with no entries.
  if (const Json* rewards = Find(level, "rewards"))
    metaData->SetLevelReward(std::make_shared<ChapterLevelReward>([&] {
      std::vector<GraphicalInterface::LevelReward::Reward> entries;
      // This reward type carries item keys instead of items; an item the catalog did not give
      // becomes an empty key with its amount kept.
      for (const auto& reward : ReadRewards(rewards))
        entries.push_back({reward.inventoryItem ? reward.inventoryItem->key : "", reward.itemAmount});
      return entries;
    }()));
}

bool StoryModeManager::Chapter::ChapterLevel::IsBeaten() const { return metaData && isLevelBeaten(metaData->uuid); }

// The name is read before the levels because the exception text uses it.
StoryModeManager::Chapter::Chapter(const Json& chapter) : requirement(Find(chapter, "requirement")) {
  const Json* chapterName = Find(chapter, "chaptername");
  name = chapterName && chapterName->is_string() ? chapterName->get<std::string>() : invalidName;
  chapterRewards = ReadRewards(Find(chapter, "rewards"));
  const Json* levelList = Find(chapter, "levels");
  if (!levelList || !levelList->is_array())
    throw std::invalid_argument("Invalid levels array in chapter with name " + name);
  for (const auto& level : *levelList) levels.emplace_back(level);
}

// A chapter with an empty level list counts as beaten.
bool StoryModeManager::Chapter::IsBeaten() const {
  for (const auto& level : levels)
    if (!level.IsBeaten()) return false;
  return true;
}

bool StoryModeManager::Chapter::HasRewardToClaim() const {
  return PlayerPrefs::GetLocalValue(name + claimableSuffix, 0) == 1;
}

void StoryModeManager::Chapter::SetHasRewardToClaim(bool value) const {
  PlayerPrefs::SetLocalValue(name + claimableSuffix, value ? 1 : 0);
}

// Does not test CanClaimReward itself. The flag is cleared before the request, since a failure
// action that runs during the call would otherwise have its 1 overwritten. That action holds its
// own copy of the flag's name, so it does not depend on the chapter still existing when the answer
// comes.
void StoryModeManager::Chapter::ClaimReward(bool displayRewardScreen) const {
  SetHasRewardToClaim(false);
  GraphicalInterface::RewardServices::Current().AddRewardOnceUnsafe(
      chapterRewards, rewardCause, name, displayRewardScreen, false,
      [flagName = name + claimableSuffix](bool alreadyGranted) {
        // Granted before: nothing waits any more. Any other failure lets the player try again.
        PlayerPrefs::SetLocalValue(flagName, alreadyGranted ? 0 : 1);
      });
}

// No rewards at all is normal and gives an empty list without a log. An amount such as 2.5 or "3"
// drops that entry only. An id that yields no inventory item still adds an entry, with a null
// item, so users of the list must check for null.
std::vector<StoryModeManager::Chapter::Reward> StoryModeManager::Chapter::ReadRewards(const Json* rewards) {
  std::vector<Reward> read;
  if (!rewards) return read;
  if (!rewards->is_array()) {
    Debug::LogError("Invalid reward data!");
    return read;
  }
  for (const auto& reward : *rewards) {
    const Json* id = Find(reward, "id");
    const Json* amount = Find(reward, "amount");
    if (!id || !id->is_string() || !amount || !amount->is_number_integer()) {
      Debug::LogError("Invalid reward data!");
      continue;
    }
    read.push_back({std::dynamic_pointer_cast<Items::InventoryItem>(
                        Database::CatalogDatabase::GetItemByKey(id->get<std::string>())),
                    amount->get<int>()});
  }
  return read;
}

}  // namespace TambleEngine
