#include "progression/Tutorials/TutorialActions.h"

#include "platform/statemachine/ActionRegistry.h"
#include "progression/Tutorials/ButtonActions.h"
#include "progression/Tutorials/ElementActions.h"
#include "progression/Tutorials/FlowActions.h"
#include "progression/Tutorials/PageActions.h"
#include "progression/Tutorials/StateActions.h"

namespace TambleEngine::GraphicalInterface {

namespace {

template <class T>
void Add(const char* description) {
  Platform::StateMachine::ActionRegistry::Register<T>(ActionBaseState::category, description);
}

}  // namespace

void TutorialActions::RegisterAll() {
  Add<ButtonOnDown>("Waits until the button is pressed and held on.");
  Add<ButtonOnDrag>("Waits until the button is dragged.");
  Add<ButtonOnOverrideClick>("Waits for a release of the button, in place of its own action.");
  Add<SignalOnCalled>("Waits for a signal of the played level.");
  Add<StateCondition>("Sends one of two events by a condition over tutorial states.");
  Add<StateValidate>("Sends the event of a tutorial state's value, checking again if asked.");
  Add<UIObjectOnEnterCondition>("Sends an event when one of the pages is entered.");
  Add<FSMRefreshAll>("Restarts every flow one frame later.");
  Add<StateSet>("Sets a tutorial state.");
  Add<ScenePersistentGetObject>("Stores a persistent manager in an object variable.");
  Add<UserHasProgress>("Sends an event when the player has the progress flag.");
  Add<UserSetProgress>("Gives the player a progress flag.");
  Add<UserInputName>("Asks for the player's name.");
  Add<MetaThrowError>("Logs an error.");
  Add<MetaThrowErrorScreen>("Reports a fatal error and quits.");
  Add<MetaPostAnalytics>("Sends an analytics event.");
  Add<MetaValidateTestAutomation>("Takes the branch for no test automation.");
  Add<AchievementRegister>("Advances a tutorial achievement.");
  Add<DisplayDialog>("A character says lines in speech bubbles.");
  Add<DisplayContentScreen>("Opens a content screen.");
  Add<DisplayConfirmScreen>("Asks a yes/no question.");
  Add<DisplayScreenPoke>("A character pokes into the screen.");
  Add<DisplayFacebookScreen>("Offers the maker's Facebook page.");
  Add<UIHelperClearAll>("Removes every tutorial overlay.");
  Add<UIHelperIndicateTouch>("Shows a hand hint that follows a rectangle.");
  Add<MaskAllowVisible>("Whether the spotlight mask may show.");
  Add<MaskAdd>("Adds a spotlight hole over a rectangle.");
  Add<MaskEnable>("Switches the spotlight mask on.");
  Add<MaskClear>("Removes the spotlight mask.");
  Add<EffectPlayUIParticle>("Plays a UI particle effect.");
  Add<TextSet>("Shows a text variable in a label.");
  Add<UIObjectClearAll>("Forgets every page callback of the tutorials.");
  Add<UIObjectOnEnter>("Waits until a page is entered.");
  Add<UIObjectOnLeave>("Waits until a page is left.");
  Add<ButtonOnClick>("Waits for the next release of the button.");
  Add<ButtonManuallyClick>("Clicks a button.");
  Add<ButtonSetState>("Resets, highlights, locks, shows or hides a button.");
  Add<ElementSetState>("Shows or hides a page element.");
  Add<ShelfIndicateTag>("Marks shelf entries by tag.");
  Add<ShelfSetState>("Locks or unlocks a shelf.");
}

}  // namespace TambleEngine::GraphicalInterface
