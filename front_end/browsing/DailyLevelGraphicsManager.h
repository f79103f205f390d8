// The day's daily-level cards and the reward card, owned once for the
// whole run and lent to whichever screen shows them: built and filled from
// the daily-level model, placed into a screen's spots (placements asked
// before the cards exist wait, one per index), taken back at every scene
// unload and set switch. Its operations are class-wide and act on the one
// instance. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/browsing/DailyLevelModel.h"
#include "front_end/rewards/RewardInterface.h"
#include "platform/engine/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "shell/utility/Utility.h"
#include "widgets/DailyLevelInterface.h"

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller;

class DailyLevelGraphicsManager : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::DailyLevelGraphicsManager>();
  static constexpr const char* rewardTitle = "Daily Level Reward";
  static constexpr const char* claimedInfoText = "Your Reward:";
  using GroupType = DailyLevelModel::GroupType;
  using CardTemplate = std::function<DailyLevelInterface&(Platform::Engine::SceneObject& parent)>;
  using RewardTemplate = std::function<RewardInterface&(Platform::Engine::SceneObject& parent)>;

  DailyLevelGraphicsManager();
  ~DailyLevelGraphicsManager() override;

  static DailyLevelGraphicsManager* Instance();

  static void SetCurrentLevelSet(GroupType levelSet);
  static void UpdateDailyLevels();
  static void SetOnClickedDailyLevel(std::function<void(DailyLevelInterface&)> action);
  static void SetOnRewardClicked(std::function<void(RewardInterface&)> action);
  static void SetInteractable(bool value);
  static bool GetInteractable();
  static void SetDailyLevelPosition(int index, Platform::UI::RectTransform& spot, CanvasEventCaller& caller);
  static void SetDailyLevelsPosition(const std::vector<Platform::UI::RectTransform*>& spots, CanvasEventCaller& caller);
  static void SetRewardPosition(Platform::UI::RectTransform* spot, CanvasEventCaller& caller);
  static void SetRewardActive(bool active);
  static void UpdateCompletedGraphics();
  static void ReturnInterfaces();
  static bool IsHiddenReward(const std::string& itemKey);
  static bool HasPresentedDailyLevelCurrSession();
  static void SetHasPresentedDailyLevelCurrSession(bool value);
  // Each waiting action runs once the cards have been presented in this
  // run, at once when they already were; several may wait (tutorial flows).
  static void AddOnPresented(Utility::ActionDelegate action);
  static void RemoveOnPresented(const Utility::ActionDelegate& action);
  static bool HasRewardToClaim();
  static void SetHasRewardToClaim(bool value);
  // Claims the completed group's reward through the cloud and shows it in
  // the "DailyLevelRewardScreen" pop-up; onFinished runs when that closes,
  // or at once when nothing waits or the claim fails (the flag then stays).
  static void TryClaimAndDisplayDailyLevelsCompletedScreen(Utility::ActionDelegate onFinished);

  void Init() override;
  void OnSceneUnloaded() override;
  void OnUILoaded() override;

  const std::vector<Platform::Engine::Handle<DailyLevelInterface>>& Cards() const {
    return currentMetaDataInterfaceList;
  }
  RewardInterface* GetRewardInterface() const { return rewardInterface.Get(); }

  // --- Authored data ---
  CardTemplate metaInterfacePrefab;
  RewardTemplate rewardInterfacePrefab;
  std::shared_ptr<Platform::Render::Texture> hiddenRewardTexture;
  std::vector<std::string> alwaysVisibleRewardList{"GOLD"};

private:
  void OnFetchedDailyLevelGroup();
  void OnClickedLevel(DailyLevelInterface& card);
  void OnClickedReward();
  void TryInvokePresented();
  void SetRewardLocked();

  std::vector<Platform::Engine::Handle<DailyLevelInterface>> currentMetaDataInterfaceList;
  Platform::Engine::Handle<RewardInterface> rewardInterface;
  std::map<int, Utility::ActionDelegate> onDailyLevelUpdated;
  Utility::ActionDelegate onRewardUpdated;
  std::function<void(DailyLevelInterface&)> onDailyLevelClickedAction;
  std::function<void(RewardInterface&)> onRewardClickedAction;
  bool interactable = true;
  CombinedAction<> onPresented;
  bool hasPresentedDailyLevelCurrSession = false;
};

}  // namespace TambleEngine::GraphicalInterface
