/*
 * Shows received items one by one in pop-ups that take turns through a shared static queue. Each
 * Set overload resets the pop-up, fills rewardList through Add and calls ReadyUp, which queues it
 * and opens it when it is the head. DisplayNextReward then drives everything: it shows an item on
 * opening and after each accepted press, and with nothing left it takes the pop-up out of the
 * queue, which opens the next one, and closes it. Callbacks belong on the pop-up before Set,
 * because Set can open and even close it.
 */
#include "front_end/rewards/RewardConfirmScreen.h"

#include <algorithm>
#include <utility>

#include "foundation/Debug.h"
#include "front_end/rewards/RewardOwnership.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/UIEventListener.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;

// Entries are handles, not owners: a destroyed pop-up leaves an empty one behind, which
// StartNextScreen drops when it reaches the front.
std::vector<Handle<RewardConfirmScreen>>& RewardConfirmScreen::Queue() {
  static std::vector<Handle<RewardConfirmScreen>> screenQueue;
  return screenQueue;
}

std::vector<Handle<RewardConfirmScreen>> RewardConfirmScreen::ScreenQueue() { return Queue(); }

RewardConfirmScreen* RewardConfirmScreen::CreateStandardConfirmScreen(std::string_view templateName,
                                                                      std::shared_ptr<UXData> uxData) {
  RewardConfirmScreen* screen = DialogCreation::Create<RewardConfirmScreen>(templateName, std::move(uxData));
  if (screen) screen->SetActive(false);  // it waits for its turn
  return screen;
}

void RewardConfirmScreen::ClearAllQueuedScreens() { Queue().clear(); }

void RewardConfirmScreen::OnInit() {
  BaseConfirmScreen::OnInit();
  auto* caller = GetSceneObject().GetComponent<CanvasEventCaller>();
  // The listeners may outlive the pop-up, so they hold a handle and do nothing once it is empty.
  // With handleStepsInternally off, presses are ignored and outside code has to call
  // DisplayNextReward.
  const Handle<RewardConfirmScreen> self(this);
  for (const auto& graphic : closeGraphics) {
    if (!graphic) continue;
    UIEventListener& listener = caller ? UIEventListener::AssignUIEventListener(graphic->GetSceneObject(), *caller)
                                       : UIEventListener::AssignUIEventListener(graphic->GetSceneObject());
    listener.SetPointerUp([self] {
      if (self && self->handleStepsInternally) self->DisplayNextReward();
    });
  }
}

// overrideDescriptionText is left alone, so a Set that passes no description keeps the earlier
// override.
void RewardConfirmScreen::Reset() {
  isPlayingAnimation = false;
  currIterationIndex = 0;
  rewardList.clear();
  if (!rewardDisplay) return;
  rewardDisplay->GetSceneObject().SetActive(true);
  const Handle<RewardConfirmScreen> self(this);
  rewardDisplay->SetOnClick([self] {
    if (self && self->handleStepsInternally) self->Step();
  });
}

void RewardConfirmScreen::Step() {
  if (Queue().empty()) {
    DestroyInterface();
    return;
  }
  DisplayNextReward();
}

void RewardConfirmScreen::Add(const std::string& key, std::shared_ptr<Items::InventoryItem> item, int amount) {
  if (!RewardOwnership::Owns(key)) {
    Debug::LogError(std::string(className) +
                    ": The user hasn't been rewarded this item yet as it doesn't exist in the inventory. Make sure it "
                    "has been added first.");
    // Shown from the catalog all the same: a pop-up that never shows would hold up every chain behind it.
    if (!item) item = RewardOwnership::CatalogItem(key);
  }
  // A null item is never stored, and ShowItem relies on that when it reads the item unchecked.
  if (item) rewardList.push_back({std::move(item), amount});
}

void RewardConfirmScreen::Set(const std::vector<Achievement::Reward>& rewards, const std::string& description) {
  Reset();
  overrideDescriptionText = description;
  for (const auto& reward : rewards) Add(reward.itemKey, RewardOwnership::CatalogItem(reward.itemKey), reward.amount);
  ReadyUp();
}

void RewardConfirmScreen::Set(const std::shared_ptr<Items::InventoryItem>& item, int amount,
                              const std::string& description) {
  Reset();
  if (!description.empty()) overrideDescriptionText = description;
  if (item) Add(item->key, item, amount);
  ReadyUp();
}

void RewardConfirmScreen::Set(const std::vector<RewardServices::Reward>& rewards) {
  Reset();
  for (const auto& reward : rewards) {
    if (reward.itemAmount == 0 || !reward.inventoryItem) continue;
    Add(reward.inventoryItem->key, reward.inventoryItem, reward.itemAmount);
  }
  ReadyUp();
}

void RewardConfirmScreen::ReadyUp() {
  auto& queue = Queue();
  queue.emplace_back(this);
  // An empty front handle would never hand over the turn, so it also triggers a start. Behind a
  // living head the pop-up just waits.
  if (!queue.front() || queue.front().Get() == this) StartNextScreen();
}

