// The actions of the play page: the running game, the play camera, the
// finish screens, the player's health and the sounds.
#pragma once

#include <string>

#include "platform/ui/Vector.h"
#include "progression/Tutorials/FlowActions.h"
#include "progression/Tutorials/HookedCallbackState.h"

namespace TambleEngine::GraphicalInterface {

// Runs its callback when the next play starts. The base class calls the two hooks below, and both
// must go to the matching pair of service calls, or leaving the state would not take the action
// away.
class PlayOnNextGameStarted : public HookedCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(PlayOnNextGameStarted)

protected:
  void AddHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().OnNextPlayStarted(action);
  }
  void RemoveHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().RemoveOnNextPlayStarted(action);
  }
};

// Asks once, on entry, and sends one of the two events straight away; a level that becomes
// publishable later is not noticed.
class PlayValidatePublishable : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(PlayValidatePublishable)
  std::string trueEvent;
  std::string falseEvent;
  void OnGo() override { SendEvent(TutorialServices::Current().IsPublishable() ? trueEvent : falseEvent); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class PlayValidateNumberBeatenLevels : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(PlayValidateNumberBeatenLevels)
  enum class LevelType { PLAY = 0, CAMPAIGN = 1, ALL = 2 };
  // Inclusive lower limit for moreBeatenEvent, so the default 0 is met by a count of 0.
  int nrBeatenValidate = 0;
  std::string moreBeatenEvent;
  std::string lessBeatenEvent;
  // Passed to the service as its number, so the enumerator values must keep matching what
  // NrBeatenLevels takes.
  LevelType levelType = LevelType::PLAY;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Runs its callback when the finish animation is reported as over; the hook is removed if the
// state is left first.
class VictoryScreenOnFinished : public HookedCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(VictoryScreenOnFinished)

protected:
  void AddHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().OnFinishedAnimating(action);
  }
  void RemoveHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().RemoveOnFinishedAnimating(action);
  }
};

// Sets a flag in the services and sends no event. The value is not put back when the state is
// left, so a flow that sets it has to clear it with another such action.
class VictoryScreenYieldAnimation : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(VictoryScreenYieldAnimation)
  bool yieldAnimation = false;
  void OnGo() override { TutorialServices::Current().SetFinishYieldAnimation(yieldAnimation); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Its registration goes when its state is left, so repeated visits do not pile up.
class HealthOnChanged : public HookedCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(HealthOnChanged)

protected:
  void AddHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().RegisterOnHealthChanged(action);
  }
  void RemoveHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().UnRegisterOnHealthChanged(action);
  }
};

// The field currentLives holds the name of an integer variable of the state machine, not the
// health itself. OnGo writes the health into that variable.
class HealthGetCurrent : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(HealthGetCurrent)
  std::string currentLives;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class SoundPlay : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(SoundPlay)
  enum class AudioType { Menu = 0, Gameplay = 1, Music = 2 };
  std::string clipName;
  AudioType audioType = AudioType::Menu;
  // Handed on as read, without a range check here.
  float volumeMultiplier = 1.0f;
  void OnGo() override;
  std::string ErrorCheck() const override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class SoundSetPaused : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(SoundSetPaused)
  SoundPlay::AudioType audioType = SoundPlay::AudioType::Music;
  bool paused = true;
  // Has an effect only while audioType is Music.
  bool instant = true;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class PlayMoveCameraToInstance : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(PlayMoveCameraToInstance)
  enum class EventTrigger { OnArrive = 0, OnFinished = 1 };
  std::string instanceName;
  // Zero or less means keep the camera's size. The first run that finds its instance replaces it:
  // -1 with a camera size of 5 becomes 5 and stays 5.
  float targetOrthoSize = -1.0f;
  float moveTime = 1.0f;
  float waitTime = 0.0f;
  // At 0.001 or below the camera does not travel back, so the default leaves it at the instance.
  float returnTime = -1.0f;
  EventTrigger eventTrigger = EventTrigger::OnArrive;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

private:
  // The view to return to, taken anew on each run that starts a pan. Kept as members because the
  // return begins long after OnGo has ended.
  Platform::UI::Vector2 startPosition;
  float startOrthoSize = 0.0f;
};

}  // namespace TambleEngine::GraphicalInterface
