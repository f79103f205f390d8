// A rank number with an experience bar, which can count up from one rank
// state to another showing "+" and the XP gained, passing each rank-up on
// the way (the finish screens use it after a run). Every widget is
// registered from its initialisation to its unloading so that
// UpdateAllToCurrent can show the current rank on all of them.
#pragma once

#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/utility/Utility.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class RankExpInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::RankExpInterface>();
  // Seconds before counting starts, per rank-up, per step, and at least in all.
  static constexpr double startDelay = 0.3;
  static constexpr double rankUpDelay = 0.4;
  static constexpr double stepDelay = 0.01;
  static constexpr double minimumDuration = 1.2;

  std::string ClassName() const override { return className; }

  // Starts a count-up; one already running on this widget stops first.
  void Set(int startRank, int startExp, int goalRank, int goalExp, Utility::ActionDelegate onFinished);
  // Retargets the count-up under way; starts nothing by itself.
  void Set(int rank, int exp, Utility::ActionDelegate onFinished);
  static void UpdateAllToCurrent();
  static const std::vector<Platform::Engine::Handle<RankExpInterface>>& AllInterfaces() { return allInterfaces; }

  // The XP a count-up shows as gained.
  static int Gain(int startRank, int startExp, int goalRank, int goalExp);

  bool DoAnimate() const { return doAnimate; }
  void SetDoAnimate(bool value) { doAnimate = value; }
  bool DoRankUpIndication() const { return rankUpIndication; }
  void SetDoRankUpIndication(bool value);
  bool DoExpGainIndication() const { return expGainIndication; }
  void SetDoExpGainIndication(bool value);
  int CurrentRank() const { return currRank; }
  int CurrentExp() const { return currExp; }
  bool IsCounting() const { return counting.IsRunning(); }

  // --- Authored data ---
  Platform::UI::Label* rankText = nullptr;
  Platform::UI::Label* expText = nullptr;
  Platform::UI::Image* experienceCurrentBarImage = nullptr;
  Platform::UI::Image* experiencePrevBarImage = nullptr;
  Platform::UI::Label* expGainText = nullptr;
  std::vector<Platform::Engine::SceneObject*> expGainIndications;
  std::vector<Platform::Engine::SceneObject*> rankUpIndications;
  std::vector<Platform::Engine::Component*> expGainIndicationAnimHandlers;
  std::vector<Platform::Engine::Component*> rankUpIndicationAnimHandlers;

protected:
  void OnInit() override;
  void OnUnload() override;

private:
  void SetDisplay(int rank, int xp, bool changeBase);
  Platform::Engine::Routine CountUpIE();
  void Finish();

  // Handles: a widget destroyed without unloading drops out by itself.
  static std::vector<Platform::Engine::Handle<RankExpInterface>> allInterfaces;

  int currRank = 1;
  int currExp = 0;
  int wantedRank = 1;
  int wantedExp = 0;
  bool doAnimate = false;
  bool rankUpIndication = false;
  bool expGainIndication = false;
  CombinedAction<> onFinishedAnimationLocal;
  Platform::Engine::RoutineHandle counting;
};

}  // namespace TambleEngine::GraphicalInterface
