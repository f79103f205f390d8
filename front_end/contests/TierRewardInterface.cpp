/*
 * Fills one tier tile from a reward tier. Labels and reward tiles are all switched off first and
 * only those the tier uses come back on, so a tile can be filled again for another tier. Lists
 * longer than the authored widgets are logged and cut short.
 */
#include "front_end/contests/TierRewardInterface.h"

#include <cstdio>

#include "foundation/Debug.h"

namespace TambleEngine::GraphicalInterface::Events {

// `%g` keeps six significant digits and drops trailing zeros: 2.5 gives "2.5", 3 gives "3" and
// 1000000 gives "1e+06".
std::string TierRewardInterface::RequirementText(int tierDisplay, const std::string& name, float amount) {
  char number[32];
  std::snprintf(number, sizeof number, "%g", static_cast<double>(amount));
  return "<b>" + std::to_string(tierDisplay) + "</b>. " + name + ": " + number;
}

void TierRewardInterface::Set(const EventManager::TierReward& tier) {
  if (tier.RewardList.size() > rewardInterfaceList.size())
    Debug::LogError(ClassName() + ": Not enough reward interfaces to display all rewards.");
  // An index out of range matches no graphic in the last loop, so all of them end switched off.
  if (tier.TierIndex < 0 || tier.TierIndex >= static_cast<int>(tierDisplayList.size()))
    Debug::LogError(ClassName() + ": Not enough tier graphics to display the current tier.");
  for (RewardInterface* tile : rewardInterfaceList)
    if (tile) tile->GetSceneObject().SetActive(false);
  for (Platform::UI::Label* text : requirementTextList)
    if (text) text->GetSceneObject().SetActive(false);
  // Counts the labels used, pairing them with the requirements in the order the dictionary yields
  // them.
  std::size_t line = 0;
  for (const auto& [type, requirement] : tier.RequirementDict) {
    if (line >= requirementTextList.size()) {
      // Every requirement expects a text of its own; the rest are only logged.
      Debug::LogError(ClassName() + ": Not enough requirement texts to display the requirement \"" + requirement.Name +
                      "\".");
      continue;
    }
    Platform::UI::Label* text = requirementTextList[line++];
    if (!text) continue;
    text->GetSceneObject().SetActive(true);
    text->SetText(RequirementText(tier.TierDisplay, requirement.Name, requirement.Amount));
  }
  for (std::size_t i = 0; i < tier.RewardList.size() && i < rewardInterfaceList.size(); ++i) {
    RewardInterface* tile = rewardInterfaceList[i];
    if (!tile) continue;
    tile->GetSceneObject().SetActive(true);
    tile->Set(tier.RewardList[i].first, tier.RewardList[i].second, false, "");
  }
  for (std::size_t i = 0; i < tierDisplayList.size(); ++i)
    if (tierDisplayList[i]) tierDisplayList[i]->SetActive(static_cast<int>(i) == tier.TierIndex);
}

}  // namespace TambleEngine::GraphicalInterface::Events
