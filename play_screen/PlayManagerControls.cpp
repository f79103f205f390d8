// The play page's controls and display: binding the authored parts, the
// level-handling flags, the special text, the counters and the wiring of
// the pause menu for a play.
#include <array>

#include "foundation/Debug.h"
#include "level/GameSession.h"
#include "level/Project.h"
#include "platform/engine/SceneObject.h"
#include "play_screen/FinishDailyLevelScreen.h"
#include "play_screen/FinishLevelPublishScreen.h"
#include "play_screen/FinishLevelScreenStory.h"
#include "play_screen/PlayManager.h"
#include "play_screen/PlayPageServices.h"
#include "play_screen/PlayPauseMenu.h"
#include "shell/pages/UIPage.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/utility/UtilityTemplates.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/CountDownObject.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;

// Name of the authored object that InitUI looks up under the canvas page. The other parts are
// found below it, so renaming it in the scene leaves them all unbound.
constexpr const char* pageRootName = "PlayUIRoot";

// Accepts a null parent, so lookups can be chained: when a holder is missing, the parts sought
// inside it come out null as well.
SceneObject* Find(SceneObject* parent, std::string_view name) {
  return parent ? Utility::FindGameObjectInChildren(*parent, name) : nullptr;
}

// Gives an empty handle both when the object is null and when it lacks the component, so callers
// test only the handle.
template <class T>
Platform::Engine::Handle<T> ComponentOn(SceneObject* object) {
  return Platform::Engine::Handle<T>(object ? object->GetComponent<T>() : nullptr);
}

