// The pop-up that presents received items one at a time: the item's big
// picture, its name and description, or its amount when more than one
// came. Each press on the picture or on a close graphic steps to the next
// item, 0.7 s apart; after the last one the pop-up closes. Pop-ups form
// one class-wide queue and are shown strictly one after another. Closing
// runs the on-destroy callback at once and removes the pop-up 0.4 s later.
// Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/Achievement.h"
#include "progression/Items/InventoryItem.h"
#include "progression/RewardServices.h"
#include "shell/effects/UIAnimator.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class RewardConfirmScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::RewardConfirmScreen>();
  static constexpr float itemInterval = 0.7f;
  static constexpr float removalDelay = 0.4f;
  static constexpr float showEffectTime = 0.4f;
  static constexpr int shownState = 1;
  static constexpr int betweenState = 0;

  struct Reward {
    std::shared_ptr<Items::InventoryItem> inventoryItem;
    int amount = 0;
  };

  std::string ClassName() const override { return className; }

  // A pop-up from the template, inactive until its turn; none when the template is missing.
  static RewardConfirmScreen* CreateStandardConfirmScreen(std::string_view templateName,
                                                          std::shared_ptr<UXData> uxData = nullptr);
  // Empties the queue; pop-ups already made stay, and a press on one still shown closes it.
  static void ClearAllQueuedScreens();
  static std::vector<Platform::Engine::Handle<RewardConfirmScreen>> ScreenQueue();
  // Takes the refused items out of the pop-ups still waiting for their turn;
  // one left with nothing leaves the queue and closes, running its callbacks.
  static void DropUnshownItems(const std::vector<const Items::InventoryItem*>& items);

  // The description becomes the override, also when empty.
  void Set(const std::vector<Achievement::Reward>& rewards, const std::string& description);
  // A non-empty description becomes the override.
  void Set(const std::shared_ptr<Items::InventoryItem>& item, int amount, const std::string& description);
  // Rewards of amount 0 are left out.
  void Set(const std::vector<RewardServices::Reward>& rewards);

  void DisplayNextReward();
  bool DestroyInterface() override;

  const std::deque<Reward>& RewardList() const { return rewardList; }
  int CurrIterationIndex() const { return currIterationIndex; }
  bool IsPlayingAnimation() const { return isPlayingAnimation; }
  const std::string& OverrideDescriptionText() const { return overrideDescriptionText; }

  // --- Authored data ---
  Platform::Engine::Handle<ButtonInterface> rewardDisplay;
  std::vector<Platform::Engine::Handle<Platform::UI::Image>> closeGraphics;
  Platform::Engine::Handle<UIAnimator> animHandler;
  std::string animStateKey = "STATE";
  bool handleStepsInternally = true;
  Platform::Engine::Handle<Platform::Engine::SceneObject> itemNamePanel;
  Platform::Engine::Handle<Platform::UI::Label> itemNameText;
  Platform::Engine::Handle<Platform::UI::Label> descriptionText;
  Platform::Engine::Handle<Platform::UI::Label> amountText;

protected:
  void OnInit() override;

private:
  static std::vector<Platform::Engine::Handle<RewardConfirmScreen>>& Queue();
  static void StartNextScreen();
  // Leaves the queue; when this was the head, the next one starts.
  void LeaveQueue();
  void Reset();
  void ReadyUp();
  // The item in the player's inventory; one that is not there yet is logged and shown from the catalog.
  void Add(const std::string& key, std::shared_ptr<Items::InventoryItem> item, int amount);
  void ShowItem(const Reward& reward);
  void SetAnimState(int state);
  void Step();

  std::deque<Reward> rewardList;
  int currIterationIndex = 0;
  bool isPlayingAnimation = false;
  std::string overrideDescriptionText;
};

}  // namespace TambleEngine::GraphicalInterface