void RewardConfirmScreen::StartNextScreen() {
  auto& queue = Queue();
  while (!queue.empty()) {
    RewardConfirmScreen* head = queue.front().Get();
    if (!head) {
      queue.erase(queue.begin());
      continue;
    }
    if (head->GetActive()) return;
    head->SetActive(true);
    head->ToggleVisibilityWithEffect(true, showEffectTime, {}, true);
    // With nothing to show, this call closes the head and re-enters StartNextScreen through
    // LeaveQueue, so the queue must not be touched after it.
    head->DisplayNextReward();
    return;
  }
}

void RewardConfirmScreen::LeaveQueue() {
  auto& queue = Queue();
  const auto found =
      std::find_if(queue.begin(), queue.end(), [this](const auto& entry) { return entry.Get() == this; });
  if (found == queue.end()) return;
  const bool wasHead = found == queue.begin();
  queue.erase(found);
  if (wasHead) StartNextScreen();
}

void RewardConfirmScreen::DisplayNextReward() {
  // A pop-up on show is normally in the queue itself, so an empty queue means it was cleared or
  // this one is already closing; isDestroying stops the second case.
  if (Queue().empty()) {
    DestroyInterface();
    return;
  }
  // Presses during the gap between two items are dropped, not saved up. The first item skips the
  // isReady test because it is shown while the pop-up is still opening.
  if (isPlayingAnimation || (currIterationIndex > 0 && !isReady)) return;
  while (!rewardList.empty() && rewardList.front().amount == 0) rewardList.pop_front();
  if (!rewardList.empty()) {
    // Copied because pop_front destroys the element and the delayed call needs it later. With
    // items A and B, A shows at once, the first press brings B after itemInterval, and the second
    // press closes.
    const Reward next = rewardList.front();
    rewardList.pop_front();
    if (rewardDisplay) rewardDisplay->ResetGraphicRoot();
    isPlayingAnimation = true;
    if (amountText) amountText->SetText("");
    if (currIterationIndex == 0) {
      ShowItem(next);
      return;
    }
    SetAnimState(betweenState);
    const Handle<RewardConfirmScreen> self(this);
    Utility::Coroutine::Invoke(
        [self, next] {
          if (self && !self->IsDestroying()) self->ShowItem(next);
        },
        itemInterval);
    return;
  }
  if (!CanDestroy()) return;
  LeaveQueue();
  DestroyInterface();
}

void RewardConfirmScreen::ShowItem(const Reward& reward) {
  SetAnimState(shownState);
  const auto& item = reward.inventoryItem;
  if (rewardDisplay && item->DisplayTexture()) rewardDisplay->SetTexture(item->DisplayTexture());
  isPlayingAnimation = false;
  ++currIterationIndex;
  if (itemNameText) itemNameText->SetText(item->itemName);
  // Amounts 0 and 1 count as single: name panel and description. An amount of 5 hides the panel
  // and writes "5".
  if (reward.amount < 2) {
    if (itemNamePanel) itemNamePanel->SetActive(true);
    if (descriptionText) descriptionText->SetText(item->itemDescription);
    if (amountText) amountText->SetText("");
  } else {
    if (itemNamePanel) itemNamePanel->SetActive(false);
    if (amountText) amountText->SetText(std::to_string(reward.amount));
  }
  if (!overrideDescriptionText.empty() && descriptionText) descriptionText->SetText(overrideDescriptionText);
}

void RewardConfirmScreen::SetAnimState(int state) {
  if (animHandler) animHandler->Get().SetInteger(animStateKey, state);
}

bool RewardConfirmScreen::DestroyInterface() {
  // True means that closing has begun; the object lives on until removalDelay has passed. After
  // DisplayNextReward has left the queue, the LeaveQueue here finds nothing.
  if (!CanDestroy() || isDestroying) return false;
  // A pop-up closed from outside its own steps must not hold up the ones behind it.
  LeaveQueue();
  TryInvokeOnDestroyCallback();
  isDestroying = true;
  SetAnimState(betweenState);
  const Handle<RewardConfirmScreen> self(this);
  Utility::Coroutine::Invoke(
      [self] {
        // The base version is named explicitly, since the override would stop at isDestroying.
        if (self) self->BaseConfirmScreen::DestroyInterface();
      },
      removalDelay);
  return true;
}

void RewardConfirmScreen::DropUnshownItems(const std::vector<const Items::InventoryItem*>& items) {
  // A copy, because LeaveQueue erases from the real queue during the loop.
  const auto queued = Queue();
  for (const auto& entry : queued) {
    RewardConfirmScreen* screen = entry.Get();
    if (!screen || screen->GetActive() || screen->currIterationIndex > 0) continue;
    // Matches the item object, not its key, so callers must pass the same pointers that were given
    // to Set.
    std::erase_if(screen->rewardList, [&](const Reward& reward) {
      return std::find(items.begin(), items.end(), reward.inventoryItem.get()) != items.end();
    });
    if (!screen->rewardList.empty()) continue;
    screen->LeaveQueue();
    screen->CloseAtOnce();
  }
}

}  // namespace TambleEngine::GraphicalInterface