// Skips null, so a scene that lacks an optional part needs no check at each call.
void Show(SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// Binds from the outside in: canvas page, root, in-game holder, then the parts within each. A
// holder's handle has to be set before the lookups that search inside it, for example
// pauseMenuButtonHolder before pauseMenuButton. A missing part leaves an empty handle or a log
// line and binding carries on.
void PlayManager::InitUI() {
  UIPage* canvas = MyUIPage();
  SceneObject* root = canvas ? Find(&canvas->GetSceneObject(), pageRootName) : nullptr;
  pageRoot = Platform::Engine::Handle<SceneObject>(root);
  SceneObject* holder = Find(root, "InGameUI");
  inGameUIHolder = Platform::Engine::Handle<SceneObject>(holder);
  // GameInputButton takes a reference, so one is built only when its object was found. Otherwise
  // the pointer stays null, and users of the three input buttons have to check for that.
  const auto input = [holder](std::string_view name) -> std::unique_ptr<GameInputButton> {
    SceneObject* object = Find(holder, name);
    return object ? std::make_unique<GameInputButton>(*object) : nullptr;
  };
  jumpButton = input("Button_Jump");
  rightArrowButton = input("Button_ArrowRight");
  leftArrowButton = input("Button_ArrowLeft");
  pauseMenuButtonHolder = Platform::Engine::Handle<SceneObject>(Find(holder, "Panel_PauseMenuHolder"));
  pauseMenuButton = Platform::Engine::Handle<SceneObject>(Find(pauseMenuButtonHolder.Get(), "Button_PauseMenu"));
  restartGameButtonHolder = Platform::Engine::Handle<SceneObject>(Find(holder, "Panel_RestartGameHolder"));
  restartGameButton = Platform::Engine::Handle<SceneObject>(Find(restartGameButtonHolder.Get(), "Button_RestartGame"));
  quitButton = Platform::Engine::Handle<SceneObject>(Find(holder, "Button_QuitGame"));
  collectableHolder = Platform::Engine::Handle<SceneObject>(Find(holder, "CollectableDisplay_Holder"));
  specialTextHolder = Platform::Engine::Handle<SceneObject>(Find(holder, "SpecialTextHolder"));
  specialText = ComponentOn<Platform::UI::Label>(Find(specialTextHolder.Get(), "Text_Special"));
  currentCollectablesText = ComponentOn<Platform::UI::Label>(Find(collectableHolder.Get(), "Text_CurrentCollectable"));
  maxCollectablesText = ComponentOn<Platform::UI::Label>(Find(collectableHolder.Get(), "Text_MaxCollectable"));
  deathDisplayHolder = Platform::Engine::Handle<SceneObject>(Find(holder, "DeathDisplay_Holder"));
  currentDeathsText = ComponentOn<Platform::UI::Label>(Find(deathDisplayHolder.Get(), "Text_CurrentDeath"));
  movePlayerToGoal = ComponentOn<ButtonInterface>(Find(root, "Button_MovePlayerToGoal"));
  if (ButtonInterface* button = movePlayerToGoal.Get()) button->SetActive(false);

  if (!jumpButton || !rightArrowButton || !leftArrowButton || !pauseMenuButton.Get() || !quitButton.Get()) {
    Debug::Log(std::string(className) + ".Init: Button(s) not assigned.");
  }
  // The click handlers hold a handle rather than this, since the buttons may still call them once
  // the page is gone. Each resolves the handle again at click time.
  const SelfHandle self(this);
  if (auto* button = ComponentOn<ButtonInterface>(pauseMenuButton.Get()).Get()) {
    button->SetOnClick([self] {
      if (PlayManager* page = self.Get()) page->TryDisplayPauseMenu(true);
    });
  }
  if (auto* button = ComponentOn<ButtonInterface>(restartGameButton.Get()).Get()) {
    button->SetOnClick([self] {
      PlayManager* page = self.Get();
      const Play::Project* project = CurrentProject();
      // The click counts only while a session exists and has not ended in victory, so it cannot
      // begin the level anew during the victory sequence.
      if (!page || !project || !project->GetGameSession() || project->GetGameSession()->IsVictoryGameOver()) return;
      page->BeginGame(true);
    });
  }
  if (auto* button = ComponentOn<ButtonInterface>(quitButton.Get()).Get()) {
    button->SetOnClick([self] {
      PlayManager* page = self.Get();
      if (!page) return;
      // Hidden before leaving starts, because ReportBack leaves play one frame later and a second
      // click could come in between. HandleLevelHandlingState shows the button again when USE_QUIT
      // is set. Unlike quitting from the pause menu, this path asks for no confirmation.
      Show(page->quitButton.Get(), false);
      page->ReportBack(false);
    });
  }
  finishLevelScreenEditor = ComponentOn<FinishLevelScreen>(Find(root, "FinishLevelScreen_Editor"));
  finishLevelScreen = ComponentOn<FinishLevelScreen>(Find(root, "FinishLevelScreen"));
  // These searches dereference the root, hence the check. They go by component type instead of by
  // object name.
  if (root) {
    finishLevelPublishScreen = Platform::Engine::Handle<FinishLevelPublishScreen>(
        Utility::GetComponentInChildren<FinishLevelPublishScreen>(*root, false));
    finishDailyLevelScreen = Platform::Engine::Handle<FinishDailyLevelScreen>(
        Utility::GetComponentInChildren<FinishDailyLevelScreen>(*root, false));
    finishLevelScreenStory = Platform::Engine::Handle<FinishLevelScreenStory>(
        Utility::GetComponentInChildren<FinishLevelScreenStory>(*root, false));
    countDownPlayGame =
        Platform::Engine::Handle<CountDownObject>(Utility::GetComponentInChildren<CountDownObject>(*root, false));
    playPauseMenu =
        Platform::Engine::Handle<PlayPauseMenu>(Utility::GetComponentInChildren<PlayPauseMenu>(*root, false));
  }
  if (CountDownObject* countDown = countDownPlayGame.Get()) {
    countDown->Init();
  } else {
    Debug::Log(std::string(className) + ".Init: Unable to find count down object.");
  }
  if (!playPauseMenu.Get()) Debug::Log(std::string(className) + ".Init: Unable to find pause menu object.");
}

// Defined here because the header only forward-declares the two screen classes, and the conversion
// to a FinishLevelScreen pointer needs their full definitions.
FinishLevelScreen* PlayManager::GetFinishLevelScreenStory() const { return finishLevelScreenStory.Get(); }
FinishLevelScreen* PlayManager::GetFinishDailyLevelScreen() const { return finishDailyLevelScreen.Get(); }

// A screen counts only when it has an opened value and its own object is active, so one that was
// opened and then hidden is passed over. The first match in array order wins, and the publish
// screen is asked last.
std::string PlayManager::OpenedFinishScreen() const {
  const std::array<const FinishLevelScreen*, 4> screens = {finishLevelScreen.Get(), finishLevelScreenEditor.Get(),
                                                           finishLevelScreenStory.Get(), finishDailyLevelScreen.Get()};
  for (const FinishLevelScreen* screen : screens) {
    if (screen && screen->Opened() && screen->GetSceneObject().ActiveSelf()) return *screen->Opened();
  }
  const FinishLevelPublishScreen* publish = finishLevelPublishScreen.Get();
  return publish && publish->Opened() && publish->GetSceneObject().ActiveSelf() ? *publish->Opened() : std::string();
}

// Switches the holder alone. The choices HandleLevelHandlingState made for the parts beneath it
// are left as they were.
void PlayManager::ToggleButtons(bool active) { Show(inGameUIHolder.Get(), active); }

// Applies the class-wide flags to this page's parts, so it has to run again after the flags
// change. With flags 5 (USE_QUIT 1 plus USE_DEATHCOUNT 4) the quit button and death display are
// shown, while restart (5 & 16 = 0), pause and collectables are hidden. It also closes the pause
// menu each time.
void PlayManager::HandleLevelHandlingState() {
  const std::uint16_t flags = GetLevelHandlingState();
  const auto has = [flags](LevelHandlingState flag) { return (flags & flag) != 0; };
  Show(quitButton.Get(), has(USE_QUIT));
  Show(restartGameButtonHolder.Get(), has(USE_RESTART));
  Show(pauseMenuButtonHolder.Get(), has(USE_PAUSE));
  Show(deathDisplayHolder.Get(), has(USE_DEATHCOUNT));
  Show(collectableHolder.Get(), has(USE_COLLECTABLECOUNT));
  TryDisplayPauseMenu(false);
}

void PlayManager::HandleSpecialText() {
  const bool publish = PublishMode();
  Show(specialTextHolder.Get(), publish);
  if (Platform::UI::Label* text = specialText.Get()) text->SetText(publish ? "Publish Mode" : "");
}

// Copies the session's count once and subscribes to nothing, so it must be called again whenever
// the count changes. Without a session the old text stays.
void PlayManager::ResetDeathText() {
  const Play::Project* project = CurrentProject();
  const Play::Player::GameSession* session = project ? project->GetGameSession() : nullptr;
  if (Platform::UI::Label* text = currentDeathsText.Get(); text && session) {
    text->SetText(std::to_string(session->GetGameOverCount()));
  }
}

// Registers its handler on the current session, so a new session needs another call before its
// collectables reach the counter.
void PlayManager::ResetCollectableText() {
  const Play::Project* project = CurrentProject();
  Play::Player::GameSession* session = project ? project->GetGameSession() : nullptr;
  if (!session) return;
  const SelfHandle self(this);
  session->SetCollectableValueChanged([self](int amount) {
    if (PlayManager* page = self.Get()) page->OnAmountCollectablesChanged(amount);
  });
  // Written as 0 without asking the session, so call this when a play starts afresh, not in the
  // middle of one.
  if (Platform::UI::Label* text = currentCollectablesText.Get()) text->SetText("0");
  if (Platform::UI::Label* text = maxCollectablesText.Get()) {
    // A negative maximum is shown as 0: -1 gives "0", while 7 gives "7".
    text->SetText(std::to_string(std::max(0, session->GetMaxAmountCollectables())));
  }
}

void PlayManager::OnAmountCollectablesChanged(int newAmount) {
  if (Platform::UI::Label* text = currentCollectablesText.Get()) text->SetText(std::to_string(newAmount));
}

// The section and play type are read here, at wiring time, so the menu must be prepared again when
// either changes. The actions themselves look up the page when they are chosen.
void PlayManager::PreparePlayPauseMenu() {
  PlayPauseMenu* menu = playPauseMenu.Get();
  if (!menu) return;
  const SelfHandle self(this);
  // Wraps a member function taking one bool, together with its argument, into an action that does
  // nothing once the page is gone. Restart takes no argument and so gets its own lambda below.
  const auto call = [self](void (PlayManager::*operation)(bool), bool argument) -> Action {
    return [self, operation, argument] {
      if (PlayManager* page = self.Get()) (page->*operation)(argument);
    };
  };
  const Action resume = call(&PlayManager::TrySetPause, false);
  const Action restart = call(&PlayManager::BeginGame, true);
  const Action checkpoint = [self] {
    if (PlayManager* page = self.Get()) page->Restart();
  };
  // In the editor, leaving reports back at once with no question asked, and the skip action is
  // empty.
  if (GraphicalInterfaceManager::CurrentSectionType() == GraphicalInterfaceManager::SectionType::EDITOR) {
    const Action leave = [self] {
      if (PlayManager* page = self.Get()) page->ReportBack(true);
    };
    menu->Set(resume, restart, checkpoint, leave, {});
    return;
  }
  const Action quit = [self] {
    if (PlayManager* page = self.Get()) page->ShowConfirmQuit();
  };
  // Stays empty for story play, so the menu receives no skip action there.
  Action skip;
  if (PlayPageServices::Current().CurrentPlayType() != PlayPageServices::PlayType::STORY) {
    skip = [self] {
      PlayManager* page = self.Get();
      PlayPageServices& services = PlayPageServices::Current();
      // The metadata is read when skip is chosen, so it belongs to the level set at that moment.
      // If the page is gone, the next level is still requested, with false as the argument.
      services.PlayNextLevel(page && services.IsDailyLevel(page->metaData.get()));
    };
  }
  menu->Set(resume, restart, checkpoint, quit, skip);
}

void PlayManager::ShowConfirmQuit() {
  ConfirmScreen* dialog = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen);
  if (!dialog) return;
  const SelfHandle self(this);
  dialog->Set("Do you want to quit?", true, [self] {
    PlayManager* page = self.Get();
    if (!page) return;
    // The record is made and its analytics sent before ReportBack begins leaving, since sending
    // uses CurrentProject. With no record both steps are skipped, but the page still leaves.
    const std::shared_ptr<FinishData> record = page->MakeFinishData(false);
    if (record) {
      FinishLevelManager::Set(record);
      record->SendAnalytics("game_end", CurrentProject());
    }
    page->ReportBack(true);
  });
}

}  // namespace TambleEngine::GraphicalInterface
