/*
 * Plays a level by holding scripted touches on the play page's buttons. Step is called before each
 * frame: it reports a win or a timeout, presses on through the loading screen while no game runs,
 * and otherwise has Apply compare what the script holds with `touching`. One index ties everything
 * together: 0 is left, 1 right and 2 jump, in the arrays and as the finger's id.
 */
#include "play_screen/OnScreenPlayInput.h"

#include "level/GameSession.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScriptedInput.h"
#include "play_screen/PlayManager.h"
#include "level/Project.h"
#include "shell/pages/UIHandler.h"
#include "shell/loading/LoadingScreenLevel.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// A missing button, object or rectangle gives a default point instead of a failure.
Platform::UI::Vector2 CentreOf(const GameInputButton* button) {
  Platform::Engine::SceneObject* object = button ? button->GameObject() : nullptr;
  const auto* rect = object ? object->GetComponent<Platform::UI::RectTransform>() : nullptr;
  return rect ? rect->LocalPointToScreen(rect->GetRect().Center()) : Platform::UI::Vector2{};
}

}  // namespace

// The mouse state is read in the initialiser list, before the body switches it off, so the
// destructor can restore what was there.
OnScreenPlayInput::OnScreenPlayInput(Play::Simulation::InputScript initialScript)
    : script(std::move(initialScript)), mouseWasPresent(Platform::UI::Input::MousePresent()) {
  Platform::UI::Input::SetMousePresent(false);
}

OnScreenPlayInput::~OnScreenPlayInput() {
  ReleaseAll();
  Platform::UI::Input::SetMousePresent(mouseWasPresent);
}

void OnScreenPlayInput::Apply(const PlayManager& page, const Play::Player::GameSession& session) {
  script.Apply(session.GetTime(), held);
  const std::array<GameInputButton*, 3> buttons = {page.LeftArrowButton(), page.RightArrowButton(), page.JumpButton()};
  const std::array<bool, 3> wanted = {held.left.load(), held.right.load(), held.up.load()};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Only changes are sent. A missing button leaves `touching` as it was, so its touch begins on
    // a later call once the button exists.
    if (wanted[i] == touching[i] || !buttons[i]) continue;
    if (wanted[i]) {
      Platform::UI::ScriptedInput::BeginTouch(static_cast<int>(i), CentreOf(buttons[i]));
    } else {
      Platform::UI::ScriptedInput::EndTouch(static_cast<int>(i));
    }
    touching[i] = wanted[i];
  }
}

OnScreenPlayInput::Progress OnScreenPlayInput::Step(double seconds) {
  const PlayManager* page = UIHandler::TryGetUIObject<PlayManager>(nullptr, false);
  const Play::Project* project = PlayManager::CurrentProject();
  const Play::Player::GameSession* session = project ? project->GetGameSession() : nullptr;
  // Tested ahead of the time limit, so a win seen after `seconds` still counts. `started` keeps a
  // session that was already won before this run played from being reported.
  if (started && session && session->IsVictoryGameOver()) {
    ReleaseAll();
    return Progress::Won;
  }
  if (!page || !session || !PlayManager::IsGameRunning()) {
    GoOnFromLevelScreen();
    return Progress::Waiting;
  }
  if (session->GetTime() > seconds) {
    defeated = session->GetGameOverCount() > 0;
    ReleaseAll();
    return Progress::Lost;
  }
  started = true;
  Apply(*page, *session);
  return Progress::Playing;
}

std::string OnScreenPlayInput::FailureText() const {
  if (!started) return "no level started";
  return defeated ? "not won (defeated)" : "not won";
}

void OnScreenPlayInput::ReleaseAll() {
  for (std::size_t i = 0; i < touching.size(); ++i) {
    if (touching[i]) Platform::UI::ScriptedInput::EndTouch(static_cast<int>(i));
    // Cleared with the touch, so a second call, such as the destructor's after a win, does not end
    // it again.
    touching[i] = false;
  }
}

std::filesystem::path OnScreenPlayInput::FindInputFile(const std::string& name,
                                                     const std::filesystem::path& scriptFolder) {
  const std::filesystem::path given(name);
  // A relative name is tried from the working directory, then beside the script. The shipped
  // folder is the last resort and is returned without a check that the file exists.
  if (given.is_absolute() || std::filesystem::exists(given)) return given;
  if (std::filesystem::exists(scriptFolder / given)) return scriptFolder / given;
  return Platform::Engine::Application::StreamingAssetsPath() / given;
}

void OnScreenPlayInput::GoOnFromLevelScreen() {
  for (LoadingScreenLevel* screen : Platform::Engine::World::FindComponents<LoadingScreenLevel>()) {
    Platform::UI::Button* go = screen->endLoadingButton;
    // Pressed only while it is shown, so calling this on each waiting frame does nothing until the
    // screen offers its button.
    if (go && go->GetSceneObject().ActiveInHierarchy()) go->OnClick().Notify();
  }
}

}  // namespace TambleEngine::GraphicalInterface
