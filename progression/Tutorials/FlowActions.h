// The thin actions of flows, states and the player, and of the dialogs,
// hints and overlays: each calls one operation of the game.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/Tutorials/ActionCallbackState.h"
#include "progression/Tutorials/TutorialServices.h"

namespace TambleEngine::GraphicalInterface {

// Gives an action its class name in two forms: a constant for use inside the class, such as in log
// messages, and a virtual method for callers that hold only a base pointer, as FlowCheck does.
// Both come from the macro argument, so it has to be the exact class name:
// TAMBLE_TUTORIAL_ACTION(StateSet) yields "StateSet". The expansion ends in a method body, so no
// semicolon follows it.
#define TAMBLE_TUTORIAL_ACTION(Name)                    \
  static constexpr const char* actionClassName = #Name; \
  std::string ActionClassName() const override { return #Name; }

// --- Flow, state and player ---

class FSMRefreshAll : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(FSMRefreshAll)
  void OnGo() override;
};

// Stores one of three progress values under a key of the tutorial services' dictionary.
class StateSet : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(StateSet)
  std::string stateKey;
  // NONE is written like any other value, so a flow that leaves the parameter out resets the key
  // to NONE.
  TutorialServices::Value value = TutorialServices::Value::NONE;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Looks up an object of the persistent scene by name and leaves it in a machine variable for later
// steps. A failed search leaves null there.
class ScenePersistentGetObject : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(ScenePersistentGetObject)
  std::string objectName;
  // The name of the machine variable that receives the object, not the object itself.
  std::string fsmVariable;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Branches the flow on the player's progress: the event is sent only if the given progress has
// been reached. It is the reading counterpart of UserSetProgress.
class UserHasProgress : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(UserHasProgress)
  int progress = 0;
  std::string eventTrigger;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class UserSetProgress : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(UserSetProgress)
  int progress = 0;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Asks the services to validate the player's name and prompt for it where needed. The flow
// continues through the callback of ActionCallbackState, so this step can span many frames.
class UserInputName : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(UserInputName)
  bool force = true;
  // Forwarded together with `force`. How the two combine is decided in ValidateAndInputUserName,
  // not here.
  bool onlyPromptIfInvalid = false;
  std::string customPromptText;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class MetaThrowError : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(MetaThrowError)
  std::string errorMessage;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// The one action that may quit the game.
class MetaThrowErrorScreen : public MetaThrowError {
public:
  // This constant hides the inherited one and the override below replaces the inherited method.
  // Without them the action would report itself as MetaThrowError, and lookups by class name would
  // find the wrong entry.
  static constexpr const char* actionClassName = "MetaThrowErrorScreen";
  std::string ActionClassName() const override { return actionClassName; }
  void OnGo() override;
};

// Posts one analytics message. An empty message is reported by ErrorCheck, which FlowCheck calls,
// while OnGo sends the text as it stands.
class MetaPostAnalytics : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(MetaPostAnalytics)
  std::string message;
  void OnGo() override;
  std::string ErrorCheck() const override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// There is no test-automation mode: always the false branch.
class MetaValidateTestAutomation : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(MetaValidateTestAutomation)
  std::string trueEvent;
  std::string falseEvent;
  void OnGo() override { SendEvent(falseEvent); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Advances one tutorial achievement; the callback runs when its feedback is over.
class AchievementRegister : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(AchievementRegister)
  int achievementID = 0;
  // An amount to advance by, not a new total.
  int progressChange = 1;
  bool instantVisualFeedback = true;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// --- Dialogs, hints and overlays ---

class DisplayDialog : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(DisplayDialog)
  std::vector<std::string> dialog;
  std::string characterKey;
  int screenPlacement = 0;
  void OnGo() override;
  std::string ErrorCheck() const override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Opens a content screen chosen by number and waits for its callback before the flow goes on.
class DisplayContentScreen : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(DisplayContentScreen)
  int contentScreenType = 0;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Has two possible outcomes, so it builds a guarded delegate for each event instead of using the
// single callback of ActionCallbackState.
class DisplayConfirmScreen : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(DisplayConfirmScreen)
  std::string text;
  std::string prefabName;
  // Either event may be left empty. The matching button then gets an empty delegate.
  std::string confirmEvent;
  std::string cancelEvent;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class DisplayScreenPoke : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(DisplayScreenPoke)
  int graphicType = 0;
  void OnGo() override { TutorialServices::Current().ShowScreenPoke(graphicType); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Asks before opening the Facebook page. Confirming and cancelling both end in callbackEvent, so
// the flow cannot tell from the event which one was chosen.
class DisplayFacebookScreen : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(DisplayFacebookScreen)
  static constexpr const char* templateName = "FacebookConfirmScreen";
  std::string displayText;
  std::string callbackEvent;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Removes all helper objects at once, whichever step created them.
class UIHelperClearAll : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(UIHelperClearAll)
  void OnGo() override { TutorialServices::Current().DestroyAllHelperObjects(); }
};

class UIHelperIndicateTouch : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(UIHelperIndicateTouch)
  enum class ScreenPlacement { BottomLeft = 0, BottomRight = 1, BottomCenter = 2 };
  Platform::Engine::Handle<Platform::UI::RectTransform> indicationTransform;
  // The enumerators are numbered 0 to 2 in the order in which ReadParameters lists their names. A
  // new placement needs an entry in both, and a case in OnGo.
  ScreenPlacement screenPlacement = ScreenPlacement::BottomLeft;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Changes only whether masks may be visible. Adding, activating and clearing them are separate
// steps.
class MaskAllowVisible : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(MaskAllowVisible)
  bool allowVisible = true;
  void OnGo() override { TutorialServices::Current().MaskAllowVisible(allowVisible); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Adds a mask for one transform. The handle is resolved when the step runs, not when the flow is
// loaded.
class MaskAdd : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(MaskAdd)
  Platform::Engine::Handle<Platform::UI::RectTransform> maskTransform;
  bool startVisible = true;
  int addedSortOrder = 0;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Activates the mask without naming a transform, unlike MaskAdd.
class MaskEnable : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(MaskEnable)
  bool startVisible = true;
  void OnGo() override { TutorialServices::Current().MaskActivate(startVisible); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class MaskClear : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(MaskClear)
  bool instant = false;
  void OnGo() override { TutorialServices::Current().MaskClear(instant); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Plays a particle effect at a screen position. Both coordinates come from the single flow
// parameter `screenPos`.
class EffectPlayUIParticle : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(EffectPlayUIParticle)
  float screenPosX = 0.0f;
  float screenPosY = 0.0f;
  int effect = 0;  // ClickEffect01
  float scaleMultiplier = 1.0f;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Copies the text of a machine variable into a label. `fsmString` holds the variable's name, so
// the shown text can be decided while the flow runs.
class TextSet : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(TextSet)
  Platform::Engine::Handle<Platform::UI::Label> element;
  std::string fsmString;
  void OnGo() override;
  std::string ErrorCheck() const override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

}  // namespace TambleEngine::GraphicalInterface
