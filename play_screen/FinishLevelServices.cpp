/*
 * Gives access to one installed set of progression services and implements the recording set used
 * by default. The recorder answers queries from its own maps and sets, and most calls that change
 * something update those fields and append a journal line. Queries leave no line, so the journal
 * reads as the ordered list of effects of a run.
 */
#include "play_screen/FinishLevelServices.h"

#include <algorithm>

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

ServiceSlot<FinishLevelServices>& Slot() {
  return SlotWithDefault<FinishLevelServices, RecordingFinishLevelServices>();
}

std::string Items(const FinishLevelServices::Rewards& rewards) {
  std::string text;
  for (const auto& [item, amount] : rewards) text += " " + item + " " + std::to_string(amount);
  return text;
}

}  // namespace

FinishLevelServices& FinishLevelServices::Current() { return Slot().Get(); }
void FinishLevelServices::Install(std::unique_ptr<FinishLevelServices> services) { Slot().Set(std::move(services)); }

std::optional<FinishLevelServices::LevelCompletion> RecordingFinishLevelServices::GetBeatenLevel(
    const std::string& uuid) {
  const auto found = beaten.find(uuid);
  if (found == beaten.end()) return std::nullopt;
  return found->second;
}

void RecordingFinishLevelServices::SetBeatenLevel(const std::string& uuid, const LevelCompletion& record,
                                                  bool campaign) {
  beaten[uuid] = record;
  journal.push_back("SetBeatenLevel " + uuid + (campaign ? " campaign" : " user"));
}

void RecordingFinishLevelServices::RegisterRewardsToShow(const Rewards& rewards) {
  shown = rewards;
  journal.push_back("RegisterRewardsToShow" + Items(rewards));
}

void RecordingFinishLevelServices::ClaimLevelReward(const Rewards& rewards, const std::string& cause,
                                                    const std::string& id, const LevelReward* reward,
                                                    std::function<void(std::optional<int>)> credited) {
  claimed = rewards;
  journal.push_back("Claim " + cause + " " + id + Items(rewards));
  // The reward's own action runs before the credit is reported, and also when the claim is then
  // refused.
  if (reward) reward->RunOnClaimed();
  if (!credited) return;
  if (refuseClaims) return credited(std::nullopt);
  int coins = 0;
  // Only coin items are summed, so GOLD 10, GOLD 5 and another item at 3 credit 15. A claim
  // without coins credits 0, which differs from the empty value of a refusal.
  for (const auto& [item, amount] : rewards)
    if (item == CoinItem()) coins += amount;
  credited(coins);
}

FinishLevelServices::StateValue RecordingFinishLevelServices::GetTutorialState(const std::string& key) {
  const auto found = states.find(key);
  // An unknown key reads as NONE without being added to the map.
  return found == states.end() ? StateValue::NONE : found->second;
}

void RecordingFinishLevelServices::SetTutorialState(const std::string& key, StateValue value) {
  states[key] = value;
  journal.push_back("SetTutorialState " + key + " " + std::to_string(static_cast<int>(value)));
}

void RecordingFinishLevelServices::AddXP(const std::string& type, const std::string& levelKey) {
  // Only XP grows; the rank number stays as it was.
  rank.XP += 10;
  journal.push_back("AddXP " + type + " " + levelKey);
}

void RecordingFinishLevelServices::UpdateAchievementProgress(const std::vector<int>& ids) {
  achievements = ids;
  std::string line = "UpdateAchievementProgress";
  for (const int id : ids) line += " " + std::to_string(id);
  journal.push_back(line);
}

bool RecordingFinishLevelServices::TrySetDailyLevelCompleted(const std::string& uuid) {
  // Noted before the refusal test, so refused attempts appear in the journal too.
  journal.push_back("TrySetDailyLevelCompleted " + uuid);
  if (refuseDailyCompleted) return false;
  // A set keeps each uuid once, so completing the same level twice raises the completed count by
  // one.
  dailyCompleted.insert(uuid);
  return true;
}

int RecordingFinishLevelServices::Count(const std::string& prefix) const {
  return static_cast<int>(
      std::count_if(journal.begin(), journal.end(), [&](const std::string& line) { return line.starts_with(prefix); }));
}

}  // namespace TambleEngine::GraphicalInterface
