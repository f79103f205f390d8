/*
 * Keeps one set of daily-level cards and one reward tile that the screens borrow in turn. Once the
 * model's group is ready, OnFetchedDailyLevelGroup builds or refills them under the manager;
 * screens then place them through the position methods, and ReturnInterfaces brings them home when
 * a scene unloads or the level set changes. A position asked for before its card or the tile
 * exists is parked and run by the fetch. The static methods reach the manager through Instance and
 * do without it when there is none. The presented flag separately releases one-shot actions, and
 * the claim flow ends in the reward screen.
 */
#include "front_end/browsing/DailyLevelGraphicsManager.h"

#include "shell/scenes/ScenePersistent.h"

#include <algorithm>
#include <utility>

#include "foundation/Debug.h"
#include "front_end/browsing/DailyLevelRewardScreen.h"
#include "front_end/browsing/LevelRecordViews.h"
#include "progression/DailyLevelServices.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/UIEventListener.h"

namespace TambleEngine::GraphicalInterface {
namespace {

DailyLevelGraphicsManager*& TheInstance() {
  static DailyLevelGraphicsManager* instance = nullptr;
  return instance;
}

}  // namespace

// The manager constructed last takes the slot.
DailyLevelGraphicsManager::DailyLevelGraphicsManager() { TheInstance() = this; }

DailyLevelGraphicsManager::~DailyLevelGraphicsManager() {
  // A newer manager may have taken the slot already, and destroying the older one must not clear
  // it.
  if (TheInstance() == this) TheInstance() = nullptr;
}

DailyLevelGraphicsManager* DailyLevelGraphicsManager::Instance() {
  if (DailyLevelGraphicsManager* made = TheInstance()) return made;
  // The persistent host's copy: a copy of the manager is not made through the
  // constructor that notes it, and the original it was made from is gone.
  return ScenePersistent::GetSingletonComponent<DailyLevelGraphicsManager>();
}

void DailyLevelGraphicsManager::Init() {
  ScenePersistentObject::Init();
  // Starts as not presented, so actions given to AddOnPresented wait until a screen reports the
  // presentation.
  SetHasPresentedDailyLevelCurrSession(false);
}

// A card still parented to a screen's object would be destroyed along with it, so the cards go
// back under the manager.
void DailyLevelGraphicsManager::OnSceneUnloaded() { ReturnInterfaces(); }

void DailyLevelGraphicsManager::OnUILoaded() { UpdateDailyLevels(); }

void DailyLevelGraphicsManager::SetCurrentLevelSet(GroupType levelSet) {
  DailyLevelModel& model = DailyLevelModel::Current();
  // Compared before the model is changed, as the steps below need to know whether the set really
  // switches. The refresh at the end runs even when it does not.
  const bool differs = model.GetCurrentLevelSet() != levelSet;
  if (differs) SetHasPresentedDailyLevelCurrSession(false);
  model.SetCurrentLevelSet(levelSet);
  if (differs) ReturnInterfaces();
  UpdateDailyLevels();
}

void DailyLevelGraphicsManager::UpdateDailyLevels() {
  DailyLevelModel::Current().AddOnCurrentGroupReady([] {
    // The manager is looked up when the group arrives and is not captured, since it may have been
    // destroyed or replaced while waiting.
    if (DailyLevelGraphicsManager* manager = Instance()) manager->OnFetchedDailyLevelGroup();
  });
}

void DailyLevelGraphicsManager::OnFetchedDailyLevelGroup() {
  const DailyLevelModel& model = DailyLevelModel::Current();
  if (const std::optional<DailyLevelModel::LevelList> levels = model.GetDailyLevels()) {
    for (std::size_t i = 0; i < levels->size(); ++i) {
      // Cards are reused across fetches and built only for indexes that have none: with two cards
      // made, i = 2 finds 2 < 3 and builds the third.
      if (currentMetaDataInterfaceList.size() < i + 1) {
        // Without a factory no later card can be built either, and the cards that exist all have
        // lower indexes, so the loop can end here.
        if (!metaInterfacePrefab) break;
        currentMetaDataInterfaceList.emplace_back(&metaInterfacePrefab(GetSceneObject()));
      }
      DailyLevelInterface* card = currentMetaDataInterfaceList[i].Get();
      // The slot of a destroyed card stays in the list, so index i goes on meaning level i.
      if (!card) continue;
      card->SetDailyLevel(std::make_shared<DailyLevelRecordView>((*levels)[i]));
      Platform::Engine::Handle<DailyLevelInterface> handle(card);
      // The click resolves both the manager and the card again, because either may be gone by the
      // time it comes.
      card->SetOnClick([handle] {
        if (DailyLevelGraphicsManager* manager = Instance(); manager && handle) manager->OnClickedLevel(*handle);
      });
      // A screen may have asked for this card's position before it existed. The request runs after
      // the level is set, so the card is filled when it is placed, and it is emptied first so that
      // it runs once.
      const auto pending = onDailyLevelUpdated.find(static_cast<int>(i));
      if (pending != onDailyLevelUpdated.end() && pending->second) {
        const Utility::ActionDelegate action = std::move(pending->second);
        pending->second = {};
        action();
      }
    }
  } else {
    Debug::LogError(std::string(className) + ": Null daily level list.");
  }
  // The tile is built once and refilled on later fetches.
  if (!rewardInterface && rewardInterfacePrefab) {
    RewardInterface& made = rewardInterfacePrefab(GetSceneObject());
    made.SetOnClick([] {
      if (DailyLevelGraphicsManager* manager = Instance()) manager->OnClickedReward();
    });
    rewardInterface = &made;
  }
  if (RewardInterface* reward = rewardInterface.Get()) {
    if (const std::optional<DailyLevelGroup::Reward> current = model.GetCurrentReward(); current && current->first) {
      // An item that is not on the always-visible list shows the hidden picture until the set is
      // completed, and its own picture from then on.
      if (model.IsCompleted() || !IsHiddenReward(current->first->key)) {
        reward->Set(current->first, current->second, true, rewardTitle);
      } else {
        reward->Set(hiddenRewardTexture, current->first, current->second, rewardTitle);
      }
    }
    SetRewardLocked();
  }
  // Follows the building of the tile above, so that a parked SetRewardPosition finds it.
  if (onRewardUpdated) {
    const Utility::ActionDelegate action = std::move(onRewardUpdated);
    onRewardUpdated = {};
    action();
  }
  // Applies the current flag again, because cards built above have not been given it yet.
  SetInteractable(GetInteractable());
}

void DailyLevelGraphicsManager::SetRewardLocked() {
  if (RewardInterface* reward = rewardInterface.Get()) {
    reward->SetHighlightLocked(DailyLevelModel::Current().IsCompleted(), true);
  }
}

void DailyLevelGraphicsManager::OnClickedLevel(DailyLevelInterface& card) {
  // Clicks are dropped while a presentation has interaction switched off.
  if (interactable && onDailyLevelClickedAction) onDailyLevelClickedAction(card);
}

void DailyLevelGraphicsManager::OnClickedReward() {
  if (interactable && onRewardClickedAction && rewardInterface) onRewardClickedAction(*rewardInterface);
}

void DailyLevelGraphicsManager::SetOnClickedDailyLevel(std::function<void(DailyLevelInterface&)> action) {
  // One action is held at a time, so setting another replaces it. Without a manager the action is
  // dropped.
  if (DailyLevelGraphicsManager* manager = Instance()) manager->onDailyLevelClickedAction = std::move(action);
}

void DailyLevelGraphicsManager::SetOnRewardClicked(std::function<void(RewardInterface&)> action) {
  if (DailyLevelGraphicsManager* manager = Instance()) manager->onRewardClickedAction = std::move(action);
}

void DailyLevelGraphicsManager::SetInteractable(bool value) {
  DailyLevelGraphicsManager* manager = Instance();
  if (!manager) return;
  manager->interactable = value;
  // Only the cards are redrawn here; the reward tile obeys the same flag when it is clicked.
  for (const auto& card : manager->currentMetaDataInterfaceList) {
    if (card) card->SetLockedDailyLevelGraphics(value);
  }
}

bool DailyLevelGraphicsManager::GetInteractable() {
  const DailyLevelGraphicsManager* manager = Instance();
  return manager ? manager->interactable : true;
}

void DailyLevelGraphicsManager::SetDailyLevelPosition(int index, Platform::UI::RectTransform& spot,
                                                      CanvasEventCaller& caller) {
  DailyLevelGraphicsManager* manager = Instance();
  if (!manager || index < 0) return;
  const auto at = static_cast<std::size_t>(index);
  // An existing card is shown and placed at once.
  if (at < manager->currentMetaDataInterfaceList.size() && manager->currentMetaDataInterfaceList[at]) {
    DailyLevelInterface& card = *manager->currentMetaDataInterfaceList[at];
    card.GetSceneObject().SetActive(true);
    card.SetFollowTransform(spot, caller);
    return;
  }
  // The parked request holds handles, because the screen may close before the card is built; the
  // request then does nothing.
  const Platform::Engine::Handle<Platform::UI::RectTransform> spotHandle(&spot);
  const Platform::Engine::Handle<CanvasEventCaller> callerHandle(&caller);
  // One request is kept per index, so the last screen to ask gets the card.
  manager->onDailyLevelUpdated[index] = [index, spotHandle, callerHandle] {
    if (spotHandle && callerHandle) SetDailyLevelPosition(index, *spotHandle, *callerHandle);
  };
}

void DailyLevelGraphicsManager::SetDailyLevelsPosition(const std::vector<Platform::UI::RectTransform*>& spots,
                                                       CanvasEventCaller& caller) {
  DailyLevelGraphicsManager* manager = Instance();
  if (!manager || spots.empty()) return;
  for (std::size_t i = 0; i < manager->currentMetaDataInterfaceList.size(); ++i) {
    DailyLevelInterface* card = manager->currentMetaDataInterfaceList[i].Get();
    // Cards beyond the last spot share it: with three cards and two spots, cards 0 and 1 take
    // spots 0 and 1, and card 2 takes spot 1 as well. Unlike SetDailyLevelPosition, this neither
    // shows the cards nor parks a request for those not built.
    Platform::UI::RectTransform* spot = spots[std::min(i, spots.size() - 1)];
    if (card && spot) card->SetFollowTransform(*spot, caller);
  }
}

void DailyLevelGraphicsManager::SetRewardPosition(Platform::UI::RectTransform* spot, CanvasEventCaller& caller) {
  DailyLevelGraphicsManager* manager = Instance();
  if (!manager) return;
  // With no tile yet, the request is parked in a single slot and a later one replaces it. The spot
  // may be null, which leaves an existing tile where it is.
  if (!manager->rewardInterface) {
    const Platform::Engine::Handle<Platform::UI::RectTransform> spotHandle(spot);
    const Platform::Engine::Handle<CanvasEventCaller> callerHandle(&caller);
    manager->onRewardUpdated = [spotHandle, callerHandle] {
      if (callerHandle) SetRewardPosition(spotHandle.Get(), *callerHandle);
    };
    return;
  }
  if (spot) manager->rewardInterface->SetFollowTransform(*spot, caller);
}

void DailyLevelGraphicsManager::SetRewardActive(bool active) {
  DailyLevelGraphicsManager* manager = Instance();
  // Acts on an existing tile; unlike a position, this request is not kept for a tile built later.
  if (manager && manager->rewardInterface) manager->rewardInterface->GetSceneObject().SetActive(active);
}

// Redraws the cards and the tile from the completion state. The display handler calls it from a
// clip event, so the change shows at the clip's chosen moment.
void DailyLevelGraphicsManager::UpdateCompletedGraphics() {
  DailyLevelGraphicsManager* manager = Instance();
  if (!manager) return;
  for (const auto& card : manager->currentMetaDataInterfaceList) {
    if (card) card->UpdateDailyLevelCompletedGraphics();
  }
  manager->SetRewardLocked();
}

void DailyLevelGraphicsManager::ReturnInterfaces() {
  DailyLevelGraphicsManager* manager = Instance();
  if (!manager) return;
  const auto takeBack = [manager](ButtonInterface& card) {
    card.GetSceneObject().SetParent(&manager->GetSceneObject());
    UIEventListener& listener = card.GetListener();
    // Without this, the event caller of the canvas the card has left would keep the card's
    // listener.
    if (CanvasEventCaller* caller = listener.GetCanvasEventCaller()) caller->RemoveListener(listener);
  };
  for (const auto& card : manager->currentMetaDataInterfaceList) {
    if (card) takeBack(*card);
  }
  if (manager->rewardInterface) takeBack(*manager->rewardInterface);
}

bool DailyLevelGraphicsManager::IsHiddenReward(const std::string& itemKey) {
  const DailyLevelGraphicsManager* manager = Instance();
  // Without a manager only GOLD counts as visible, so IsHiddenReward gives false for GOLD and true
  // for other keys.
  const std::vector<std::string> always = manager ? manager->alwaysVisibleRewardList : std::vector<std::string>{"GOLD"};
  return std::find(always.begin(), always.end(), itemKey) == always.end();
}

bool DailyLevelGraphicsManager::HasPresentedDailyLevelCurrSession() {
  const DailyLevelGraphicsManager* manager = Instance();
  return manager && manager->hasPresentedDailyLevelCurrSession;
}

void DailyLevelGraphicsManager::SetHasPresentedDailyLevelCurrSession(bool value) {
  if (DailyLevelGraphicsManager* manager = Instance()) {
    manager->hasPresentedDailyLevelCurrSession = value;
    // Called for either value; with false it returns at once and the actions go on waiting.
    manager->TryInvokePresented();
  }
}

void DailyLevelGraphicsManager::AddOnPresented(Utility::ActionDelegate action) {
  if (DailyLevelGraphicsManager* manager = Instance()) {
    manager->onPresented.Add(std::move(action));
    // If the cards have been presented already, the new action runs inside this call.
    manager->TryInvokePresented();
  }
}

void DailyLevelGraphicsManager::RemoveOnPresented(const Utility::ActionDelegate& action) {
  if (DailyLevelGraphicsManager* manager = Instance()) manager->onPresented.Remove(action);
}

void DailyLevelGraphicsManager::TryInvokePresented() {
  if (onPresented.Empty() || !hasPresentedDailyLevelCurrSession) return;
  // The list is copied and cleared before the actions run, so an action that adds or removes
  // others does not alter the list being run, and each registration is called once.
  const CombinedAction<> actions = onPresented;
  onPresented.Clear();
  actions.Invoke();
}

// One flag with the daily model's, which sets it when the group has just been completed.
bool DailyLevelGraphicsManager::HasRewardToClaim() { return DailyLevelServices::Current().HasRewardToClaim(); }

void DailyLevelGraphicsManager::SetHasRewardToClaim(bool value) {
  DailyLevelServices::Current().SetHasRewardToClaim(value);
}

// Every path ends in onFinished if one was given: at once when there is nothing to claim, the
// claim fails or no screen can be shown, and otherwise when the reward screen is destroyed. A flow
// waiting on it is therefore not left hanging by a failure.
void DailyLevelGraphicsManager::TryClaimAndDisplayDailyLevelsCompletedScreen(Utility::ActionDelegate onFinished) {
  if (!HasRewardToClaim()) {
    if (onFinished) onFinished();
    return;
  }
  // The claim reads the current group, so it waits until the model has one.
  DailyLevelModel::Current().AddOnCurrentGroupReady([onFinished = std::move(onFinished)] {
    DailyLevelModel& model = DailyLevelModel::Current();
    if (!model.TryClaimReward()) {
      Debug::Log(std::string(className) + ": Tried claiming reward of: " +
                 DailyLevelGroupHandler::Name(model.GetCurrentLevelSet()) + ". But failed.");
      if (onFinished) onFinished();
      return;
    }
    // Cleared only after a successful claim; a failed one leaves the flag set, so a later call
    // tries again.
    SetHasRewardToClaim(false);
    const std::optional<DailyLevelGroup::Reward> reward = model.GetCurrentReward();
    DailyLevelRewardScreen* screen =
        DailyLevelRewardScreen::CreateStandardConfirmScreen(DailyLevelRewardScreen::rewardTemplate);
    // The reward is already claimed at this point, so leaving here skips just its display.
    if (!screen || !reward) {
      if (onFinished) onFinished();
      return;
    }
    if (onFinished) screen->AddOnDestroyCallback(onFinished);
    // A missing level list becomes an empty one and a missing reward item an empty name, so the
    // screen still opens.
    screen->Set(model.GetDailyLevels().value_or(DailyLevelModel::LevelList{}), *reward, claimedInfoText,
                reward->first ? reward->first->itemName : std::string(), false);
  });
}

}  // namespace TambleEngine::GraphicalInterface
