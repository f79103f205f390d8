// The page of one contest on the contest tab, one class per contest type:
// its name, description and task lines, the two count-downs, the tier
// tiles, the banner and background, the phase graphics and the holders
// that each type orders for the phase. The pages registered since the
// tab's last entry form `allTabs`; showing one hides the others.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/contests/TierRewardInterface.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "progression/Events/Event.h"
#include "progression/Events/TierReward.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/FrontEndShelfItems.h"
#include "widgets/RawImageInterface.h"
#include "widgets/TextInterface.h"
#include "widgets/TimerInterface.h"

namespace TambleEngine::GraphicalInterface::Events {

class SubEvent : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::SubEvent>();
  static constexpr float taskFirstDelay = 0.3f;
  static constexpr float taskDelayStep = 0.2f;

  enum class HolderType {
    Description = 0,
    Task = 1,
    OwnSubmission = 2,
    OtherSubmission = 3,
    RewardTier = 4,
    Winner = 5,
    WinnerUser = 6
  };
  // Objects switched together.
  struct Graphic {
    std::vector<Platform::Engine::SceneObject*> graphicList;
  };
  using EventPtr = EventManager::EventPtr;
  using Phase = EventManager::EventPhase;

  virtual std::string ClassName() const { return className; }

  virtual EventManager::EventType TabType() const = 0;
  // Registers the page and wires the social buttons.
  virtual void Init();
  virtual void OnDisplay(bool /*reset*/) {}
  virtual void OnHide() {}
  virtual void HandleBaseInformationUI(const EventPtr& e);
  virtual void HandleRewards(const EventPtr& e);
  virtual void HandleTextures(const EventPtr& e);
  virtual void HandlePhaseGraphics(const EventPtr& e);

  void UnInit();
  void Display(const EventPtr& e, bool reset);
  void Disable();
  void SetVisibleHolders(const std::vector<HolderType>& order);
  void ResetScrollRect();
  void SetNoRewardIndicationActive(bool active);

  static std::vector<Platform::Engine::Handle<SubEvent>>& allTabs();
  static SubEvent* CurrentTab();
  static void SetCurrentTab(SubEvent* tab);

  // --- Authored data ---
  Platform::UI::Label* eventNameText = nullptr;
  TextInterface* eventDescriptionText = nullptr;
  std::vector<TextInterface*> eventTaskInfoTexts;
  TimerInterface* submissionTimerInterface = nullptr;
  TimerInterface* validateTimerInterface = nullptr;
  ButtonInterface* facebookButton = nullptr;
  ButtonInterface* discordButton = nullptr;
  ButtonInterface* instagramButton = nullptr;
  ButtonInterface* twitterButton = nullptr;
  ButtonInterface* redditButton = nullptr;
  std::vector<TierRewardInterface*> tierRewardInterfaceList;
  std::vector<Platform::Engine::SceneObject*> noUserRewardIndications;
  RawImageInterface* bannerImageInterface = nullptr;
  RawImageInterface* backgroundImageInterface = nullptr;
  std::map<Phase, Graphic> phaseGraphicDict;
  Platform::Engine::SceneObject* holderGraphicRoot = nullptr;
  std::map<HolderType, Platform::UI::RectTransform*> holderGraphicDict;
  Platform::UI::ScrollRect* scrollRect = nullptr;

  Phase lastEnteredPhase = Phase::NotOpened;
  EventPtr CurrentEvent;
};

// The page of a skin-creation contest: the shared page only.
class CreateSkinEvent final : public SubEvent {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::CreateSkinEvent>();
  std::string ClassName() const override { return className; }
  EventManager::EventType TabType() const override { return EventManager::EventType::SKIN_CREATION; }
};

}  // namespace TambleEngine::GraphicalInterface::Events
