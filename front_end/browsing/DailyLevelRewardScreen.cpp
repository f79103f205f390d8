/*
 * Adds the currency side to the daily-level pop-up. Set fills the cards through the base class,
 * asks the currency bar to hide, and holds a currency reward back until the destroy actions run.
 */
#include "front_end/browsing/DailyLevelRewardScreen.h"

#include <utility>

#include "platform/ui/RectTransform.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface {

DailyLevelRewardScreen* DailyLevelRewardScreen::CreateStandardConfirmScreen(std::string_view templateName,
                                                                            std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<DailyLevelRewardScreen>(templateName, std::move(uxData));
}

void DailyLevelRewardScreen::Set(const Levels& levels, const DailyLevelGroup::Reward& reward, const std::string& info,
                                 const std::string& rewardText, bool hideReward) {
  DailyLevelScreen::Set(levels, reward, info, rewardText, hideReward);
  // Read before SetVisible, so that the hold is given the bar's state from before this pop-up
  // touched it.
  const bool wasAbsoluteVisible = CurrencyManager::GetAbsoluteVisible();
  // A bar set to stay visible, or inside a show-quickly window, stays shown.
  CurrencyManager::SetVisible(false, false, true);
  CurrencyManager::CurrencyType type{};
  // With no reward item, or one that is no currency, the bar has still been asked to hide but
  // nothing is held.
  if (!reward.first || !CurrencyManager::HasItemCurrency(reward.first->key, type)) return;
  currencyHold.Hold({{type, reward.second}}, Platform::UI::RectTransform::Of(GetSceneObject()).Position(),
                    wasAbsoluteVisible);
  AddOnDestroyCallback([this] { currencyHold.Release(); });
}

}  // namespace TambleEngine::GraphicalInterface
