/*
 * Carries out the tutorial actions of the play page by asking TutorialServices for the game's
 * state or telling it what to do. The validating actions turn an answer into one of two events,
 * and the sound actions forward their settings. The camera action is the long one: it remembers
 * where the camera stands, sends it to an instance, waits, and may bring it back, running its
 * callback at the chosen point. ReadParameters fills the fields that OnGo later uses.
 */
#include "progression/Tutorials/PlayActions.h"

#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "platform/statemachine/StateMachine.h"

namespace TambleEngine::GraphicalInterface {

using Platform::StateMachine::Parameters;
using Platform::StateMachine::Variables;

namespace {

// Listed in the order of SoundPlay::AudioType and shared by both sound actions. The braced list's
// array lives as long as this namespace-scope object, so passing it on later is valid.
const std::initializer_list<const char*> audioTypeNames = {"Menu", "Gameplay", "Music"};
constexpr float noReturnTime = 0.001f;

void Fatal(const std::string& message) {
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(message), true);
}

void ReadTrueFalse(Parameters& parameters, std::string& trueEvent, std::string& falseEvent) {
  parameters.Event("trueEvent", trueEvent);
  parameters.Event("falseEvent", falseEvent);
}

}  // namespace

void PlayValidatePublishable::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  ReadTrueFalse(parameters, trueEvent, falseEvent);
}

void PlayValidateNumberBeatenLevels::OnGo() {
  TutorialServices& services = TutorialServices::Current();
  // The login test has to come before the count is asked for; after Fatal the method returns
  // without sending either event.
  if (!services.HasLoggedIn()) {
    Fatal("Tried accessing number of beaten levels before user was logged in. Quitting application.");
    return;
  }
  if (levelType != LevelType::PLAY && levelType != LevelType::CAMPAIGN && levelType != LevelType::ALL) {
    Fatal("Invalid level type. Quitting application.");
    return;
  }
  const int count = services.NrBeatenLevels(static_cast<int>(levelType));
  // The limit itself counts as reached: with nrBeatenValidate 5, a count of 5 sends
  // moreBeatenEvent and 4 sends lessBeatenEvent.
  SendEvent(count >= nrBeatenValidate ? moreBeatenEvent : lessBeatenEvent);
}

void PlayValidateNumberBeatenLevels::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Int("nrBeatenValidate", nrBeatenValidate);
  parameters.Event("moreBeatenEvent", moreBeatenEvent);
  parameters.Event("lessBeatenEvent", lessBeatenEvent);
  parameters.Enum("levelType", levelType, {"PLAY", "CAMPAIGN", "ALL"});
}

void VictoryScreenYieldAnimation::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Bool("yieldAnimation", yieldAnimation);
}

void HealthGetCurrent::OnGo() { Fsm().Vars().SetInt(currentLives, TutorialServices::Current().CurrentHealth()); }

void HealthGetCurrent::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Variable("currentLives", Variables::Type::INT, currentLives);
}

void SoundPlay::OnGo() {
  // Uses the same test that reports the error, so a type outside 0 to 2 is both reported and not
  // played.
  if (!ErrorCheck().empty()) return;
  TutorialServices::Current().PlaySound(clipName, static_cast<int>(audioType), volumeMultiplier);
}

std::string SoundPlay::ErrorCheck() const {
  const int type = static_cast<int>(audioType);
  return type < 0 || type > static_cast<int>(AudioType::Music) ? ": Invalid audio type, will do nothing."
                                                               : std::string();
}

void SoundPlay::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Text("clipName", clipName);
  parameters.Enum("audioType", audioType, audioTypeNames);
  parameters.Float("volumeMultiplier", volumeMultiplier);
}

void SoundSetPaused::OnGo() {
  // The instant flag only goes through for Music; for Menu and Gameplay the service gets false
  // whatever the field says.
  TutorialServices::Current().SetAudioPaused(static_cast<int>(audioType), paused,
                                             audioType == SoundPlay::AudioType::Music && instant);
}

void SoundSetPaused::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Enum("audioType", audioType, audioTypeNames);
  parameters.Bool("paused", paused);
  parameters.Bool("instant", instant);
}

void PlayMoveCameraToInstance::OnGo() {
  ActionCallbackState::OnGo();
  TutorialServices& services = TutorialServices::Current();
  if (!services.IsPlaying()) {
    Debug::Log(ActionClassName() + ": Couldn't pan camera to: " + instanceName +
               ", as we were not currently playing a game.");
    return;
  }
  Platform::UI::Vector2 target;
  if (!services.FindPlayingInstance(instanceName, target)) {
    // Panning to nothing would swing the camera to the origin: stay put.
    Debug::Log(ActionClassName() + ": Couldn't find pan instance: " + instanceName + ".");
    return;
  }
  // Kept for later runs: they look with the size the camera had on the first.
  if (targetOrthoSize <= 0.0f) targetOrthoSize = services.CameraOrthoSize();
  // The start view is read before the slerp is asked for, since afterwards the camera may already
  // have moved and the way back would end in the wrong place.
  startPosition = services.CameraPosition();
  startOrthoSize = services.CameraOrthoSize();
  // With OnArrive the callback runs here, before the wait and any return, and the later steps then
  // leave it alone.
  const auto onArrive = ForThisVisit([this] {
    if (eventTrigger == EventTrigger::OnArrive) TryInvokeCallback();
  });
  const auto onWaited = ForThisVisit([this] {
    // OnFinished means the end of the last movement. With returnTime 0.5 the callback runs after
    // the slerp back; with the default -1 there is no way back, so it runs as soon as the wait is
    // over.
    if (returnTime > noReturnTime) {
      TutorialServices::Current().CameraSlerp(startPosition, startOrthoSize, returnTime,
                                              Delegate<>(ForThisVisit([this] {
                                                if (eventTrigger == EventTrigger::OnFinished) TryInvokeCallback();
                                              })));
    } else if (eventTrigger == EventTrigger::OnFinished) {
      TryInvokeCallback();
    }
  });
  services.CameraSlerpAndWait(target, targetOrthoSize, moveTime, waitTime, Delegate<>(onArrive), Delegate<>(onWaited));
}

void PlayMoveCameraToInstance::ReadParameters(Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Text("instanceName", instanceName);
  parameters.Float("targetOrthoSize", targetOrthoSize);
  parameters.Float("moveTime", moveTime);
  parameters.Float("waitTime", waitTime);
  parameters.Float("returnTime", returnTime);
  parameters.Enum("eventTrigger", eventTrigger, {"OnArrive", "OnFinished"});
}

}  // namespace TambleEngine::GraphicalInterface
